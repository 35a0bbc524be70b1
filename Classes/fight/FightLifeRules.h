#pragma once
// A fighter's life in numbers, without nodes: the HP bar's trail, the fade
// after death, the rhythm of the periodic passive shot and how an enemy's
// coins are shown.
#include "fight/FightRandom.h"

namespace FightLifeRules {

// One frame of the shown HP moving toward the real HP by max / 100 x step.
int trailDown(int shownHP, int maxHP, float step);
int trailUp(int shownHP, int maxHP, float step);
// The shown HP waits this long after a fall before it follows.
constexpr int kTrailWaitMs = 300;
// Opacity of a body dead for deathTime ms: 255 until 1500, gone at 2500.
int deathOpacity(int deathTime);
constexpr int kDeathFadeFromMs = 1500;
constexpr int kDeathRemoveMs = 2500;
// The periodic passive shot fires every interval ms.
int passiveShotInterval(float tx);
// A pet lives this long.
constexpr int kPetLifeMs = 20000;

// Coin pictures of a drop: fifties, then twenties, then tens; at least one
// ten. The rest below ten is not shown.
struct CoinSplit {
    int fifties = 0;
    int twenties = 0;
    int tens = 0;
};
CoinSplit splitCoins(int money, const FightRandom::Draw& draw);

} // namespace FightLifeRules
