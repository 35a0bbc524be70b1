// Member definitions of BuffCore; included by the concrete buff's .cpp.
#include "AutoreleasePool.h"
#include "fight/BuffCore.h"
#include "fight/FightBuffRules.h"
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
        FightBuffRules::spec(kind, caster ? caster->npcInfo.tx_lvl : 0, caster ? caster->getTX() : 0.0f);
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
    // What each kind does to its target comes with the buff rules.
    const engine::Color3B none(0, 0, 0);
    if (!(color == none) && target && target->npcArmature) Tool::addColor3B(target->npcArmature, color);
    runState = 1;
    this->getAnimation()->playWithIndex(0);
}

template <class Self, class Fighter>
bool BuffCore<Self, Fighter>::checkBuff(int& dtMs) {
    buffTime += dtMs;
    if (buffTime < maxBuffTime) return true;
    destoryBuff(true);
    return false;
}

template <class Self, class Fighter>
void BuffCore<Self, Fighter>::destoryBuff(bool isFade) {
    if (runState == 2 || runState == 3) return;
    if (isFade) {
        runState = 2;
        this->setVisible(false);
        Tool::removePlayingArmature(this, [this] { this->removeCallBack(); });
    } else {
        runState = 3;
    }
    // The kinds' changes are given back by the buff rules of the combat.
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
