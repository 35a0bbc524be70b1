#include "shop/Scene_Login_Bonus.h"

#include "AutoreleasePool.h"
#include "Scene.h"

engine::Scene* Scene_Login_Bonus::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    Scene_Login_Bonus* layer = engine::createAutoreleased<Scene_Login_Bonus>();
    if (!layer) return nullptr;
    scene->addChild(layer);
    return scene;
}
