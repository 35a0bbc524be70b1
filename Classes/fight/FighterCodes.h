#pragma once
// The numbers a fighter's record is compared with, by name: its kinds, its
// behaviour states, its life states and the ids of its body movements. The
// values are the record's own; every battle uses the same ones.

namespace FighterKind {
constexpr int kEnemy = 0;
constexpr int kHero = 1;
constexpr int kPet = 2;
constexpr int kCaptive = 3;
constexpr int kAssist = 4;
// An enemy-side unit that only stands (a banner).
constexpr int kEnemyUnit = 5;
// A hero of the first fight's demonstration.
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
