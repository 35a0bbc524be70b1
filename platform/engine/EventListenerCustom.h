/*
 * Stores its event name as the base class's listener id, not in a field of its own, and fixes the
 * callback at construction.
 */
#pragma once
// Listens to custom events of one name.
#include "engine/EventListener.h"

#include <functional>

namespace engine {

class EventCustom;

class EventListenerCustom : public EventListener {
public:
    // Returned autoreleased: a caller that keeps it must retain it.
    static EventListenerCustom* create(const std::string& eventName,
                                       const std::function<void(EventCustom*)>& callback);
    EventListenerCustom(const std::string& eventName, const std::function<void(EventCustom*)>& callback);
    const std::string& getEventName() const { return getListenerId(); }
    void invoke(EventCustom* event) const;
    // False when it was built with an empty callback.
    bool checkAvailable() const override { return static_cast<bool>(callback_); }
    EventListenerCustom* clone() const override;

private:
    std::function<void(EventCustom*)> callback_;
};

} // namespace engine
