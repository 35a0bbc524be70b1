/*
 * Builds one-by-one touch listeners, registers them with the director's event dispatcher and takes
 * them off again. blocker is add with a handler that claims each touch, and both remove overloads
 * leave the caller's variable null, so a second remove on it does nothing.
 */
#include "tool/TouchListeners.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"

namespace TouchListeners {

namespace {

engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

} // namespace

engine::EventListenerTouchOneByOne* add(engine::Node* target, bool swallow, Began began, Phase moved, Phase ended,
                                        Phase cancelled) {
    if (!target) return nullptr;
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = std::move(began);
    listener->onTouchMoved = std::move(moved);
    listener->onTouchEnded = std::move(ended);
    listener->onTouchCancelled = std::move(cancelled);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, target);
    return listener;
}

engine::EventListenerTouchOneByOne* blocker(engine::Node* target) {
    // The handler must return true: a touch that onTouchBegan does not claim is not swallowed,
    // whatever the flag says.
    return add(target, true, [](engine::Touch*, engine::Event*) { return true; });
}

void remove(Ref& listener) {
    if (!listener) return;
    dispatcher()->removeEventListener(listener.get());
    // Cleared after the dispatcher call, since clearing drops this reference to the listener.
    listener = nullptr;
}

void remove(engine::EventListenerTouchOneByOne*& listener) {
    if (!listener) return;
    dispatcher()->removeEventListener(listener);
    listener = nullptr;
}

} // namespace TouchListeners
