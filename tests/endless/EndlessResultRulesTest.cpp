// The endless result's reward without nodes, by tables of the rule's own
// numbers: the chances by the fights won, the coin and premium-currency
// ranges by tier, the item grades, the item of a grade and the coins in its
// place when the grade has none.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>

#include "endless/EndlessResultRules.h"

namespace {

using namespace EndlessResultRules;

// Draws the lowest (0) or the highest (k - 1) value of every range.
int lowest(int) { return 0; }
int highest(int k) { return k > 0 ? k - 1 : 0; }

// Draws from a list, in order.
struct Script {
    std::deque<int> values;
    std::deque<int> asked;
    int operator()(int k) {
        asked.push_back(k);
        const int v = values.empty() ? 0 : values.front();
        if (!values.empty()) values.pop_front();
        return v;
    }
};

std::map<int, NPC_GOODS_INFO> items(std::initializer_list<std::pair<int, std::pair<int, int>>> list) {
    std::map<int, NPC_GOODS_INFO> out;
    for (const auto& e : list) {
        NPC_GOODS_INFO g;
        g.id = e.first;
        g.type = e.second.first;
        g.pz = e.second.second;
        out[g.id] = g;
    }
    return out;
}

TEST(EndlessResultRules, ChancesGrowFromTheFifthWonFightAndPremiumCurrencyStopsAtTheTwentieth) {
    const struct {
        int n, item, premium;
    } cases[] = {{1, 0, 0}, {4, 0, 0}, {5, 50, 50}, {10, 100, 100}, {15, 150, 150},
                 {19, 150, 150}, {20, 150, 0}, {60, 150, 0}, {2147483647, 150, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(itemChance(c.n), c.item) << c.n;
        EXPECT_EQ(premiumChance(c.n), c.premium) << c.n;
    }
}

TEST(EndlessResultRules, CoinsAndPremiumCurrencyByTierAndFightsWon) {
    const struct {
        int tier, n;
        int coinLo, coinHi, premLo, premHi;
    } cases[] = {
        {1, 1, 30, 59, 1, 1},      // f 0.6: 30 + random(30)
        {0, 10, 75, 149, 1, 1},    // tier below 1 counts as 1; f 1.5
        {1, 30, 75, 149, 1, 1},    // f stops at 1.5
        {2, 5, 100, 199, 1, 1},    // f 1.0
        {3, 5, 150, 299, 1, 2},    // premium f 0.75: lo int(1.5) = 1, hi int(3.0) = 3
        {3, 10, 225, 449, 2, 3},   // premium f 1.0
        {4, 20, 450, 749, 3, 5},
        {5, 1, 240, 359, 2, 3},    // premium f 0.55: int(2.2) = 2, int(4.4) = 4, never 4 itself
        {9, 10, 600, 899, 4, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("tier " + std::to_string(c.tier) + " n " + std::to_string(c.n));
        EXPECT_EQ(coinBonus(c.tier, c.n, lowest), c.coinLo);
        EXPECT_EQ(coinBonus(c.tier, c.n, highest), c.coinHi);
        EXPECT_EQ(premiumBonus(c.tier, c.n, lowest), c.premLo);
        EXPECT_EQ(premiumBonus(c.tier, c.n, highest), c.premHi);
    }
}

TEST(EndlessResultRules, TheItemGradeByTierAndDraw) {
    const struct {
        int tier, g, grade;
    } cases[] = {{0, 999, 0}, {1, 500, 0}, {2, 0, 1}, {3, 200, 0}, {3, 201, 1}, {3, 650, 1}, {3, 651, 2},
                 {4, 300, 1}, {4, 750, 2}, {4, 751, 3}, {5, 300, 2}, {5, 830, 3}, {5, 980, 4}, {5, 981, 5},
                 {6, 760, 3}, {6, 960, 4}, {6, 961, 5}, {12, 0, 3}};
    for (const auto& c : cases) EXPECT_EQ(itemGrade(c.tier, c.g), c.grade) << c.tier << " " << c.g;
}

TEST(EndlessResultRules, AnItemOfSlotThreeOfTheGradeInMapOrderOrNone) {
    // Slot 3 items 11 (grade 1), 12 (grade 1), 13 (grade 2); 21 is grade 1 of slot 2.
    const auto list = items({{11, {3, 1}}, {12, {3, 1}}, {13, {3, 2}}, {21, {2, 1}}});
    Script second{{0, 1}, {}};
    EXPECT_EQ(itemBonus(2, list, std::ref(second)), 12);
    EXPECT_EQ(second.asked, (std::deque<int>{1000, 2}));
    EXPECT_EQ(itemBonus(2, list, lowest), 11);
    EXPECT_EQ(itemBonus(1, list, lowest), 0) << "no grade 0 item";
}

TEST(EndlessResultRules, TheRewardOfAWonFightByTheRoll) {
    const auto list = items({{11, {3, 1}}});
    struct Case {
        const char* name;
        int n, tier;
        std::deque<int> draws;
        int kind, value;
    };
    const Case cases[] = {
        {"the first fight: coins whatever the roll", 1, 1, {0, 5}, kCoins, 35},
        {"n 10, roll 100: the item", 10, 2, {99, 0, 0}, kItem, 11},
        {"n 10, roll 101: premium currency", 10, 2, {100, 0}, kPremium, 1},
        {"n 10, roll 201: coins", 10, 2, {200, 0}, kCoins, 150},
        {"n 10, roll 100 at tier 1: no grade 0 item, coins instead", 10, 1, {99, 0, 10}, kCoins, 85},
        {"n 20, roll 151: no premium currency any more", 20, 2, {150, 0}, kCoins, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script draws{c.draws, {}};
        const Reward r = drawReward(c.n, c.tier, list, std::ref(draws));
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.value, c.value);
        EXPECT_TRUE(draws.values.empty()) << "draws left over";
    }
}

} // namespace
