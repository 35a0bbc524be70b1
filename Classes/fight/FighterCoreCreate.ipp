// Creation and tear-down of FighterCore: the record, the body, the effect
// animations and pools, the HP bar and the links. A part of FighterCore.ipp.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Armature.h"
#include "engine/AutoreleasePool.h"
#include "log/PlatformLog.h"
#include "engine/Sprite.h"

#include "data/GameGlobal.h"
#include "fight/FightBuffRules.h"
#include "fight/FightGeometry.h"
#include "fight/FightSerial.h"
#include "fight/FightSkillRules.h"
#include "fight/FighterCodes.h"
#include "fight/FighterCore.h"
#include "fight/FighterCoreDetail.h"
#include "fight/FighterRules.h"
#include "tool/Tool.h"

template <class Self>
Self* FighterCore<Self>::createFightNPC(FIGHT_NPC_INFO info, int site, engine::Vec2 position, int kind) {
    return engine::createWith<Self>([&](Self& n) { return n.initFightNPC(info, site, position, kind); });
}

template <class Self>
bool FighterCore<Self>::initFightNPC(const FIGHT_NPC_INFO& info, int site, engine::Vec2 position, int kind) {
    if (!Node::init()) return false;
    field_ = Self::currentField();
    serial_ = FightSerial::next();
    npcInfo = info;
    if (!initBody()) return false;
    npcType = FighterRules::kindOf(kind, npcInfo.npc->camp);
    initBJ();
    isRight = FighterRules::facingAtCreation(npcType);
    siteId = homeSiteId = site;
    atkArmSpeed = static_cast<int>(npcInfo.arm_speed_rate * 100.0f);
    initPro();
    initRes();
    showHP = getMaxHP();
    hpMakeWait = 0.0f;
    npcInfo.hp = showHP;
    petTime = -1;
    initEffects();
    changeDirection(npcArmature);
    bodyWidth = npcArmature->getBoundingBox().size.width * std::fabs(npcArmature->getScaleX());
    bodyHeight = npcArmature->getBoundingBox().size.height * std::fabs(npcArmature->getScaleY());
    initHPBar();
    isInFight = Rules::inFieldAtCreation(npcType);
    if (npcType == FighterKind::kAssist) initAssistMark();
    initWeaponLook();
    setPosition(position);
    setLocalZOrder(FightGeometry::groundZ(fightercore::windowHeight(), position.y));
    return true;
}

template <class Self>
bool FighterCore<Self>::initBody() {
    if (!npcInfo.npc) {
        PLOG_E(fightercore::kTag, "fighter %d has no unit type; not made", npcInfo.id);
        return false;
    }
    npcArmature = engine::Armature::create(npcInfo.npc->pic);
    if (!npcArmature) return false;  // the engine named the missing body
    npcArmature->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) {
            self().armatureCheck(a, e, m);
        });
    addChild(npcArmature, 80);
    return true;
}

template <class Self>
engine::Armature* FighterCore<Self>::addEffectArmature(const std::string& name, int z) {
    engine::Armature* a = engine::Armature::create(name);
    if (!a) return nullptr;
    a->setVisible(false);
    addChild(a, z);
    return a;
}

template <class Self>
void FighterCore<Self>::initEffects() {
    defArmature = addEffectArmature("F_DaJi", 120);
    if (defArmature) {
        defArmature->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) {
                defArmatureCheck(a, e, m);
            });
    }
    if (const NPC_GOODS_INFO* protection = fightercore::protectionOf(npcInfo)) {
        hsArmature = Tool::getHSArmature(protection->eff_t, protection->pz);
        if (hsArmature) {
            hsArmature->setVisible(false);
            hsArmature->getAnimation()->setMovementEventCallFunc(
                [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) {
                    hsArmatureCheck(a, e, m);
                });
            addChild(hsArmature, 125);
        }
    }
}

template <class Self>
void FighterCore<Self>::initHPBar() {
    const FighterRules::HpBarStyle style =
        FighterRules::hpBarStyle(npcType, npcInfo.isBoss != 0, npcInfo.isElite != 0);
    if (style.startRage > 0) nq = style.startRage;
    if (!style.ring.empty()) {
        if (engine::Armature* ring = engine::Armature::create(style.ring)) {
            addChild(ring);
            ring->getAnimation()->playWithIndex(0);
        }
    }
    hpBg = Tool::getPNG(style.frame);
    hpSprite = Tool::getPNG(style.front);
    hpMakeSprite = Tool::getPNG(style.trail);
    if (!hpBg || !hpSprite || !hpMakeSprite) {
        PLOG_W(fightercore::kTag, "fighter %d: HP bar frames of %s not loaded; no bar", npcInfo.id,
               style.frame.c_str());
        hpBg = hpSprite = hpMakeSprite = nullptr;
        return;
    }
    const float frameH = hpBg->getContentSize().height;
    hpBg->setPosition(engine::Vec2(0.0f, bodyHeight + frameH / 2));
    for (engine::Sprite* fill : {hpSprite, hpMakeSprite}) {
        fill->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        fill->setPosition(engine::Vec2(style.offsetX, frameH / 2 + style.offsetY));
    }
    hpRect = hpSprite->getTextureRect();
    hpMakeRect = hpMakeSprite->getTextureRect();
    addChild(hpBg, 1000);
    hpBg->addChild(hpSprite, 2);
    hpBg->addChild(hpMakeSprite, 1);
    if (npcType == FighterKind::kHero || npcType == FighterKind::kAssist) {
        smallHPTS = Tool::getPNG("f_n_hp_ts");
        if (smallHPTS) {
            smallHPTS->setPosition(hpBg->getPosition());
            smallHPTS->setVisible(false);
            addChild(smallHPTS, 130);
        }
    }
}

template <class Self>
void FighterCore<Self>::initAssistMark() {
    zzArmature = engine::Armature::create(Tool::getResNameWithLanguage("F_ZhuZhan_1"));
    if (zzArmature) {
        zzArmature->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) {
                zzArmatureCheck(a, e, m);
            });
        addChild(zzArmature, 60);
        zzArmature->getAnimation()->playWithIndex(1);
    }
}

template <class Self>
void FighterCore<Self>::initWeaponLook() {
    // The worn weapon's skin, else that of the unit's own weapon copy (a
    // PVP opponent's hero), else the unique item's.
    const std::string& pic = npcInfo.npc->pic;
    auto skinOf = [](const USER_GOODS_INFO* item) -> const NPC_GOODS_INFO* {
        return item && item->goods_info && item->goods_info->isZs != 0 ? item->goods_info : nullptr;
    };
    const NPC_GOODS_INFO* skin = skinOf(npcInfo.atk_goods);
    if (!skin) skin = skinOf(&npcInfo.atk_goods_copy);
    if (!skin) skin = npcInfo.zs_goods;
    if (skin) Tool::changeAtkArmBone(npcInfo.id, pic, npcArmature, skin->zs_res_num);
}

template <class Self>
void FighterCore<Self>::initPro() {
    comboIdx = dropMoney = dropMoneyRan = buffState = 0;
    ignoreDef = txBJ = txGS = txDef = txAP = txHP = 0.0f;
    hpRateA = apRateA = defRateA = gsRateA = txRateA = 0.0f;
    hpRateB = apRateB = defRateB = gsRateB = txRateB = spRateB = 0.0f;
    if (const FIGHT_TX_INFO* tx = npcInfo.tx_info) {
        const FighterRules::PassiveStart p = FighterRules::passiveStart(tx->c_time, tx->eff, npcInfo.tx);
        txAP = p.txAP;
        txDef = p.txDef;
        txGS = p.txGS;
        txHP = p.txHP;
        txBJ = p.txBJ;
        ignoreDef = p.ignoreDef;
    }
    atkTime = getGS();
}

template <class Self>
template <class Pool, class Make>
void FighterCore<Self>::fillPool(Pool& pool, int count, int missingBit, Make make) {
    for (int i = 0; i < count; ++i) {
        auto* object = make();
        if (!object) {
            // The engine logged the missing animation; it is not asked for again.
            missingEffects_ |= missingBit;
            return;
        }
        pool.emplace_back(object);
    }
}

template <class Self>
void FighterCore<Self>::initRes() {
    Self* me = &self();
    if (const FIGHT_ATK_INFO* bs = npcInfo.bs) {
        const int n = bs->init_res_num;
        const FIGHT_TX_INFO* tx = npcInfo.tx_info;
        switch (bs->bs_type) {
        case 1005: case 1006: case 1007: case 1010:
            bsArmature.reset(engine::Armature::create("Atk_" + std::to_string(bs->pid)));
            if (bsArmature) {
                bsArmature->setVisible(false);
                bsArmature->getAnimation()->setMovementEventCallFunc(
                    [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) {
                        bsArmatureCheck(a, e, m);
                    });
            }
            break;
        case 1020: case 1023: {
            const int kind = bs->bs_type == 1020 ? OneShotKind::kHeal : OneShotKind::kRage;
            fillPool(onceDHPool, n, effectBit(1, 2), [&] {
                return OnceDHT::createFightOnceDH(me, "Atk_" + std::to_string(bs->pid), kind, 2, false);
            });
            break;
        }
        case 1021: case 1022:
            if (tx) fillPool(buffPool, n, effectBit(0, 2), [&] { return BuffT::createBuff(me, bs->pid, tx->eff, 2, false); });
            break;
        case 1050: case 1051: case 1052: case 1060: {
            const int kind = FightSkillRules::skillBuffKind(bs->bs_type, 0);
            fillPool(buffPool, n, effectBit(0, 2), [&] { return BuffT::createBuff(me, bs->pid, kind, 2, false); });
            break;
        }
        case 1100:
            fillPool(longRangePool, n, effectBit(2, 2), [&] { return LongRangeT::createLongRange(me, 2, false); });
            break;
        default: break;
        }
    }
    const NPC_INFO* type = npcInfo.npc;
    if (const FIGHT_ATK_INFO* atk = npcInfo.atk; atk && atk->pid > 0) {
        const int n = atk->init_res_num;
        if (type->rtype == 0) {
            atkArmature = addEffectArmature("Atk_" + std::to_string(atk->pid), 110);
            if (atkArmature) {
                atkArmature->setPosition(engine::Vec2(atk->posx, atk->posy));
                atkArmature->getAnimation()->setMovementEventCallFunc(
                    [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) {
                        atkArmatureCheck(a, e, m);
                    });
            }
        } else if (type->rtype == 1) {
            fillPool(longRangePool, n, effectBit(2, 0), [&] { return LongRangeT::createLongRange(me, 0, false); });
        } else if (type->rtype == 2) {
            if (type->atype == 0 || type->atype == 3 || type->atype == 4) {
                fillPool(onceDHPool, n, effectBit(1, 0), [&] {
                    return OnceDHT::createFightOnceDH(me, "Atk_" + std::to_string(atk->pid), atk->fz_eff, 0, false);
                });
            } else if (type->atype == 1 || type->atype == 2) {
                fillPool(buffPool, n, effectBit(0, 0), [&] { return BuffT::createBuff(me, atk->pid, atk->fz_eff, 0, false); });
            }
        }
    }
    if (const FIGHT_TX_INFO* tx = npcInfo.tx_info; tx && tx->pid > 0) {
        const int n = tx->init_res_num;
        if (tx->c_time == PassiveTrigger::kHitBuff || tx->c_time == PassiveTrigger::kHitBuffToo) {
            fillPool(buffPool, n, effectBit(0, 1), [&] { return BuffT::createBuff(me, tx->pid, tx->eff, 1, false); });
        } else if (tx->c_time == PassiveTrigger::kLowHp) {
            txArmature = addEffectArmature("Fight_Tx_" + std::to_string(tx->pid), 75);
            if (txArmature) {
                txArmature->getAnimation()->setMovementEventCallFunc(
                    [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) {
                        txCheckHPArmatureCheck(a, e, m);
                    });
            }
        } else if (tx->c_time == PassiveTrigger::kOnHit && tx->eff == PassiveEffect::kOneShotDamage) {
            fillPool(onceDHPool, n, effectBit(1, 1), [&] {
                return OnceDHT::createFightOnceDH(me, "Atk_" + std::to_string(tx->pid), OneShotKind::kDamage, 1, false);
            });
        } else if (tx->c_time == PassiveTrigger::kPeriodic && tx->eff == PassiveEffect::kPeriodicShot) {
            fillPool(longRangePool, n, effectBit(2, 1), [&] { return LongRangeT::createLongRange(me, 1, false); });
        }
    }
    if (type->rtype == 1 && type->atype == 1) atkCloud.reset(CloudT::createAtkCloud(me));
    if (npcType == FighterKind::kHero) {
        nqArmature = addEffectArmature(Tool::getResNameWithLanguage("F_NQ"), 70);
        if (nqArmature) {
            nqArmature->getAnimation()->setMovementEventCallFunc(
                [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) {
                    nqArmatureCheck(a, e, m);
                });
        }
    }
}

template <class Self>
void FighterCore<Self>::initDropGoodsPro(int money, int chancePercent) {
    dropMoney = money;
    dropMoneyRan = chancePercent;
}

template <class Self>
void FighterCore<Self>::npcDelayInGameCallBack() {
    Units& own = getTargetArray(true);
    if (field_ && !fightercore::listHolds(own, &self())) own.emplace_back(&self());
}


template <class Self>
typename FighterCore<Self>::Units& FighterCore<Self>::getTargetArray(bool own) const {
    if (!field_) {
        noUnits_.clear();
        return noUnits_;
    }
    const bool enemySide = FighterRules::onEnemySide(npcType);
    return (own == enemySide) ? field_->enemyUnits() : field_->myUnits();
}

template <class Self>
bool FighterCore<Self>::checkIsArmature(engine::Armature* armature, std::string_view name) {
    if (!armature) return false;
    return armature->getAnimation()->getCurrentMovementID().find(name) != std::string::npos;
}

// Asked for every fighter many times a frame: the place it was last found
// at is tried first, the list walked only when the list has changed.
template <class Self>
bool FighterCore<Self>::checkLive(Self* unit) {
    if (!unit || unit->dealState != FighterLife::kAlive) return false;
    const Units& own = unit->getTargetArray(true);
    size_t& slot = unit->listSlot_;
    if (slot < own.size() && own[slot].get() == unit) return true;
    for (size_t i = 0; i < own.size(); ++i) {
        if (own[i].get() != unit) continue;
        slot = i;
        return true;
    }
    return false;
}

template <class Self>
void FighterCore<Self>::checkFightBuffPause() {
    for (bool own : {true, false}) {
        const Units units = getTargetArray(own);
        for (const auto& u : units) {
            if (u->dealState == FighterLife::kAlive && (u->buffState & FightBuffRules::kFrozen) && u->npcArmature)
                u->npcArmature->getAnimation()->pause();
        }
    }
}

template <class Self>
void FighterCore<Self>::removeNPCInfo(bool removeFromParent, bool quiet) {
    engine::RefPtr<Self> keep(&self());
    const std::vector<engine::RefPtr<BuffT>> onMe = buffList;
    for (const auto& b : onMe) {
        if (b->isOver) continue;
        if (quiet) b->endQuietly();
        else b->destoryBuff(true);
    }
    if (quiet) {
        for (const auto& e : onceDHPool) {
            if (!e->isOver) e->endQuietly();
        }
        for (const auto& b : buffPool) {
            if (!b->isOver) b->endQuietly();
        }
        for (const auto& l : longRangePool) {
            if (!l->isOver) l->endQuietly();
        }
        if (atkCloud && atkCloud->isOut()) atkCloud->endQuietly();
    } else if (removeFromParent && atkCloud && atkCloud->isOut()) {
        // A unit that only revives keeps its cloud out.
        atkCloud->hiddenCloud();
    }
    for (bool own : {true, false}) {
        const Units units = getTargetArray(own);
        for (const auto& u : units) {
            if (u.get() != &self() && u->targetNPC == &self()) u->targetNPC.reset();
        }
    }
    targetNPC.reset();
    takeBSArmatureOff();
    // The screen's flash is not cleaned up with this fighter.
    takeFlashOff();
    isHurt = isJump = isJN = false;
    if (isRed) {
        isRed = false;
        redTime = 0;
        if (npcArmature) Tool::removeColor3B(npcArmature, fightercore::kHitTint);
    }
    if (removeFromParent) removeFromParentAndCleanup(true);
}

template <class Self>
FighterCore<Self>::~FighterCore() {
    if (indexLink_.index) indexLink_.index->forget(&self());
    for (const auto& b : buffPool) b->forgetPoolOwner();
    for (const auto& e : onceDHPool) e->forgetPoolOwner();
    for (const auto& l : longRangePool) l->forgetPoolOwner();
    if (atkCloud) atkCloud->forgetHolder();
    if (bsArmature) {
        // Its handler is this fighter's.
        bsArmature->getAnimation()->setMovementEventCallFunc(nullptr);
        takeBSArmatureOff();
    }
}

template <class Self>
void FighterCore<Self>::setPosition(const engine::Vec2& position) {
    engine::Node::setPosition(position);
    if (indexLink_.index) indexLink_.index->moved(&self());
}

template <class Self>
std::string FighterCore<Self>::describe() const {
    char text[160];
    std::snprintf(text, sizeof(text), "type=%d kind=%d site=%d home=%d state=%d hp=%d/%d nq=%d%s", npcInfo.id,
                  npcType, siteId, homeSiteId, npcState, npcInfo.hp, getMaxHP(), nq, isInFight ? " in" : "");
    return text;
}
