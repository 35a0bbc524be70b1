/*
 * Creates and copies touch listeners, which share one listener id and differ in their public
 * callbacks and swallow flag.
 */
#include "engine/EventListenerTouchOneByOne.h"

#include "globals/GlobalReset.h"

namespace engine {

const std::string EventListenerTouchOneByOne::LISTENER_ID = "__touch_one_by_one";
ZAMO_RESET_KEEP(LISTENER_ID, "a constant");

EventListenerTouchOneByOne::EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE, LISTENER_ID) {}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

// Only began is required, since without it no touch could be claimed.
bool EventListenerTouchOneByOne::checkAvailable() const { return static_cast<bool>(onTouchBegan); }

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    // The copy is unregistered; enabled and paused state stay at their defaults.
    auto* l = create();
    l->onTouchBegan = onTouchBegan;
    l->onTouchMoved = onTouchMoved;
    l->onTouchEnded = onTouchEnded;
    l->onTouchCancelled = onTouchCancelled;
    l->swallow_ = swallow_;
    return l;
}

} // namespace engine
