/*
 * Gives a layer the window's size as its content size, read at the moment init runs.
 */
#include "engine/Layer.h"

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"

namespace engine {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

Layer::Layer() {
    ignoreAnchor_ = true;
    anchor_ = Vec2(0.5f, 0.5f);
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
