#include "scene/UI_Loading.h"

#include <cstdio>

#include "engine/Armature.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "log/PlatformLog.h"
#include "engine/Sprite.h"

#include "scene/Scene_World.h"
#include "tool/AwaitedMovement.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"

namespace {
const char* kTag = "UI_Loading";
const char* kClose = "close";
const char* kCheck = "checkLoading";
const char* kToOpen = "toOpen";
const char* kOpen = "open";
} // namespace

UI_Loading* UI_Loading::create() { return engine::createAutoreleased<UI_Loading>(); }

UI_Loading::UI_Loading() {
    Tool::initPlistCache(sheetName_, -1);
    Tool::initXMLCache(dustName_, -1);
}

UI_Loading::~UI_Loading() {
    removeTouchListener();
    Tool::removePlistCache(sheetName_, 0);
    Tool::removeXMLCache(dustName_, 0);
}

bool UI_Loading::init() {
    if (!Layer::init()) return false;
    winSize = engine::Director::getInstance()->getWinSize();
    const float W = winSize.width;
    const float H = winSize.height;
    leftDoor = Tool::getPNG("in_f_loading");
    rightDoor = Tool::getPNG("in_f_loading");
    leftEdge = Tool::getPNG("in_f_loading_k");
    rightEdge = Tool::getPNG("in_f_loading_k");
    if (!leftDoor || !rightDoor || !leftEdge || !rightEdge) {
        PLOG_E(kTag, "door pictures of loadPlist not loaded");
        return false;
    }
    leftDoor->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    leftDoor->setPosition(engine::Vec2(-doorWidth(), H / 2));
    rightDoor->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    rightDoor->setFlippedX(true);
    rightDoor->setPosition(engine::Vec2(W, H / 2));
    rightEdge->setFlippedX(true);
    addChild(leftDoor, 1);
    addChild(rightDoor, 1);
    addChild(leftEdge, 0);
    addChild(rightEdge, 0);
    placeEdges();
    dust = engine::Armature::create(dustName_);
    if (dust) {
        dust->setPosition(engine::Vec2(W / 2, H / 2));
        dust->setVisible(false);
        dust->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { armatureCheck(a, e, m); });
        addChild(dust, 10);
    }
    return true;
}

float UI_Loading::doorWidth() const { return leftDoor->getContentSize().width; }

float UI_Loading::edgeWidth() const { return leftEdge->getContentSize().width; }

Scene_World* UI_Loading::host() const { return dynamic_cast<Scene_World*>(getParent()); }

std::string UI_Loading::describe() const {
    char text[64];
    std::snprintf(text, sizeof(text), "target=%d remove=%d%s", target, removeTag, isTargetBuilt ? " built" : "");
    return text;
}

// The edges stand level with the doors, at half the window's height.
void UI_Loading::placeEdges() {
    const float w = doorWidth();
    const float e = edgeWidth();
    const float y = winSize.height / 2;
    leftEdge->setPosition(engine::Vec2(leftDoor->getPositionX() + w + e / 2, y));
    rightEdge->setPosition(engine::Vec2(rightDoor->getPositionX() - e / 2, y));
}

void UI_Loading::loading(int newTarget, int oldTag, bool pickFirst) {
    // A second call while the doors move would leave a second listener behind.
    if (target != 0) {
        PLOG_W(kTag, "a transition to %d is running; the one to %d is ignored", target, newTarget);
        return;
    }
    if (newTarget != Scene_World::kTargetWorld && newTarget != Scene_World::kTargetBattle) {
        PLOG_E(kTag, "no layer for target %d; back to the world hub", newTarget);
        newTarget = Scene_World::kTargetWorld;
    }
    // The pause menu leaves with the whole scene paused: the curtain runs anyway.
    resumeRecursive();
    isShowCho = pickFirst;
    Tool::playSoundEffect("a_DoorClose");
    setVisible(true);
    target = newTarget;
    removeTag = oldTag;
    isTargetBuilt = false;
    removeTouchListener();
    touchListener = TouchListeners::blocker(this);
    unschedule(kOpen);
    schedule([this](float dt) { close(dt); }, kClose);
}

bool UI_Loading::stepDoors(float dt, bool closing) {
    const float step = doorSpeed * dt;
    const float W = winSize.width;
    const float w = doorWidth();
    // Closed: the doors meet in the middle; open: each just off its edge.
    const float leftEnd = closing ? W / 2 - w : -w;
    const float rightEnd = closing ? W / 2 : W;
    const float leftX = leftDoor->getPositionX() + (closing ? step : -step);
    const float rightX = rightDoor->getPositionX() + (closing ? -step : step);
    const bool leftArrived = closing ? leftX > leftEnd : leftX < leftEnd;
    const bool rightArrived = closing ? rightX < rightEnd : rightX > rightEnd;
    leftDoor->setPositionX(leftArrived ? leftEnd : leftX);
    rightDoor->setPositionX(rightArrived ? rightEnd : rightX);
    placeEdges();
    return leftArrived && rightArrived;
}

void UI_Loading::close(float dt) {
    if (!stepDoors(dt, true)) return;
    unschedule(kClose);
    if (dust) {
        dust->setVisible(true);
        dust->resume();
    }
    if (AwaitedMovement::playFirst(dust, kTag)) return;
    if (dust) {
        dust->getAnimation()->stop();
        dust->setVisible(false);
    }
    afterDust();
}

void UI_Loading::armatureCheck(engine::Armature*, engine::MovementEventType event, const std::string&) {
    if (event != engine::MovementEventType::COMPLETE) return;
    afterDust();
}

void UI_Loading::afterDust() {
    if (dust) dust->setVisible(false);
    if (Scene_World* world = host()) world->removeLayerWithTag(removeTag);
    schedule([this](float dt) { checkLoading(dt); }, kCheck);
}

void UI_Loading::checkLoading(float) {
    if (target == 0) return;
    Scene_World* world = host();
    if (!world) {
        PLOG_E(kTag, "the curtain has no world host; the doors open");
        startOpening();
        return;
    }
    if (!isTargetBuilt) {
        isTargetBuilt = true;
        if (!buildTarget(world)) {
            startOpening();
            return;
        }
    }
    if (world->addTargetWhenReady(target)) startOpening();
}

// A battle that cannot be built leads back to a new world hub; when not even
// that can be built the doors open on what is left.
bool UI_Loading::buildTarget(Scene_World* world) {
    Tool::removeRes();
    if (world->buildTarget(target, isShowCho)) return true;
    if (target == Scene_World::kTargetBattle) {
        PLOG_E(kTag, "the battle could not be built; back to the world hub");
        target = Scene_World::kTargetWorld;
        if (world->buildTarget(target, false)) return true;
    }
    return false;
}

void UI_Loading::startOpening() {
    unschedule(kCheck);
    scheduleOnce([this](float dt) { toOpen(dt); }, 0.1f, kToOpen);
}

void UI_Loading::toOpen(float) {
    unschedule(kClose);
    schedule([this](float dt) { open(dt); }, kOpen);
}

void UI_Loading::open(float dt) {
    if (!stepDoors(dt, false)) return;
    unschedule(kOpen);
    isTargetBuilt = false;
    target = 0;
    removeTag = 0;
    setVisible(false);
    removeTouchListener();
}

void UI_Loading::removeTouchListener() { TouchListeners::remove(touchListener); }
