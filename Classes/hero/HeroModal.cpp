/*
 * Adds and removes one-by-one touch listeners whose handle the caller keeps: claim() and watch()
 * fill an empty handle, release() empties it again, so repeated calls leave a single registration.
 */
#include "hero/HeroModal.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Node.h"

void HeroModal::claim(engine::Node* page, Listener& listener) {
    if (listener || !page) return;
    listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Answering true takes the touch; together with the swallow flag this keeps it from listeners
    // of lower priority.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener.get(),
                                                                                                 page);
}

void HeroModal::release(Listener& listener) {
    if (!listener) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener.get());
    // The handle is emptied last, because the dispatcher still needs the pointer; an empty handle
    // lets claim() or watch() register anew.
    listener.reset();
}

bool HeroModal::watch(engine::Node* screen, Listener& listener) {
    if (listener || !screen) return false;
    listener = engine::EventListenerTouchOneByOne::create();
    // The dispatcher takes only a listener that answers a touch's start;
    // the screen sets its own handlers next.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return false; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener.get(),
                                                                                                 screen);
    return true;
}
