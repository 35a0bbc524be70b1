// The per-frame life of FighterCore: timers, buffs, the HP trail, the
// periodic passive shot, the attack timer, then the fighter's own decision
// (Self::decide), and the building blocks the decisions share. A part of
// FighterCore.ipp.
#include <algorithm>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"

#include "data/GameGlobal.h"
#include "fight/FightBuffRules.h"
#include "fight/FightLifeRules.h"
#include "fight/FighterCodes.h"
#include "fight/FighterCore.h"
#include "fight/FighterCoreDetail.h"
#include "fight/FighterRules.h"
#include "tool/Tool.h"

template <class Self>
bool FighterCore<Self>::doAct(float dt) {
    engine::RefPtr<Self> keep(&self());
    deliverSkippedMovement();
    const int ms = static_cast<int>(dt * 1000.0f);
    if (!isInFight && enterTime <= 1499) {
        enterTime += ms;
        return true;
    }
    checkRedTime(ms);
    if (petTime != -1 && dealState == FighterLife::kAlive) {
        petTime += ms;
        if (petTime > FightLifeRules::kPetLifeMs - 1) {
            npcInfo.hp = 0;
            setDeal();
            return true;
        }
    }
    updateBuffs(ms);
    dropFreePoolEntries();
    updateHPTrail(ms);
    if (dealState != FighterLife::kAlive) return actDead(ms);
    checkSmallHPTS();
    if (atkCloud && isCloudShow) atkCloud->doAtk(dt);
    endLowHPPassive(ms);
    firePassiveShot(ms);
    const bool due = countAttackTimer(ms);
    if (buffState & (FightBuffRules::kStunned | FightBuffRules::kFrozen)) return true;
    doBSAct(ms);
    if (isBusy()) return true;
    int action = 0;
    const bool done = self().decide(dt, ms, due, action);
    if (!done && action != 0) startAction(action, due);
    return true;
}

template <class Self>
void FighterCore<Self>::checkRedTime(int ms) {
    if (!isRed) return;
    redTime += ms;
    if (redTime < 200) return;
    if (npcArmature) Tool::removeColor3B(npcArmature, fightercore::kHitTint);
    isRed = false;
    redTime = 0;
}

template <class Self>
void FighterCore<Self>::updateBuffs(int ms) {
    const std::vector<engine::RefPtr<BuffT>> running = buffList;
    for (const auto& b : running) {
        int step = ms;
        if (b->runState == 1 && b->checkBuff(step)) continue;
        buffList.erase(std::remove(buffList.begin(), buffList.end(), b), buffList.end());
    }
}

template <class Self>
void FighterCore<Self>::dropFreePoolEntries() {
    if (!onDemandPools_) return;
    auto drop = [this](auto& pool, int family) {
        const int bit = 1 << family;
        if (!(onDemandPools_ & bit)) return;
        pool.erase(std::remove_if(pool.begin(), pool.end(), [](const auto& e) { return !e->isUse && e->isAutoRemove; }),
                   pool.end());
        if (std::none_of(pool.begin(), pool.end(), [](const auto& e) { return e->isAutoRemove; }))
            onDemandPools_ &= ~bit;
    };
    drop(buffPool, 0);
    drop(onceDHPool, 1);
    drop(longRangePool, 2);
}

template <class Self>
void FighterCore<Self>::updateHPTrail(int ms) {
    const int hp = getHP();
    const int max = getMaxHP();
    if (hp < showHP) {
        if (hpMakeWait < FightLifeRules::kTrailWaitMs) {
            hpMakeWait += static_cast<float>(ms);
            return;
        }
        showHP = std::max(hp, FightLifeRules::trailDown(showHP, max, hpStep));
        hpStep += 0.05f;
        updateHPMake();
    } else if (hp > showHP) {
        showHP = std::min(hp, FightLifeRules::trailUp(showHP, max, hpStep));
        hpStep += 0.07f;
        updateHPSprite(showHP);
    } else {
        hpStep = 1.0f;
    }
}

template <class Self>
bool FighterCore<Self>::actDead(int ms) {
    if (dealState == FighterLife::kReviving || dealState == FighterLife::kTransforming) return true;
    if (dealState != FighterLife::kRemoveNow) {
        deathTime += ms;
        if (deathTime < FightLifeRules::kDeathRemoveMs) {
            if (deathTime >= FightLifeRules::kDeathFadeFromMs) setOpa(FightLifeRules::deathOpacity(deathTime));
            return true;
        }
    }
    removeNPCInfo(true, false);
    return false;
}

template <class Self>
void FighterCore<Self>::endLowHPPassive(int ms) {
    if (txCheckHPState != 2) return;
    txCheckHPTime += ms;
    if (txCheckHPTime <= 11999) return;
    txCheckHPTime = 0;
    txCheckHPState = 0;
    if (txArmature) {
        engine::Armature* effect = txArmature;
        fightercore::playOrEnd(effect, "e_1", [this, effect] {
            effect->setVisible(false);
            setTxCheckHPPro(0.0f);
        });
    }
}

template <class Self>
void FighterCore<Self>::firePassiveShot(int ms) {
    if (!fightercore::hasPassive(npcInfo, PassiveTrigger::kPeriodic, PassiveEffect::kPeriodicShot) || !npcInfo.atk)
        return;
    if (Rules::kPassiveShotClockOnSite && siteId == -1) return;
    txFireTime += ms;
    if (siteId == -1 || txFireTime < FightLifeRules::passiveShotInterval(getTX())) return;
    txFireTime = 0;
    launchProjectile(checkLrFull(1), npcInfo.atk->posx, npcInfo.atk->posy);
}

template <class Self>
bool FighterCore<Self>::countAttackTimer(int ms) {
    int gs = getGS();
    if (isChargeUnit() && !isCloudShow) {
        gs = Rules::kChargeIntervalMs;
        if (Rules::chargeClockFull(npcType)) atkTime = Rules::kChargeIntervalMs;
    }
    const bool due = !(atkTime < gs);
    if (!due) atkTime += ms;
    return due;
}

template <class Self>
bool FighterCore<Self>::isBusy() const {
    if (isHurt || isJump || isJN) return true;
    return !isAtkBreak && checkIsArmature(npcArmature, ARMATURE_GONGJI);
}

template <class Self>
bool FighterCore<Self>::isChargeUnit() const {
    return npcInfo.npc && npcInfo.npc->rtype == 1 && npcInfo.npc->atype == 1;
}

template <class Self>
void FighterCore<Self>::startAction(int action, bool due) {
    Self* t = targetNPC.get();
    if (t && t != &self()) checkChangeDirection(t->getPosition());
    if (due) {
        fight(action);
    } else if (isChargeUnit() && !isCloudShow) {
        if (!checkIsArmature(npcArmature, ARMATURE_XULI)) setNPCArmatureID(FighterMove::kChargeBegin, 0);
    } else {
        setNPCArmatureID(FighterMove::kIdle, 0);
    }
    isAtkBreak = false;
}

// ---- shared steps of the state machines

template <class Self>
bool FighterCore<Self>::switchToContact(Self* contact) {
    releaseAtkPoint();
    targetNPC = contact;
    npcState = FighterState::kContact;
    return true;
}

template <class Self>
void FighterCore<Self>::dropTarget() {
    targetNPC.reset();
    npcState = FighterState::kSeek;
    releaseAtkPoint();
}

template <class Self>
typename FighterCore<Self>::Approach FighterCore<Self>::meleeApproach(float dt) {
    Self* t = targetNPC.get();
    const bool touching = checkMAtk(t);
    if (touching && checkLKAtk(t)) return Approach::Act;
    const int r = initAtkPoint(t, dt);
    if (r == 1) return touching ? Approach::Act : Approach::Failed;
    if (r == 3) return Approach::Failed;
    return Approach::Walking;
}

template <class Self>
void FighterCore<Self>::walkLeft(float dt) {
    if (!checkCanMove()) return;
    setNPCArmatureID(FighterMove::kWalk, 0);
    const engine::Vec2 to(getPositionX() - getSP() * dt, getPositionY());
    setThisPosition(to, to);
}

template <class Self>
void FighterCore<Self>::siteMove(int site, float dt) {
    if (!checkCanMove()) return;
    SiteT* s = field_ ? field_->getFightSite(site) : nullptr;
    if (!s) {
        setNPCArmatureID(FighterMove::kIdle, 0);
        return;
    }
    if (choAction(s->standPoint, FighterMove::kWalk, FighterMove::kCrouchBegin)) {
        siteId = -1;
        isJump = true;
        jumpSiteId = site;
        return;
    }
    if (moveToTarget(s->standPoint, s->standPoint, dt)) backHome(site);
}

template <class Self>
void FighterCore<Self>::faceRight() {
    if (isRight == 1) return;
    isRight = 1;
    changeDirection(npcArmature);
    if (hsArmature) changeDirection(hsArmature);
}

template <class Self>
void FighterCore<Self>::doChoSite(float dt) {
    if (siteId != -1) return;
    SiteT* home = field_ ? field_->getFightSite(homeSiteId) : nullptr;
    if (!home) return;
    setNPCArmatureID(FighterMove::kWalk, 0);
    if (!moveToTarget(home->standPoint, home->standPoint, dt)) return;
    siteId = homeSiteId;
    faceRight();
    setNPCArmatureID(FighterMove::kIdle, 0);
}
