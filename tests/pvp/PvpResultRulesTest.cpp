// The PVP result's reward rules by the numbers of the result's own tables:
// amount ranges by tier and opponent slot, the reward kind by the roll, the
// item grade by tier and the item's starting level.
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "pvp/PvpResultRules.h"

namespace {

using namespace PvpResultRules;

// Draws answered from a list, in order; each checks the bound it is asked with.
struct Scripted {
    std::deque<std::pair<int, int>> draws;  // (bound expected, answer)
    Draw fn() {
        return [this](int bound) {
            EXPECT_FALSE(draws.empty()) << "an unexpected draw of " << bound;
            if (draws.empty()) return 0;
            const auto d = draws.front();
            draws.pop_front();
            EXPECT_EQ(bound, d.first);
            return d.second;
        };
    }
};

TEST(PvpResultRulesTest, AmountRangesBySlotAndTier) {
    struct Case {
        int kind, tier, slot, lo, hi;
    } cases[] = {
        {kCoins, 1, 0, 80, 225},   {kPremium, 1, 0, 2, 3},  {kStamina, 1, 0, 3, 6},
        {kCoins, 1, 1, 80, 150},   {kPremium, 1, 1, 2, 2},  {kCoins, 1, 2, 40, 75},
        {kPremium, 1, 2, 1, 1},    {kStamina, 1, 2, 1, 2},  {kCoins, 0, 1, 80, 150},
        {kCoins, 3, 1, 250, 500},  {kPremium, 4, 0, 3, 9},  {kStamina, 5, 1, 5, 7},
        {kCoins, 9, 2, 300, 500},
    };
    for (const Case& c : cases) {
        const Range r = amountRange(c.kind, c.tier, c.slot);
        EXPECT_EQ(r.lo, c.lo) << c.kind << " " << c.tier << " " << c.slot;
        EXPECT_EQ(r.hi, c.hi) << c.kind << " " << c.tier << " " << c.slot;
    }
    // hi itself is never drawn; a range of one value draws random(0).
    Scripted s{{{145, 144}, {0, 0}, {1, 0}}};
    EXPECT_EQ(amount(kCoins, 1, 0, s.fn()), 224);
    EXPECT_EQ(amount(kPremium, 1, 1, s.fn()), 2);
    EXPECT_EQ(amount(kStamina, 1, 2, s.fn()), 1);
}

TEST(PvpResultRulesTest, ItemGradesByTier) {
    struct Case {
        int tier, g, grade;
    } cases[] = {{0, 999, 0}, {1, 1000, 0}, {2, 500, 0}, {2, 501, 1}, {3, 150, 0}, {3, 600, 1}, {3, 601, 2},
                 {4, 300, 1}, {4, 700, 2},  {4, 701, 3},  {5, 300, 2}, {5, 830, 3}, {5, 980, 4}, {5, 981, 5},
                 {6, 710, 3}, {7, 960, 4},  {6, 961, 5}};
    for (const Case& c : cases) EXPECT_EQ(itemGrade(c.tier, c.g), c.grade) << c.tier << " " << c.g;
}

TEST(PvpResultRulesTest, TheRollPicksTheKindAndAMissingGradePaysCoins) {
    std::map<int, NPC_GOODS_INFO> items;
    NPC_GOODS_INFO sword;
    sword.type = 2;
    sword.pz = 0;
    items[501] = sword;
    NPC_GOODS_INFO ring = sword;
    ring.type = 3;  // not of the reward's slot type
    items[502] = ring;
    NPC_GOODS_INFO blade = sword;
    blade.pz = 1;
    items[503] = blade;
    // Slot 0 rolls 1-900: 150 an item, 210 stamina, 300 premium currency, above coins.
    Scripted s{{{900, 149}, {1030, 0}, {1, 0}}};
    Reward r = drawReward(0, 1, items, s.fn());
    EXPECT_EQ(r.kind, kItem);
    EXPECT_EQ(r.value, 501);
    EXPECT_EQ(r.level, 0) << "quality 0 starts at level 0";
    s.draws = {{900, 209}, {3, 2}};
    r = drawReward(0, 1, items, s.fn());
    EXPECT_EQ(r.kind, kStamina);
    EXPECT_EQ(r.value, 5);
    s.draws = {{1000, 299}, {0, 0}};
    r = drawReward(1, 1, items, s.fn());
    EXPECT_EQ(r.kind, kPremium);
    EXPECT_EQ(r.value, 2);
    s.draws = {{1100, 300}, {35, 34}};
    r = drawReward(2, 1, items, s.fn());
    EXPECT_EQ(r.kind, kCoins);
    EXPECT_EQ(r.value, 74);
    // Tier 4 asks grade 1 to 3: only the blade is grade 1; grade 3 has none, coins instead.
    s.draws = {{1000, 0}, {1000, 100}, {1, 0}, {10000, 10}};
    r = drawReward(1, 4, items, s.fn());
    EXPECT_EQ(r.kind, kItem);
    EXPECT_EQ(r.value, 503);
    EXPECT_EQ(r.level, 4);
    s.draws = {{1000, 0}, {1000, 999}, {400, 0}};
    r = drawReward(1, 4, items, s.fn());
    EXPECT_EQ(r.kind, kCoins);
    EXPECT_EQ(r.value, 400);
}

TEST(PvpResultRulesTest, AnItemsStartingLevel) {
    struct Case {
        int d, level;
    } cases[] = {{0, 4}, {10, 4}, {11, 3}, {100, 3}, {101, 2}, {300, 2}, {301, 1}, {500, 1}, {501, 0}, {9999, 0}};
    for (const Case& c : cases) {
        Scripted s{{{10000, c.d}}};
        EXPECT_EQ(itemLevel(2, s.fn()), c.level) << c.d;
    }
}

} // namespace
