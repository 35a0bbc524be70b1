// The result's rules without nodes, by table: stars of every stage kind,
// the lane factors, which drop entries a roll falls into, the level of a box
// item, the saved formation and the places of the reward icons.
#include <gtest/gtest.h>

#include "copy/ResultRules.h"

namespace {

using ResultRules::StarFacts;

// Checks the pure functions of ResultRules against tables of inputs and expected results, with no
// scene, database or battle behind them. This helper packs one row's facts for the star table; its
// defaults describe a stage with no captives freed, no monk out and no cave standing, so plain
// rows give just the hero counts. The other tests call their function directly with literal
// values, many chosen on either side of a threshold.
StarFacts facts(int gtype, int maxStar, int alive, int sent, int helpNum = 0, int helpTotal = 1, bool monk = false,
                bool cave = false) {
    StarFacts f;
    f.gtype = gtype;
    f.maxStar = maxStar;
    f.alive = alive;
    f.sent = sent;
    f.helpNum = helpNum;
    f.helpTotal = helpTotal;
    f.monkOut = monk;
    f.caveStanding = cave;
    return f;
}

// Plain stages lose stars for a fifth hero sent and for heroes lost. Rescue stages go by the share
// freed, with steps at 60, 70 and 80 percent, and ignore losses: 4 of 5 freed gives 3 stars with
// nobody alive. A total of 0 is taken as 1, which avoids dividing by zero.
TEST(ResultRules, StarsFollowTheStageKindAndItsMaximum) {
    // In the monk rows (gtype 1) the monk being out, no cave standing and no hero lost each add a
    // star independently: with the monk still in but the other two met, the result is 2.
    struct Case {
        const char* what;
        StarFacts f;
        int stars;
    } cases[] = {
        {"plain, 4 sent all alive", facts(0, 3, 4, 4), 3},
        {"plain, 5 sent all alive", facts(0, 3, 5, 5), 2},
        {"plain, 5 sent one lost", facts(0, 3, 4, 5), 1},
        {"plain, 5 sent two lost", facts(0, 3, 3, 5), 0},
        {"plain, 3 sent all alive, max 2", facts(0, 2, 3, 3), 2},
        {"plain, max 0", facts(0, 0, 4, 4), 0},
        {"rescue 3 of 5 (60 %)", facts(2, 3, 1, 4, 3, 5), 1},
        {"rescue 4 of 5 (80 %)", facts(2, 3, 0, 4, 4, 5), 3},
        {"rescue 7 of 10 (70 %)", facts(2, 3, 4, 4, 7, 10), 2},
        {"rescue 59 %", facts(2, 3, 4, 4, 59, 100), 0},
        {"rescue without captives counts 1", facts(2, 3, 4, 4, 0, 0), 0},
        {"monk out, cave standing, none lost", facts(1, 3, 5, 5, 0, 1, true, true), 2},
        {"monk stage, star 2 alone", facts(1, 3, 3, 5, 0, 1, true, true), 1},
        {"monk stage, every cave down", facts(1, 3, 5, 5, 0, 1, false, false), 2},
        {"monk stage, all three", facts(1, 3, 5, 5, 0, 1, true, false), 3},
        {"monk stage, max 1 keeps star 1 only", facts(1, 1, 5, 5, 0, 1, true, false), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ResultRules::stars(c.f), c.stars) << c.what;
}

TEST(ResultRules, LaneFactorsAndBoxItemLevels) {
    // Indexed by a three-bit lane mask: the factor is the number of bits set, but at least 1. Mask
    // 5 (binary 101) gives 2, and mask 0 still gives 1.
    const int factors[8] = {1, 1, 1, 2, 1, 2, 2, 3};
    for (int mask = 0; mask < 8; ++mask) EXPECT_EQ(ResultRules::laneFactor(mask), factors[mask]) << mask;
    struct Level {
        // Pairs straddle each threshold: up to 10 is level 4, up to 100 level 3, up to 300 level
        // 2, up to 500 level 1, and above that 0.
        int g, level;
    } levels[] = {{0, 4}, {10, 4}, {11, 3}, {100, 3}, {101, 2}, {300, 2}, {301, 1}, {500, 1}, {501, 0}, {9999, 0}};
    for (const Level& l : levels) EXPECT_EQ(ResultRules::goodsLevel(l.g), l.level) << l.g;
}

TEST(ResultRules, ARollFallsIntoOneEntryEvenOnAWeightBoundary) {
    // Weights add up to the ranges 0-24, 25-49, 50-69 and 70-89. Roll 70 equals 25 + 25 + 20 and
    // so belongs to the fourth entry; 90 to 99 hit nothing. Results are indexes into the list, not
    // goods ids.
    const std::vector<DROP_ARMING_INFO> list = {{7, 25}, {27, 25}, {41, 20}, {51, 20}};
    struct Case {
        int roll;
        std::vector<size_t> hit;
    } cases[] = {{0, {0}}, {24, {0}}, {25, {1}}, {49, {1}}, {50, {2}}, {70, {3}}, {89, {3}}, {90, {}}, {99, {}}};
    for (const Case& c : cases) EXPECT_EQ(ResultRules::entriesAt(list, c.roll), c.hit) << c.roll;
    EXPECT_TRUE(ResultRules::entriesAt({}, 0).empty());
    EXPECT_EQ(ResultRules::entriesAt({{5, 0}, {6, 10}}, 0), std::vector<size_t>{1}) << "a weight of 0 is never hit";
}

// Heroes are settled in list order. In 3,1|4,0|5,2 the third hero also wanted site 1; 0 and 1 are
// taken, so he gets 2. A site of -1 is replaced the same way.
TEST(ResultRules, TheFormationMovesASecondHeroOnASiteToTheLowestFreeOne) {
    struct Case {
        std::vector<std::pair<int, int>> heroes;
        std::string text;
    } cases[] = {
        {{}, ""},
        {{{3, 5}}, "3,5"},
        {{{3, 5}, {4, 3}, {7, 8}}, "3,5|4,3|7,8"},
        {{{3, 0}, {4, 0}}, "3,0|4,1"},
        {{{3, 1}, {4, 0}, {5, 1}}, "3,1|4,0|5,2"},
        {{{3, -1}}, "3,0"},
    };
    for (const Case& c : cases) EXPECT_EQ(ResultRules::formation(c.heroes), c.text) << c.text;
    std::vector<std::pair<int, int>> crowd;
    // Ten heroes compete for sites 0 to 8: the first keeps 4, the next eight fill the rest in
    // ascending order, and the tenth stays on 4 as a duplicate.
    for (int i = 0; i < 10; ++i) crowd.emplace_back(i + 1, 4);
    EXPECT_EQ(ResultRules::formation(crowd), "1,4|2,0|3,1|4,2|5,3|6,5|7,6|8,7|9,8|10,4")
        << "with every site taken a hero keeps his own";
}

// Arguments are count, index and width: x = width / 2 + (index - (count - 1) / 2) * 170, with the
// halves kept. Two icons start at 568 - 85 = 483.
TEST(ResultRules, RewardIconsSitAtTheCentreOrSpreadBy170) {
    const float w = 1136;
    EXPECT_EQ(ResultRules::iconX(1, 0, w), 568);
    EXPECT_EQ(ResultRules::iconX(2, 0, w), 483);
    EXPECT_EQ(ResultRules::iconX(2, 1, w), 653);
    EXPECT_EQ(ResultRules::iconX(3, 0, w), 398);
    EXPECT_EQ(ResultRules::iconX(3, 1, w), 568);
    EXPECT_EQ(ResultRules::iconX(3, 2, w), 738);
}

} // namespace
