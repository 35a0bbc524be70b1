// Body movements of FighterCore and the movement-end handlers of the body
// and of the small effect animations. Included by the concrete fighter's
// .cpp.
#include "Armature.h"
#include "ArmatureAnimation.h"
#include "Sprite.h"

#include "fight/FightMoveRules.h"
#include "fight/FighterCore.h"

template <class Self>
void FighterCore<Self>::setNPCArmatureID(int id, int combo) {
    if (armatureID == id || !npcArmature) return;
    int recorded = 2;
    const std::string name = FightMoveRules::movementName(id, atkVariant, combo, &recorded);
    armatureID = recorded;
    const int rtype = npcInfo.npc ? npcInfo.npc->rtype : 0;
    const int percent = FightMoveRules::usesAttackSpeed(recorded, rtype) ? atkArmSpeed : armSpeed;
    engine::ArmatureAnimation* animation = npcArmature->getAnimation();
    if (static_cast<int>(animation->getSpeedScale() * 100.0f) != percent)
        animation->setSpeedScale(static_cast<float>(percent) / 100.0f);
    animation->play(name);
}

template <class Self>
void FighterCore<Self>::armatureCheck(engine::Armature*, engine::MovementEventType event, const std::string& name) {
    if (event != engine::MovementEventType::COMPLETE) return;
    // Strikes, shots, combos, the special skill and death are the combat
    // rules' movements; these are the body's own steps.
    if (name == ARMATURE_XULI_B) {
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
    } else if (name == ARMATURE_SHOUJI || name == ARMATURE_GEDANG) {
        isHurt = false;
        setNPCArmatureID(2, 0);
    } else if (name == ARMATURE_FUHUO) {
        if (hpBg) hpBg->setVisible(true);
        dealState = 0;
    } else if (name == ARMATURE_ZHUANHUAN) {
        if (hpBg) hpBg->setVisible(true);
        setNPCArmatureID(2, 0);
        dealState = 0;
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
