#include "scene/Scene_World.h"

#include "AutoreleasePool.h"
#include "Director.h"
#include "Scene.h"
#include "GlobalReset.h"
#include "StaticInstance.h"

#include "copy/CopyWorldSeam.h"
#include "copy/UI_Copy.h"
#include "scene/Scene_Loading.h"
#include "scene/UI_Loading.h"
#include "scene/UI_World.h"

namespace {

engine::StaticInstance<Scene_World> instance;
ZAMO_RESET_TO_START(instance);

// The battle leaves and replays through the host of the moment.
void installBattleExits() {
    CopyWorldSeam::Calls calls;
    calls.loading = [](int target, int oldTag, bool pickFirst) {
        Scene_World* world = Scene_World::getInstance();
        if (world && world->getLoading()) world->getLoading()->loading(target, oldTag, pickFirst);
    };
    calls.setNextStage = [](CK_INFO* stage) {
        if (Scene_World* world = Scene_World::getInstance()) world->nextCK = stage;
    };
    calls.openPartnerHall = [] {
        if (engine::Scene* hall = Scene_Loading::scene(11, 0, 1)) engine::Director::getInstance()->replaceScene(hall);
    };
    CopyWorldSeam::install(calls);
}

} // namespace

engine::Scene* Scene_World::createSceneWorld(int kind, int stage) {
    engine::Scene* scene = engine::Scene::create();
    Scene_World* host = create();
    if (!scene || !host) return nullptr;
    host->worldKind = kind;
    host->stageId = stage;
    host->initSceneWorld();
    scene->addChild(host);
    scene->setTag(kSceneTag);
    instance.set(host);
    installBattleExits();
    return scene;
}

Scene_World* Scene_World::create() { return engine::createAutoreleased<Scene_World>(); }

Scene_World* Scene_World::getInstance() { return instance.get(); }

Scene_World::~Scene_World() { instance.clearIf(this); }

void Scene_World::initSceneWorld() {
    nextCK = nullptr;
    loading = UI_Loading::create();
    if (loading) {
        loading->setVisible(false);
        addChild(loading, kCurtainZ, kCurtainTag);
    }
    if (UI_World* world = UI_World::createWorld(worldKind, stageId)) addWorld(world);
}

void Scene_World::addWorld(UI_World* world) {
    ui_World.reset(world);
    if (world && !world->getParent()) addChild(world, kWorldZ, kWorldTag);
}

void Scene_World::addBattle(UI_Copy* battle) {
    copyLayer.reset(battle);
    if (battle && !battle->getParent()) addChild(battle, kBattleZ, kBattleTag);
}

void Scene_World::removeLayerWithTag(int tag) {
    removeChildByTag(tag, true);
    if (tag == kWorldTag) ui_World.reset();
    if (tag == kBattleTag) copyLayer.reset();
}
