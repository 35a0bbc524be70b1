#include "shop/Scene_Ach.h"

#include "AutoreleasePool.h"
#include "Scene.h"

engine::Scene* Scene_Ach::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    Scene_Ach* layer = engine::createAutoreleased<Scene_Ach>();
    if (!layer) return nullptr;
    scene->addChild(layer);
    return scene;
}
