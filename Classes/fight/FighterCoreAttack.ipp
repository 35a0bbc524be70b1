// Attacks of FighterCore: the start of an attack, the hit of a strike, the
// release of a shot or a support action, the effects put on units, the buff
// roll of a hit, the protection effect and the pools the effects come from.
// A part of FighterCore.ipp.
#include <algorithm>

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "log/PlatformLog.h"
#include "engine/Sequence.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "fight/FightDamageRules.h"
#include "fight/FightRandom.h"
#include "fight/FightSkillRules.h"
#include "fight/FightTargetRules.h"
#include "fight/FighterCodes.h"
#include "fight/FighterCore.h"
#include "fight/FighterCoreDetail.h"
#include "fight/FighterRules.h"
#include "tool/Tool.h"


template <class Self>
void FighterCore<Self>::fight(int action) {
    if (dealState != FighterLife::kAlive || !npcInfo.npc) return;
    const NPC_INFO& type = *npcInfo.npc;
    comboIdx = 0;
    atkTime = 0;
    atkVariant = FightDamageRules::attackVariant(type.r_atk_ani, fightercore::gameDraw());
    if (action == 1) {
        if (type.rtype != 0) atkVariant = 0;
        setNPCArmatureID(FighterMove::kStrikeBegin, 0);
    } else if (action == 2) {
        int combo = 0;
        Self* t = targetNPC.get();
        if (type.rtype == 2 && type.atype == 4 && t &&
            FighterRules::onEnemySide(t->npcType) != FighterRules::onEnemySide(npcType)) {
            combo = comboIdx = type.atk_n;
        }
        setNPCArmatureID(FighterMove::kShotBegin, combo);
    }
}

template <class Self>
typename FighterCore<Self>::Units FighterCore<Self>::getAtkCatchNpcList(engine::Vec2 p, int& facing,
                                                                       const FIGHT_ATK_INFO& record,
                                                                       const Units& units) const {
    const FightTargetRules::CatchArea area = FightTargetRules::catchArea(
        p, facing == 1, record.posx, record.posy, static_cast<int>(record.p_c_t), record.p_width, record.p_height);
    Units caught;
    for (const auto& u : units) {
        if (fightercore::standsInField(u.get()) && area.meets(u->getBodyRaidRect())) caught.push_back(u);
    }
    return caught;
}

template <class Self>
void FighterCore<Self>::pushPTAtk() {
    engine::RefPtr<Self> keep(&self());
    const FIGHT_ATK_INFO* atk = npcInfo.atk;
    const NPC_INFO* type = npcInfo.npc;
    const int rtype = type ? type->rtype : 0;
    const bool area = atk && FightDamageRules::areaHit(atk->penet, atk->penet_xz, comboIdx);
    Self* current = targetNPC.get();
    const bool currentLive = checkLive(current);
    Units targets;
    if (area && rtype != 1 && rtype != 2) {
        int facing = isRight;
        const Units opponents = getTargetArray(false);
        targets = getAtkCatchNpcList(getPosition(), facing, *atk, opponents);
        if (currentLive && !fightercore::listHolds(targets, current)) targets.emplace_back(current);
    } else if (currentLive) {
        targets.emplace_back(current);
    }
    Tool::playSoundEffect(npcInfo.se, 1);
    const FIGHT_TX_INFO* tx = npcInfo.tx_info;
    const bool strikePassive = tx && tx->c_time == PassiveTrigger::kOnHit;
    const float roleFactor = Rules::roleFactor(npcType, npcInfo.isBoss != 0 || npcInfo.isElite != 0, rtype);
    FightDamageRules::Strike strike = FightDamageRules::strikeDamage(getAP(), tx ? tx->eff : -1, strikePassive,
                                                                     getTX(), comboIdx, area, roleFactor,
                                                                     fightercore::gameDraw());
    for (const auto& t : targets) {
        bool critical = checkBJ();
        if (strike.strong) {
            const FightDamageRules::StrongHit hit =
                Rules::strongHit(strike.base, t->npcInfo.isBoss != 0 || t->npcInfo.isElite != 0);
            strike.damage = hit.damage;
            critical = critical || hit.critical;
            strike.strong = hit.staysStrong;
        }
        const bool killed = t->reduceHp(strike.damage, getIgnoreDef(), isRight, critical, getWindowShock(0), true,
                                        true, 0.0f, 0, &self());
        if (killed) addNQ(ATK_DEAL_NPC_ADD_NQ_NUM);
        else if (rtype == 0) t->setBuff(&self(), true, 1);
    }
}

template <class Self>
void FighterCore<Self>::launchProjectile(LongRangeT* projectile, float posx, float posy) {
    if (!projectile || !field_) return;
    const engine::Vec2 at = getPosition() + engine::Vec2(isRight == 1 ? posx : -posx, posy);
    projectile->setPosition(at);
    projectile->initLongRange(isRight, getPositionY());
    const float h = field_->getWinSize().height;
    field_->getFightLayer()->addChild(projectile, static_cast<int>((h - getPositionY() + 1.0f) * 10.0f));
    field_->getLongRangeList().emplace_back(projectile);
}

template <class Self>
void FighterCore<Self>::pushTSAtk() {
    if (!npcInfo.npc) return;
    engine::RefPtr<Self> keep(&self());
    const NPC_INFO& type = *npcInfo.npc;
    const FIGHT_ATK_INFO* atk = npcInfo.atk;
    if (type.rtype == 1) {
        if (type.atype == 1 && atkCloud && !isCloudShow && field_) {
            field_->getFightLayer()->addChild(atkCloud.get());
            atkCloud->showCloud();
            isCloudShow = true;
        } else if (type.atype == 0 && atk) {
            launchProjectile(checkLrFull(0), atk->posx, atk->posy);
        }
        return;
    }
    if (type.rtype != 2 || !atk) return;
    Self* t = targetNPC.get();
    if (!checkLive(t)) return;
    Tool::playSoundEffect(npcInfo.se, 2);
    switch (type.atype) {
    case 0:
        if (atk->fz_eff == OneShotKind::kHeal) {
            addNPCHP(t, 0);
        } else if (atk->fz_eff == OneShotKind::kRage) {
            addNPCNQ(t, 0);
        } else if (atk->fz_eff == OneShotKind::kHealAll) {
            const Units allies = getTargetArray(true);
            for (const auto& a : allies) {
                if (a->isInFight && a->dealState == FighterLife::kAlive && a->getHP() < a->getMaxHP() &&
                    checkInRaid(a.get()))
                    addNPCHP(a.get(), 0);
            }
        }
        break;
    case 1:
    case 2: t->setBuff(&self(), false, 0); break;
    case 3:
        if (atk->fz_eff == OneShotKind::kDamage) addNPC_ONCEDH_ATK(t, 0);
        break;
    case 4:
        if (FighterRules::onEnemySide(t->npcType) != FighterRules::onEnemySide(npcType)) {
            if (npcInfo.tx_info && npcInfo.tx_info->eff == PassiveEffect::kOneShotDamage) addNPC_ONCEDH_ATK(t, 1);
        } else if (atk->fz_eff == OneShotKind::kHeal) {
            addNPCHP(t, 0);
        }
        break;
    default: break;
    }
}

template <class Self>
void FighterCore<Self>::putOnceDH(OnceDHT* effect, Self* unit, int amount) {
    if (!effect) return;
    effect->initOnceDH(unit, amount);
    effect->setPosition(unit->npcArmature->getPosition());
    effect->setVisible(true);
    unit->addChild(effect, 101);
    nq += 1;
}

template <class Self>
void FighterCore<Self>::addNPCHP(Self* unit, int source) {
    if (!checkLive(unit) || !unit->isInFight || unit->getHP() >= unit->getMaxHP()) return;
    const int atkFzEff = npcInfo.atk ? npcInfo.atk->fz_eff : 0;
    const FIGHT_ATK_INFO* bs = npcInfo.bs;
    const int amount = FightDamageRules::healAmount(
        getAP(), atkFzEff, source, bs ? bs->ap_base : 1.0f, bsAtkMultiple,
        fightercore::hasPassive(npcInfo, PassiveTrigger::kOnHit, PassiveEffect::kHealBoost), getTX());
    // The heal-all attack's pool holds effects of its own kind.
    const int kind = (source == 0 && atkFzEff == OneShotKind::kHealAll) ? OneShotKind::kHealAll : OneShotKind::kHeal;
    putOnceDH(checkOnceDHFull(source, kind), unit, amount);
}

template <class Self>
void FighterCore<Self>::addNPCNQ(Self* unit, int source) {
    if (!checkLive(unit) || !unit->isInFight || unit->nq >= ATK_NPC_NQ_MAX_NUM || !npcInfo.npc) return;
    const FIGHT_ATK_INFO* bs = npcInfo.bs;
    const int amount = Rules::rageGift(npcInfo.npc->ap_ini, getAP(), source, bs ? bs->ap_base : 1.0f, bsAtkMultiple);
    putOnceDH(checkOnceDHFull(source, OneShotKind::kRage), unit, amount);
}

template <class Self>
void FighterCore<Self>::addNPC_ONCEDH_ATK(Self* unit, int source) {
    if (!checkLive(unit) || !unit->isInFight) return;
    const bool boosted = npcInfo.tx_info && npcInfo.tx_info->eff == PassiveEffect::kOneShotDamage;
    putOnceDH(checkOnceDHFull(source, OneShotKind::kDamage), unit,
              FightDamageRules::oneShotDamage(getAP(), boosted, getTX()));
}

template <class Self>
void FighterCore<Self>::setBuff(Self* caster, bool roll, int source) {
    if (dealState != FighterLife::kAlive || !caster) return;
    const FIGHT_NPC_INFO& c = caster->npcInfo;
    const FIGHT_TX_INFO* tx = c.tx_info;
    const FIGHT_ATK_INFO* bs = c.bs;
    const bool skillNeedsPassive = bs && (bs->bs_type == 1021 || bs->bs_type == 1022);
    const bool hitBuff = tx && (tx->c_time == PassiveTrigger::kHitBuff || tx->c_time == PassiveTrigger::kHitBuffToo);
    if ((source == 0 && !c.atk) || (source == 1 && !hitBuff) ||
        (source == 2 && (!bs || (skillNeedsPassive && !tx))) || source < 0 || source > 2)
        return;
    if (roll) {
        const FightDamageRules::BuffRoll r =
            FightDamageRules::rollBuff(caster->getTX(), npcInfo.isBoss != 0, npcInfo.isElite != 0, npcInfo.eff_2,
                                       Rules::kBuffRollScale, fightercore::gameDraw());
        if (!r.lands) {
            if (r.showsProtection) playHSArmDH(2);
            return;
        }
    }
    int kind = -1;  // -1: the pooled buff keeps its own
    int place = 0;
    if (source == 1) {
        kind = tx->eff;
        place = tx->eff_pos;
    } else if (source == 0) {
        kind = c.atk->fz_eff;
    } else if (skillNeedsPassive) {
        kind = tx->eff;
        place = tx->eff_pos;
    } else if (bs->bs_type == 1050) {
        kind = 108;
    } else if (bs->bs_type == 1051) {
        kind = 106;
    } else if (bs->bs_type == 1052) {
        kind = 102;
    }
    BuffT* fresh = nullptr;
    if (kind == -1) {
        fresh = caster->checkBuffFull(source);
        if (!fresh) return;
        kind = fresh->buffType;
    }
    // A unit playing its skill under the skill pause is neither stunned nor
    // frozen: either would stop the phase that ends the pause.
    if ((kind == 103 || kind == 105) && inJNNPCMap()) return;
    for (const auto& b : buffList) {
        if (b->buffType == kind && b->runState == 1) {
            b->buffTime = 0;  // refreshed, not applied twice
            return;
        }
    }
    if (!fresh) fresh = caster->checkBuffFull(source);
    if (!fresh) return;
    fresh->initBuff(&self());
    buffList.emplace_back(fresh);
    if (place == 1) fresh->setPosition(engine::Vec2(0.0f, bodyHeight));
    else if (place == 2) fresh->setPosition(engine::Vec2(0.0f, bodyHeight / 2));
    else fresh->setPosition(engine::Vec2(0.0f, 0.0f));
    fresh->setVisible(true);
    addChild(fresh, 100);
}

template <class Self>
void FighterCore<Self>::playHSArmDH(int effectType) {
    const NPC_GOODS_INFO* protection = fightercore::protectionOf(npcInfo);
    if (!protection || !hsArmature || hsArmature->isVisible()) return;
    if (protection->eff_t != effectType) return;
    changeDirection(hsArmature);
    hsArmature->setVisible(true);
    hsArmature->getAnimation()->play("b");
}

template <class Self>
typename FighterCore<Self>::BuffT* FighterCore<Self>::checkBuffFull(int poolType) {
    // Only a buff that has ended: a running one whose picture is done is
    // free of its node but still acts on its target.
    for (const auto& b : buffPool) {
        if (!b->isUse && b->isOver && b->poolType == poolType) return b.get();
    }
    const int bit = effectBit(0, poolType);
    if (missingEffects_ & bit) return nullptr;
    const FIGHT_TX_INFO* tx = npcInfo.tx_info;
    int animation = 0;
    int kind = 0;
    if (poolType == 0 && npcInfo.atk) {
        animation = npcInfo.atk->pid;
        kind = npcInfo.atk->fz_eff;
    } else if (poolType == 1 && tx) {
        animation = tx->pid;
        kind = tx->eff;
    } else if (poolType == 2 && npcInfo.bs) {
        animation = npcInfo.bs->pid;
        kind = FightSkillRules::skillBuffKind(npcInfo.bs->bs_type, tx ? tx->eff : 0);
    }
    BuffT* made = BuffT::createBuff(&self(), animation, kind, poolType, true);
    if (!made) {
        missingEffects_ |= bit;  // the engine named the missing animation
        return nullptr;
    }
    buffPool.emplace_back(made);
    onDemandPools_ |= 1 << 0;
    return made;
}

template <class Self>
typename FighterCore<Self>::OnceDHT* FighterCore<Self>::checkOnceDHFull(int poolType, int dhType) {
    // Only an effect of the kind asked for: the kind is fixed when it is made.
    for (const auto& e : onceDHPool) {
        if (!e->isUse && e->poolType == poolType && e->dhType == dhType) return e.get();
    }
    const int bit = effectBit(1, poolType);
    if (missingEffects_ & bit) return nullptr;
    int animation = 0;
    if (poolType == 0 && npcInfo.atk) animation = npcInfo.atk->pid;
    else if (poolType == 1 && npcInfo.tx_info) animation = npcInfo.tx_info->pid;
    else if (poolType == 2 && npcInfo.bs) animation = npcInfo.bs->pid;
    OnceDHT* made = OnceDHT::createFightOnceDH(&self(), "Atk_" + std::to_string(animation), dhType, poolType, true);
    if (!made) {
        missingEffects_ |= bit;
        return nullptr;
    }
    onceDHPool.emplace_back(made);
    onDemandPools_ |= 1 << 1;
    return made;
}

template <class Self>
typename FighterCore<Self>::LongRangeT* FighterCore<Self>::checkLrFull(int poolType) {
    for (const auto& l : longRangePool) {
        if (!l->isUse && l->poolType == poolType) return l.get();
    }
    const int bit = effectBit(2, poolType);
    if (missingEffects_ & bit) return nullptr;
    LongRangeT* made = LongRangeT::createLongRange(&self(), poolType, true);
    if (!made) {
        missingEffects_ |= bit;
        return nullptr;
    }
    longRangePool.emplace_back(made);
    onDemandPools_ |= 1 << 2;
    return made;
}

template <class Self>
Self* FighterCore<Self>::makeSummon(int typeId, engine::Vec2 at, int facing, int level, bool byShot) {
    if (!field_) return nullptr;
    const FIGHT_NPC_INFO* proto = nullptr;
    for (const FIGHT_NPC_INFO& pet : baobaoList) {
        if (pet.id == typeId) {
            proto = &pet;
            break;
        }
    }
    if (!proto) {
        PLOG_W(fightercore::kTag, "fighter %d: no summon %d", npcInfo.id, typeId);
        return nullptr;
    }
    FIGHT_NPC_INFO record = *proto;
    record.hp_lvl = record.atk_lvl = record.def_lvl = record.tx_lvl = level;
    Game_Unpack::unpackFightNPCPro(record, Rules::kSummonUnderLevelCap ? field_->getMaxProLvl() : 0);
    Self* pet = createFightNPC(record, 0, at, Rules::summonKind(npcType));
    if (!pet) return nullptr;
    pet->isSummon = true;
    pet->npcState = Rules::summonState(npcType);
    if (Rules::summonLifeClock(byShot)) pet->petTime = 0;
    if (pet->isRight != facing) {
        pet->isRight = facing;
        pet->changeDirection(pet->npcArmature);
    }
    // It pops in from a fifth of its size, then joins its side.
    engine::Armature* body = pet->npcArmature;
    const float sx = body->getScaleX();
    const float sy = body->getScaleY();
    body->setScale(sx * 0.2f, sy * 0.2f);
    body->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, sx, sy),
                                             engine::CallFunc::create([pet] { pet->npcDelayInGameCallBack(); }),
                                             nullptr));
    field_->getFightLayer()->addChild(pet);
    return pet;
}
