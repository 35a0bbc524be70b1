/*
 * Moves one monkey through its login-bonus act as a chain in which each step starts the next:
 * doAct() drops it, moveToTarget() lands it or sends it on through zbJump(), and cheer() and
 * cheered() end the act. Steps are linked by action callbacks for movement through space and by
 * armatureCheck() for animations that must finish. The Scene_Login_Bonus instance supplies slot
 * positions and scales and is told when the monkey cheers and when it has left. The exit hop is a
 * separate chain that starts with jumpToRemove().
 */
#include "shop/LBMonkey.h"

#include <algorithm>
#include <cmath>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTransform.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Sequence.h"
#include "tool/AwaitedMovement.h"
#include "shop/Scene_Login_Bonus.h"
#include "tool/Tool.h"

namespace {

const char* const kTag = "LBMonkey";
const char* const kAnimation = "DL_Monkey";

constexpr float kDropSeconds = 0.3f;
constexpr float kHopSpeed = 1000.0f;  // design units per second
constexpr float kHopRaise = 200.0f;
constexpr float kExitRaise = 250.0f;
constexpr float kExitSeconds = 0.3f;
constexpr float kExitBelowCentre = 90.0f;
constexpr int kFallChance = 700;  // random(1000) above it: falls over

} // namespace

LBMonkey* LBMonkey::createLBMonkey(int delay, int aimed, int prize) {
    LBMonkey* monkey = engine::createWith<LBMonkey>([&](LBMonkey& m) { return m.initMonkey(delay, aimed, prize); });
    if (monkey) monkey->doAct();
    return monkey;
}

LBMonkey::~LBMonkey() = default;

bool LBMonkey::initMonkey(int delay, int aimed, int prize) {
    if (!init(kAnimation)) return false;
    winSize = engine::Director::getInstance()->getWinSize();
    state = kCreated;
    hopping = false;
    startScale = 1.0f;
    endScale = 1.0f;
    delayMs = delay;
    aimedSlot = aimed;
    prizeSlot = prize;
    getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature* a, engine::MovementEventType t, const std::string& m) { armatureCheck(a, t, m); });
    return true;
}

engine::Vec2 LBMonkey::slotPoint(int slot) const {
    Scene_Login_Bonus* screen = Scene_Login_Bonus::getInstance();
    // Slot records hold offsets from the screen centre. Without a login screen a default record is
    // used, so the call still gives a point.
    const LOGIN_BONUS_INFO row = screen ? screen->getLBInfo(slot) : LOGIN_BONUS_INFO();
    return engine::Vec2(winSize.width / 2 + row.posx, winSize.height / 2 + row.posy);
}

float LBMonkey::slotScale(int slot) const {
    Scene_Login_Bonus* screen = Scene_Login_Bonus::getInstance();
    return screen ? screen->getLBInfo(slot).tb_sc : 1.0f;
}

void LBMonkey::doAct() {
    state = kActing;
    const engine::Vec2 landing = slotPoint(aimedSlot);
    // Half the monkey's height above the top edge puts it just out of sight, straight over its
    // landing point, so the drop is vertical.
    setPosition(landing.x, winSize.height + getBoundingBox().size.height / 2);
    startScale = slotScale(aimedSlot);
    setScale(startScale);
    getAnimation()->play("tiao");
    runAction(engine::Sequence::create(engine::DelayTime::create(static_cast<float>(delayMs) / 1000.0f),
                                       engine::MoveTo::create(kDropSeconds, landing),
                                       engine::CallFunc::create([this] { moveToTarget(); }), nullptr));
}

void LBMonkey::moveToTarget() {
    if (aimedSlot != prizeSlot) {
        zbJump();
        return;
    }
    // A draw of 701 or more plays the fall "shuai"; 700 or less plays the landing "dun_e".
    // armatureCheck() treats the end of either as the cue to cheer.
    const char* landing = Tool::random(1000) > kFallChance ? "shuai" : "dun_e";
    // A false result means no end event will be waited for, so the next step is called directly;
    // without that the monkey would stay stuck in kActing.
    if (!AwaitedMovement::play(this, landing, kTag)) cheer();
}

void LBMonkey::zbJump() {
    endScale = slotScale(prizeSlot);
    hopStart = getPosition();
    hopTarget = slotPoint(prizeSlot);
    getAnimation()->play("gun");
    hopping = true;
    // The time follows the straight distance, not the longer curve: 500 units take 0.5 seconds.
    const float seconds = Tool::getToPointDistance(hopStart, hopTarget) / kHopSpeed;
    hopTo(hopTarget, seconds, kHopRaise, &LBMonkey::jumpJiangLuo);
}

void LBMonkey::hopTo(const engine::Vec2& target, float seconds, float raise, void (LBMonkey::*done)()) {
    const engine::Vec2 start = getPosition();
    const engine::Vec2 d(target.x - start.x, target.y - start.y);
    engine::BezierConfig curve;
    curve.endPosition = target;
    // A level or downward hop lifts both control points off the straight line: from (0, 300) to
    // (300, 0) with raise 200 they are (100, 400) and (200, 300). An upward hop climbs first and
    // then overshoots the target: from (0, 0) to (300, 300) they are (150, 300) and (240, 500).
    if (start.y >= target.y) {
        curve.controlPoint_1 = engine::Vec2(start.x + d.x / 3, start.y + d.y / 3 + raise);
        curve.controlPoint_2 = engine::Vec2(start.x + 2 * d.x / 3, start.y + 2 * d.y / 3 + raise);
    } else {
        curve.controlPoint_1 = engine::Vec2(start.x + d.x / 2, target.y);
        curve.controlPoint_2 = engine::Vec2(start.x + 4 * d.x / 5, target.y + raise);
    }
    runAction(engine::Sequence::create(engine::BezierTo::create(seconds, curve),
                                       engine::CallFunc::create([this, done] { (this->*done)(); }), nullptr));
}

void LBMonkey::scaleByHop() {
    if (!hopping) return;
    const float dy = std::fabs(hopTarget.y - hopStart.y);
    // A level hop has no vertical distance to divide by.
    if (dy <= 0.0f) return;
    // Going from y 100 to y 300 with scales 1.0 and 0.6, a monkey at y 200 has t 0.5 and scale
    // 0.8. The cap matters because the curve can carry it past the target's height.
    const float t = std::min(1.0f, std::fabs(getPositionY() - hopStart.y) / dy);
    setScale(startScale + (endScale - startScale) * t);
}

void LBMonkey::jumpJiangLuo() {
    hopping = false;
    startScale = endScale;
    hopStart = hopTarget;
    if (!AwaitedMovement::play(this, "shuai", kTag)) cheer();
}

void LBMonkey::armatureCheck(engine::Armature*, engine::MovementEventType type, const std::string& movement) {
    // Only the acting state reacts, so an end event that arrives after the cheer has begun cannot
    // restart the chain. The ends of "tiao" and "gun" match no branch below, as the drop and the
    // hop are ended by their actions.
    if (type != engine::MovementEventType::COMPLETE || state != kActing) return;
    if (movement == "shuai" || movement == "dun_e") {
        cheer();
    } else if (movement == "gaoxing_2") {
        cheered();
    }
}

void LBMonkey::cheer() {
    if (!AwaitedMovement::play(this, "gaoxing_2", kTag)) cheered();
}

void LBMonkey::cheered() {
    if (state != kActing) return;
    // Set before the screen is called, so that a check of getState() from there already finds this
    // monkey cheering. It also makes a second cheered() return early.
    state = kCheering;
    getAnimation()->play("gaoxing_1");
    if (Scene_Login_Bonus* screen = Scene_Login_Bonus::getInstance()) screen->checkMonkeyToData();
}

void LBMonkey::jumpToRemove() {
    if (leaving) return;
    leaving = true;
    // Ends a drop or hop still in progress, whose callback would otherwise run in the middle of
    // the exit.
    stopAllActions();
    hopTo(engine::Vec2(winSize.width / 2, winSize.height / 2 - kExitBelowCentre), kExitSeconds, kExitRaise,
          &LBMonkey::jumpToRemoveJiangLuo);
}

void LBMonkey::jumpToRemoveJiangLuo() {
    // The screen is told first, because the removal may release this monkey and nothing may use it
    // afterwards.
    if (Scene_Login_Bonus* screen = Scene_Login_Bonus::getInstance()) screen->checkOnceShowData();
    Tool::removePlayingArmature(this);
}
