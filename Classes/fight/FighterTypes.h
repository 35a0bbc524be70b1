#pragma once
// The companion types and the rules of a concrete fighter, named once for
// the fighter core, its effects and its furniture. Each fighter specialises
// FighterTypes<Self> before Self derives from FighterCore (the campaign's is
// in FightNPCTypes.h):
//
//   Field           its battle screen interface: BattleField<Self>
//                   (BattleField.h) with the battle's extras beside it (the
//                   campaign's CampaignField); the cores use only the
//                   BattleField part
//   Buff, LongRange, OnceDH, Cloud
//                   its effects: BuffCore<B, Self>, LongRangeCore<L, Self>,
//                   FightOnceDHCore<O, Self>, AtkCloudCore<C, Self>
//   Site            its site, FightSiteCore<S, Self> (the core walks to its
//                   standPoint)
//   Goods           its boon, FightSXGoodsCore<G, Self>: the one a hero of
//                   the wave battles walks to (WaveFighter) and the flying
//                   immortal drops (FightSXCore); a battle without boons
//                   names none
//   Rules           compile-time values and small static functions for the
//                   steps where the battles differ: CampaignFighterRules, a
//                   struct deriving from it that hides what differs, or one
//                   of its own with every member below
//
//   Rules member                          read by                campaign
//   inFieldAtCreation(kind)               creation               kinds 0, 3, 7 wait outside
//   critBase(kind, rtype)                 initBJ                 .03; .05 / .08 kind 0, .10 / .06 others
//   maxHP(base, rates)                    getMaxHP               FighterRules::maxHP
//   roleFactor(kind, bossOrElite, rtype)  pushPTAtk              x1.2 / 1.3 bosses, x0.7 / 0.8 heroes
//   strongHit(base, boss)                 pushPTAtk (1, 3)       kills outright; a boss takes base
//   staggerThreshold(kind, counter)       reduceHp               25 %; counter-shock 5 % hero, 0 else
//   kApproachDashesWhenFar                initAtkPoint           true (choAction 17 / 1)
//   kAttackPoints, kFrontAttackPoints     getDefPointIdx         0..5, 0..2
//   kChargeIntervalMs, chargeClockFull    doAct's attack clock   5000; full for kind 0
//   kPassiveShotClockOnSite               doAct's passive shot   false (counts always)
//   rageAfterGain(rage, n, bossOrElite)   addNQ                  + n, x2 bosses and elites
//   rageGift(apIni, ap, source, ...)      addNPCNQ               apIni / 15 + ap / 80
//   kBuffRollScale                        setBuff                1000
//   kHasBuff115                           BuffCore               true
//   summonKind(casterKind)                makeSummon             0 for kind 0, else the camp
//   summonState(casterKind)               makeSummon             0 for kind 0, else 2
//   summonLifeClock(byShot)               makeSummon             true (20 s)
//   kSummonUnderLevelCap                  makeSummon             true (the field's level cap)
//   summonReplaces(unitKind, summoned)    summonPets             kinds 2 and 5
//   kCreatureKillEndsShotHit              LongRangeCore::atkNPC  false (a creature's kill summons too)
//   kFormTakesPlace                       the form (6, 402)      true (its kind, sites, list place)
//   formKind(dyingKind, formCamp)         the form (6, 402)      the dying unit's kind

template <class Self>
struct FighterTypes;
