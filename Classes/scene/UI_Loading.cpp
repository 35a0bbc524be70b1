/*
 * Runs a door transition between the hub and a battle as a chain of scheduled steps. loading
 * starts close; once the doors have shut and the dust is over, afterDust removes the old layer,
 * and checkLoading builds the new one and waits for it. startOpening, toOpen and open then part
 * the doors. target is 0 when idle and holds the wanted layer otherwise, so it also serves as the
 * busy flag; open clears it at the end.
 */
#include "scene/UI_Loading.h"

#include <cstdio>

#include "engine/Armature.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "log/PlatformLog.h"
#include "engine/Sprite.h"

#include "scene/Scene_World.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"

namespace {
const char* kTag = "UI_Loading";
const char* kCheck = "checkLoading";
const char* kToOpen = "toOpen";
} // namespace

UI_Loading* UI_Loading::create() { return engine::createAutoreleased<UI_Loading>(); }

UI_Loading::UI_Loading() : CurtainDoors(EdgeLevel::HalfWindow) {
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
    engine::Sprite* left = Tool::getPNG("in_f_loading");
    engine::Sprite* right = Tool::getPNG("in_f_loading");
    engine::Sprite* leftEdgePiece = Tool::getPNG("in_f_loading_k");
    engine::Sprite* rightEdgePiece = Tool::getPNG("in_f_loading_k");
    if (!left || !right || !leftEdgePiece || !rightEdgePiece) {
        PLOG_E(kTag, "door pictures of loadPlist not loaded");
        return false;
    }
    addDoors(left, right, leftEdgePiece, rightEdgePiece);
    dust = addDust(dustName_,
                   [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { armatureCheck(a, e, m); });
    return true;
}

// Null when the curtain has no parent or a parent of another type; the callers test for it.
Scene_World* UI_Loading::host() const { return dynamic_cast<Scene_World*>(getParent()); }

std::string UI_Loading::describe() const {
    char text[64];
    std::snprintf(text, sizeof(text), "target=%d remove=%d%s", target, removeTag, isTargetBuilt ? " built" : "");
    return text;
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
    // Kept for later: buildTarget reads it only after the doors have closed.
    isShowCho = pickFirst;
    Tool::playSoundEffect("a_DoorClose");
    setVisible(true);
    target = newTarget;
    removeTag = oldTag;
    isTargetBuilt = false;
    removeTouchListener();
    touchListener = TouchListeners::blocker(this);
    // The opening step of an earlier run must stop, or it would move the doors against the closing
    // step.
    unschedule(kOpenStep);
    schedule([this](float dt) { close(dt); }, kCloseStep);
}

void UI_Loading::close(float dt) {
    if (closeDoors(dt, dust, kTag)) afterDust();
}

void UI_Loading::armatureCheck(engine::Armature*, engine::MovementEventType event, const std::string&) {
    if (event != engine::MovementEventType::COMPLETE) return;
    afterDust();
}

// Reached from close when closeDoors returns true, or from the dust's COMPLETE event. The old
// layer goes while the doors hide it, and the building is left to checkLoading.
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
        // Set before the attempt, so one transition builds once and later ticks only ask whether
        // the layer is ready.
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
    // By now afterDust has let go of the old layer, and the new one does not exist yet.
    Tool::removeRes();
    if (world->buildTarget(target, isShowCho)) return true;
    if (target == Scene_World::kTargetBattle) {
        PLOG_E(kTag, "the battle could not be built; back to the world hub");
        // target itself changes, so checkLoading then waits for the hub: a failed battle turns 2
        // into 1.
        target = Scene_World::kTargetWorld;
        if (world->buildTarget(target, false)) return true;
    }
    return false;
}

// Stops the polling first, so the opening is set off once; the doors then stay shut for another
// 0.1 s.
void UI_Loading::startOpening() {
    unschedule(kCheck);
    scheduleOnce([this](float dt) { toOpen(dt); }, 0.1f, kToOpen);
}

void UI_Loading::toOpen(float) {
    unschedule(kCloseStep);
    schedule([this](float dt) { open(dt); }, kOpenStep);
}

// Does nothing more until openDoors reports the end. Clearing target makes loading accept the next
// transition, and removing the listener lets touches through again.
void UI_Loading::open(float dt) {
    if (!openDoors(dt)) return;
    isTargetBuilt = false;
    target = 0;
    removeTag = 0;
    setVisible(false);
    removeTouchListener();
}

void UI_Loading::removeTouchListener() { TouchListeners::remove(touchListener); }
