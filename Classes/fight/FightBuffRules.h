#pragma once
// The buff kinds 101..115 by their caster's strength: duration, tick
// interval, tint on the target's body and the defence share the tick damage
// ignores. Any other kind has no effect and ends on its first check.
#include "Colors.h"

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

} // namespace FightBuffRules
