// The rules of an endless run by their own numbers: the enemy level by
// fight, the rating and the score a fight adds, the draw of a fight's phases
// and their stored list, the fades at the field's edges, and the top bar's
// rolling score and progress.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/ProgressTimer.h"

#include "FakeEndlessField.h"
#include "FakeFieldTest.h"

#include "data/Unpack_Fighter.h"
#include "endless/EndlessFighterRules.h"
#include "endless/EndlessRunRules.h"
#include "endless/UI_WJ_TopLayer.h"

namespace {

namespace R = EndlessRunRules;

// Checks the run's rules and the top bar against worked numbers. The level, rating, score and
// phase functions get their inputs as arguments, the random draw included, so those tests need no
// field. The top bar tests run on a fake field instead and call the bar's update methods by hand,
// writing its score, step and phase data directly where a case needs a certain start. Within such
// a test the order of the checks matters, because the bar carries its score and step from one to
// the next.
TEST(EndlessRunRules, TheEnemyLevelRisesWithTheRun) {
    const struct {
        int maxLevel, fight, level;
    } cases[] = {{30, 1, 23}, {30, 7, 29}, {30, 8, 30}, {30, 9, 30}, {30, 10, 31},
                 {30, 11, 31}, {30, 12, 32}, {30, 13, 32}, {5, 1, 0}, {0, 0, 0},
                 // Far into a run (or a stored number far out) the level stops at the top.
                 {30, 1948, 1000}, {30, 1950, 1000}, {30, INT_MAX, 1000}, {INT_MAX, 100, 1000},
                 {INT_MIN, 100, 0}, {30, INT_MIN, 0}};
    // The rows that expect 1000 rest on this limit; if it moves, they must move with it.
    ASSERT_EQ(Game_Unpack::kMaxFightLevel, 1000);
    for (const auto& c : cases) {
        SCOPED_TRACE("max " + std::to_string(c.maxLevel) + ", fight " + std::to_string(c.fight));
        // Up to fight 8 the level is maxLevel - 8 + fight: 30 gives 23 at fight 1 and 30 at fight
        // 8. After that it gains one every second fight, so fight 12 gives 30 + 4 / 2 = 32. The
        // result is held between 0 and the limit: 5 - 8 + 1 = -2 becomes 0, and 30 + 1942 / 2 =
        // 1001 at fight 1950 becomes 1000.
        EXPECT_EQ(R::enemyLevel(c.maxLevel, c.fight), c.level);
    }
}

TEST(EndlessRunRules, TheRatingItsBonusAndWhatAFightAdds) {
    const struct {
        const char* name;
        bool win;
        int fielded, alive, rating;
        const char* letter;
    } cases[] = {
        {"won, none lost", true, 4, 4, 0, "S"},   {"won, one lost", true, 4, 3, 1, "A"},
        {"won, two lost", true, 4, 2, 2, "B"},    {"won, three lost", true, 5, 2, 3, "C"},
        {"won, four lost", true, 5, 1, 4, "D"},   {"lost with all standing", false, 3, 3, 4, "D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A win is rated by its losses, fielded - alive, so 5 fielded and 2 alive give 3. A defeat
        // gets the worst rating whatever still stands; by losses alone, 3 of 3 alive would come
        // out as 0, an S.
        const int r = R::rating(c.win, c.fielded, c.alive);
        EXPECT_EQ(r, c.rating);
        EXPECT_STREQ(R::ratingLetter(r), c.letter);
    }
    EXPECT_FLOAT_EQ(R::ratingBonus(0), 0.3f);
    EXPECT_FLOAT_EQ(R::ratingBonus(1), 0.15f);
    EXPECT_FLOAT_EQ(R::ratingBonus(2), 0.05f);
    EXPECT_FLOAT_EQ(R::ratingBonus(3), 0.02f);
    EXPECT_FLOAT_EQ(R::ratingBonus(4), 0.0f);
    // The fight's score, its rating's bonus and the run's earlier total: 1000 + 0.3 * 1000 + 5000
    // = 6300. fightGain is the same sum without the earlier total.
    EXPECT_EQ(R::runTotal(1000, 0, 5000), 6300);
    EXPECT_EQ(R::fightGain(1000, 0), 1300);
    EXPECT_EQ(R::fightGain(1000, 1), 1150);
    EXPECT_EQ(R::runTotal(333, 4, 10), 343) << "a lost fight adds its score without bonus";
    // Beyond the int range the sums stop at its ends.
    EXPECT_EQ(R::runTotal(INT_MAX, 0, INT_MAX), INT_MAX);
    // The gain of 1300 fits an int, but its sum with INT_MAX - 100 does not.
    EXPECT_EQ(R::runTotal(1000, 0, INT_MAX - 100), INT_MAX);
    EXPECT_EQ(R::runTotal(0, 4, INT_MIN), INT_MIN);
    EXPECT_EQ(R::fightGain(INT_MAX, 0), INT_MAX);
}

// In the pools below type 2 marks an opening wave and type 1 a closing one.
CK_P_INFO wave(int id, int type) {
    CK_P_INFO w;
    w.id = id;
    w.type = type;
    return w;
}

TEST(EndlessRunRules, AFightHasThreeOpeningPhasesAndOneClosingOrFewerWithoutClosing) {
    const struct {
        const char* name;
        std::vector<CK_P_INFO> pool;
        std::vector<int> draws;
        std::string phases;
    } cases[] = {
        {"no opening wave", {wave(14, 1), wave(54, 1)}, {}, ""},
        {"two openings: no closing", {wave(12, 2), wave(14, 1), wave(22, 2)}, {1, 0}, "22|12"},
        {"a drawn twice is drawn again", {wave(12, 2), wave(22, 2), wave(32, 2), wave(14, 1)}, {2, 2, 0, 1, 0},
         "32|12|22|14"},
        {"the closing one from the type-1 waves", {wave(12, 2), wave(14, 1), wave(22, 2), wave(32, 2), wave(54, 1)},
         {0, 1, 2, 1}, "12|22|32|54"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size_t next = 0;
        // Takes the place of the random source and hands out the scripted indices in turn, each of
        // which must lie below the n asked for. Past the end of the script it returns 0, so a
        // surplus draw fails the test without reading beyond the vector.
        const R::Draw draw = [&](int n) {
            EXPECT_LT(next, c.draws.size()) << "a draw more than scripted";
            const int v = next < c.draws.size() ? c.draws[next++] : 0;
            EXPECT_LT(v, n);
            return v;
        };
        // An index counts within the waves of one type, not within the whole pool. In the last
        // case 0, 1, 2 pick 12, 22, 32 from the openings, then 1 picks 54 from the closing waves
        // 14 and 54. In the case before it the second 2 hits wave 32 again and is discarded, so
        // five draws give four phases.
        const std::vector<CK_P_INFO> phases = R::drawPhases(c.pool, draw);
        EXPECT_EQ(R::phaseListText(phases), c.phases);
        EXPECT_EQ(next, c.draws.size()) << "draws left unused";
        EXPECT_EQ(R::phaseListText(R::phasesOfText(c.phases, c.pool)), c.phases) << "read back";
    }
}

TEST(EndlessRunRules, AStoredListKeepsItsOrderAndDropsWhatThePoolLacks) {
    const std::vector<CK_P_INFO> pool = {wave(12, 2), wave(22, 2), wave(14, 1)};
    // The order comes from the text, although 12 stands first in the pool. The separator at the
    // end adds no entry.
    EXPECT_EQ(R::phaseListText(R::phasesOfText("22|99|12|", pool)), "22|12");
    EXPECT_TRUE(R::phasesOfText("", pool).empty());
    EXPECT_TRUE(R::phasesOfText("7|8", pool).empty());
}

// ---- the top bar

class EndlessTopBarTest : public testsupport::FakeFieldTest<testsupport::FakeEndlessField> {
protected:
    UI_WJ_TopLayer* bar() { return field->topLayer; }
    std::vector<int> roll(int frames) {
        std::vector<int> shown;
        for (int i = 0; i < frames; ++i) {
            bar()->updateFenThread(1.0f / 60);
            shown.push_back(bar()->showFen);
        }
        return shown;
    }
};

TEST_F(EndlessTopBarTest, TheShownScoreRollsWithAStepThatGrows) {
    bar()->updateFen(100);
    // The step starts at 1 and grows by 1 a frame, so 13 frames add 1 + 2 + ... + 13 = 91. The
    // fourteenth step would reach 105 and is cut to the target.
    EXPECT_EQ(roll(14), (std::vector<int>{1, 3, 6, 10, 15, 21, 28, 36, 45, 55, 66, 78, 91, 100}));
    roll(1);
    EXPECT_EQ(bar()->fenStep, 1) << "at rest the step is 1 again";
    bar()->fen = 30;
    // Eleven frames take off 66 and leave 34; the twelfth step, 12, stops at 30 instead of 22.
    EXPECT_EQ(roll(12), (std::vector<int>{99, 97, 94, 90, 85, 79, 72, 64, 55, 45, 34, 30}));
    roll(1);
    // A kill while the roll catches up keeps the step growing.
    bar()->updateFen(20);
    roll(3);
    // Three frames used the steps 1, 2 and 3, so 4 comes next.
    EXPECT_EQ(bar()->fenStep, 4);
    bar()->updateFen(100);
    roll(1);
    EXPECT_EQ(bar()->fenStep, 5);
}

TEST_F(EndlessTopBarTest, TheScoreAndItsRollStayInTheIntRange) {
    bar()->updateFen(INT_MAX);
    bar()->updateFen(EndlessFighterRules::killScore(true, false, INT_MAX, INT_MAX));
    EXPECT_EQ(bar()->fen, INT_MAX);
    bar()->showFen = INT_MAX - 3;
    // The target is 3 away but the step is 10, so a plain addition would overflow before it could
    // be compared with the target.
    bar()->fenStep = 10;
    roll(1);
    EXPECT_EQ(bar()->showFen, INT_MAX);
    bar()->fen = INT_MIN;
    bar()->showFen = INT_MIN + 3;
    bar()->fenStep = 10;
    roll(1);
    EXPECT_EQ(bar()->showFen, INT_MIN);
}

TEST_F(EndlessTopBarTest, TheProgressSharesTheBarOutAmongThePhases) {
    // No screen: no phases, no progress; a phase the bar does not know changes nothing.
    bar()->showTopJD();
    long elapsed = 100;
    bar()->updateTsPosx(0, elapsed);
    ASSERT_NE(bar()->jdBar, nullptr);
    EXPECT_EQ(bar()->jdBar->getPercentage(), 0.0f);
    bar()->phaseNum = 3;
    bar()->phaseTimeMap = {{0, 1000}, {1, 0}, {2, 2000}};
    elapsed = 500;
    bar()->updateTsPosx(0, elapsed);
    // Three phases share 99 % of the bar, 33 each, so half of phase 0 is 500 / 1000 * 33 = 16.5.
    EXPECT_FLOAT_EQ(bar()->jdBar->getPercentage(), 16.5f);
    elapsed = 0;
    bar()->updateTsPosx(1, elapsed);
    // Phases 0 and 1 count in full, 33 + 33; the length 0 must not become a divisor.
    EXPECT_FLOAT_EQ(bar()->jdBar->getPercentage(), 66.0f) << "a phase of length 0 shows its whole share";
    elapsed = 2000;
    bar()->updateTsPosx(2, elapsed);
    EXPECT_FLOAT_EQ(bar()->jdBar->getPercentage(), 99.0f) << "three phases end at 99 %";
    elapsed = 2500;
    bar()->updateTsPosx(2, elapsed);
    EXPECT_FLOAT_EQ(bar()->jdBar->getPercentage(), 99.0f) << "past its length the head waits";
    elapsed = 10;
    bar()->updateTsPosx(5, elapsed);
    EXPECT_FLOAT_EQ(bar()->jdBar->getPercentage(), 99.0f);
}

} // namespace
