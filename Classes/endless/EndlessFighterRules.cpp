/*
 * Computes the endless critical base by unit role and the score of a kill.
 */
#include "endless/EndlessFighterRules.h"

#include "data/IntRange.h"

float EndlessFighterRules::critBase(int kind, int rtype) {
    const bool enemy = kind == FighterKind::kEnemy;
    switch (rtype) {
    case 0: return 0.03f;
    case 1: return enemy ? 0.05f : 0.08f;
    case 2: return enemy ? 0.08f : 0.05f;
    default: return 0.0f;
    }
}

// The boss mark wins over elite. A plain kill with fightNo 11 and stageLvl 20 gives 30 x 1.08 x
// 1.5 = 48.6, so 48.
int EndlessFighterRules::killScore(bool boss, bool elite, int fightNo, int stageLvl) {
    const float base = boss ? 360.0f : (elite ? 120.0f : 30.0f);
    const float f1 = static_cast<float>(fightNo) * 0.4f / 55.0f + 1.0f;
    const float f2 = static_cast<float>(stageLvl) * 0.5f / 20.0f + 1.0f;
    return IntRange::truncated(base * f1 * f2);
}
