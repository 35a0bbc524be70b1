#pragma once
// Damage, critical hits, evasion and the amounts of attacks, without nodes.
// Single precision, truncated toward zero where the rules truncate; random
// draws come from the caller's source in the order the rules make them.
#include "fight/FightRandom.h"

namespace FightDamageRules {

using FightRandom::Draw;

// ---- a hit on a defender, in the order it is worked out
// Attack against defence with the spread 0.95 .. 1.05 and a floor of one;
// a negative attack takes the defender's whole HP.
int baseDamage(int atk, int def, float ignoreDef, int hp, const Draw& draw);
struct Crit {
    int damage = 0;
    bool critical = false;
};
// x1.50 .. 2.00; a result of 1 or less no longer counts as critical.
Crit criticalHit(int damage, const Draw& draw);
// A parried hit does 20 %.
int blockedDamage(int damage);
// Item effects of the defender's worn items (types 1..6 of the record).
struct Items {
    float reflect = 0.0f;     // 1
    float rangedCut = 0.0f;   // 3
    float meleeCut = 0.0f;    // 5
    float dodge = 0.0f;       // 6
    float beastDodge = 0.0f;  // the gate beast's share (PVP)
};
struct ItemStep {
    int damage = 0;
    int cutEffect = 0;   // 3 or 5 when a cut applied (its effect plays)
    bool dodged = false;
    bool dodgedByItem = false;  // the item's share decided it (its effect plays)
    int reflected = 0;   // damage sent back to the melee attacker
};
// Cuts, dodge and reflection with the one draw m (1..1000) of the hit.
ItemStep itemStep(int damage, int m, int atkType, const Items& items, bool hasAttacker);
// Hits of 2 or less do 1 to 3.
int weakHitFloor(int damage, const Draw& draw);
// The defender's hit reaction: a hit of threshold % of the max HP or more
// always staggers, a smaller one with a chance of twice its share.
bool staggers(int damage, int maxHP, float threshold, const Draw& draw);
// What the counter-shock passive splashes onto nearby opponents.
int splashDamage(int damage, float tx);
// The when-hit passive acts (r in 1..10000 against tx).
bool passiveActs(float tx, const Draw& draw);

// ---- the attacker's critical roll
struct CritRoll {
    bool critical = false;
    bool byItem = false;  // critical only thanks to the item's bonus
};
// a in 1..1000 against (bj + txBJ + beastBJ + itemCrit) x 1000.
CritRoll rollCritical(float bj, float txBJ, float beastBJ, float itemCrit, const Draw& draw);

// ---- a melee strike
// The strike of combo hit `combo` hits an area.
bool areaHit(int penet, int penetXz, int combo);
struct Strike {
    int base = 0;    // the attack after the role factor
    int damage = 0;
    bool strong = false;  // the passive's strong hit fired (the battle's rules say what it does)
};
// The passive of c_time 1 by its eff, then the role factor (the battle's,
// by the striker's kind and role; eff 6 takes none).
Strike strikeDamage(int ap, int passiveEff, bool hasStrikePassive, float tx, int combo, bool area, float roleFactor,
                    const Draw& draw);
// What the passive's strong hit does to one victim (the battle's rules
// decide): its damage (-1 kills outright), whether it counts critical, and
// whether the strike stays strong for the victims after it.
struct StrongHit {
    int damage = 0;
    bool critical = false;
    bool staysStrong = false;
};
// A strike on a cave; comboPassive is the passive of c_time 1, eff 0.
int caveDamage(int ap, bool comboPassive, float tx, int combo);
// The attack variant of an attack: one of 0 .. variants - 1.
int attackVariant(int variants, const Draw& draw);

// ---- one-shot effects (source 0 normal attack, 1 passive, 2 special skill)
int healAmount(int ap, int atkFzEff, int source, float bsApBase, int bsMultiple, bool healBoost, float tx);
int rageAmount(int apIni, int ap, int source, float bsApBase, int bsMultiple);
int oneShotDamage(int ap, bool boosted, float tx);
// A critical heal is x1.5.
int healOf(int amount, bool critical);

// ---- the buff roll of a hit
struct BuffRoll {
    bool lands = false;
    bool showsProtection = false;
};
// The chance is counted on `scale` (1000 or 10000): random(scale) + 1
// against int((tx x 0.52 + 0.1) x scale), a quarter against a boss, a half
// against an elite, then less the resistance.
BuffRoll rollBuff(float casterTX, bool boss, bool elite, float resist, int scale, const Draw& draw);

} // namespace FightDamageRules
