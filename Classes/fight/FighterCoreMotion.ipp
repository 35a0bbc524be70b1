// Body movements of FighterCore and the movement-end handlers of the body
// and of the small effect animations. Included by the concrete fighter's
// .cpp.
#include "Armature.h"
#include "ArmatureAnimation.h"
#include "PlatformLog.h"
#include "Sprite.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "fight/FightDamageRules.h"
#include "fight/FightMoveRules.h"
#include "fight/FighterCore.h"
#include "tool/Tool.h"

namespace fightercore {

inline bool hasMovement(engine::ArmatureAnimation* animation, const std::string& name) {
    for (const std::string& m : animation->getMovementNames()) {
        if (m == name) return true;
    }
    return false;
}

inline bool contains(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

// Plays a movement of an effect animation; when the animation lacks it, what
// its end does happens at once (the engine names the missing movement).
template <class Ended>
void playOrEnd(engine::Armature* a, const std::string& movement, Ended ended) {
    a->getAnimation()->play(movement);
    if (!hasMovement(a->getAnimation(), movement)) ended();
}

// A passive skill of that trigger and effect.
inline bool hasPassive(const FIGHT_NPC_INFO& info, int cTime, int eff) {
    return info.tx_info && info.tx_info->c_time == cTime && info.tx_info->eff == eff;
}

} // namespace fightercore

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
        recorded = 2;
        name = ARMATURE_DAIJI;
        if (armatureID == 2 || !fightercore::hasMovement(animation, name)) {
            armatureID = 2;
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
        if (!(buffState & 0x1)) {
            int next = 16;
            if (!fightercore::contains(name, ARMATURE_L_GONGJI_B)) {
                if (npcState == 11) {
                    const int damage = FightDamageRules::caveDamage(
                        getAP(), fightercore::hasPassive(npcInfo, 1, 0), getTX(), comboIdx);
                    if (field_) field_->atkDoor(orderId, damage);
                } else {
                    pushPTAtk();
                }
                next = 14;
            } else {
                pushTSAtk();
            }
            if (dealState == 0) setNPCArmatureID(next, comboIdx);
        }
    } else if (fightercore::contains(name, ARMATURE_GONGJI_E)) {
        comboStepEnded(name);
    } else if (name == ARMATURE_XULI_B) {
        setNPCArmatureID(11, 0);
    } else if (name == ARMATURE_DUNXIA_E) {
        if (npcType == 1 || npcType == 4) {
            isJump = isHurt = false;
            setThisPosition(getPosition(), getPosition());
            backHome(jumpSiteId);
        } else if (npcType == 6 || npcType == 7) {
            isJump = isHurt = false;
            setThisPosition(getPosition(), getPosition());
        } else {
            npcState = 0;
        }
    } else if (name == ARMATURE_DUNXIA_B) {
        if (npcType == 1 || npcType == 4) jump(jumpSiteId);
        else if (npcType == 3) setNPCArmatureID(18, 0);
        else if (npcType == 7) jumpToPoint(movePoint, 30.0f);
    } else if (name == ARMATURE_GONGJI_JN_XL) {
        skillWindUpEnded();
    } else if (name == ARMATURE_GONGJI_JN_B) {
        fightBS_B();
    } else if (name == ARMATURE_GONGJI_JN_E) {
        fightBS_E();
    } else if (name == ARMATURE_SHOUJI || name == ARMATURE_GEDANG) {
        isHurt = false;
        setNPCArmatureID(2, 0);
    } else if (name == ARMATURE_DEAL) {
        deathEnded();
    } else if (name == ARMATURE_FUHUO) {
        if (hpBg) hpBg->setVisible(true);
        dealState = 0;
    } else if (name == ARMATURE_ZHUANHUAN) {
        if (hpBg) hpBg->setVisible(true);
        setNPCArmatureID(2, 0);
        dealState = 0;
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
    const bool over = comboIdx >= hits || (npcState != 11 && rtype == 0 && !checkLive(targetNPC.get()));
    if (!over) {
        setNPCArmatureID(strike ? 13 : 15, comboIdx);
        return;
    }
    addNQ(ATK_NPC_ADD_NQ_NUM);
    comboIdx = 0;
    atkTime = 0;
    setNPCArmatureID(2, 0);
    if (npcState != 11 && fightercore::hasPassive(npcInfo, 3, 4)) {
        const bool critical = checkBJ();
        addHp(static_cast<int>(static_cast<float>(getAP()) * getTX()), critical);
    }
}

template <class Self>
void FighterCore<Self>::deathEnded() {
    if (npcInfo.isBoss != 0 && field_) {
        if (engine::Armature* bossArm = field_->getBossInArm()) {
            Tool::playSoundEffect("f_BossLose");
            bossArm->setVisible(true);
            bossArm->getAnimation()->playWithIndex(1);
        }
    }
    if (dealState == 3) transform();
}

template <class Self>
void FighterCore<Self>::transform() {
    dealState = 4;
    const FIGHT_TX_INFO* tx = npcInfo.tx_info;
    NPC_INFO* form = tx ? Game_Unpack::getNPCInfo(tx->pid) : nullptr;
    if (!form || !field_) {
        PLOG_W(fightercore::kTag, "fighter %d: no form %d to turn into", npcInfo.id, tx ? tx->pid : 0);
        return;
    }
    // The form takes the old one's place at once: its site, its kind and
    // its facing, so its side is never empty in between.
    const int site = siteId != -1 ? siteId : homeSiteId;
    Self* next = createFightNPC(self().bianShenRecord(form), site, getPosition(), npcType);
    if (!next) return;
    next->homeSiteId = homeSiteId;
    next->siteId = siteId;
    next->npcState = 0;
    if (next->isRight != isRight) {
        next->isRight = isRight;
        next->changeDirection(next->npcArmature);
        if (next->hsArmature) next->changeDirection(next->hsArmature);
    }
    next->dealState = 2;
    next->setNPCArmatureID(25, 0);
    field_->getFightLayer()->addChild(next);
    getTargetArray(true).emplace_back(next);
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
        if (npcInfo.tx_info && npcInfo.tx_info->c_time == 5) setTxCheckHPPro(0.0f);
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
