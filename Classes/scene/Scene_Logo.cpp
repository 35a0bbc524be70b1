#include "scene/Scene_Logo.h"

#include "AutoreleasePool.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "Scene.h"
#include "StaticInstance.h"

#include "GlobalReset.h"

namespace {

const char* kLoaderKey = "initResThread";
constexpr int kStageGameData = 2;
constexpr int kStageDone = 9;
engine::StaticInstance<Scene_Logo> instance;

} // namespace

ZAMO_RESET_TO_START(instance);

engine::Scene* Scene_Logo::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    Scene_Logo* layer = engine::createAutoreleased<Scene_Logo>();
    if (!layer) return nullptr;
    scene->addChild(layer);
    scene->setTag(2);
    instance.set(layer);
    return scene;
}

Scene_Logo* Scene_Logo::getInstance() { return instance.get(); }

Scene_Logo::~Scene_Logo() { instance.clearIf(this); }

bool Scene_Logo::init() {
    if (!engine::Layer::init()) return false;
    Game_Unpack::checkUserData();
    if (game_pc.areaId != 0) gameNetURL = internationURL;
    if (initCheckData) {
        addResOK();
    } else {
        schedule([this](float dt) { initResThread(dt); }, kLoaderInterval, kLoaderKey);
    }
    return true;
}

void Scene_Logo::initResThread(float) {
    if (initCheckData) {
        stage_ = kStageDone;
    } else if (stage_ == kStageGameData) {
        Game_Unpack::unpackGameData();
        // The resource preloading stages belong to the full start screen.
        stage_ = kStageDone;
    } else if (stage_ < kStageDone) {
        ++stage_;
    }
    if (stage_ == kStageDone) {
        addResOK();
        unschedule(kLoaderKey);
    }
}

void Scene_Logo::addResOK() {
    stage_ = kStageDone;
    initCheckData = true;
}
