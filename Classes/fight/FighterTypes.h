#pragma once
// The companion types and the rules of a concrete fighter, named once for
// the fighter core, its effects and its furniture: each fighter specialises
// FighterTypes<Self> (before Self derives from FighterCore) with
//
//   Field          the battle screen interface: BattleField<Self> and the
//                  battle's extras beside it (the campaign's CampaignField);
//                  the cores use only the BattleField part
//   Buff, LongRange, OnceDH, Cloud   its effects (BuffCore<B, Self>, ...)
//   Site           its site (FightSiteCore<S, Self>): `standPoint`
//   Door, Goods, Immortal, PortraitButton   its cave or gate, boon, flying
//                  immortal and portrait button (the furniture cores);
//                  named for the furniture and the screen, never used here
//   Rules          CampaignFighterRules, or a struct deriving from it that
//                  hides what differs:
//
//   | Rules member            | read by                       | campaign             |
//   |-------------------------|-------------------------------|----------------------|
//   | inFieldAtCreation(kind) | creation                      | not 0, 3, 7          |
//   | critBase(kind, rtype)   | initBJ                        | 0.03 / 0.05|0.10 / 0.08|0.06 |
//   | maxHP(base, rates)      | getMaxHP                      | FighterRules::maxHP  |
//   | roleFactor(...)         | pushPTAtk                     | bosses x1.2/1.3, heroes x0.7/0.8 |
//   | strongHit(base, boss)   | pushPTAtk (passive 1, 3)      | kills; boss takes base |
//   | staggerThreshold(...)   | reduceHp                      | 25, counter 5 / 0    |
//   | kApproachDashesWhenFar  | initAtkPoint                  | true                 |
//   | kAttackPoints, kFrontAttackPoints | getDefPointIdx      | 0..5, 0..2           |
//   | kChargeIntervalMs, chargeClockFull(kind) | doAct's attack clock | 5000, enemy |
//   | kPassiveShotClockOnSite | doAct's passive shot          | false                |
//   | rageAfterGain(...)      | addNQ                         | bosses x2            |
//   | rageGift(...)           | addNPCNQ                      | apIni/15 + ap/80     |
//   | kBuffRollScale          | setBuff                       | 1000                 |
//   | kHasBuff115             | BuffCore                      | true                 |
//   | summonKind, summonState, summonLifeClock, kSummonUnderLevelCap, summonReplaces | makeSummon, summonPets | |
//   | kFormTakesPlace         | the form at death (passive 6, 402) | true            |
//
//
// The campaign's is in FightNPCTypes.h.

template <class Self>
struct FighterTypes;
