#include "scene/Scene_WJ.h"

#include "AutoreleasePool.h"
#include "Scene.h"
#include "StaticInstance.h"

#include "GlobalReset.h"

namespace {

engine::StaticInstance<Scene_WJ> instance;

SceneModeHost::ScreenFactory& screenFactory() {
    static SceneModeHost::ScreenFactory factory;
    return factory;
}

ZAMO_RESET_TO_START(instance);
ZAMO_RESET_KEEP(factory, "its subsystem registers the screen when the game library loads");

} // namespace

void Scene_WJ::registerScreen(ScreenFactory factory) { screenFactory() = std::move(factory); }

engine::Scene* Scene_WJ::createSceneWJ() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    Scene_WJ* host = create();
    if (!host || !host->initSceneWJ()) return nullptr;
    scene->addChild(host);
    scene->setTag(kSceneTag);
    instance.set(host);
    return scene;
}

Scene_WJ* Scene_WJ::create() { return engine::createAutoreleased<Scene_WJ>(); }

Scene_WJ* Scene_WJ::getInstance() { return instance.get(); }

Scene_WJ::~Scene_WJ() { instance.clearIf(this); }

bool Scene_WJ::initSceneWJ() { return initHost(screenFactory(), "endless"); }
