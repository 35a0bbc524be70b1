/*
 * Builds custom listeners, using the event name as listener id, and runs their callback.
 */
#include "engine/EventListenerCustom.h"

namespace engine {

EventListenerCustom::EventListenerCustom(const std::string& eventName,
                                         const std::function<void(EventCustom*)>& callback)
    : EventListener(Type::CUSTOM, eventName), callback_(callback) {}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
    auto* l = new EventListenerCustom(eventName, callback);
    l->autorelease();
    return l;
}

void EventListenerCustom::invoke(EventCustom* event) const {
    // Calling an empty std::function would throw.
    if (callback_) callback_(event);
}

// Only name and callback carry over; the copy starts unregistered, enabled and unpaused.
EventListenerCustom* EventListenerCustom::clone() const { return create(getEventName(), callback_); }

} // namespace engine
