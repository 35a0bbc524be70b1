#pragma once
// The unit of a PVP battle: the shared fighter (FighterCore) with the PVP
// battle's field, effects, furniture and rules and its own decision step:
// the opponent's fighters (kind 0) walk left toward the player's gate and
// cast by themselves, the player's (kind 1) walk right and cast from their
// buttons, a death replacement of camp 2 (kind 2) has a short branch of its
// own; every kind strikes the opposing gate once it touches it (state 11).
// Before the fight the player's heroes walk to their grid sites
// (doEditSite).
//
// The PVP battle's names of the shared members:
//   PVP name          shared member        PVP name        shared member
//   kind              npcType              life            dealState
//   faceRight         isRight              deathTime       deathTime
//   orderFresh        isAtkBreak           passiveShotTime txFireTime
//   atkPoint          atkPointFx           effectBits      buffState
//   wantPoint         defPointFx           movement        armatureID
//   pointLocked       isAtkPoint           redTint         isRed
//   atkTimer          atkTime              inSkill         isJN
//   atkGroup          atkVariant           hurt            isHurt
//   site, homeSite    siteId, homeSiteId   inField         isInFight
//   jumping, jumpSite isJump, jumpSiteId   cloudOn         isCloudShow
//   lifeTimer         petTime              rage            nq
//   combo             comboIdx             critBase        bj
//   skillHits         bsAtkCount           barWait         hpMakeWait
//   skillTime         bsTime               speedPct        armSpeed
//   skillRunning      isBSTimeAtk          atkSpeedPct     atkArmSpeed
//   state             npcState             orderSite       orderId
//   lowHpState        txCheckHPState       lowHpTime       txCheckHPTime
//   barStep           hpStep               nqShown         isNQFull
//   jumpTarget        jumpPoint            info            npcInfo
//   atkEffect         atkArmature          txArm           txArmature
//   body              npcArmature          nqArm           nqArmature
//   hitFlash          defArmature          allyArm         zzArmature
//   hsArm             hsArmature           cloud           atkCloud
//   skillArm          bsArmature           buffs           buffList
//   target            targetNPC            walkPoint       movePoint
//   hpBarBg           hpBg                 hpBarFill       hpSprite
//   hpBarTrail        hpMakeSprite         heroTag         smallHPTS
//   shownHP           showHP               fillRect        hpRect
//   trailRect         hpMakeRect           revived         isFuHuo
//   shotPool          longRangePool
//   bondTerms         hpRateB apRateB defRateB gsRateB txRateB spRateB
//   passiveTerms      txHP txBJ txAP txDef txGS
//   beastTerms        hpRateA apRateA txRateA beastBJ defRateA beastDodge
#include "engine/Vec2.h"

#include "fight/FighterCore.h"
#include "pvp/FightNPC_PVPTypes.h"

namespace engine {
class FactoryAccess;
}

class FightDoor_PVP;

class FightNPC_PVP final : public FighterCore<FightNPC_PVP> {
public:
    ~FightNPC_PVP() override;
    const char* typeName() const override { return "FightNPC_PVP"; }

    // The PVP field new fighters are made on.
    static PvpField* currentField();

    // ---- the core's steps
    // The frame's decision by kind and state (FighterCore's decision step).
    bool decide(float dt, int ms, bool due, int& action);
    // In state 11 the strike goes to the opposing gate.
    bool strikeStructure();
    // The PVP battle drops nothing and has no boss banner.
    void dropGoods() {}
    void bossDefeated() {}
    // The form's type at this fighter's four levels, under no level cap.
    FIGHT_NPC_INFO bianShenRecord(NPC_INFO* form) const;

    // ---- the PVP battle's own steps
    // One frame of the walk-in or of a re-ordering on the grid (kind 1).
    bool doEditSite(float dt);
    // A support unit that heals or buffs its friends stays while one of
    // them is in its reach.
    bool checkNPCNedMove() const;
    // The opposing gate (the player's for kind 0), and whether this
    // fighter's body touches its hit rectangle.
    FightDoor_PVP* getCanAtkDoor() const;
    bool checkCanAtkDoor() const;
    void setNPCArmSpeedScale(float pct);

private:
    friend class engine::FactoryAccess;
    FightNPC_PVP() = default;

    // The decisions of kind 0 and 1 (forward: -1 left, +1 right) and of kind 2.
    bool actSide(float dt, int ms, bool due, int& action, bool opponent);
    bool actReplacement(float dt, bool due, int& action);
    // State 0: contact, the cloud, a target in reach, the gate, or the walk.
    bool seek(float dt, int& action, bool mayWalk);
    // States 1 and 13 for ranged and support units (state 1 only).
    bool engageFromAfar(bool due, int& action, bool opponent, bool& lost);
    // State 11: contact or a target in reach takes it off the gate.
    bool hitGate(int& action);
    // The gate, the walk forward or idle, when nothing else is to do.
    void advance(float dt, bool mayWalk);
    void walkForward(float dt);
    // A lost target: another attacker of this fighter, else seek again.
    void loseTarget();
};

extern template class FighterCore<FightNPC_PVP>;
