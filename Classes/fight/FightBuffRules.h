#pragma once
// The buff kinds 101..115 by their caster's strength: duration, tick
// interval, tint on the target's body and the defence share the tick damage
// ignores, and the change each kind makes to its target when it starts (the
// same change is given back when it ends). Any other kind has no effect and
// ends on its first check.
#include "engine/Colors.h"

namespace FightBuffRules {

struct Spec {
    int duration = 0;      // ms
    int tick = 0;          // ms, 0 without ticks
    engine::Color3B tint;  // (0, 0, 0) for none
    float ignoreDef = 0.0f;
};

// casterTxLevel is the caster's tx level (tier = level / 10); casterTX its
// effect strength.
Spec spec(int kind, int casterTxLevel, float casterTX);

// State bits a buff puts on its target.
constexpr int kStunned = 0x1;
constexpr int kRooted = 0x4;
constexpr int kFrozen = 0x10;
constexpr int kInvulnerable = 0x20;

struct Caster {
    int ap = 0;       // effective attack
    float tx = 0.0f;  // effect strength
    int txLevel = 0;
};
struct Target {
    int baseAP = 0;  // the record's values, which the buff changes
    int baseDef = 0;
    float baseSP = 0.0f;
    int ap = 0;  // effective values
    int def = 0;
    float sp = 0.0f;
};

// What a kind does to its target at its start. ap, def and sp are added to
// the target's base stats (negative for a loss) and taken off again at the
// end, so the target gets back exactly what it lost. tick is the amount of a
// ticking kind: negative, the damage of each tick; positive, the share of
// the target's max HP each tick heals.
struct Change {
    int stateBit = 0;
    int ap = 0;
    int def = 0;
    float sp = 0.0f;
    float tick = 0.0f;
};
Change change(int kind, const Caster& caster, const Target& target);

} // namespace FightBuffRules
