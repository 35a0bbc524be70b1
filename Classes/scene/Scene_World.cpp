/*
 * Holds the world scene's two exchangeable layers, the hub and the battle, and gives the curtain
 * the steps to swap them. A swap runs as removeLayerWithTag, then buildTarget, then
 * addTargetWhenReady repeated until it returns true. The battle's way out comes back through
 * CopyWorldSeam, whose loading and next-stage calls find the current host through the shared
 * instance. nextCK must be set before a battle is built, because buildTarget reads it at that
 * moment.
 */
#include "scene/Scene_World.h"

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "globals/GlobalReset.h"
#include "log/PlatformLog.h"
#include "engine/Scene.h"
#include "engine/StaticInstance.h"

#include "copy/CopyWorldSeam.h"
#include "copy/UI_Copy.h"
#include "scene/SceneIds.h"
#include "scene/Scene_Loading.h"
#include "scene/UI_Loading.h"
#include "scene/UI_World.h"

namespace {

const char* kTag = "Scene_World";

engine::StaticInstance<Scene_World> instance;
ZAMO_RESET_TO_START(instance);

Scene_World::BattleFactory battleFactory;
ZAMO_RESET_TO_START(battleFactory);

ReadyLayer* buildBattle(CK_INFO* stage, bool pickFirst) {
    if (battleFactory) return battleFactory(stage, pickFirst);
    return UI_Copy::create(stage, pickFirst);
}

// The battle leaves and replays through the host of the moment.
void installBattleExits() {
    // The first two calls look the host up when they run instead of capturing it, so they do
    // nothing when there is none.
    CopyWorldSeam::Calls calls;
    calls.loading = [](int target, int oldTag, bool pickFirst) {
        Scene_World* world = Scene_World::getInstance();
        if (world && world->getLoading()) world->getLoading()->loading(target, oldTag, pickFirst);
    };
    calls.setNextStage = [](CK_INFO* stage) {
        if (Scene_World* world = Scene_World::getInstance()) world->nextCK = stage;
    };
    calls.openPartnerHall = [] {
        if (engine::Scene* hall = Scene_Loading::scene(SceneId::kPartnerHall, 0, 1)) engine::Director::getInstance()->replaceScene(hall);
    };
    CopyWorldSeam::install(calls);
}

} // namespace

engine::Scene* Scene_World::createSceneWorld(int kind, int stage) {
    engine::Scene* scene = engine::Scene::create();
    Scene_World* host = create();
    if (!scene || !host) return nullptr;
    // initSceneWorld builds the hub from these two values, so they are set first.
    host->worldKind = kind;
    host->stageId = stage;
    instance.set(host);
    installBattleExits();
    host->initSceneWorld();
    scene->addChild(host);
    scene->setTag(kSceneTag);
    return scene;
}

Scene_World* Scene_World::create() { return engine::createAutoreleased<Scene_World>(); }

Scene_World* Scene_World::getInstance() { return instance.get(); }

void Scene_World::setBattleFactory(BattleFactory factory) { battleFactory = std::move(factory); }

// A newer world scene has installed its own exits already.
Scene_World::~Scene_World() {
    if (instance.get() == this) CopyWorldSeam::uninstall();
    instance.clearIf(this);
}

void Scene_World::initSceneWorld() {
    nextCK = nullptr;
    loading = UI_Loading::create();
    if (loading) {
        loading->setVisible(false);
        addChild(loading, kCurtainZ, kCurtainTag);
    }
    ui_World.reset(UI_World::createWorld(worldKind, stageId));
    addTargetWhenReady(kTargetWorld);
}

// Builds and holds the layer but does not add it. Target 1 gives a hub with kind 0 and stage 0,
// whatever worldKind and stageId say.
bool Scene_World::buildTarget(int target, bool pickFirst) {
    if (target == kTargetWorld) {
        ui_World.reset(UI_World::createWorld(0, 0));
        if (!ui_World) PLOG_E(kTag, "the world hub could not be built");
        return static_cast<bool>(ui_World);
    }
    if (target == kTargetBattle) {
        copyLayer.reset(buildBattle(nextCK, pickFirst));
        if (!copyLayer) PLOG_E(kTag, "the battle on stage %d could not be built", nextCK ? nextCK->id : 0);
        return static_cast<bool>(copyLayer);
    }
    PLOG_E(kTag, "nothing to build for target %d", target);
    return false;
}

// May be called every frame: it returns false while the layer is absent or not ready, and addLayer
// skips a layer that has a parent, so a repeat adds nothing twice.
bool Scene_World::addTargetWhenReady(int target) {
    ReadyLayer* layer = target == kTargetWorld ? static_cast<ReadyLayer*>(ui_World.get())
                      : target == kTargetBattle ? copyLayer.get() : nullptr;
    if (!layer || !layer->isReady()) return false;
    addLayer(layer, target == kTargetWorld ? kWorldZ : kBattleZ, target == kTargetWorld ? kWorldTag : kBattleTag);
    return true;
}

void Scene_World::addLayer(ReadyLayer* layer, int z, int tag) {
    if (!layer->getParent()) addChild(layer, z, tag);
}

// The child leaves the tree while the RefPtr still holds it; the reset then lets go of it. Other
// tags touch neither pointer.
void Scene_World::removeLayerWithTag(int tag) {
    removeChildByTag(tag, true);
    if (tag == kWorldTag) ui_World.reset();
    if (tag == kBattleTag) copyLayer.reset();
}
