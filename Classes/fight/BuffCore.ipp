// Member definitions of BuffCore; included by the concrete buff's .cpp.
#include <cmath>
#include <cstdlib>

#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "data/GameGlobal.h"
#include "fight/BuffCore.h"
#include "fight/FightBuffRules.h"
#include "fight/FighterCodes.h"
#include "tool/Tool.h"

template <class Self, class Fighter>
Self* BuffCore<Self, Fighter>::createBuff(Fighter* caster, int armID, int buffType, int poolType,
                                          bool isAutoRemove) {
    return engine::createWith<Self>(
        [&](Self& b) { return b.initBuffCore(caster, armID, buffType, poolType, isAutoRemove); });
}

template <class Self, class Fighter>
bool BuffCore<Self, Fighter>::initBuffCore(Fighter* caster, int armID, int kind, int pool, bool autoRemove) {
    if (!this->initEffect("Fight_Buff_" + std::to_string(armID), caster, pool, autoRemove)) return false;
    buffType = kind;
    const FightBuffRules::Spec s =
        acts() ? FightBuffRules::spec(kind, caster ? caster->npcInfo.tx_lvl : 0, caster ? caster->getTX() : 0.0f)
               : FightBuffRules::Spec();
    maxBuffTime = s.duration;
    dhMaxTime = s.tick;
    color = s.tint;
    ignoreDef = s.ignoreDef;
    this->isUse = false;
    this->isOver = true;
    runState = 1;
    this->onMovementComplete([this](const std::string& name) { armatureCheck(name); });
    return true;
}

template <class Self, class Fighter>
void BuffCore<Self, Fighter>::initBuff(Fighter* target) {
    this->isUse = true;
    buffTime = 0;
    buffValue = buffValue2 = 0.0f;
    this->setOpacity(255);
    ownerNPC.reset(this->poolOwner());
    defNPC.reset(target);
    this->isOver = false;
    if (target) applyChange(target);
    const engine::Color3B none(0, 0, 0);
    if (!(color == none) && target && target->npcArmature) Tool::addColor3B(target->npcArmature, color);
    runState = 1;
    this->getAnimation()->playWithIndex(0);
}

template <class Self, class Fighter>
void BuffCore<Self, Fighter>::applyChange(Fighter* target) {
    Fighter* caster = ownerNPC.get();
    FightBuffRules::Caster c;
    if (caster) {
        c.ap = caster->getAP();
        c.tx = caster->getTX();
        c.txLevel = caster->npcInfo.tx_lvl;
    }
    FightBuffRules::Target t;
    t.baseAP = target->npcInfo.ap;
    t.baseDef = target->npcInfo.def;
    t.baseSP = target->npcInfo.sp;
    t.ap = target->getAP();
    t.def = target->getDef();
    t.sp = target->getSP();
    given_ = acts() ? FightBuffRules::change(buffType, c, t) : FightBuffRules::Change();
    target->npcInfo.ap += given_.ap;
    target->npcInfo.def += given_.def;
    target->npcInfo.sp += given_.sp;
    target->buffState |= given_.stateBit;
    // buffValue: the amount of a tick, or the size of the change (attack,
    // defence, or the speed of a slow); buffValue2 the speed a weakness takes.
    if (given_.tick != 0.0f) {
        buffValue = given_.tick;
        dhTime = dhMaxTime;  // the first tick comes at the first check
    } else if (given_.ap != 0) {
        buffValue = static_cast<float>(std::abs(given_.ap));
        buffValue2 = std::fabs(given_.sp);
    } else if (given_.def != 0) {
        buffValue = static_cast<float>(std::abs(given_.def));
    } else {
        buffValue = std::fabs(given_.sp);
    }
    if (given_.stateBit == FightBuffRules::kStunned) {
        // A stun cuts what the target was doing: its hit reaction, its
        // special skill with its timed hits, and a jump.
        target->isHurt = false;
        target->isJN = false;
        target->isJump = false;
        target->isBSTimeAtk = false;
        target->bsTime = 0;
        target->bsAtkCount = 0;
        target->setNPCArmatureID(FighterMove::kIdle, 0);
    } else if (given_.stateBit == FightBuffRules::kFrozen && target->npcArmature) {
        // The body's animation, not the node: a resumed node stays frozen.
        target->npcArmature->getAnimation()->pause();
    }
}

template <class Self, class Fighter>
void BuffCore<Self, Fighter>::giveBack(Fighter* target) {
    target->npcInfo.ap -= given_.ap;
    target->npcInfo.def -= given_.def;
    target->npcInfo.sp -= given_.sp;
    if (given_.stateBit != 0 && (target->buffState & given_.stateBit)) {
        target->buffState &= ~given_.stateBit;
        if (given_.stateBit == FightBuffRules::kFrozen && target->npcArmature)
            target->npcArmature->getAnimation()->resume();
    }
    given_ = FightBuffRules::Change();
    buffValue = buffValue2 = 0.0f;
}

template <class Self, class Fighter>
bool BuffCore<Self, Fighter>::checkBuff(int& dtMs) {
    engine::RefPtr<Self> keep(static_cast<Self*>(this));
    if (dhMaxTime > 0) {
        if (dhTime >= dhMaxTime) {
            tick();
            dhTime = 0;
            if (runState != 1) return false;  // the tick ended it (a revival clears its buffs)
        } else {
            dhTime += dtMs;
        }
    }
    buffTime += dtMs;
    if (buffTime < maxBuffTime) return true;
    destoryBuff(true);
    return false;
}

template <class Self, class Fighter>
void BuffCore<Self, Fighter>::tick() {
    engine::RefPtr<Fighter> target = defNPC;
    engine::RefPtr<Fighter> caster = ownerNPC;
    // A fallen target is neither hurt nor healed any more.
    if (!target || target->dealState != FighterLife::kAlive) return;
    if (buffValue > 0.0f) {
        target->addHp(static_cast<int>(buffValue * static_cast<float>(target->getMaxHP())), false);
        return;
    }
    const int damage = std::abs(static_cast<int>(buffValue));
    const bool killed =
        target->reduceHp(damage, ignoreDef, target->isRight, false, -1, false, false, 0.0f, 1, nullptr);
    if (killed && caster) caster->addNQ(ATK_DEAL_NPC_ADD_NQ_NUM);
}

template <class Self, class Fighter>
void BuffCore<Self, Fighter>::destoryBuff(bool isFade) {
    if (runState == 2 || runState == 3) return;
    engine::RefPtr<Self> keep(static_cast<Self*>(this));
    if (isFade) {
        runState = 2;
        this->setVisible(false);
        Tool::removePlayingArmature(this, [this] { this->removeCallBack(); });
    } else {
        runState = 3;
    }
    if (defNPC) giveBack(defNPC.get());
    const engine::Color3B none(0, 0, 0);
    if (!(color == none) && defNPC && defNPC->npcArmature) Tool::removeColor3B(defNPC->npcArmature, color);
    defNPC.reset();
    ownerNPC.reset();
    this->isOver = true;
}

template <class Self, class Fighter>
void BuffCore<Self, Fighter>::endQuietly() {
    ownerNPC.reset();
    defNPC.reset();
    given_ = FightBuffRules::Change();
    this->isOver = true;
}

template <class Self, class Fighter>
void BuffCore<Self, Fighter>::armatureCheck(const std::string& name) {
    if (name == "b") {
        this->getAnimation()->play("e");
    } else if (name == "e") {
        this->setVisible(false);
        Tool::removePlayingArmature(this, [this] { this->removeCallBack(); });
    }
}
