/*
 * Stateless arithmetic for the end of a battle: stars, lane factors, drop rolls, item levels, the
 * saved formation and icon places. The functions don't call each other and work on their arguments
 * alone.
 */
#include "copy/ResultRules.h"

#include <algorithm>

namespace ResultRules {

int stars(const StarFacts& f) {
    // Whole-number division drops the fraction: 7 of 10 captives give 70, which passes 59 and 69
    // but not 79, so two stars.
    const int pct = f.helpNum * 100 / std::max(1, f.helpTotal);
    bool earned[3];
    if (f.gtype == kMonkStage) {
        earned[0] = f.alive >= f.sent;
        earned[1] = f.monkOut;
        earned[2] = !f.caveStanding;
    } else if (f.gtype == kRescueStage) {
        earned[0] = pct > 59;
        earned[1] = pct > 69;
        earned[2] = pct > 79;
    } else {
        // With 4 sent and 3 alive the first and third conditions hold, which gives two stars when
        // maxStar is 3.
        earned[0] = f.alive >= f.sent - 1;
        earned[1] = f.alive >= f.sent;
        earned[2] = f.sent <= 4;
    }
    int n = 0;
    for (int k = 0; k < 3; ++k)
        if (f.maxStar >= k + 1 && earned[k]) ++n;
    return n;
}

int laneFactor(int siteId) {
    if (siteId == 3 || siteId == 5 || siteId == 6) return 2;
    if (siteId == 7) return 3;
    return 1;
}

std::vector<size_t> entriesAt(const std::vector<DROP_ARMING_INFO>& list, int roll) {
    std::vector<size_t> hit;
    int start = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        // Weights 30 and 50 cover rolls 0..29 and 30..79; a roll of 80 hits nothing.
        if (start <= roll && roll < start + list[i].ran) hit.push_back(i);
        start += list[i].ran;
    }
    return hit;
}

int goodsLevel(int g) {
    if (g <= 10) return 4;
    if (g <= 100) return 3;
    if (g <= 300) return 2;
    if (g <= 500) return 1;
    return 0;
}

std::string formation(const std::vector<std::pair<int, int>>& heroes) {
    bool taken[9] = {false, false, false, false, false, false, false, false, false};
    std::string text;
    for (const auto& hero : heroes) {
        int site = hero.second;
        // A site off the grid is moved like a taken one.
        if (site < 0 || site > 8 || taken[site]) {
            const bool* free = std::find(taken, taken + 9, false);
            if (free != taken + 9) site = static_cast<int>(free - taken);
        }
        if (site >= 0 && site <= 8) taken[site] = true;
        if (!text.empty()) text += "|";
        text += std::to_string(hero.first) + "," + std::to_string(site);
    }
    return text;
}

float iconX(int starNum, int k, float width) {
    if (starNum <= 1) return width / 2;
    // At width 400 two icons stand at 115 and 285.
    if (starNum == 2) return width / 2 - 85 + 170 * k;
    return width / 2 - 170 + 170 * k;
}

}  // namespace ResultRules
