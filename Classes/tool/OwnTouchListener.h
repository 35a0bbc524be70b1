#pragma once
// A one-by-one touch listener that hands each phase of a touch to the
// node's own onTouchBegan / onTouchMoved / onTouchEnded / onTouchCancelled,
// added with the node's scene-graph priority. The dispatcher keeps it; the
// node removes it when it is done with touches.
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"

template <typename Node>
engine::EventListenerTouchOneByOne* addOwnTouchListener(Node* node, bool swallow) {
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [node](engine::Touch* t, engine::Event* e) { return node->onTouchBegan(t, e); };
    listener->onTouchMoved = [node](engine::Touch* t, engine::Event* e) { node->onTouchMoved(t, e); };
    listener->onTouchEnded = [node](engine::Touch* t, engine::Event* e) { node->onTouchEnded(t, e); };
    listener->onTouchCancelled = [node](engine::Touch* t, engine::Event* e) { node->onTouchCancelled(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}
