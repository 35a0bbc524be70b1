// Member definitions of FightOnceDHCore; included by the concrete class's .cpp.
#include "engine/AutoreleasePool.h"
#include "data/GameGlobal.h"
#include "fight/FightOnceDHCore.h"
#include "fight/FighterCodes.h"
#include "tool/Tool.h"

template <class Self, class Fighter>
Self* FightOnceDHCore<Self, Fighter>::createFightOnceDH(Fighter* caster, const std::string& name, int dhType,
                                                        int poolType, bool isAutoRemove) {
    return engine::createWith<Self>(
        [&](Self& e) { return e.initOnceDHCore(caster, name, dhType, poolType, isAutoRemove); });
}

template <class Self, class Fighter>
bool FightOnceDHCore<Self, Fighter>::initOnceDHCore(Fighter* caster, const std::string& name, int kind, int pool,
                                                    bool autoRemove) {
    if (!this->initEffect(name, caster, pool, autoRemove)) return false;
    dhType = kind;
    dhValue = 0;
    this->isUse = false;
    this->isOver = true;
    this->onMovementComplete([this](const std::string& movement) { armatureCheck(movement); }, {"b", "e"});
    return true;
}

template <class Self, class Fighter>
void FightOnceDHCore<Self, Fighter>::initOnceDH(Fighter* target, int value) {
    this->isUse = true;
    this->setOpacity(255);
    ownerNPC.reset(this->poolOwner());
    defNPC.reset(target);
    this->isOver = false;
    dhValue = value;
    playOrEnd("b");
}

template <class Self, class Fighter>
void FightOnceDHCore<Self, Fighter>::playOrEnd(const std::string& name) {
    this->getAnimation()->play(name);
    if (this->getAnimation()->getCurrentMovementID() != name) armatureCheck(name);
}

template <class Self, class Fighter>
void FightOnceDHCore<Self, Fighter>::armatureCheck(const std::string& name) {
    if (name == "b") {
        atkBegan();
        if (!this->isOver) playOrEnd("e");
    } else if (name == "e") {
        removeThis();
    }
}

template <class Self, class Fighter>
void FightOnceDHCore<Self, Fighter>::atkBegan() {
    engine::RefPtr<Fighter> owner = ownerNPC;
    engine::RefPtr<Fighter> target = defNPC;
    if (dhValue <= 0 || !owner || !target) return;
    // A target that fell meanwhile is neither healed nor given rage: a
    // corpse is not raised. The caster's roll is made all the same, as for
    // the damage effect, whose hit a fallen target does not take.
    const bool alive = target->dealState == FighterLife::kAlive;
    switch (dhType) {
    case OneShotKind::kHeal:
    case OneShotKind::kHealAll: {
        const bool critical = owner->checkBJ();
        if (alive) target->addHp(dhValue, critical);
        break;
    }
    case OneShotKind::kRage:
        if (alive) target->addNQ(dhValue);
        break;
    case OneShotKind::kDamage: {
        const bool critical = owner->checkBJ();
        if (target->reduceHp(dhValue, owner->getIgnoreDef(), target->isRight, critical, owner->getWindowShock(0), true,
                             true, 0.0f, 1, nullptr))
            owner->addNQ(ATK_DEAL_NPC_ADD_NQ_NUM);
        break;
    }
    default: return;
    }
    target->setBuff(owner.get(), true, 1);
}

template <class Self, class Fighter>
void FightOnceDHCore<Self, Fighter>::removeThis() {
    if (this->isOver) return;
    this->setVisible(false);
    ownerNPC.reset();
    defNPC.reset();
    this->isOver = true;
    Tool::removePlayingArmature(this, [this] { this->removeCallBack(); });
}

template <class Self, class Fighter>
void FightOnceDHCore<Self, Fighter>::endQuietly() {
    ownerNPC.reset();
    defNPC.reset();
    this->isOver = true;
}
