/*
 * Runs the curtain as a chain of scheduled steps: loading() starts close(), the end of the dust
 * leads to checkLoading(), and toOpen() hands over to open(). The flag changePending_ links them:
 * loading() sets it and checkLoading() clears it just before running the change. The touch
 * listener lives across the whole chain and goes when the doors are open.
 */
#include "endless/ModeCurtain.h"

#include <cstdio>

#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "log/PlatformLog.h"
#include "engine/Sprite.h"

#include "scene/ScenePictures.h"
#include "tool/Tool.h"

namespace {
const char* kCheck = "checkLoading";
const char* kToOpen = "toOpen";
} // namespace

// The sheet and dust are loaded here because init() already builds the doors and the cloud from
// them.
ModeCurtain::ModeCurtain(std::string sheet, std::string dust, const char* tag)
    : CurtainDoors(EdgeLevel::HalfDoor), sheetName_(std::move(sheet)), dustName_(std::move(dust)), tag_(tag) {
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
    engine::Sprite* left = ScenePictures::frame("in_f_loading.png");
    engine::Sprite* leftEdgePiece = ScenePictures::frame("in_f_loading_k.png");
    engine::Sprite* right = ScenePictures::frame("in_f_loading.png");
    engine::Sprite* rightEdgePiece = ScenePictures::frame("in_f_loading_k.png");
    addDoors(left, right, leftEdgePiece, rightEdgePiece);
    dustArm = addDust(dustName_,
                      [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { armatureCheck(a, e, m); });
    mode = -1;
    doorSpeed = kDoorSpeed;
    return true;
}

std::string ModeCurtain::describe() const {
    char text[48];
    std::snprintf(text, sizeof(text), "mode=%d%s", mode, changePending_ ? " pending" : "");
    return text;
}

void ModeCurtain::loading(int newMode) {
    Tool::playSoundEffect("a_DoorClose", false);
    setVisible(true);
    mode = newMode;
    changePending_ = true;
    // A loading() during a running cycle keeps the listener it finds, so touches are not claimed
    // twice.
    if (!touchListener) {
        touchListener = engine::EventListenerTouchOneByOne::create();
        touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
        touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
        touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
        touchListener->setSwallowTouches(true);
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
    }
    // The doors open only after this call's change has run behind them.
    unschedule(kOpenStep);
    unschedule(kToOpen);
    unschedule(kCheck);
    schedule([this](float dt) { close(dt); }, kCloseStep);
}

void ModeCurtain::close(float dt) {
    // A true result means no end of the dust is to be waited for, so the cycle goes on from here.
    if (closeDoors(dt, dustArm, tag_)) afterDust();
}

void ModeCurtain::armatureCheck(engine::Armature* armature, engine::MovementEventType event, const std::string&) {
    // Start and loop events are passed over; only a finished cloud moves the cycle on.
    if (event != engine::MovementEventType::COMPLETE) return;
    if (armature) armature->setVisible(false);
    afterDust();
}

void ModeCurtain::afterDust() {
    // The change runs from its own scheduled step, not inside the animation's callback.
    schedule([this](float dt) { checkLoading(dt); }, kCheck);
}

void ModeCurtain::checkLoading(float) {
    unschedule(kCheck);
    if (changePending_) {
        // Cleared before the call, because the change may itself call loading() and set it again.
        changePending_ = false;
        // Mode 3 runs the last entry; -1, 4 or an empty entry only logs a line.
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
    // The closing step stops first, so the two steps never pull the doors in opposite directions.
    unschedule(kCloseStep);
    schedule([this](float dt) { open(dt); }, kOpenStep);
}

void ModeCurtain::open(float dt) {
    if (!openDoors(dt)) return;
    mode = 0;
    setVisible(false);
    removeTouchListener();
}

// Claiming the touch is what lets the swallowing listener keep it from the nodes below.
bool ModeCurtain::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void ModeCurtain::onTouchMoved(engine::Touch*, engine::Event*) {}

void ModeCurtain::onTouchEnded(engine::Touch*, engine::Event*) {}

void ModeCurtain::removeTouchListener() {
    if (!touchListener) return;
    getEventDispatcher()->removeEventListener(touchListener);
    // Null lets the next loading() make a fresh listener and makes a second removal harmless.
    touchListener = nullptr;
}
