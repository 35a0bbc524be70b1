#pragma once
// The numbers a battle's records are compared with, by name: the battle
// screen's state, a fighter's kinds, its behaviour states, its life states,
// the ids of its body movements, its passive skill's trigger and effect codes
// and the kinds of one-shot effects. The values are the records' own; every
// battle uses the same ones.

// A battle screen's state (its gameState, BattleField::getGameState).
namespace BattleState {
// Built: the team pick, the lobby, the walk-in; no fight runs yet.
constexpr int kBefore = 0;
constexpr int kFighting = 1;
// The campaign's pick has handed over and the start animation plays.
constexpr int kStarting = 2;
// The fight has ended: nothing deals damage or grants, no control acts.
constexpr int kOver = 3;
} // namespace BattleState

namespace FighterKind {
constexpr int kEnemy = 0;
constexpr int kHero = 1;
constexpr int kPet = 2;
constexpr int kCaptive = 3;
constexpr int kAssist = 4;
// An enemy-side unit that only stands (a banner).
constexpr int kEnemyUnit = 5;
// A demonstration unit (the first fight's heroes, the hero screen's
// figure): it faces right and stands on no side.
constexpr int kDemo = 6;
// An enemy that drops in from above a cave.
constexpr int kAmbusher = 7;
} // namespace FighterKind

namespace FighterState {
constexpr int kSeek = 0;
constexpr int kEngage = 1;
constexpr int kWait = 2;
constexpr int kGoHome = 3;
constexpr int kWalkTo = 4;
// A hero sent at a unit by the player.
constexpr int kOrdered = 10;
// Hitting a structure: the campaign's ordered cave, the PVP gate.
constexpr int kOnStructure = 11;
constexpr int kToOrderedSite = 12;
constexpr int kContact = 13;
// A captive that was hit crouches.
constexpr int kCaptiveHit = 14;
constexpr int kToGoods = 15;
// An assist hero rushing in from the left.
constexpr int kRushIn = 16;
} // namespace FighterState

// dealState
namespace FighterLife {
constexpr int kAlive = 0;
constexpr int kDying = 1;
constexpr int kReviving = 2;
constexpr int kTransforming = 3;
constexpr int kRemoveNow = 4;
} // namespace FighterLife

// Body movement ids (setNPCArmatureID; the names are FightMoveRules').
namespace FighterMove {
constexpr int kDash = 1;
constexpr int kIdle = 2;
constexpr int kSkillWindUp = 3;
constexpr int kSkillMain = 4;
constexpr int kSkillEnd = 5;
constexpr int kHit = 7;
constexpr int kParry = 8;
constexpr int kChargeBegin = 10;
constexpr int kChargeEnd = 11;
constexpr int kStrikeBegin = 13;
constexpr int kStrikeEnd = 14;
constexpr int kShotBegin = 15;
constexpr int kShotEnd = 16;
constexpr int kWalk = 17;
constexpr int kShake = 18;
constexpr int kCrouchBegin = 20;
constexpr int kLanding = 21;
constexpr int kJump = 22;
constexpr int kDeath = 23;
constexpr int kRevive = 24;
constexpr int kTransform = 25;
} // namespace FighterMove

// Pools and the source of an effect: the normal attack, the passive, the
// special skill.
namespace FighterSource {
constexpr int kAttack = 0;
constexpr int kPassive = 1;
constexpr int kSkill = 2;
} // namespace FighterSource

// When a passive skill acts (FIGHT_TX_INFO::c_time).
namespace PassiveTrigger {
constexpr int kAlways = 0;
// On the fighter's own hits.
constexpr int kOnHit = 1;
// When the fighter is hit.
constexpr int kWhenHit = 2;
// At the end of an attack combo.
constexpr int kAttackEnd = 3;
// A buff put on the units the fighter hits (4 and 9 act alike).
constexpr int kHitBuff = 4;
constexpr int kHitBuffToo = 9;
// While the fighter's HP is low.
constexpr int kLowHp = 5;
constexpr int kAtDeath = 6;
// On the units the fighter's special skill summons.
constexpr int kOnSummon = 7;
// When one of the fighter's shots kills.
constexpr int kOnShotKill = 8;
constexpr int kPeriodic = 10;
} // namespace PassiveTrigger

// What a passive skill does (FIGHT_TX_INFO::eff), by its trigger.
namespace PassiveEffect {
// kOnHit: damage by the combo index (also a cave's), more area damage, a
// chance of a strong hit (the battle's rules say what it does), more damage
// without the damage factors, more healing.
constexpr int kComboDamage = 0;
constexpr int kStrongHitChance = 3;
constexpr int kPlainBoost = 6;
constexpr int kHealBoost = 8;
constexpr int kAreaBoost = 9;
// kWhenHit: parry a frontal hit, dodge, splash a staggering hit around.
constexpr int kBlock = 1;
constexpr int kDodge = 7;
constexpr int kCounterShock = 10;
// kAttackEnd: the fighter heals itself.
constexpr int kSelfHeal = 4;
// kAlways: the skill value goes into one term.
constexpr int kAP = 200;
constexpr int kDefence = 201;
constexpr int kAttackSpeed = 202;
constexpr int kMaxHp = 203;
constexpr int kIgnoreDefence = 204;
constexpr int kCrit = 205;
// Ignored defence up to 1 with a lower attack.
constexpr int kPierce = 206;
// kLowHp: the term the skill value goes into while HP is low.
constexpr int kLowHpAP = 300;
constexpr int kLowHpDefence = 301;
constexpr int kLowHpCrit = 302;
constexpr int kLowHpAttackSpeed = 303;
// kAtDeath: revive once, turn into the type pid.
constexpr int kRevive = 400;
constexpr int kTransform = 402;
// kOnShotKill: a unit of type pid where the target fell.
constexpr int kSummonOnKill = 401;
// kOnSummon: sturdier summons.
constexpr int kSturdySummons = 500;
// One-shot damage effects of animation pid (with kOnHit), and more damage
// of the fighter's one-shot effects whatever the trigger.
constexpr int kOneShotDamage = 600;
// kPeriodic: a shot now and then.
constexpr int kPeriodicShot = 700;
} // namespace PassiveEffect

// The kinds of one-shot effects; also a support unit's attack record's
// effect (FIGHT_ATK_INFO::fz_eff).
namespace OneShotKind {
constexpr int kHeal = 100000;
constexpr int kRage = 100001;
constexpr int kDamage = 100002;
// A heal of every wounded ally in reach, by a smaller amount.
constexpr int kHealAll = 100003;
} // namespace OneShotKind
