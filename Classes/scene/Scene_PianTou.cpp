/*
 * Plays the opening film as a small state machine over animationIndex_ and movementIndex_. The
 * constructor loads the caches, init builds the strips, the films and the skip button, and a short
 * timer then starts the first movement. From there each COMPLETE event goes through armCheck to
 * advance, which picks the next movement or animation and calls playCurrent again. The background
 * scrolls on its own per-frame timer. The last movement and the skip button both end in toWrold,
 * where leaving_ stops any further step of the film.
 */
#include "scene/Scene_PianTou.h"

#include "engine/Armature.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "log/PlatformLog.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "scene/SceneIds.h"
#include "scene/ScenePictures.h"
#include "scene/Scene_Loading.h"
#include "tool/AwaitedMovement.h"
#include "tool/Tool.h"

#include <cstdio>

namespace {

const char* kTag = "Scene_PianTou";
const char* kInitKey = "initCallBack";
const char* kMoveKey = "updateMoveBG";
constexpr int kTilesPerStrip = 6;
constexpr int kFilmZ = 1;
constexpr int kMenuZ = 100;
// Movements to play from each animation, by index: 0 to 8 of the first, 0 to 6 of the second and 0
// to 4 of the third, 21 in all.
const int kMovementCounts[Scene_PianTou::kAnimationCount] = {9, 7, 5};

// Index 0 has no suffix: the names are PianTou, PianTou_1 and PianTou_2.
std::string armatureName(int index) {
    if (index == 0) return "PianTou";
    char name[16];
    std::snprintf(name, sizeof(name), "PianTou_%i", index);
    return name;
}

} // namespace

engine::Scene* Scene_PianTou::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    Scene_PianTou* layer = create();
    if (!layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

Scene_PianTou* Scene_PianTou::create() { return engine::createAutoreleased<Scene_PianTou>(); }

// The names go through setArrayLanguage before any cache is loaded, so loading, Armature::create
// and the destructor all use the same strings.
Scene_PianTou::Scene_PianTou() {
    sheetNames_ = {"ptPlist"};
    for (int i = 0; i < kAnimationCount; ++i) armatureNames_.push_back(armatureName(i));
    Tool::setArrayLanguage(sheetNames_.data(), static_cast<int>(sheetNames_.size()));
    Tool::setArrayLanguage(armatureNames_.data(), static_cast<int>(armatureNames_.size()));
    for (std::string& name : sheetNames_) Tool::initPlistCache(name, -1);
    for (std::string& name : armatureNames_) Tool::initXMLCache(name, -1);
    Tool::initMusicBGCache(musicName_);
}

Scene_PianTou::~Scene_PianTou() {
    for (std::string& name : sheetNames_) Tool::removePlistCache(name, 0);
    for (std::string& name : armatureNames_) Tool::removeXMLCache(name, 0);
    Tool::removeMusicBGCache(musicName_);
}

bool Scene_PianTou::init() {
    if (!engine::Layer::init()) return false;
    animationIndex_ = 0;
    movementIndex_ = 0;
    buildStrips();
    buildAnimations();
    buildSkipButton();
    scheduleOnce([this](float dt) { initCallBack(dt); }, 0.01f, kInitKey);
    schedule([this](float dt) { updateMoveBG(dt); }, kMoveKey);
    return true;
}

void Scene_PianTou::buildStrips() {
    const engine::Size win = engine::Director::getInstance()->getVisibleSize();
    strip1_ = engine::Layer::create();
    strip2_ = engine::Layer::create();
    stripWidth_ = 0.0f;
    for (int i = 0; i < kTilesPerStrip; ++i) {
        // Both strips get a tile at the same x, so they stay identical and one can follow the
        // other without a visible jump.
        for (engine::Layer* strip : {strip1_, strip2_}) {
            engine::Sprite* tile = ScenePictures::frame("pt_bg.png");
            tile->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
            tile->setPosition(stripWidth_, win.height / 2);
            tile->setAliasTexParameters();
            strip->addChild(tile);
        }
        // Neighbouring tiles overlap by one pixel.
        stripWidth_ += strip1_->getChildren().back()->getContentSize().width - 1;
    }
    // Strip 2 begins where strip 1 ends. With tiles 200 wide, stripWidth_ is 6 * 199 = 1194, so
    // the strips stand at 0 and 1194.
    strip1_->setPosition(0.0f, 0.0f);
    strip2_->setPosition(stripWidth_, 0.0f);
    addChild(strip1_);
    addChild(strip2_);
}

void Scene_PianTou::buildAnimations() {
    const engine::Size win = engine::Director::getInstance()->getVisibleSize();
    for (int i = 0; i < kAnimationCount; ++i) {
        engine::Armature* film = engine::Armature::create(armatureNames_[i]);
        if (film) {
            film->setVisible(false);
            film->getAnimation()->setMovementEventCallFunc(
                [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { armCheck(a, e, m); });
            film->setPosition(win.width / 2, win.height / 2);
            addChild(film, kFilmZ);
        } else {
            PLOG_E(kTag, "film animation %s is not loaded; the film passes it", armatureNames_[i].c_str());
        }
        // A missing film is stored as null so that the index still matches armatureNames_ and
        // movementCounts_.
        films_.push_back(film);
        movementCounts_[i] = kMovementCounts[i];
    }
}

void Scene_PianTou::buildSkipButton() {
    const engine::Size win = engine::Director::getInstance()->getVisibleSize();
    engine::MenuItemSprite* skip =
        ScenePictures::button("pt_menu_skip", "pt_menu_skip_t", [this](engine::Ref* sender) { toWrold(sender); });
    const engine::Size size = skip->getContentSize();
    skip->setPosition(win.width - size.width / 2 - 10, win.height - size.height / 2 - 10);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    menu->addChild(skip);
    addChild(menu, kMenuZ);
}

engine::Armature* Scene_PianTou::getAnimation(int index) const {
    if (index < 0 || index >= static_cast<int>(films_.size())) return nullptr;
    return films_[index];
}

int Scene_PianTou::movementCountOf(int index) const {
    auto it = movementCounts_.find(index);
    return it == movementCounts_.end() ? 0 : it->second;
}

void Scene_PianTou::initCallBack(float) {
    Tool::playBackGroundMusic(musicName_);
    if (engine::Armature* film = getAnimation(animationIndex_)) film->setVisible(true);
    playCurrent();
}

// Either starts a movement whose COMPLETE event will call armCheck, or goes straight on through
// advance. The two call each other, but each pass moves an index on, so the chain ends after the
// 21 movements at the latest.
void Scene_PianTou::playCurrent() {
    if (leaving_) return;
    engine::Armature* film = getAnimation(animationIndex_);
    if (!film) {
        // Puts the index at the count, so advance finds no movement left: for animation 0 it goes
        // from 9 to 10, which is not below 9, and the next animation follows.
        movementIndex_ = movementCountOf(animationIndex_);
        advance();
        return;
    }
    if (AwaitedMovement::playIndex(film, movementIndex_, kTag)) return;
    film->getAnimation()->stop();
    advance();
}

void Scene_PianTou::armCheck(engine::Armature* armature, engine::MovementEventType event, const std::string&) {
    if (event != engine::MovementEventType::COMPLETE) return;
    // Only the current film may drive the sequence; an event from another one would skip a
    // movement.
    if (armature != getAnimation(animationIndex_)) return;
    advance();
}

void Scene_PianTou::advance() {
    if (leaving_) return;
    ++movementIndex_;
    if (movementIndex_ < movementCountOf(animationIndex_)) {
        playCurrent();
        return;
    }
    ++animationIndex_;
    // Returns before the hiding below, so the last film stays on screen until the scene is
    // replaced.
    if (animationIndex_ >= kAnimationCount) {
        toWrold(nullptr);
        return;
    }
    if (engine::Armature* finished = getAnimation(animationIndex_ - 1)) finished->setVisible(false);
    movementIndex_ = 0;
    if (engine::Armature* next = getAnimation(animationIndex_)) next->setVisible(true);
    playCurrent();
}

// Both strips move by the same step, so their distance stays stripWidth_. The one that has fully
// left is placed relative to the other, not at a fixed x, which keeps the overshoot: with a width
// of 1194, strips at -1200 and -6 become 1188 and -6.
void Scene_PianTou::updateMoveBG(float dt) {
    const float step = kStripSpeed * dt;
    strip1_->setPositionX(strip1_->getPositionX() - step);
    strip2_->setPositionX(strip2_->getPositionX() - step);
    if (stripWidth_ <= 0.0f) return;
    if (strip1_->getPositionX() <= -stripWidth_)
        strip1_->setPositionX(strip2_->getPositionX() + stripWidth_);
    else if (strip2_->getPositionX() <= -stripWidth_)
        strip2_->setPositionX(strip1_->getPositionX() + stripWidth_);
}

void Scene_PianTou::toWrold(engine::Ref*) {
    // The skip button and the last movement's end may both come in one frame.
    if (leaving_) return;
    leaving_ = true;
    // tbUserSetting is called only when s_pt was 0, so seeing the film again does not call it.
    if (userSetting.s_pt == 0) {
        userSetting.s_pt = 1;
        Game_Unpack::tbUserSetting();
    }
    Tool::stopBackGroundMusic();
    if (engine::Scene* next = Scene_Loading::scene(SceneId::kWorld, 0, 0))
        engine::Director::getInstance()->replaceScene(next);
}
