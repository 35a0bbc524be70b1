// Damage, critical hits, evasion and rage of FighterCore: every loss of HP
// goes through reduceHp. A part of FighterCore.ipp.
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/SpriteBatchNode.h"

#include "data/GameGlobal.h"
#include "fight/FightBuffRules.h"
#include "fight/FightDamageRules.h"
#include "fight/FightRandom.h"
#include "fight/FighterCodes.h"
#include "fight/FighterCore.h"
#include "fight/FighterCoreDetail.h"
#include "tool/MakeFightNumber.h"
#include "tool/Tool.h"

template <class Self>
bool FighterCore<Self>::reduceHp(int atk, float ignoreDefence, int atkDir, bool isBJ, int shockIdx, bool isPlayDef,
                                 bool isReal, float numDelay, int atkType, Self* atkNPC) {
    if (dealState != FighterLife::kAlive) return false;
    // After the end of the battle nothing deals damage.
    if (field_ && field_->getGameState() == BattleState::kOver) return false;
    engine::RefPtr<Self> keep(&self());
    const FightRandom::Draw& draw = fightercore::gameDraw();
    const FIGHT_TX_INFO* tx = npcInfo.tx_info;
    bool blocked = false;
    if (tx && tx->c_time == PassiveTrigger::kWhenHit &&
        !(buffState & (FightBuffRules::kStunned | FightBuffRules::kFrozen)) && isReal && !isJN &&
        FightDamageRules::passiveActs(getTX(), draw)) {
        if (tx->eff == PassiveEffect::kBlock) {
            if (atkDir != isRight && (armatureID == FighterMove::kIdle || armatureID == FighterMove::kWalk) &&
                !checkIsArmature(npcArmature, ARMATURE_GONGJI)) {
                addNQ(DEF_NPC_ADD_NQ_NUM);
                isHurt = true;
                setNPCArmatureID(FighterMove::kParry, 0);
                blocked = true;
            }
        } else if (tx->eff == PassiveEffect::kDodge) {
            addFightNum(0, 3, numDelay);
            return false;
        }
    }
    int d = FightDamageRules::baseDamage(atk, getDef(), ignoreDefence, getHP(), draw);
    bool critical = false;
    if (isBJ) {
        const FightDamageRules::Crit c = FightDamageRules::criticalHit(d, draw);
        d = c.damage;
        if (shockIdx >= 0 && field_) field_->windowShock(shockIdx, isRight == 0);
        critical = c.critical;
    }
    if (blocked) d = FightDamageRules::blockedDamage(d);
    if (isReal && (buffState & FightBuffRules::kFrozen)) {
        // A direct hit breaks the freeze: double damage, shown critical.
        for (const auto& b : buffList) {
            if (b->buffType != 105) continue;
            engine::RefPtr<BuffT> ice = b;
            ice->destoryBuff(false);
            ice->getAnimation()->playWithIndex(1);
            break;
        }
        d *= 2;
        critical = true;
    }
    if (d > 0 && atk > 0 && isReal) {
        const int m = draw(1000) + 1;
        FightDamageRules::Items items;
        items.reflect = npcInfo.eff_1;
        items.rangedCut = npcInfo.eff_3;
        items.meleeCut = npcInfo.eff_5;
        items.dodge = npcInfo.eff_6;
        items.beastDodge = beastDodge;
        const FightDamageRules::ItemStep step = FightDamageRules::itemStep(d, m, atkType, items, atkNPC != nullptr);
        d = step.damage;
        if (step.cutEffect != 0) playHSArmDH(step.cutEffect);
        if (step.dodged) {
            if (step.dodgedByItem) playHSArmDH(6);
            addFightNum(0, 3, numDelay);
            return false;
        }
        if (step.reflected > 0 && atkNPC) {
            playHSArmDH(1);
            atkNPC->reduceHp(step.reflected, 1.0f, isRight, false, -1, false, false, 0.0f, 0, nullptr);
        }
    }
    d = FightDamageRules::weakHitFloor(d, draw);
    if (isReal && (buffState & FightBuffRules::kInvulnerable)) return false;
    npcInfo.hp -= d;
    addNQ(DEF_NPC_ADD_NQ_NUM);
    if (isPlayDef) playDefArm();
    addFightNum(-d, atk < 0 ? 2 : (critical ? 1 : 0), numDelay);
    bool killed = false;
    if (getHP() <= 0) {
        npcInfo.hp = 0;
        killed = true;
        setDeal();
    } else {
        if (npcType == FighterKind::kCaptive) {
            atkWounded();
        } else if (!blocked && isReal && !isJump && !isJN) {
            const bool counterShock =
                tx && tx->c_time == PassiveTrigger::kWhenHit && tx->eff == PassiveEffect::kCounterShock;
            if (FightDamageRules::staggers(d, getMaxHP(), Rules::staggerThreshold(npcType, counterShock), draw)) {
                isHurt = true;
                setNPCArmatureID(FighterMove::kHit, 0);
                if (counterShock) splash(d);
            }
        }
        txCheckHP(true);
    }
    if (isReal && !isRed && npcArmature) {
        isRed = true;
        Tool::addColor3B(npcArmature, fightercore::kHitTint);
    }
    redTime = 0;
    tbShowHP();
    return killed;
}

template <class Self>
void FighterCore<Self>::splash(int damage) {
    const int s = FightDamageRules::splashDamage(damage, getTX());
    if (s <= 0) return;
    const engine::Rect around(getPositionX() - 150.0f, getPositionY() - 20.0f, 300.0f, 140.0f);
    const Units opponents = getTargetArray(false);
    for (const auto& u : opponents) {
        if (!fightercore::standsInField(u.get()) || !around.intersectsRect(u->getBodyRaidRect())) continue;
        if (u->reduceHp(s, 1.0f, u->isRight == 1 ? 0 : 1, false, -1, true, false, 0.25f, 0, nullptr))
            addNQ(ATK_DEAL_NPC_ADD_NQ_NUM);
    }
}

template <class Self>
bool FighterCore<Self>::checkBJ() {
    const FightDamageRules::CritRoll r =
        FightDamageRules::rollCritical(bj, txBJ, beastBJ, npcInfo.eff_4, fightercore::gameDraw());
    if (r.byItem) playHSArmDH(4);
    return r.critical;
}

template <class Self>
void FighterCore<Self>::addFightNum(int value, int kind, float delay) {
    engine::SpriteBatchNode* batch = field_ ? field_->getNumBatch() : nullptr;
    if (!batch) return;
    const engine::Vec2 at = getPosition() + engine::Vec2(0.0f, bodyHeight + 40.0f);
    MakeFightNumber* number = MakeFightNumber::createMakeFightNumber(value, kind, at, delay);
    if (!number) return;
    const float h = field_->getWinSize().height;
    batch->addChild(number, static_cast<int>(h - number->getPositionY()));
}

template <class Self>
void FighterCore<Self>::playDefArm() {
    if (!defArmature) return;
    defArmature->setVisible(true);
    defArmature->getAnimation()->playWithIndex(FightRandom::draw(4));
}

template <class Self>
void FighterCore<Self>::atkWounded() {
    dunTime = 0;
    npcState = FighterState::kCaptiveHit;
}

template <class Self>
void FighterCore<Self>::addNQ(int n) {
    if (!npcInfo.bs || (buffState & FightBuffRules::kInvulnerable)) return;
    nq = Rules::rageAfterGain(nq, n, npcInfo.isBoss != 0 || npcInfo.isElite != 0);
    if (nq >= ATK_NPC_NQ_MAX_NUM && npcType == FighterKind::kHero && !isNQFull) {
        isNQFull = true;
        Tool::playSoundEffect("f_NQIng");
        if (nqArmature) {
            nqArmature->setVisible(true);
            nqArmature->getAnimation()->playWithIndex(0);
        }
    }
    if (nq > ATK_NPC_NQ_MAX_NUM) nq = ATK_NPC_NQ_MAX_NUM;
}
