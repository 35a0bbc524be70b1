#include "endless/ModeCurtain.h"

#include <cstdio>

#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "log/PlatformLog.h"
#include "engine/Sprite.h"

#include "scene/ScenePictures.h"
#include "tool/AwaitedMovement.h"
#include "tool/Tool.h"

namespace {
const char* kClose = "close";
const char* kCheck = "checkLoading";
const char* kToOpen = "toOpen";
const char* kOpen = "open";
} // namespace

ModeCurtain::ModeCurtain(std::string sheet, std::string dust, const char* tag)
    : sheetName_(std::move(sheet)), dustName_(std::move(dust)), tag_(tag) {
    initResCache();
}

ModeCurtain::~ModeCurtain() {
    removeTouchListener();
    removeResCache();
}

void ModeCurtain::initResCache() {
    Tool::initPlistCache(sheetName_, -1);
    Tool::initXMLCache(dustName_, -1);
}

void ModeCurtain::removeResCache() {
    Tool::removePlistCache(sheetName_, 0);
    Tool::removeXMLCache(dustName_, 0);
}

bool ModeCurtain::init() {
    if (!Layer::init()) return false;
    touchListener = nullptr;
    winSize = engine::Director::getInstance()->getVisibleSize();
    const float W = winSize.width;
    const float H = winSize.height;
    leftDoor = ScenePictures::frame("in_f_loading.png");
    leftDoor->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    leftDoor->setPositionX(-doorWidth());
    addChild(leftDoor, 1);
    leftEdge = ScenePictures::frame("in_f_loading_k.png");
    addChild(leftEdge, 0);
    rightDoor = ScenePictures::frame("in_f_loading.png");
    rightDoor->setFlippedX(true);
    rightDoor->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    rightDoor->setPositionX(W);
    addChild(rightDoor, 1);
    rightEdge = ScenePictures::frame("in_f_loading_k.png");
    rightEdge->setFlippedX(true);
    addChild(rightEdge, 0);
    leftDoor->setPosition(engine::Vec2(-doorWidth(), H / 2));
    rightDoor->setPosition(engine::Vec2(W, H / 2));
    placeEdges();
    dustArm = engine::Armature::create(dustName_);
    if (dustArm) {
        dustArm->setPosition(engine::Vec2(W / 2, H / 2));
        dustArm->setVisible(false);
        dustArm->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { armatureCheck(a, e, m); });
        addChild(dustArm, 10);
    }
    mode = -1;
    doorSpeed = kDoorSpeed;
    return true;
}

std::string ModeCurtain::describe() const {
    char text[48];
    std::snprintf(text, sizeof(text), "mode=%d%s", mode, changePending_ ? " pending" : "");
    return text;
}

float ModeCurtain::doorWidth() const { return leftDoor->getContentSize().width; }

// The edge pieces ride on the doors' inner edges, at half a door's height.
void ModeCurtain::placeEdges() {
    const float w = doorWidth();
    const float e = leftEdge->getContentSize().width;
    const float y = leftDoor->getContentSize().height / 2;
    leftEdge->setPosition(engine::Vec2(leftDoor->getPositionX() + w + e / 2, y));
    rightEdge->setPosition(engine::Vec2(rightDoor->getPositionX() - e / 2, y));
}

void ModeCurtain::loading(int newMode) {
    Tool::playSoundEffect("a_DoorClose", false);
    setVisible(true);
    mode = newMode;
    changePending_ = true;
    if (!touchListener) {
        touchListener = engine::EventListenerTouchOneByOne::create();
        touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
        touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
        touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
        touchListener->setSwallowTouches(true);
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
    }
    // The doors open only after this call's change has run behind them.
    unschedule(kOpen);
    unschedule(kToOpen);
    unschedule(kCheck);
    schedule([this](float dt) { close(dt); }, kClose);
}

// A door arrives only in a call whose step would carry it past its place; a
// door landing exactly on it arrives in the next call.
bool ModeCurtain::stepDoors(float dt, bool closing) {
    const float step = doorSpeed * dt;
    const float W = winSize.width;
    const float w = doorWidth();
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

void ModeCurtain::close(float dt) {
    if (!stepDoors(dt, true)) return;
    unschedule(kClose);
    if (dustArm) {
        dustArm->setVisible(true);
        dustArm->resume();
    }
    if (AwaitedMovement::playFirst(dustArm, tag_)) return;
    if (dustArm) {
        dustArm->getAnimation()->stop();
        dustArm->setVisible(false);
    }
    afterDust();
}

void ModeCurtain::armatureCheck(engine::Armature* armature, engine::MovementEventType event, const std::string&) {
    if (event != engine::MovementEventType::COMPLETE) return;
    if (armature) armature->setVisible(false);
    afterDust();
}

void ModeCurtain::afterDust() {
    schedule([this](float dt) { checkLoading(dt); }, kCheck);
}

void ModeCurtain::checkLoading(float) {
    unschedule(kCheck);
    if (changePending_) {
        changePending_ = false;
        if (mode >= 0 && mode < kModes && modes_[static_cast<size_t>(mode)]) {
            modes_[static_cast<size_t>(mode)]();
        } else {
            PLOG_W(tag_, "no screen change for mode %d; the doors open", mode);
        }
        // The change asked for another cycle: that one opens the doors.
        if (changePending_) return;
    }
    scheduleOnce([this](float dt) { toOpen(dt); }, kOpenDelay, kToOpen);
}

void ModeCurtain::toOpen(float) {
    unschedule(kClose);
    schedule([this](float dt) { open(dt); }, kOpen);
}

void ModeCurtain::open(float dt) {
    if (!stepDoors(dt, false)) return;
    unschedule(kOpen);
    mode = 0;
    setVisible(false);
    removeTouchListener();
}

bool ModeCurtain::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void ModeCurtain::onTouchMoved(engine::Touch*, engine::Event*) {}

void ModeCurtain::onTouchEnded(engine::Touch*, engine::Event*) {}

void ModeCurtain::removeTouchListener() {
    if (!touchListener) return;
    getEventDispatcher()->removeEventListener(touchListener);
    touchListener = nullptr;
}
