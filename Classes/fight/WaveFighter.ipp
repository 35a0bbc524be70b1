// The wave battles' decision step (WaveFighter). Included with
// FighterCore.ipp where a wave fighter is instantiated, under the include
// rule written there.
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"

#include "data/GameGlobal.h"
#include "fight/FighterCodes.h"
#include "fight/FighterCoreDetail.h"
#include "fight/WaveFighter.h"

template <class Self>
bool WaveFighter<Self>::decide(float dt, int ms, bool due, int& action) {
    switch (this->npcType) {
    case FighterKind::kEnemy: return actEnemy(dt, ms, due, action);
    case FighterKind::kHero:
    case FighterKind::kAssist: return actHero(dt, ms, due, action);
    case FighterKind::kDemo:
    case FighterKind::kAmbusher: return actDemo(dt, ms, due, action);
    case FighterKind::kPet: return actPet(dt, ms, action);
    case FighterKind::kCaptive: return actCaptive(ms, dt);
    default: return false;
    }
}

template <class Self>
bool WaveFighter<Self>::actEnemy(float dt, int ms, bool due, int& action) {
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
    case FighterState::kSeek:
        if (contact) return switchToContact(contact);
        if (isChargeUnit()) {
            if (isCloudShow) walkLeft(dt);
            else action = 2;
            return false;
        }
        if (Self* t = getRaidTarget()) {
            releaseAtkPoint();
            targetNPC = t;
            npcState = FighterState::kEngage;
            return true;
        }
        walkLeft(dt);
        return false;
    case FighterState::kEngage:
        if (!checkLive(targetNPC.get())) {
            failed = true;
        } else if (rtype != 0) {
            if (contact) return switchToContact(contact);
            if (!checkInRaid(targetNPC.get()) || due) {
                Self* t = getRaidTarget();
                if (!t) {
                    npcState = FighterState::kWait;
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
    case FighterState::kWait:
        if (contact) {
            idleTime = 0;
            return switchToContact(contact);
        }
        setNPCArmatureID(FighterMove::kIdle, 0);
        idleTime += ms;
        if (idleTime >= 500) {
            idleTime = 0;
            dropTarget();
            walkLeft(dt);
        }
        return false;
    case FighterState::kContact:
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
bool WaveFighter<Self>::actHero(float dt, int ms, bool due, int& action) {
    Self* contact = getActRaidTarget();
    const int rtype = npcInfo.npc ? npcInfo.npc->rtype : 0;
    auto giveUp = [this] {
        if (continueAtkNPC()) return true;
        releaseAtkPoint();
        targetNPC.reset();
        if (siteId == -1) {
            npcState = FighterState::kWait;
        } else {
            faceRight();
            setNPCArmatureID(FighterMove::kIdle, 0);
            npcState = FighterState::kSeek;
        }
        return true;
    };
    switch (npcState) {
    case FighterState::kSeek:
        if (contact) return switchToContact(contact);
        if (isChargeUnit()) {
            if (isCloudShow) setNPCArmatureID(FighterMove::kIdle, 0);
            else action = 2;
            return false;
        }
        if (Self* t = getRaidTarget()) {
            releaseAtkPoint();
            targetNPC = t;
            npcState = FighterState::kEngage;
            return true;
        }
        return false;
    case FighterState::kEngage: {
        bool failed = !checkLive(targetNPC.get());
        if (!failed && rtype != 0) {
            if (contact) return switchToContact(contact);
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
    case FighterState::kWait:
        if (contact) {
            idleTime = 0;
            switchToContact(contact);
        } else if (Self* t = rtype == 0 ? getRaidTarget() : nullptr) {
            releaseAtkPoint();
            targetNPC = t;
            npcState = FighterState::kEngage;
        } else {
            setNPCArmatureID(FighterMove::kIdle, 0);
            idleTime += ms;
            if (idleTime >= 1500) {
                idleTime = 0;
                npcState = FighterState::kGoHome;
                releaseAtkPoint();
            }
        }
        return true;
    case FighterState::kGoHome:
        if (contact) return switchToContact(contact);
        if (Self* t = rtype == 0 ? getRaidTarget() : nullptr) {
            releaseAtkPoint();
            targetNPC = t;
            npcState = FighterState::kEngage;
            return true;
        }
        siteMove(homeSiteId, dt);
        return false;
    case FighterState::kWalkTo:
        if (checkCanMove()) {
            choAction(movePoint, FighterMove::kWalk, FighterMove::kDash);
            if (moveToTarget(movePoint, movePoint, dt)) {
                idleTime = 0;
                npcState = FighterState::kWait;
            }
        }
        return false;
    case FighterState::kOrdered:
    case FighterState::kContact: {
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
        npcState = (npcState == FighterState::kOrdered || siteId == -1) ? 2 : 0;
        return true;
    }
    case FighterState::kOnStructure:
        if (self().actOnCave(dt, action)) {
            releaseAtkPoint();
            npcState = siteId == -1 ? FighterState::kWait : FighterState::kSeek;
            return true;
        }
        return false;
    case FighterState::kToOrderedSite: siteMove(orderId, dt); return false;
    case FighterState::kRushIn:
        if (checkCanMove()) {
            setNPCArmatureID(FighterMove::kDash, 0);
            auto* field = this->fightField();
            typename Core::SiteT* s = field ? field->getFightSite(orderId) : nullptr;
            if (s && moveToTarget(s->standPoint, s->standPoint, dt)) {
                if (!isInFight) {
                    isInFight = true;
                    setOpa(255);
                    if (zzArmature) zzArmature->getAnimation()->playWithIndex(0);
                    if (this->fightField()) self().assistArrived();
                }
                backHome(orderId);
            }
        }
        return false;
    case FighterState::kToGoods: actOnGoods(dt); return false;
    default: return false;
    }
}

template <class Self>
void WaveFighter<Self>::actOnGoods(float dt) {
    if (!sxGoods || sxGoods->goodsState != 1) {
        sxGoods.reset();
        npcState = FighterState::kWait;
        return;
    }
    if (!checkCanMove()) return;
    const engine::Vec2 at = sxGoods->getPosition();
    choAction(at, FighterMove::kWalk, FighterMove::kDash);
    if (moveToTarget(at, at, dt)) {
        idleTime = 0;
        npcState = FighterState::kWait;
        useShenXianGoods(sxGoods.get());
    }
}

template <class Self>
bool WaveFighter<Self>::actDemo(float dt, int ms, bool due, int& action) {
    if (checkFightNPCCanBS()) {
        nq = 0;
        fireSkill();
        return true;
    }
    if (!isInFight) return true;
    if (npcType == FighterKind::kDemo && self().cavesOpen() && npcState != FighterState::kOnStructure) {
        npcState = FighterState::kOnStructure;
        orderId = 1;
    }
    Self* contact = getActRaidTarget();
    const int rtype = npcInfo.npc ? npcInfo.npc->rtype : 0;
    bool failed = false;
    switch (npcState) {
    case FighterState::kSeek: {
        if (contact) return switchToContact(contact);
        if (isChargeUnit() && !isCloudShow) {
            action = 2;
            return false;
        }
        Self* t = rtype != 0 ? getRaidTarget() : getFriendRaidTarget(this->getPosition(), getTargetArray(false));
        if (t) {
            releaseAtkPoint();
            targetNPC = t;
            npcState = FighterState::kEngage;
            return true;
        }
        return false;
    }
    case FighterState::kEngage:
        if (!checkLive(targetNPC.get())) {
            failed = true;
        } else if (rtype != 0) {
            if (contact) return switchToContact(contact);
            if (!checkInRaid(targetNPC.get()) || due) {
                Self* t = getRaidTarget();
                if (!t) {
                    npcState = FighterState::kWait;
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
    case FighterState::kWait:
        if (contact) {
            idleTime = 0;
            return switchToContact(contact);
        }
        setNPCArmatureID(FighterMove::kIdle, 0);
        idleTime += ms;
        if (idleTime >= 500) {
            idleTime = 0;
            dropTarget();
        }
        return false;
    case FighterState::kOnStructure:
        if (self().actOnCave(dt, action)) {
            releaseAtkPoint();
            npcState = FighterState::kSeek;
            return true;
        }
        return false;
    case FighterState::kContact:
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
bool WaveFighter<Self>::actPet(float dt, int ms, int& action) {
    switch (npcState) {
    case FighterState::kSeek:
        if (Self* t = getFriendRaidTarget(this->getPosition(), getTargetArray(false))) {
            targetNPC = t;
            npcState = FighterState::kEngage;
            return true;
        }
        return false;
    case FighterState::kEngage: {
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
            npcState = FighterState::kWait;
        }
        return true;
    }
    case FighterState::kWait:
        if (Self* contact = getActRaidTarget()) {
            idleTime = 0;
            targetNPC = contact;
            npcState = FighterState::kEngage;
            return true;
        }
        setNPCArmatureID(FighterMove::kIdle, 0);
        idleTime += ms;
        if (idleTime >= 500) {
            idleTime = 0;
            npcState = FighterState::kSeek;
        }
        return true;
    default: return false;
    }
}

template <class Self>
bool WaveFighter<Self>::actCaptive(int ms, float dt) {
    if (npcState == FighterState::kSeek) {
        if (checkCanMove()) {
            if (threatensCaptive()) {
                atkWounded();
                return true;
            }
            walkLeft(dt);
        }
    } else if (npcState == FighterState::kCaptiveHit) {
        if (dunTime < 4000) {
            dunTime += ms;
            if (armatureID != FighterMove::kCrouchBegin && armatureID != FighterMove::kShake) setNPCArmatureID(FighterMove::kCrouchBegin, 0);
        } else if (threatensCaptive()) {
            dunTime = 2000;  // looks again 2000 ms later
        } else {
            setNPCArmatureID(FighterMove::kLanding, 0);
        }
    }
    return true;
}

template <class Self>
bool WaveFighter<Self>::threatensCaptive() const {
    for (const auto& u : getTargetArray(false)) {
        if (u->isInFight && u->dealState == FighterLife::kAlive && u->targetNPC.get() == &self() && checkMAtk(u.get())) return true;
    }
    return false;
}


template <class Self>
void WaveFighter<Self>::useShenXianGoods(GoodsT* goods) {
    if (!goods || goods->goodsState != 1) return;
    engine::RefPtr<GoodsT> keep(goods);
    self().applyBoon(goods->goodsKind);
    goods->take();
    // Nobody else walks to goods that are gone.
    if (this->fightField()) {
        const Units units = this->fightField()->myUnits();
        for (const auto& unit : units) {
            if (unit->sxGoods.get() == goods) unit->sxGoods.reset();
        }
    }
    sxGoods.reset();
}

template <class Self>
void WaveFighter<Self>::restoreFullHP() {
    npcInfo.hp = this->getMaxHP();
    this->tbShowHP();
    this->txCheckHP(false);
}
