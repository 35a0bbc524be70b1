#include "scene/Scene_PVP.h"

#include "AutoreleasePool.h"
#include "Scene.h"
#include "StaticInstance.h"

#include "GlobalReset.h"

namespace {

engine::StaticInstance<Scene_PVP> instance;

SceneModeHost::ScreenFactory& screenFactory() {
    static SceneModeHost::ScreenFactory factory;
    return factory;
}

ZAMO_RESET_TO_START(instance);
ZAMO_RESET_KEEP(factory, "its subsystem registers the screen when the game library loads");

} // namespace

void Scene_PVP::registerScreen(ScreenFactory factory) { screenFactory() = std::move(factory); }

engine::Scene* Scene_PVP::createScenePVP() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    Scene_PVP* host = create();
    if (!host || !host->initScenePVP()) return nullptr;
    scene->addChild(host);
    scene->setTag(kSceneTag);
    instance.set(host);
    return scene;
}

Scene_PVP* Scene_PVP::create() { return engine::createAutoreleased<Scene_PVP>(); }

Scene_PVP* Scene_PVP::getInstance() { return instance.get(); }

Scene_PVP::~Scene_PVP() { instance.clearIf(this); }

bool Scene_PVP::initScenePVP() { return initHost(screenFactory(), "PVP"); }
