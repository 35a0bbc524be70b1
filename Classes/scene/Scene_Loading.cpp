/*
 * Shows a black loading screen with a random tip, then builds the requested screen and switches to
 * it. scene() stores the id and two arguments on the layer, and initLoading draws the pictures and
 * schedules toScene. That step frees resources, builds the target through the factory registered
 * for its id and keeps it in target_; a second delayed step, gameReplaceSecne, hands it to the
 * director. Factories must therefore be registered before toScene runs, not before scene() is
 * called.
 */
#include "scene/Scene_Loading.h"

#include "engine/AutoreleasePool.h"
#include "engine/Colors.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "log/PlatformLog.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "scene/SceneIds.h"
#include "tool/Tool.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>

#include "globals/GlobalReset.h"

namespace {

const char* kTag = "Scene_Loading";
constexpr int kLayerTag = 1;
const char* kPictureFolder = "DUV_QOV_RPG/PNG/";
const char* kToSceneKey = "toScene";
const char* kReplaceKey = "gameReplaceSecne";

// The screen ids a target may be registered for.
constexpr int kTableIds[] = {10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 22};

// An id missing from kTableIds is refused by registerTarget, so a new screen needs its id added
// there as well as in SceneIds.h.
bool inTable(int id) { return std::find(std::begin(kTableIds), std::end(kTableIds), id) != std::end(kTableIds); }

// Filled by the subsystems' start-up (static initialisers): a function-local
// table so it exists whatever the initialisation order.
std::map<int, Scene_Loading::TargetFactory>& targetFactories() {
    static std::map<int, Scene_Loading::TargetFactory> factories;
    return factories;
}

ZAMO_RESET_KEEP(factories, "the subsystems register their screens when the game library loads");

} // namespace

// The first draw picks the tip family and the second its number, counted from 1 in steps of 100.
// Draws of 401 and 250 give (250 + 100) / 100 = 3, so "LOADING_TS_NPC_3"; a first draw of 400
// gives "LOADING_TS_3".
std::string loadingTipKey(int kindDraw, int numberDraw) {
    char key[32];
    if (kindDraw > 400)
        std::snprintf(key, sizeof(key), "LOADING_TS_NPC_%i", (numberDraw + 100) / 100);
    else
        std::snprintf(key, sizeof(key), "LOADING_TS_%i", (numberDraw + 100) / 100);
    return key;
}

void Scene_Loading::registerTarget(int id, TargetFactory factory) {
    if (!inTable(id)) {
        PLOG_W(kTag, "screen id %d is not in the table; its target is not registered", id);
        return;
    }
    // Registering an id again replaces its earlier factory.
    targetFactories()[id] = std::move(factory);
}

Scene_Loading::TargetFactory Scene_Loading::targetFactory(int id) {
    // An unregistered id gives an empty function, which getToScene tests before calling; find also
    // keeps the lookup from adding an entry.
    auto it = targetFactories().find(id);
    return it == targetFactories().end() ? TargetFactory() : it->second;
}

engine::Scene* Scene_Loading::scene(int id, int a, int b) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    Scene_Loading* layer = create();
    if (!layer) return nullptr;
    layer->targetId_ = id;
    layer->argA_ = a;
    layer->argB_ = b;
    layer->initLoading();
    scene->addChild(layer, 0, kLayerTag);
    scene->setTag(kSceneTag);
    return scene;
}

Scene_Loading* Scene_Loading::create() { return engine::createAutoreleased<Scene_Loading>(); }

Scene_Loading* Scene_Loading::fromScene(engine::Scene* scene) {
    // The scene tag is checked first because the layer's tag is just 1, which a child of another
    // scene could carry too.
    if (!scene || scene->getTag() != kSceneTag) return nullptr;
    return dynamic_cast<Scene_Loading*>(scene->getChildByTag(kLayerTag));
}

engine::Scene* Scene_Loading::getToScene(int id, int a, int b) {
    TargetFactory factory = targetFactory(id);
    return factory ? factory(a, b) : nullptr;
}

void Scene_Loading::initLoading() {
    const engine::Size win = engine::Director::getInstance()->getVisibleSize();
    const float W = win.width;
    const float H = win.height;
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), W, H), 1);

    engine::Sprite* picture = engine::Sprite::create(std::string(kPictureFolder) + "loading.png");
    // An empty sprite replaces a missing picture, so the placing below and the tip's position
    // still have something to measure.
    if (!picture) picture = engine::Sprite::create();
    picture->setScale(0.9f);
    picture->setPosition(W / 2, H / 2 + 60);
    addChild(picture, 2);

    engine::Sprite* corner = engine::Sprite::create(std::string(kPictureFolder) + "loadingFont.png");
    if (!corner) corner = engine::Sprite::create();
    const engine::Size cornerSize = corner->getContentSize();
    corner->setPosition(W - cornerSize.width / 2 - 10, cornerSize.height / 2 + 10);
    addChild(corner, 2);

    addTip(picture->getPositionY(), picture->getContentSize().height, picture->getScale());
    scheduleOnce([this](float dt) { toScene(dt); }, kStepDelay, kToSceneKey);
}

void Scene_Loading::addTip(float pictureY, float pictureHeight, float pictureScale) {
    const engine::Size win = engine::Director::getInstance()->getVisibleSize();
    const int kindDraw = Tool::random(1000);
    // The limit of 400 must match the one in loadingTipKey: the larger range belongs to the NPC
    // tips, and a mismatch could ask for tip numbers outside a family's range.
    const int numberDraw = Tool::random(kindDraw > 400 ? 3400 : 2200);
    tipKey_ = loadingTipKey(kindDraw, numberDraw);
    engine::Label* tip = Tool::getTxtLable(Tool::getString(tipKey_.c_str()), 22, engine::Color3B::WHITE,
                                           engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    if (!tip) return;
    // Places the tip 40 below the scaled picture's lower edge: with the picture at y 380, 400 high
    // and scaled 0.9, that is 380 - 180 - 40 = 160.
    tip->setPosition(win.width / 2, pictureY - pictureHeight * pictureScale / 2 - 40);
    tip->setMaxLineWidth(win.width - 100);
    addChild(tip, 3);
}

void Scene_Loading::toScene(float) {
    // Resources are released before the target is built, so the release does not come after the
    // new screen has loaded its own.
    Tool::removeRes();
    engine::Scene* built = getToScene(targetId_, argA_, argB_);
    // A factory that returned null lands here too. The world itself is not tried twice.
    if (!built && targetId_ != SceneId::kWorld) {
        // A sender passed an id without a target: the world rather than a
        // loading picture that never goes away.
        PLOG_W(kTag, "screen id %d (%d, %d) has no target; going to the world", targetId_, argA_, argB_);
        fellBack_ = true;
        built = getToScene(SceneId::kWorld, 0, 0);
    }
    if (!built) {
        PLOG_E(kTag, "no scene built for screen id %d; the transition stays", fellBack_ ? SceneId::kWorld : targetId_);
        return;
    }
    // Holds the built scene until the next scheduled step replaces the running one.
    target_.reset(built);
    scheduleOnce([this](float dt) { gameReplaceSecne(dt); }, kStepDelay, kReplaceKey);
}

void Scene_Loading::gameReplaceSecne(float) {
    if (!target_) return;
    engine::Director::getInstance()->replaceScene(target_.get());
    // Emptied after the switch, so a further call returns at the check above.
    target_.reset();
}

std::string Scene_Loading::describe() const {
    return "to " + std::to_string(targetId_) + " (" + std::to_string(argA_) + ", " + std::to_string(argB_) + ")";
}
