#pragma once
// The endless battle's rules where its fighter differs from the campaign's:
// the critical base of every kind but the enemy's, the buff roll in
// ten-thousandths and a buff kind 115 without effect (FighterTypes.h lists
// the members). The kill score that replaces the coins is here too.
#include "fight/CampaignFighterRules.h"

struct EndlessFighterRules : CampaignFighterRules {
    // 0.03 melee; 0.05 ranged and 0.08 support for kind 0, 0.08 and 0.05
    // for any other kind.
    static float critBase(int kind, int rtype);
    static constexpr int kBuffRollScale = 10000;
    static constexpr bool kHasBuff115 = false;

    // The points of a kill: base 360 with the boss mark, else 120 with the
    // elite mark, else 30, times (fightNo x 0.4 / 55 + 1) times
    // (stageLvl x 0.5 / 20 + 1), in single precision, truncated.
    static int killScore(bool boss, bool elite, int fightNo, int stageLvl);
};
