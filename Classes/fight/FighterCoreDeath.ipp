// Death, revival, healing, the low-HP passive and the HP bar of
// FighterCore. A part of FighterCore.ipp.
#include <algorithm>

#include "engine/ActionTint.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Repeat.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

#include "data/GameGlobal.h"
#include "fight/FightDamageRules.h"
#include "fight/FightGeometry.h"
#include "fight/FightTargetRules.h"
#include "fight/FighterCodes.h"
#include "fight/FighterCore.h"
#include "fight/FighterCoreDetail.h"
#include "tool/Tool.h"

template <class Self>
void FighterCore<Self>::setDeal() {
    engine::RefPtr<Self> keep(&self());
    if (hpBg) hpBg->setVisible(false);
    if (smallHPTS) {
        smallHPTS->stopAllActions();
        smallHPTS->setVisible(false);
    }
    if (isJump) {
        isJump = false;
        stopAllActions();
        const float h = field_ ? field_->getWinSize().height : fightercore::windowHeight();
        setLocalZOrder(FightGeometry::groundZ(h, getPositionY()));
    }
    if (isJN) JNPauseOver();
    const FIGHT_TX_INFO* tx = npcInfo.tx_info;
    if (tx && tx->c_time == PassiveTrigger::kAtDeath && tx->eff == PassiveEffect::kRevive && !isFuHuo) {
        // Revives once instead of dying: half HP, stronger.
        removeNPCInfo(false, false);
        const float f = getTX() * 0.2f + 0.03f;
        txAP = f;
        txDef = f;
        npcInfo.hp = getMaxHP() / 2;
        dealState = FighterLife::kReviving;
        isFuHuo = true;
        setNPCArmatureID(FighterMove::kRevive, 0);
        return;
    }
    const bool transforms = tx && tx->c_time == PassiveTrigger::kAtDeath && tx->eff == PassiveEffect::kTransform;
    dealState = transforms ? FighterLife::kTransforming : FighterLife::kDying;
    self().dropGoods();
    nq = 0;
    releaseAtkPoint();
    setNPCArmatureID(FighterMove::kDeath, 0);
    stopAllActions();
    if (npcArmature) npcArmature->stopAllActions();
    takeBSArmatureOff();
    if (npcInfo.isBoss != 0 && field_) field_->setGameToJSScale(600);
    const NPC_INFO* type = npcInfo.npc;
    if (type && type->rtype == 1 && type->atype == 1 && atkCloud && isCloudShow) atkCloud->hiddenCloud();
}

template <class Self>
void FighterCore<Self>::addHp(int amount, bool isBJ) {
    if (field_ && field_->getGameState() == BattleState::kOver) return;
    amount = FightDamageRules::healOf(amount, isBJ);
    npcInfo.hp += amount;
    addFightNum(amount, isBJ ? 1 : 0, 0.0f);
    npcInfo.hp = std::min(npcInfo.hp, getMaxHP());
    tbShowHP();
    txCheckHP(false);
}

template <class Self>
void FighterCore<Self>::txCheckHP(bool isHurt) {
    const FIGHT_TX_INFO* tx = npcInfo.tx_info;
    if (!tx || tx->c_time != PassiveTrigger::kLowHp) return;
    const float ratio = FightTargetRules::hpRatio(getHP(), getMaxHP());
    if (isHurt && txCheckHPState != 1) {
        if (!(ratio < 0.65f)) return;
        if (txCheckHPState == 0) {
            setTxCheckHPPro(getTX());
            if (txArmature) {
                txArmature->setVisible(true);
                txArmature->getAnimation()->play("b");
            }
        }
        txCheckHPTime = 0;
        txCheckHPState = 1;
    } else if (!isHurt && txCheckHPState == 1 && ratio > 0.65f) {
        txCheckHPTime = 0;
        txCheckHPState = 2;
    }
}

template <class Self>
void FighterCore<Self>::setTxCheckHPPro(float value) {
    const FIGHT_TX_INFO* tx = npcInfo.tx_info;
    if (!tx) return;
    switch (tx->eff) {
    case PassiveEffect::kLowHpAP: txAP = value; break;
    case PassiveEffect::kLowHpDefence: txDef = value; break;
    case PassiveEffect::kLowHpCrit: txBJ = value; break;
    case PassiveEffect::kLowHpAttackSpeed: txGS = value; break;
    default: break;
    }
}

template <class Self>
void FighterCore<Self>::tbShowHP() {
    const int h = getHP();
    if (h < showHP) {
        updateHPSprite(h);
    } else if (h == showHP) {
        updateHPSprite(h);
        updateHPMake();
    }
}

template <class Self>
void FighterCore<Self>::updateHPSprite(int value) {
    if (!hpSprite) return;
    const float share = FightTargetRules::barShare(value, getMaxHP());
    hpSprite->setTextureRect(engine::Rect(hpRect.origin.x, hpRect.origin.y, hpRect.size.width * share,
                                          hpRect.size.height));
    hpMakeWait = 0.0f;
}

template <class Self>
void FighterCore<Self>::updateHPMake() {
    if (!hpMakeSprite) return;
    const float share = FightTargetRules::barShare(showHP, getMaxHP());
    hpMakeSprite->setTextureRect(engine::Rect(hpMakeRect.origin.x, hpMakeRect.origin.y, hpRect.size.width * share,
                                              hpMakeRect.size.height));
}

template <class Self>
void FighterCore<Self>::checkSmallHPTS() {
    if (!smallHPTS) return;
    const float ratio = FightTargetRules::hpRatio(getHP(), getMaxHP());
    if (ratio <= 0.3f && !smallHPTS->isVisible()) {
        smallHPTS->setVisible(true);
        smallHPTS->setOpacity(0);
        smallHPTS->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::FadeTo::create(0.5f, 255), engine::FadeTo::create(0.5f, 0), nullptr)));
    } else if (ratio > 0.3f && smallHPTS->isVisible()) {
        smallHPTS->stopAllActions();
        smallHPTS->setVisible(false);
    }
}
