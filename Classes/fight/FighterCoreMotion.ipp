// Body movements of FighterCore and the movement-end handlers of the body
// and of the small effect animations. A part of FighterCore.ipp.
#include "engine/ActionInstant.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Layer.h"
#include "log/PlatformLog.h"
#include "engine/Sprite.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "fight/FightBuffRules.h"
#include "fight/FightMoveRules.h"
#include "fight/FighterCodes.h"
#include "fight/FighterCore.h"
#include "fight/FighterCoreDetail.h"
#include "tool/Tool.h"


template <class Self>
bool FighterCore<Self>::logOnce(const std::string& what) {
    for (const std::string& w : logged_) {
        if (w == what) return false;
    }
    logged_.push_back(what);
    return true;
}

template <class Self>
void FighterCore<Self>::setNPCArmatureID(int id, int combo) {
    if (armatureID == id || !npcArmature) return;
    int recorded = 2;
    std::string name = FightMoveRules::movementName(id, atkVariant, combo, &recorded);
    engine::ArmatureAnimation* animation = npcArmature->getAnimation();
    skippedMovement_.clear();
    if (!fightercore::hasMovement(animation, name)) {
        // The engine names the missing movement the first time; the body
        // idles instead, and a movement the fighter waits for ends at the
        // next frame as if it had played.
        if (logOnce(name)) animation->play(name);
        if (FightMoveRules::isAwaitedMovement(name)) skippedMovement_ = name;
        recorded = FighterMove::kIdle;
        name = ARMATURE_DAIJI;
        if (armatureID == FighterMove::kIdle || !fightercore::hasMovement(animation, name)) {
            armatureID = FighterMove::kIdle;
            return;
        }
    }
    armatureID = recorded;
    const int rtype = npcInfo.npc ? npcInfo.npc->rtype : 0;
    const int percent = FightMoveRules::usesAttackSpeed(recorded, rtype) ? atkArmSpeed : armSpeed;
    if (static_cast<int>(animation->getSpeedScale() * 100.0f) != percent)
        animation->setSpeedScale(static_cast<float>(percent) / 100.0f);
    animation->play(name);
}

template <class Self>
void FighterCore<Self>::deliverSkippedMovement() {
    if (skippedMovement_.empty()) return;
    std::string name;
    name.swap(skippedMovement_);
    armatureCheck(npcArmature, engine::MovementEventType::COMPLETE, name);
}

template <class Self>
bool FighterCore<Self>::awaitsLoop(engine::MovementEventType event, const std::string& name) {
    if (event != engine::MovementEventType::LOOP_COMPLETE || !FightMoveRules::isAwaitedMovement(name)) return false;
    if (logOnce("loop " + name))
        PLOG_W(fightercore::kTag, "fighter %d: movement %s loops; taken as ended", npcInfo.id, name.c_str());
    return true;
}

template <class Self>
void FighterCore<Self>::armatureCheck(engine::Armature*, engine::MovementEventType event, const std::string& name) {
    const bool looped = awaitsLoop(event, name);
    if (event != engine::MovementEventType::COMPLETE && !looped) return;
    engine::RefPtr<Self> keep(&self());
    if (fightercore::contains(name, ARMATURE_GONGJI_B)) {
        // A strike or a shot lands; a stunned fighter's delivers nothing.
        if (!(buffState & FightBuffRules::kStunned)) {
            int next = FighterMove::kShotEnd;
            if (!fightercore::contains(name, ARMATURE_L_GONGJI_B)) {
                if (!self().strikeStructure()) pushPTAtk();
                next = FighterMove::kStrikeEnd;
            } else {
                pushTSAtk();
            }
            if (dealState == FighterLife::kAlive) setNPCArmatureID(next, comboIdx);
        }
    } else if (fightercore::contains(name, ARMATURE_GONGJI_E)) {
        comboStepEnded(name);
    } else if (name == ARMATURE_XULI_B) {
        setNPCArmatureID(FighterMove::kChargeEnd, 0);
    } else if (name == ARMATURE_DUNXIA_E) {
        if (npcType == FighterKind::kHero || npcType == FighterKind::kAssist) {
            isJump = isHurt = false;
            setThisPosition(getPosition(), getPosition());
            backHome(jumpSiteId);
        } else if (npcType == FighterKind::kDemo || npcType == FighterKind::kAmbusher) {
            isJump = isHurt = false;
            setThisPosition(getPosition(), getPosition());
        } else {
            npcState = FighterState::kSeek;
        }
    } else if (name == ARMATURE_DUNXIA_B) {
        if (npcType == FighterKind::kHero || npcType == FighterKind::kAssist) jump(jumpSiteId);
        else if (npcType == FighterKind::kCaptive) setNPCArmatureID(FighterMove::kShake, 0);
        else if (npcType == FighterKind::kAmbusher) jumpToPoint(movePoint, 30.0f);
    } else if (name == ARMATURE_GONGJI_JN_XL) {
        skillWindUpEnded();
    } else if (name == ARMATURE_GONGJI_JN_B) {
        fightBS_B();
    } else if (name == ARMATURE_GONGJI_JN_E) {
        fightBS_E();
    } else if (name == ARMATURE_SHOUJI || name == ARMATURE_GEDANG) {
        isHurt = false;
        setNPCArmatureID(FighterMove::kIdle, 0);
    } else if (name == ARMATURE_DEAL) {
        deathEnded();
    } else if (name == ARMATURE_FUHUO) {
        if (hpBg) hpBg->setVisible(true);
        dealState = FighterLife::kAlive;
    } else if (name == ARMATURE_ZHUANHUAN) {
        if (hpBg) hpBg->setVisible(true);
        setNPCArmatureID(FighterMove::kIdle, 0);
        dealState = FighterLife::kAlive;
    }
    // A looping movement taken as ended stops, so it is not taken again.
    if (looped && npcArmature && npcArmature->getAnimation()->getCurrentMovementID() == name)
        npcArmature->getAnimation()->stop();
}

template <class Self>
void FighterCore<Self>::comboStepEnded(const std::string& name) {
    comboIdx += 1;
    const int rtype = npcInfo.npc ? npcInfo.npc->rtype : 0;
    const bool strike = !fightercore::contains(name, ARMATURE_L_GONGJI_E);
    const int hits = (rtype != 0 && strike) ? 1 : (npcInfo.npc ? npcInfo.npc->atk_n : 1);
    const bool onStructure = npcState == FighterState::kOnStructure;
    const bool over = comboIdx >= hits || (!onStructure && rtype == 0 && !checkLive(targetNPC.get()));
    if (!over) {
        setNPCArmatureID(strike ? FighterMove::kStrikeBegin : FighterMove::kShotBegin, comboIdx);
        return;
    }
    addNQ(ATK_NPC_ADD_NQ_NUM);
    comboIdx = 0;
    atkTime = 0;
    setNPCArmatureID(FighterMove::kIdle, 0);
    if (!onStructure && fightercore::hasPassive(npcInfo, PassiveTrigger::kAttackEnd, PassiveEffect::kSelfHeal)) {
        const bool critical = checkBJ();
        addHp(static_cast<int>(static_cast<float>(getAP()) * getTX()), critical);
    }
}

template <class Self>
void FighterCore<Self>::deathEnded() {
    if (npcInfo.isBoss != 0 && field_) self().bossDefeated();
    if (dealState == FighterLife::kTransforming) transform();
}

template <class Self>
void FighterCore<Self>::transform() {
    dealState = FighterLife::kRemoveNow;
    const FIGHT_TX_INFO* tx = npcInfo.tx_info;
    NPC_INFO* form = tx ? Game_Unpack::getNPCInfo(tx->pid) : nullptr;
    if (!form || !field_) {
        PLOG_W(fightercore::kTag, "fighter %d: no form %d to turn into", npcInfo.id, tx ? tx->pid : 0);
        return;
    }
    // The campaign's form takes the old one's place at once: its site, its
    // kind and its facing, so its side is never empty in between. Otherwise
    // it comes as a unit of the kind the rules give and joins its side next
    // frame.
    const bool takesPlace = Rules::kFormTakesPlace;
    const int site = !takesPlace ? 0 : (siteId != -1 ? siteId : homeSiteId);
    Self* next = createFightNPC(self().bianShenRecord(form), site, getPosition(), Rules::formKind(npcType, form->camp));
    if (!next) return;
    if (takesPlace) {
        next->homeSiteId = homeSiteId;
        next->siteId = siteId;
    }
    next->npcState = FighterState::kSeek;
    if (next->isRight != isRight) {
        next->isRight = isRight;
        next->changeDirection(next->npcArmature);
        if (next->hsArmature) next->changeDirection(next->hsArmature);
    }
    next->dealState = FighterLife::kReviving;
    next->setNPCArmatureID(FighterMove::kTransform, 0);
    field_->getFightLayer()->addChild(next);
    if (takesPlace) {
        getTargetArray(true).emplace_back(next);
    } else {
        next->npcArmature->runAction(engine::CallFunc::create([next] { next->npcDelayInGameCallBack(); }));
    }
}

template <class Self>
void FighterCore<Self>::atkArmatureCheck(engine::Armature* a, engine::MovementEventType event,
                                         const std::string& name) {
    if (event != engine::MovementEventType::COMPLETE) return;
    if (name == "b") pushPTAtk();
    else if (name == "e") a->setVisible(false);
}

template <class Self>
void FighterCore<Self>::txCheckHPArmatureCheck(engine::Armature* a, engine::MovementEventType event,
                                               const std::string& name) {
    const bool looped = event == engine::MovementEventType::LOOP_COMPLETE && name == "e_1";
    if (event != engine::MovementEventType::COMPLETE && !looped) return;
    if (name == "b") {
        a->getAnimation()->play("b_1");
    } else if (name == "e_1") {
        if (looped) a->getAnimation()->stop();
        a->setVisible(false);
        if (npcInfo.tx_info && npcInfo.tx_info->c_time == PassiveTrigger::kLowHp) setTxCheckHPPro(0.0f);
    }
}

template <class Self>
void FighterCore<Self>::defArmatureCheck(engine::Armature* a, engine::MovementEventType event, const std::string&) {
    if (event == engine::MovementEventType::COMPLETE) a->setVisible(false);
}

template <class Self>
void FighterCore<Self>::hsArmatureCheck(engine::Armature* a, engine::MovementEventType event, const std::string&) {
    if (event == engine::MovementEventType::COMPLETE) a->setVisible(false);
}

template <class Self>
void FighterCore<Self>::zzArmatureCheck(engine::Armature* a, engine::MovementEventType event,
                                        const std::string& name) {
    if (event == engine::MovementEventType::COMPLETE && name == "b") a->getAnimation()->play("e");
}

template <class Self>
void FighterCore<Self>::nqArmatureCheck(engine::Armature* a, engine::MovementEventType event,
                                        const std::string& name) {
    if (event != engine::MovementEventType::COMPLETE) return;
    if (name == "b") a->getAnimation()->play("e");
    else if (name == "e_1") a->setVisible(false);
}
