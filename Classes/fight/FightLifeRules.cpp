/*
 * Computes HP bar, death fade, shot rhythm and coin values from plain numbers, keeping no state
 * between calls.
 */
#include "fight/FightLifeRules.h"

#include <algorithm>

namespace FightLifeRules {

// The result may pass the real HP, so stopping there is left to the caller. With maxHP 250 and
// step 1, a shown 100 becomes 97.
int trailDown(int shownHP, int maxHP, float step) {
    return static_cast<int>(static_cast<float>(shownHP) - static_cast<float>(maxHP) / 100.0f * step);
}

int trailUp(int shownHP, int maxHP, float step) {
    return static_cast<int>(static_cast<float>(shownHP) + static_cast<float>(maxHP) / 100.0f * step);
}

int deathOpacity(int deathTime) {
    if (deathTime <= kDeathFadeFromMs - 1) return 255;
    // At 2000 ms this gives 500 * 255 / 1000 = 127; the floor of 0 covers calls after 2500 ms.
    return std::max(0, (kDeathRemoveMs - deathTime) * 255 / 1000);
}

int passiveShotInterval(float tx) {
    // tx 0.5 gives 2650 ms; from tx 1 upward the interval stays at 650 ms.
    return std::max(0, static_cast<int>((1.0f - tx) * 4000.0f)) + 650;
}

CoinSplit splitCoins(int money, const FightRandom::Draw& draw) {
    CoinSplit s;
    int m = money;
    // Money 130 with draws of 1 and 2 becomes one fifty, two twenties and four tens.
    s.fifties = draw(m / 50 + 1);
    m -= 50 * s.fifties;
    s.twenties = draw(m / 20 + 1);
    m -= 20 * s.twenties;
    s.tens = m / 10;
    if (s.fifties == 0 && s.twenties == 0 && s.tens == 0) s.tens = 1;
    return s;
}

} // namespace FightLifeRules
