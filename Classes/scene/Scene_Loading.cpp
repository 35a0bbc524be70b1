#include "scene/Scene_Loading.h"

#include "AutoreleasePool.h"
#include "Scene.h"

#include <map>

#include "GlobalReset.h"

namespace {
constexpr int kLayerTag = 1;

// Filled by the subsystems' start-up (static initialisers): a function-local
// table so it exists whatever the initialisation order.
std::map<int, Scene_Loading::TargetFactory>& targetFactories() {
    static std::map<int, Scene_Loading::TargetFactory> factories;
    return factories;
}

ZAMO_RESET_KEEP(factories, "the subsystems register their screens when the game library loads");
}

void Scene_Loading::registerTarget(int id, TargetFactory factory) {
    targetFactories()[id] = std::move(factory);
}

Scene_Loading::TargetFactory Scene_Loading::targetFactory(int id) {
    auto it = targetFactories().find(id);
    return it == targetFactories().end() ? TargetFactory() : it->second;
}

engine::Scene* Scene_Loading::scene(int id, int a, int b) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    scene->setTag(kSceneTag);
    Scene_Loading* layer = engine::createAutoreleased<Scene_Loading>();
    if (!layer) return nullptr;
    layer->targetId_ = id;
    layer->argA_ = a;
    layer->argB_ = b;
    scene->addChild(layer, 0, kLayerTag);
    return scene;
}

Scene_Loading* Scene_Loading::fromScene(engine::Scene* scene) {
    if (!scene || scene->getTag() != kSceneTag) return nullptr;
    return dynamic_cast<Scene_Loading*>(scene->getChildByTag(kLayerTag));
}

std::string Scene_Loading::describe() const {
    return "to " + std::to_string(targetId_) + " (" + std::to_string(argA_) + ", " + std::to_string(argB_) + ")";
}
