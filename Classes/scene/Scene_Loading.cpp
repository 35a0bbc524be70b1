#include "scene/Scene_Loading.h"

#include "AutoreleasePool.h"
#include "Scene.h"

namespace {
constexpr int kLayerTag = 1;
}

engine::Scene* Scene_Loading::scene(int id, int a, int b) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    scene->setTag(kSceneTag);
    auto* layer = new Scene_Loading();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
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
