// The login bonus's rules without a screen: the prizes of a gauge reading,
// the weighted draw and its inclusive bounds, the free shots of a day, the
// price of the next shot, when a seven-day reward is due and the hub's hint.
#include "EconomyFixture.h"

#include <deque>
#include <iterator>

#include "data/LoginBonusRules.h"

namespace economytest {
namespace {

class LoginBonusRulesTest : public EconomyFixture {
protected:
    // State 1 is what makes a record count in the pay sums. Records are keyed by id, so amounts
    // that should add up need different ids.
    void delivered(int64_t id, int rmb) {
        USER_NET_PAY_INFO r;
        r.id = id;
        r.state = 1;
        r.rmb = rmb;
        r.pt = 1;
        Game_Unpack::insertUserNetPay(r);
    }
};

LOGIN_BONUS_INFO row(int id, int weight) {
    LOGIN_BONUS_INFO r;
    r.id = id;
    r.rand = weight;
    return r;
}

// Keeps the order of the rows, so a comparison also checks which prize was drawn first.
std::vector<int> ids(const std::vector<LOGIN_BONUS_INFO>& rows) {
    std::vector<int> out;
    for (const LOGIN_BONUS_INFO& r : rows) out.push_back(r.id);
    return out;
}

TEST(LoginBonusRules, TheGaugeReadingDecidesThePrizes) {
    // Each band includes its upper end: up to 7 gives one prize, above 7 up to 24 gives two, above
    // 24 gives three. So 7.00 gives 1 and 7.01 gives 2. Readings off the scale still land in the
    // outer bands, as -0.5 gives 1.
    const std::pair<float, int> cases[] = {{7.00f, 1}, {7.01f, 2}, {24.00f, 2}, {24.01f, 3}, {-0.5f, 1},
                                           {28.0f, 3}, {0.0f, 1},  {27.777779f, 3}};
    for (const auto& c : cases) EXPECT_EQ(LoginBonusRules::prizeCount(c.first), c.second) << c.first;
}

TEST(LoginBonusRules, TheDrawsBoundsAreInclusiveAndTakenRowsLeaveTheDraw) {
    struct Case {
        const char* what;
        std::vector<LOGIN_BONUS_INFO> table;
        int prizes;
        std::vector<int> draws;     // what random() answers, in turn
        std::vector<int> totals;    // what random() is asked for
        std::vector<int> won;
    };
    // The expected rows fit a walk that adds up the weights and stops at the first row whose
    // running sum is at least r. With two tens the sums are 10 and 20, so r 10 stops at row 1 and
    // r 11 at row 2. Over 0 to 19 the first row therefore wins at eleven values and the second at
    // nine.
    const Case cases[] = {
        {"r 0 picks the first of two tens", {row(1, 10), row(2, 10)}, 1, {0}, {20}, {1}},
        {"r 10, the first's upper bound, still picks it", {row(1, 10), row(2, 10)}, 1, {10}, {20}, {1}},
        {"r 11 picks the second", {row(1, 10), row(2, 10)}, 1, {11}, {20}, {2}},
        {"r 19 picks the second", {row(1, 10), row(2, 10)}, 1, {19}, {20}, {2}},
        {"a zero weight at a later place never wins", {row(1, 5), row(2, 0), row(3, 5)}, 1, {5}, {10}, {1}},
        {"a zero weight first wins only at r 0", {row(1, 0), row(2, 5)}, 1, {0}, {5}, {1}},
        {"a zero weight first loses at r 1", {row(1, 0), row(2, 5)}, 1, {1}, {5}, {2}},
        {"all weights 0 give the first untaken row", {row(1, 0), row(2, 0), row(3, 0)}, 2, {0, 0}, {0, 0}, {1, 2}},
        {"no repetition: the total shrinks", {row(1, 10), row(2, 20), row(3, 30)}, 3, {0, 0, 0}, {60, 50, 30}, {1, 2, 3}},
        {"two rows and three prizes give two", {row(1, 10), row(2, 10)}, 3, {15, 0}, {20, 10}, {2, 1}},
        {"a negative weight counts as 0", {row(1, -50), row(2, 10)}, 1, {3}, {10}, {2}},
        {"an empty table gives nothing", {}, 3, {}, {}, {}},
    };
    for (const Case& c : cases) {
        std::deque<int> answers(c.draws.begin(), c.draws.end());
        std::vector<int> asked;
        const auto random = [&](int n) {
            asked.push_back(n);
            // If the rules ask more often than the case scripts, the answer is 0 instead of a read
            // from an empty deque, and the extra request shows up in the comparison of the totals.
            const int r = answers.empty() ? 0 : answers.front();
            if (!answers.empty()) answers.pop_front();
            return r;
        };
        EXPECT_EQ(ids(LoginBonusRules::drawPrizes(c.table, c.prizes, random)), c.won) << c.what;
        // The totals prove that a taken row leaves the sum: with weights 10, 20 and 30 the
        // requests are 60, then 50, then 30.
        EXPECT_EQ(asked, c.totals) << c.what;
    }
}

TEST_F(LoginBonusRulesTest, TheDrawOfTheContentWithTheGamesGeneratorPicksDistinctRows) {
    const std::vector<LOGIN_BONUS_INFO> table = Game_Unpack::getLoginBonusList();
    // Three distinct prizes per shot need at least three rows, since a shorter table yields fewer
    // prizes.
    ASSERT_GE(table.size(), 3u);
    EXPECT_NE(std::find_if(table.begin(), table.end(), [](const LOGIN_BONUS_INFO& r) { return r.rand == 0; }),
              table.end());  // the content has a row of weight 0
    // A fixed seed repeats the same 50 shots on every run, so a failure can be reproduced.
    Tool::seedRandom(11);
    for (int shot = 0; shot < 50; ++shot) {
        const std::vector<int> won = ids(LoginBonusRules::drawPrizes(table, 3, [](int n) { return Tool::random(n); }));
        // Must stop the test on failure, because the lines below index all three prizes.
        ASSERT_EQ(won.size(), 3u);
        EXPECT_NE(won[0], won[1]);
        EXPECT_NE(won[0], won[2]);
        EXPECT_NE(won[1], won[2]);
    }
}

TEST_F(LoginBonusRulesTest, TheFreeShotsOfADayAndThePriceOfTheNext) {
    EXPECT_EQ(LoginBonusRules::freeShotsPerDay(), 1);
    // lb_num counts the shots already taken, and shotPrice compares it with the free count it is
    // given. One shot taken costs gold when one is free and nothing when three are.
    userSetting.lb_num = 0;
    EXPECT_EQ(LoginBonusRules::shotPrice(1), 0);
    userSetting.lb_num = 1;
    EXPECT_EQ(LoginBonusRules::shotPrice(1), UserLoginBonusNedGold);
    EXPECT_EQ(LoginBonusRules::shotPrice(3), 0);

    delivered(1, 1200);
    gameClnPayShowType = 1;  // the second shop variant unlocks them from 1000
    EXPECT_EQ(LoginBonusRules::freeShotsPerDay(), 3);
    // With the first variant the same 1200 is below the 3000 it asks for, so the answer drops back
    // to 1. The unlock through the second variant was not kept, unlike the one at 3000 below.
    gameClnPayShowType = 0;
    EXPECT_EQ(LoginBonusRules::freeShotsPerDay(), 1);
    delivered(2, 1800);  // 3000 in all
    EXPECT_EQ(LoginBonusRules::freeShotsPerDay(), 3);
    EXPECT_EQ(userSetting.monkey_num, 3);
    // Reads the column back, since the check of userSetting alone would pass without a save.
    std::vector<Game_Result_Data> rows;
    userDB->getDataInfo("select monkey_num from user_setting", rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().value(0), "3");
}

TEST_F(LoginBonusRulesTest, TheMonkeyFestivalUnlocksTheFreeShotsOnceItsSumIsReached) {
    // No pay record exists in this test, so the festival sum alone decides. The limit is
    // inclusive: 2999 leaves one shot, 3000 gives three.
    userSetting.festival_state = 1;
    userSetting.festival_paynum = 2999;
    EXPECT_EQ(LoginBonusRules::freeShotsPerDay(), 1);
    userSetting.festival_paynum = 3000;
    EXPECT_EQ(LoginBonusRules::freeShotsPerDay(), 3);
    userSetting.festival_state = 0;
    userSetting.festival_paynum = 0;
    EXPECT_EQ(LoginBonusRules::freeShotsPerDay(), 3);  // kept once unlocked
}

TEST_F(LoginBonusRulesTest, ASevenDayRewardIsDueOnlyOnAKnownLaterServerDay) {
    struct Case {
        int serverDay, d7Num, d7Time;
        bool due;
    };
    // A reward is due when the server day is above 0, later than d7_time, and fewer than seven
    // rewards are taken. The last row needs the first condition: -5 is later than -9 but is no
    // known day. A d7_time of 0 lies before any real day, so the first reward is due at once.
    const Case cases[] = {
        {20240102, 0, 20240101, true},  {20240101, 0, 20240101, false}, {20240100, 0, 20240101, false},
        {0, 0, 0, false},               {0, 3, 20231231, false},        {20240102, 6, 20240101, true},
        {20240102, 7, 20240101, false}, {20240102, 0, 0, true},         {-5, 0, -9, false},
    };
    for (const Case& c : cases) {
        netTimeConfigInfo.serverDay = c.serverDay;
        userSetting.d7_num = c.d7Num;
        userSetting.d7_time = c.d7Time;
        EXPECT_EQ(LoginBonusRules::isSevenDayDue(), c.due) << c.serverDay << " " << c.d7Num << " " << c.d7Time;
    }
}

TEST_F(LoginBonusRulesTest, TheHubsHintShowsAFreeShotOrADueReward) {
    netTimeConfigInfo.serverDay = 20240102;
    // Equal days rule the seven-day reward out, so the first two answers depend on the free shot
    // alone.
    userSetting.d7_time = 20240102;
    userSetting.lb_num = 0;
    EXPECT_TRUE(LoginBonusRules::showsHint());
    userSetting.lb_num = 1;
    EXPECT_FALSE(LoginBonusRules::showsHint());
    userSetting.d7_time = 20240101;
    EXPECT_TRUE(LoginBonusRules::showsHint());
    userSetting.d7_num = 7;
    EXPECT_FALSE(LoginBonusRules::showsHint());
    // One shot is taken and three are now free, so the hint returns although all seven rewards are
    // used up.
    userSetting.monkey_num = 3;
    EXPECT_TRUE(LoginBonusRules::showsHint());
}

// The hub asks for its hint on every refresh: the answer counts the shots
// the pay sums unlock, but only the login-bonus screen stores them.
TEST_F(LoginBonusRulesTest, TheHubsHintOnlyReads) {
    netTimeConfigInfo.serverDay = 20240102;
    userSetting.d7_time = 20240102;
    // The stored count of 1 is used up and the reward is not due today, so only the 3000 paid
    // below can turn the hint on.
    userSetting.lb_num = 1;
    delivered(1, 3000);
    EXPECT_TRUE(LoginBonusRules::showsHint());
    EXPECT_EQ(userSetting.monkey_num, 1);
    std::vector<Game_Result_Data> rows;
    userDB->getDataInfo("select monkey_num from user_setting", rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().value(0), "1");
    EXPECT_EQ(LoginBonusRules::freeShotsPerDay(), 3);  // the screen's own read stores them
    EXPECT_EQ(userSetting.monkey_num, 3);
}

} // namespace
} // namespace economytest
