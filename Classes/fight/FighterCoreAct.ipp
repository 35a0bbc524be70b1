// The per-frame life of FighterCore: timers, buffs, the HP trail, the
// periodic passive shot, the attack timer and the state machine of each
// kind. Included by the concrete fighter's .cpp.
#include <algorithm>

#include "Armature.h"
#include "ArmatureAnimation.h"

#include "data/GameGlobal.h"
#include "fight/FightDoor.h"
#include "fight/FightLifeRules.h"
#include "fight/FightSXGoods.h"
#include "fight/FightSite.h"
#include "fight/FighterCore.h"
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
    if (petTime != -1 && dealState == 0) {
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
    if (dealState != 0) return actDead(ms);
    checkSmallHPTS();
    if (atkCloud && isCloudShow) atkCloud->doAtk(dt);
    endLowHPPassive(ms);
    firePassiveShot(ms);
    const bool due = countAttackTimer(ms);
    if (buffState & (0x1 | 0x10)) return true;
    doBSAct(ms);
    if (isBusy()) return true;
    int action = 0;
    bool done = false;
    switch (npcType) {
    case 0: done = actEnemy(dt, ms, due, action); break;
    case 1:
    case 4: done = actHero(dt, ms, due, action); break;
    case 6:
    case 7: done = actDemo(dt, ms, due, action); break;
    case 2: done = actPet(dt, ms, action); break;
    case 3: done = actCaptive(ms, dt); break;
    default: break;
    }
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
    auto freeOnDemand = [](const auto& e) { return !e->isUse && e->isAutoRemove; };
    buffPool.erase(std::remove_if(buffPool.begin(), buffPool.end(), freeOnDemand), buffPool.end());
    onceDHPool.erase(std::remove_if(onceDHPool.begin(), onceDHPool.end(), freeOnDemand), onceDHPool.end());
    longRangePool.erase(std::remove_if(longRangePool.begin(), longRangePool.end(), freeOnDemand),
                        longRangePool.end());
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
    if (dealState == 2 || dealState == 3) return true;
    if (dealState != 4) {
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
    if (!fightercore::hasPassive(npcInfo, 10, 700) || !npcInfo.atk) return;
    txFireTime += ms;
    if (siteId == -1 || txFireTime < FightLifeRules::passiveShotInterval(getTX())) return;
    txFireTime = 0;
    launchProjectile(checkLrFull(1), npcInfo.atk->posx, npcInfo.atk->posy);
}

template <class Self>
bool FighterCore<Self>::countAttackTimer(int ms) {
    int gs = getGS();
    if (isChargeUnit() && !isCloudShow) {
        gs = 5000;
        if (npcType == 0) atkTime = 5000;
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
        if (!checkIsArmature(npcArmature, ARMATURE_XULI)) setNPCArmatureID(10, 0);
    } else {
        setNPCArmatureID(2, 0);
    }
    isAtkBreak = false;
}

// ---- shared steps of the state machines

template <class Self>
bool FighterCore<Self>::switchToContact(Self* contact) {
    releaseAtkPoint();
    targetNPC = contact;
    npcState = 13;
    return true;
}

template <class Self>
void FighterCore<Self>::dropTarget() {
    targetNPC.reset();
    npcState = 0;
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
    setNPCArmatureID(17, 0);
    const engine::Vec2 to(getPositionX() - getSP() * dt, getPositionY());
    setThisPosition(to, to);
}

template <class Self>
void FighterCore<Self>::siteMove(int site, float dt) {
    if (!checkCanMove()) return;
    FightSite* s = field_ ? field_->getFightSite(site) : nullptr;
    if (!s) {
        setNPCArmatureID(2, 0);
        return;
    }
    if (choAction(s->standPoint, 17, 20)) {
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
bool FighterCore<Self>::threatensCaptive() const {
    for (const auto& u : getTargetArray(false)) {
        if (u->isInFight && u->dealState == 0 && u->targetNPC.get() == &self() && checkMAtk(u.get())) return true;
    }
    return false;
}

// ---- the kinds

template <class Self>
bool FighterCore<Self>::actEnemy(float dt, int ms, bool due, int& action) {
    if (checkFightNPCCanBS()) {
        nq = 0;
        fireSkill();
        return true;
    }
    if (!isInFight) {
        walkLeft(dt);
        return true;
    }
    Self* contact = getActRaidTarget();
    const int rtype = npcInfo.npc ? npcInfo.npc->rtype : 0;
    bool failed = false;
    switch (npcState) {
    case 0:
        if (contact) return switchToContact(contact);
        if (isChargeUnit()) {
            if (isCloudShow) walkLeft(dt);
            else action = 2;
            return false;
        }
        if (Self* t = getRaidTarget()) {
            releaseAtkPoint();
            targetNPC = t;
            npcState = 1;
            return true;
        }
        walkLeft(dt);
        return false;
    case 1:
        if (!checkLive(targetNPC.get())) {
            failed = true;
        } else if (rtype != 0) {
            if (contact) {
                targetNPC = contact;
                releaseAtkPoint();
                npcState = 13;
                return true;
            }
            if (!checkInRaid(targetNPC.get()) || due) {
                Self* t = getRaidTarget();
                if (!t) {
                    npcState = 2;
                    return true;
                }
                targetNPC = t;
            }
            action = 2;
        } else {
            checkAtkWoundedToChange(due);
            if (checkMAtk(targetNPC.get())) {
                const Approach a = meleeApproach(dt);
                if (a == Approach::Act) action = 1;
                failed = a == Approach::Failed;
            } else {
                failed = true;
            }
        }
        break;
    case 2:
        if (contact) {
            idleTime = 0;
            return switchToContact(contact);
        }
        setNPCArmatureID(2, 0);
        idleTime += ms;
        if (idleTime >= 500) {
            idleTime = 0;
            dropTarget();
            walkLeft(dt);
        }
        return false;
    case 13:
        if (!checkLive(targetNPC.get()) || !checkMAtk(targetNPC.get())) {
            failed = true;
        } else {
            checkAtkWoundedToChange(due);
            const Approach a = meleeApproach(dt);
            if (a == Approach::Act) action = 1;
            failed = a == Approach::Failed;
        }
        break;
    default: return false;
    }
    if (failed && !continueAtkNPC()) {
        dropTarget();
        walkLeft(dt);
    }
    return false;
}

template <class Self>
bool FighterCore<Self>::actHero(float dt, int ms, bool due, int& action) {
    Self* contact = getActRaidTarget();
    const int rtype = npcInfo.npc ? npcInfo.npc->rtype : 0;
    auto giveUp = [this] {
        if (continueAtkNPC()) return true;
        releaseAtkPoint();
        targetNPC.reset();
        if (siteId == -1) {
            npcState = 2;
        } else {
            faceRight();
            setNPCArmatureID(2, 0);
            npcState = 0;
        }
        return true;
    };
    switch (npcState) {
    case 0:
        if (contact) return switchToContact(contact);
        if (isChargeUnit()) {
            if (isCloudShow) setNPCArmatureID(2, 0);
            else action = 2;
            return false;
        }
        if (Self* t = getRaidTarget()) {
            releaseAtkPoint();
            targetNPC = t;
            npcState = 1;
            return true;
        }
        return false;
    case 1: {
        bool failed = !checkLive(targetNPC.get());
        if (!failed && rtype != 0) {
            if (contact) {
                targetNPC = contact;
                releaseAtkPoint();
                npcState = 13;
                return true;
            }
            if (!checkInRaid(targetNPC.get()) || due) {
                if (Self* t = getRaidTarget()) {
                    targetNPC = t;
                    action = 2;
                } else {
                    failed = true;
                }
            } else {
                action = 2;
            }
        } else if (!failed) {
            const Approach a = meleeApproach(dt);
            if (a == Approach::Act) action = 1;
            failed = a == Approach::Failed;
        }
        if (failed) return giveUp();
        return false;
    }
    case 2:
        if (contact) {
            idleTime = 0;
            releaseAtkPoint();
            targetNPC = contact;
            npcState = 13;
        } else if (Self* t = rtype == 0 ? getRaidTarget() : nullptr) {
            releaseAtkPoint();
            targetNPC = t;
            npcState = 1;
        } else {
            setNPCArmatureID(2, 0);
            idleTime += ms;
            if (idleTime >= 1500) {
                idleTime = 0;
                npcState = 3;
                releaseAtkPoint();
            }
        }
        return true;
    case 3:
        if (contact) {
            releaseAtkPoint();
            targetNPC = contact;
            npcState = 13;
            return true;
        }
        if (Self* t = rtype == 0 ? getRaidTarget() : nullptr) {
            releaseAtkPoint();
            targetNPC = t;
            npcState = 1;
            return true;
        }
        siteMove(homeSiteId, dt);
        return false;
    case 4:
        if (checkCanMove()) {
            choAction(movePoint, 17, 1);
            if (moveToTarget(movePoint, movePoint, dt)) {
                idleTime = 0;
                npcState = 2;
            }
        }
        return false;
    case 10:
    case 13: {
        bool failed = !checkLive(targetNPC.get());
        if (!failed) {
            const Approach a = meleeApproach(dt);
            if (a == Approach::Act) action = 1;
            failed = a == Approach::Failed;
        }
        if (!failed) return false;
        if (continueAtkNPC()) return true;
        releaseAtkPoint();
        targetNPC.reset();
        npcState = (npcState == 10 || siteId == -1) ? 2 : 0;
        return true;
    }
    case 11:
        if (actOnCave(dt, action)) {
            releaseAtkPoint();
            npcState = siteId == -1 ? 2 : 0;
            return true;
        }
        return false;
    case 12: siteMove(orderId, dt); return false;
    case 16:
        if (checkCanMove()) {
            setNPCArmatureID(1, 0);
            FightSite* s = field_ ? field_->getFightSite(orderId) : nullptr;
            if (s && moveToTarget(s->standPoint, s->standPoint, dt)) {
                if (!isInFight) {
                    isInFight = true;
                    setOpa(255);
                    if (zzArmature) zzArmature->getAnimation()->playWithIndex(0);
                    if (field_) field_->initPlayer(&self());
                }
                backHome(orderId);
            }
        }
        return false;
    case 15: actOnGoods(dt); return false;
    default: return false;
    }
}

template <class Self>
void FighterCore<Self>::actOnGoods(float dt) {
    if (!sxGoods || sxGoods->goodsState != 1) {
        sxGoods.reset();
        npcState = 2;
        return;
    }
    if (!checkCanMove()) return;
    const engine::Vec2 at = sxGoods->getPosition();
    choAction(at, 17, 1);
    if (moveToTarget(at, at, dt)) {
        idleTime = 0;
        npcState = 2;
        useShenXianGoods(sxGoods.get());
    }
}

template <class Self>
bool FighterCore<Self>::actOnCave(float dt, int& action) {
    if (!field_ || !field_->isBonusTimeOn()) return true;
    FightDoor* door = field_->getFightDoor(orderId);
    if (door && door->hp >= 1) {
        const int r = initAtkDoorPoint(orderId, dt);
        if (r == 1) {
            if (door->doorRect.intersectsRect(getBodyRaidRect())) action = 1;
            else return true;
        }
        return r == 3;
    }
    // That cave is gone: the first standing one, or among several the last
    // one next to it.
    std::vector<int> standing;
    for (int lane = 0; lane < 3; ++lane) {
        FightDoor* d = field_->getFightDoor(lane);
        if (d && d->hp > 0) standing.push_back(lane);
    }
    if (standing.empty()) return true;
    int pick = standing.front();
    if (standing.size() > 1) {
        for (int lane : standing) {
            if (lane == orderId - 1 || lane == orderId + 1) pick = lane;
        }
    }
    orderId = pick;
    releaseAtkPoint();
    return false;
}

template <class Self>
bool FighterCore<Self>::actDemo(float dt, int ms, bool due, int& action) {
    if (checkFightNPCCanBS()) {
        nq = 0;
        fireSkill();
        return true;
    }
    if (!isInFight) return true;
    if (npcType == 6 && field_ && field_->isBonusTimeOn() && npcState != 11) {
        npcState = 11;
        orderId = 1;
    }
    Self* contact = getActRaidTarget();
    const int rtype = npcInfo.npc ? npcInfo.npc->rtype : 0;
    bool failed = false;
    switch (npcState) {
    case 0: {
        if (contact) return switchToContact(contact);
        if (isChargeUnit() && !isCloudShow) {
            action = 2;
            return false;
        }
        Self* t = rtype != 0 ? getRaidTarget() : getFriendRaidTarget(getPosition(), getTargetArray(false));
        if (t) {
            releaseAtkPoint();
            targetNPC = t;
            npcState = 1;
            return true;
        }
        return false;
    }
    case 1:
        if (!checkLive(targetNPC.get())) {
            failed = true;
        } else if (rtype != 0) {
            if (contact) {
                targetNPC = contact;
                releaseAtkPoint();
                npcState = 13;
                return true;
            }
            if (!checkInRaid(targetNPC.get()) || due) {
                Self* t = getRaidTarget();
                if (!t) {
                    npcState = 2;
                    return true;
                }
                targetNPC = t;
            }
            action = 2;
        } else {
            const int r = initAtkPoint(targetNPC.get(), dt);
            if (r == 1) {
                if (checkMAtk(targetNPC.get())) action = 1;
                else failed = true;
            } else if (r == 3) {
                failed = true;
            }
        }
        break;
    case 2:
        if (contact) {
            idleTime = 0;
            return switchToContact(contact);
        }
        setNPCArmatureID(2, 0);
        idleTime += ms;
        if (idleTime >= 500) {
            idleTime = 0;
            dropTarget();
        }
        return false;
    case 11:
        if (actOnCave(dt, action)) {
            releaseAtkPoint();
            npcState = 0;
            return true;
        }
        return false;
    case 13:
        if (!checkLive(targetNPC.get()) || !checkMAtk(targetNPC.get())) {
            failed = true;
        } else {
            const Approach a = meleeApproach(dt);
            if (a == Approach::Act) action = 1;
            failed = a == Approach::Failed;
        }
        break;
    default: return false;
    }
    if (failed && !continueAtkNPC()) dropTarget();
    return false;
}

template <class Self>
bool FighterCore<Self>::actPet(float dt, int ms, int& action) {
    switch (npcState) {
    case 0:
        if (Self* t = getFriendRaidTarget(getPosition(), getTargetArray(false))) {
            targetNPC = t;
            npcState = 1;
            return true;
        }
        return false;
    case 1: {
        bool failed = !checkLive(targetNPC.get());
        if (!failed) {
            const Approach a = meleeApproach(dt);
            if (a == Approach::Act) action = 1;
            failed = a == Approach::Failed;
        }
        if (!failed) return false;
        if (!continueAtkNPC()) {
            releaseAtkPoint();
            targetNPC.reset();
            npcState = 2;
        }
        return true;
    }
    case 2:
        if (Self* contact = getActRaidTarget()) {
            idleTime = 0;
            targetNPC = contact;
            npcState = 1;
            return true;
        }
        setNPCArmatureID(2, 0);
        idleTime += ms;
        if (idleTime >= 500) {
            idleTime = 0;
            npcState = 0;
        }
        return true;
    default: return false;
    }
}

template <class Self>
bool FighterCore<Self>::actCaptive(int ms, float dt) {
    if (npcState == 0) {
        if (checkCanMove()) {
            if (threatensCaptive()) {
                atkWounded();
                return true;
            }
            walkLeft(dt);
        }
    } else if (npcState == 14) {
        if (dunTime < 4000) {
            dunTime += ms;
            if (armatureID != 20 && armatureID != 18) setNPCArmatureID(20, 0);
        } else if (threatensCaptive()) {
            dunTime = 2000;  // looks again 2000 ms later
        } else {
            setNPCArmatureID(21, 0);
        }
    }
    return true;
}

template <class Self>
void FighterCore<Self>::doChoSite(float dt) {
    if (siteId != -1) return;
    FightSite* home = field_ ? field_->getFightSite(homeSiteId) : nullptr;
    if (!home) return;
    setNPCArmatureID(17, 0);
    if (!moveToTarget(home->standPoint, home->standPoint, dt)) return;
    siteId = homeSiteId;
    faceRight();
    setNPCArmatureID(2, 0);
}
