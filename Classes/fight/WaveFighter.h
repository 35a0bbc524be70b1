#pragma once
// The decision step of the fighters of the wave battles (the campaign's
// FightNPC, and the endless fighter, which fights the same waves without
// caves to hit): a state machine per kind (enemy, hero and assist hero,
// demonstration hero and ambusher, pet, captive) over the core's building
// blocks, and the walk of a hero to a boon (state 15). Self derives from
// WaveFighter<Self>; FighterCore calls decide() as Self's decision step.
// Definitions in WaveFighter.ipp, included with FighterCore.ipp.
//
// Members of Self it calls (no default):
//   bool cavesOpen() const     caves may be hit now (campaign: bonus time):
//                              a demonstration hero then goes for one
//   bool actOnCave(float dt, int& action)
//                              one frame of state 11 (hitting the ordered
//                              cave); true when the unit leaves the state
//                              (a battle without caves to hit: always true)
//   void applyBoon(int kind)   what a boon of that kind gives the hero that
//                              takes it (campaign: 1 full HP, 2 full rage,
//                              4 premium currency; restoreFullHP helps)
//   void assistArrived()       an assist hero rushing in reached its site
//                              and is in the field now
#include "engine/RefPtr.h"

#include "fight/FighterCore.h"

template <class Self>
class WaveFighter : public FighterCore<Self> {
public:
    using Core = FighterCore<Self>;
    using typename Core::Units;
    using GoodsT = typename FighterTypes<Self>::Goods;

    // The frame's decision by kind (FighterCore's decision step): true ends
    // the frame; action receives 1 (strike) or 2 (shot or support action).
    bool decide(float dt, int ms, bool due, int& action);

    // The hero takes a lying boon: its gift (Self::applyBoon), then the
    // boon is used and nobody walks to it any more.
    void useShenXianGoods(GoodsT* goods);

    // The boon the hero was sent to (state 15).
    engine::RefPtr<GoodsT> sxGoods;

    // The core's record and steps the state machines read.
    using Core::armatureID;
    using Core::atkWounded;
    using Core::backHome;
    using Core::checkAtkWoundedToChange;
    using Core::checkCanMove;
    using Core::checkFightNPCCanBS;
    using Core::checkInRaid;
    using Core::checkLive;
    using Core::checkMAtk;
    using Core::choAction;
    using Core::dunTime;
    using Core::getActRaidTarget;
    using Core::getFriendRaidTarget;
    using Core::getRaidTarget;
    using Core::getTargetArray;
    using Core::homeSiteId;
    using Core::idleTime;
    using Core::initAtkPoint;
    using Core::isCloudShow;
    using Core::isInFight;
    using Core::movePoint;
    using Core::moveToTarget;
    using Core::npcInfo;
    using Core::npcState;
    using Core::npcType;
    using Core::nq;
    using Core::orderId;
    using Core::releaseAtkPoint;
    using Core::setNPCArmatureID;
    using Core::setOpa;
    using Core::siteId;
    using Core::targetNPC;
    using Core::zzArmature;

protected:
    WaveFighter() = default;

    // Full HP, shown at once.
    void restoreFullHP();

    using Core::self;
    using typename Core::Approach;
    using Core::continueAtkNPC;
    using Core::dropTarget;
    using Core::faceRight;
    using Core::fireSkill;
    using Core::isChargeUnit;
    using Core::meleeApproach;
    using Core::siteMove;
    using Core::switchToContact;
    using Core::walkLeft;

private:
    bool actEnemy(float dt, int ms, bool due, int& action);
    bool actHero(float dt, int ms, bool due, int& action);
    bool actDemo(float dt, int ms, bool due, int& action);
    bool actPet(float dt, int ms, int& action);
    bool actCaptive(int ms, float dt);
    // State 15: walks to its boon and takes it, or gives up.
    void actOnGoods(float dt);
    // An opponent in the field that targets this captive touches it.
    bool threatensCaptive() const;
};
