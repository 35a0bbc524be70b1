/*
 * Plays a fighter's attacks against a dummy: the figure jumps in, attacks in a loop, walks up to
 * the dummy when it has to strike, and jumps out again. It wraps a battle fighter taken out of its
 * field and listens to the movements of that fighter's body. Two paths drive it: doAct, scheduled
 * after the landing, counts time and starts walks and attacks, while armatureCheck starts the next
 * movement when one ends. Both go through setNPCArmatureID and share atkTime, comboIdx,
 * volleyCount and cloudUp.
 */
#include "hero/DemoNPC.h"

#include <algorithm>
#include <cmath>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "log/PlatformLog.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

#include "data/GameGlobal.h"
#include "fight/AtkCloud.h"
#include "fight/Buff.h"
#include "fight/FightMoveRules.h"
#include "fight/FightOnceDH.h"
#include "fight/FightSXGoods.h"
#include "fight/FighterCodes.h"
#include "fight/LongRange.h"
#include "hero/DemoCloud.h"
#include "hero/DemoLongRange.h"
#include "tool/Tool.h"

namespace {

const char* kTag = "DemoNPC";
const char* const kSkipKey = "skippedMovement";
const char* const kActKey = "doAct";

bool contains(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

bool hasMovement(engine::Armature* a, const std::string& name) {
    return a && a->getAnimation()->hasMovement(name);
}

} // namespace

DemoNPC* DemoNPC::createDemoNPC(const FIGHT_NPC_INFO* fighter, engine::Armature* dummy,
                                DemoArmatureLedger::Ptr ledger) {
    if (!fighter || !fighter->npc) return nullptr;
    // The preview shows no special skill: its animations are not loaded.
    FIGHT_NPC_INFO shown = *fighter;
    shown.bs = nullptr;
    return engine::createWith<DemoNPC>([&](DemoNPC& figure) { return figure.initDemo(shown, dummy, ledger); });
}

DemoNPC::~DemoNPC() = default;

void DemoNPC::onExit() {
    Node::onExit();
    cloud.reset();
    dummy.reset();
}

bool DemoNPC::initDemo(const FIGHT_NPC_INFO& shown, engine::Armature* target, DemoArmatureLedger::Ptr shared) {
    if (!Node::init()) return false;
    fighter_ = FightNPC::createFightNPC(shown, -1, engine::Vec2(0, 0), FighterKind::kDemo);
    if (!fighter_) return false;
    // It stands in no battle.
    fighter_->leaveField();
    addChild(fighter_);
    winSize = engine::Director::getInstance()->getWinSize();
    dummy = target;
    ledger = std::move(shared);
    body()->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { armatureCheck(a, e, m); });
    // The whole figure is drawn at the codex's scale; its effects inside it
    // keep their battle places.
    body()->setScale(1.0f);
    setScale(FightNPCChoScale);
    if (fighter_->hpBg) fighter_->hpBg->setVisible(false);
    armatureID = -1;
    initAtkArm();
    initPro();
    return true;
}

void DemoNPC::initAtkArm() {
    // The engine made the melee effect of a front-line type hidden at its
    // offset; the preview never shows it (see atkArmatureCheck).
    if (engine::Armature* melee = fighter_->atkArmature)
        melee->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { atkArmatureCheck(a, e, m); });
}

void DemoNPC::initPro() {
    attackInterval = info().gs;
    walkSpeed = info().npc->sp;
    comboIdx = 0;
    // Starts at the full attack interval, so a figure that goes by that interval attacks in its
    // first step within reach.
    atkTime = static_cast<int>(info().gs);
    isLeave = false;
    startX = getPositionX();
    jumpKind = -1;
    cloudUp = false;
    volleyCount = 0;
}

int DemoNPC::camp() const { return info().npc ? info().npc->camp : 0; }

bool DemoNPC::isChargeType() const { return info().npc->rtype == 1 && info().npc->atype == 1; }

// Until its cloud is up a charge type waits kChargeMs between attacks; after that its own attack
// interval applies, as for the others.
int DemoNPC::currentInterval() const {
    if (isChargeType() && !cloudUp) return kChargeMs;
    return static_cast<int>(attackInterval);
}

// Camp 0 plays the target's movement 0, any other camp movement 1. A target with too few movements
// is left as it is: with a single one, a hit from camp 1 plays nothing.
void DemoNPC::flinch(engine::Armature* target, int fromCamp) {
    if (!target) return;
    const int index = fromCamp != 0 ? 1 : 0;
    if (index < target->getAnimation()->getMovementCount()) target->getAnimation()->playWithIndex(index);
}

// ---------------------------------------------------------------- movements

void DemoNPC::setNPCArmatureID(int id, int n) {
    // A repeated request must not restart the running movement. The comparison is with the code
    // movementName recorded, which need not be the id that was asked for.
    if (id == armatureID || !body()) return;
    int recorded = 2;
    // The two end movements take the current combo step whatever n says, so an end matches the
    // begin it follows.
    const int number = (id == FighterMove::kStrikeEnd || id == FighterMove::kShotEnd) ? comboIdx : n;
    std::string name = FightMoveRules::movementName(id, 0, number, &recorded);
    armatureID = recorded;
    movementName = name;
    unschedule(kSkipKey);
    if (!hasMovement(body(), name)) {
        PLOG_W(kTag, "figure %d has no movement %s", info().id, name.c_str());
        if (FightMoveRules::isAwaitedMovement(name) || name == ARMATURE_XULI_B) deliverLater(name);
        if (hasMovement(body(), ARMATURE_DAIJI)) body()->getAnimation()->play(ARMATURE_DAIJI);
        return;
    }
    body()->getAnimation()->play(name);
}

void DemoNPC::deliverLater(const std::string& movement) {
    // Sent from the scheduler and not from within setNPCArmatureID, so a row of missing movements
    // does not nest calls. The name is captured by value because the caller's string is gone by
    // then.
    scheduleOnce([this, movement](float) { armatureCheck(body(), engine::MovementEventType::COMPLETE, movement); },
                 0.0f, kSkipKey);
}

void DemoNPC::armatureCheck(engine::Armature*, engine::MovementEventType event, const std::string& movement) {
    if (removed) return;
    // A movement the figure waits for that loops is taken as ended once.
    const bool looped = event == engine::MovementEventType::LOOP_COMPLETE &&
                        (FightMoveRules::isAwaitedMovement(movement) || movement == ARMATURE_XULI_B);
    if (event != engine::MovementEventType::COMPLETE && !looped) return;
    if (looped) {
        PLOG_W(kTag, "figure %d: movement %s loops; taken as ended", info().id, movement.c_str());
        // Stopped so that the loop does not report the same end again.
        body()->getAnimation()->stop();
    }
    engine::RefPtr<DemoNPC> keep(this);
    // The tests look for parts of names, so the shot comes before the strike: a shot name that
    // also holds the strike's part would otherwise flinch the dummy and launch nothing.
    if (contains(movement, ARMATURE_L_GONGJI_B)) {
        pushTSAtk();
        setNPCArmatureID(FighterMove::kShotEnd, comboIdx);
    } else if (contains(movement, ARMATURE_GONGJI_B)) {
        flinch(dummy.get(), camp());
        setNPCArmatureID(FighterMove::kStrikeEnd, comboIdx);
    } else if (contains(movement, ARMATURE_GONGJI_E)) {
        comboStepEnded(movement);
    } else if (movement == ARMATURE_DUNXIA_E) {
        landed();
    } else if (movement == ARMATURE_DUNXIA_B) {
        nowJump(jumpKind);
    } else if (movement == ARMATURE_XULI_B) {
        setNPCArmatureID(FighterMove::kChargeEnd, 0);
    }
}

void DemoNPC::comboStepEnded(const std::string& movement) {
    comboIdx += 1;
    const bool shot = contains(movement, ARMATURE_L_GONGJI_E);
    // A strike by a type with rtype other than 0 is a single step; shots, and strikes of rtype 0,
    // take atk_n steps. With atk_n 3, comboIdx goes to 1 and 2, each starting another step, and at
    // 3 the combo is over.
    const int needed = (info().npc->rtype != 0 && !shot) ? 1 : info().npc->atk_n;
    if (comboIdx >= needed) {
        comboIdx = 0;
        // Drops the time doAct counted during the attack, so the wait runs from the end of the
        // combo.
        atkTime = 0;
        setNPCArmatureID(FighterMove::kIdle, 0);
        if (shot) volleyCount += 1;
        return;
    }
    setNPCArmatureID(shot ? 15 : 13, comboIdx);
}

void DemoNPC::atkArmatureCheck(engine::Armature* a, engine::MovementEventType event, const std::string& movement) {
    if (event != engine::MovementEventType::COMPLETE || !a) return;
    if (movement == "b") {
        flinch(dummy.get(), camp());
        a->getAnimation()->play("e");
    } else if (movement == "e") {
        a->setVisible(false);
    }
}

// ---------------------------------------------------------------- entering and leaving

void DemoNPC::jump(int kind) {
    jumpKind = kind;
    if (fighter_->atkArmature) fighter_->atkArmature->setVisible(false);
    setNPCArmatureID(FighterMove::kCrouchBegin, 0);
}

void DemoNPC::nowJump(int kind) {
    // Also stops the delayed beginAct of a landing, so a figure sent away early does not start to
    // act.
    stopAllActions();
    const engine::Vec2 p = getPosition();
    const engine::Vec2 to = kind == 1 ? engine::Vec2(startX, demoNPCPosy)
                                      : engine::Vec2(winSize.width / 2 + demoNPCPosx, winSize.height / 2 + demoNPCPosy);
    const float h = info().npc->jump_h;
    engine::BezierConfig curve;
    curve.endPosition = to;
    // Both control points lie jump_h above the start, at a quarter and three quarters of the way.
    // Between level ends the curve peaks at three quarters of that height: a jump_h of 200 gives
    // 150.
    curve.controlPoint_1 = p + engine::Vec2((to.x - p.x) * 0.25f, h);
    curve.controlPoint_2 = p + engine::Vec2((to.x - p.x) * 0.75f, h);
    if (kind == 1 && cloud) {
        cloud->hiddenCloud();
        cloud.reset();
    }
    setNPCArmatureID(FighterMove::kJump, 0);
    engine::FiniteTimeAction* after =
        kind == 1 ? engine::CallFunc::create([this] { removeThis(); })
                  : engine::CallFunc::create([this] { setNPCArmatureID(FighterMove::kLanding, 0); });
    runAction(engine::Sequence::create(engine::BezierTo::create(0.3f, curve), after, nullptr));
}

void DemoNPC::landed() {
    if (camp() != 0) flinch(dummy.get(), 0);
    // jump does not stop a jump in that is under way, so its end can still bring the figure here
    // after it was told to leave. It then jumps out instead of starting to act.
    if (jumpKind == 1) {
        nowJump(1);
        return;
    }
    setNPCArmatureID(FighterMove::kIdle, 0);
    runAction(engine::Sequence::create(engine::DelayTime::create(1.2f), engine::CallFunc::create([this] { beginAct(); }),
                                       nullptr));
}

void DemoNPC::beginAct() {
    if (isScheduled(kActKey)) return;
    schedule([this](float dt) { doAct(dt); }, kActKey);
}

void DemoNPC::removeThis() {
    if (removed) return;
    removed = true;
    // Leaving the parent may drop the last reference while this method still runs.
    engine::RefPtr<DemoNPC> keep(this);
    if (cloud) {
        cloud->hiddenCloud();
        cloud.reset();
    }
    if (ledger && info().npc) ledger->releaseIfUnused(info().npc->pic);
    unscheduleAllCallbacks();
    stopAllActions();
    dummy.reset();
    removeFromParentAndCleanup(true);
}

// ---------------------------------------------------------------- the act step

bool DemoNPC::inReach() const {
    // For its first three volleys a type with rtype other than 0 needs no contact; later it has to
    // close in like a melee type.
    if (info().npc->rtype != 0 && volleyCount < 3) return true;
    const float reach = info().raid ? info().raid->b_raid_w / 2 : 0.0f;
    const float dummyHalf = dummy ? dummy->getBoundingBox().size.width / 2 : 0.0f;
    // The near edge of the figure's raid box must touch that of the dummy. With the dummy's point
    // at 580, its half width 40 and a reach of 50, the figure is in reach from x 490.
    return getPositionX() + reach >= winSize.width / 2 + demoAtkNPCPosx - dummyHalf;
}

void DemoNPC::doAct(float dt) {
    if (jumpKind == 1 || removed) return;
    const int step = static_cast<int>(dt * 1000.0f);
    const int interval = currentInterval();
    if (static_cast<float>(atkTime) < static_cast<float>(interval)) atkTime += step;
    // An attack runs until armatureCheck ends it; walking or idling now would cut it off and its
    // hit would be lost.
    if (contains(movementName, "gongji")) return;
    bool walk = true;
    if (!isLeave && inReach()) {
        walk = false;
        startAttackOrIdle(walk);
    }
    if (!walk) return;
    if (armatureID != FighterMove::kWalk) setNPCArmatureID(FighterMove::kWalk, 0);
    setPositionX(getPositionX() + walkSpeed * dt);
    if (isLeave) {
        removeThis();
        return;
    }
    // A long frame could carry the figure beyond the dummy's point, so its x is capped there.
    setPositionX(std::min(getPositionX(), winSize.width / 2 + demoAtkNPCPosx));
}

void DemoNPC::startAttackOrIdle(bool& walk) {
    const int interval = currentInterval();
    if (atkTime >= interval) {
        // With atk_n 2, a type that fires projectiles plays three volleys of two shots each and
        // strikes from then on.
        if (info().npc->rtype == 0 || volleyCount >= 3)
            setNPCArmatureID(FighterMove::kStrikeBegin, 0);
        else if (getPositionX() >= winSize.width / 2 + demoNPCPosx)
            setNPCArmatureID(FighterMove::kShotBegin, 0);
        else
            walk = true;
        return;
    }
    if (isChargeType() && !cloudUp) {
        // Tested by name part so that the charge's later movement is not restarted from its
        // beginning on every step.
        if (!contains(movementName, "xuli")) setNPCArmatureID(FighterMove::kChargeBegin, 0);
        return;
    }
    if (armatureID != FighterMove::kIdle) setNPCArmatureID(FighterMove::kIdle, 0);
}

// ---------------------------------------------------------------- special attacks

void DemoNPC::pushTSAtk() {
    const NPC_INFO& type = *info().npc;
    if (type.rtype == 1 && type.atype == 1) {
        summonCloud();
    } else if (type.rtype == 1) {
        fireProjectile();
    } else if (type.rtype == 2 && (type.atype == 0 || type.atype == 3)) {
        playOnceEffect();
    } else if (type.rtype == 2 && (type.atype == 1 || type.atype == 2)) {
        if (info().atk) volleyCount = kVolleysDone;
    }
}

void DemoNPC::summonCloud() {
    engine::Node* parent = getParent();
    // The tag keeps a parent to one cloud at a time; a vanishing cloud has given up its tag and
    // does not block a new one.
    if (parent && !parent->getChildByTag(DemoCloud::kTag) && dummy) {
        if (DemoCloud* made = DemoCloud::createDemoCloud(this, dummy.get(), ledger)) {
            made->setPosition(dummy->getPosition());
            made->setScale(FightNPCChoScale / FightNPCScale);
            parent->addChild(made, dummy->getLocalZOrder() + 1, DemoCloud::kTag);
            cloud = made;
        }
    }
    // Set even when no cloud was made, so the figure leaves its charge phase and does not repeat
    // it for ever.
    cloudUp = true;
    volleyCount = kVolleysDone;
}

void DemoNPC::fireProjectile() {
    const FIGHT_ATK_INFO* atk = info().atk;
    engine::Node* parent = getParent();
    if (!atk || !parent || !dummy) return;
    DemoLongRange* shot = DemoLongRange::createDemoLongRange(camp(), dummy.get(), *atk, info().tx_info, ledger);
    if (!shot) return;
    shot->setPosition(getPosition() + engine::Vec2(atk->posx, atk->posy));
    shot->setScale(FightNPCChoScale / FightNPCScale);
    parent->addChild(shot, 96);
    // Started last, because the flight goes on from the position set above.
    shot->initDemoLongRange();
}

void DemoNPC::playOnceEffect() {
    const FIGHT_ATK_INFO* atk = info().atk;
    if (!atk || atk->pid <= 0) return;
    engine::Armature* effect = engine::Armature::create("Atk_" + std::to_string(atk->pid));
    if (!effect) return;
    effect->setPosition(atk->posx, atk->posy);
    // The effect sits inside the figure, whose scale multiplies it; dividing by FightNPCChoScale
    // cancels that. Clouds and projectiles are children of the figure's parent and are scaled by
    // the inverse ratio.
    effect->setScale(FightNPCScale / FightNPCChoScale);
    effect->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) {
            FightOnceDHArmatureCheck(a, e, m);
        });
    fighter_->addChild(effect, body()->getLocalZOrder() + 1);
    // Without a movement no end event would come, so the end is reported by hand and the effect
    // removed.
    if (effect->getAnimation()->getMovementCount() == 0) {
        FightOnceDHArmatureCheck(effect, engine::MovementEventType::COMPLETE, "e");
        return;
    }
    effect->getAnimation()->playWithIndex(0);
    if (effect->getAnimation()->isLooping()) {
        PLOG_W(kTag, "one-shot effect %s loops; removed", effect->getArmatureName().c_str());
        FightOnceDHArmatureCheck(effect, engine::MovementEventType::COMPLETE, "e");
    }
}

void DemoNPC::FightOnceDHArmatureCheck(engine::Armature* a, engine::MovementEventType event,
                                       const std::string& movement) {
    if (event != engine::MovementEventType::COMPLETE || !a) return;
    if (movement == "b") {
        if (hasMovement(a, "e")) {
            a->getAnimation()->play("e");
            // A looping "e" would not report its end, so it falls through to the removal, as does
            // an effect without "e".
            if (!a->getAnimation()->isLooping()) return;
        }
    } else if (movement != "e") {
        return;
    }
    // Copied before the removal, which may destroy the armature. The ledger is asked afterwards,
    // when the effect no longer plays.
    const std::string name = a->getArmatureName();
    Tool::removePlayingArmature(a);
    if (ledger) ledger->releaseIfUnused(name);
}
