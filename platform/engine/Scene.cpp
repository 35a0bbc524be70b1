/*
 * Sets a scene up with a centred anchor and copies the director's window size when init() runs.
 */
#include "engine/Scene.h"

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"

namespace engine {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

Scene::Scene() {
    ignoreAnchor_ = true;
    anchor_ = Vec2(0.5f, 0.5f);
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
