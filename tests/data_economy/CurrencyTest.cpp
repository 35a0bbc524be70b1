// Coins, premium currency, stamina spending and adding, the time refill and
// the free login-bonus draws.
#include "EconomyFixture.h"

namespace economytest {
namespace {

// Checks the player's balances in game_pc and the timers and flags in userSetting, together with
// what reaches userDB. The tests put values straight into these globals, call one Game_Unpack
// function, and compare its result, the global and the stored column. Time comes from the
// fixture's clock, so refill intervals are exact. The last fixture repeats some calls without
// databases, where the changes take place in memory alone.
class CurrencyTest : public EconomyFixture {};

TEST_F(CurrencyTest, MoneyAndGoldChangesAreSavedOnlyWhenAsked) {
    Game_Unpack::updateMoney(500, false);
    Game_Unpack::updateGold(20, false);
    EXPECT_EQ(Game_Unpack::getMoney(), 500);
    EXPECT_EQ(Game_Unpack::getGold(), 20);
    EXPECT_EQ(firstInt(userDB, "select money from user"), 0);

    // A saving call writes both balances, so the 20 gold held back earlier reaches the table
    // together with 500 - 200 = 300 coins.
    Game_Unpack::updateMoney(-200, true);
    EXPECT_EQ(firstInt(userDB, "select money from user"), 300);
    EXPECT_EQ(firstInt(userDB, "select gold from user"), 20);
}

TEST_F(CurrencyTest, UseTLZSpendsOnlyWhatThereIs) {
    game_pc.tlz = 6;
    // The result is a status, 0 for spent and -1 for refused, not the stamina left.
    EXPECT_EQ(Game_Unpack::useTLZ(6, true), 0);
    EXPECT_EQ(firstInt(userDB, "select tlz from user"), 0);
    game_pc.tlz = 5;
    EXPECT_EQ(Game_Unpack::useTLZ(6, true), -1);
    EXPECT_EQ(Game_Unpack::getTLZ(), 5);
    // A refused call writes nothing: the column keeps the 0 of the first spend instead of taking
    // the 5 held in memory.
    EXPECT_EQ(firstInt(userDB, "select tlz from user"), 0);
}

struct AddCase {
    int tlz;
    int amount;
    bool force;
    int expectAdded;
    int expectTlz;
    bool expectSaved;
};

TEST_F(CurrencyTest, AddTLZRespectsTheCapUnlessForced) {
    const AddCase cases[] = {
        {58, 10, false, 2, 60, true},    // clipped to the cap
        {50, 5, false, 5, 55, true},     // below the cap
        {60, 10, false, 0, 60, false},   // at the cap: nothing written
        {70, 10, false, 0, 70, false},   // above the cap after a forced add
        {50, 60, true, 60, 110, true},   // forced: beyond the cap
    };
    for (const AddCase& c : cases) {
        userSetting.m_tlz = 60;
        game_pc.tlz = c.tlz;
        // No case can produce -1, so finding it afterwards proves that the call did not write.
        exec(userDB, "update user set tlz = -1");
        EXPECT_EQ(Game_Unpack::addTLZ(c.amount, c.force, true), c.expectAdded) << c.tlz;
        EXPECT_EQ(Game_Unpack::getTLZ(), c.expectTlz) << c.tlz;
        EXPECT_EQ(firstInt(userDB, "select tlz from user"), c.expectSaved ? c.expectTlz : -1) << c.tlz;
    }
}

// expectAdvance is how far the stored refill time moves, which is separate from the points gained:
// at the cap it still moves while expectAdded is 0.
struct RefillCase {
    int64_t elapsedMs;
    int tlz;
    int expectAdded;
    int64_t expectAdvance;
};

TEST_F(CurrencyTest, TimeRefillCountsWholeIntervalsAndKeepsTheRemainder) {
    const int64_t start = 1600000000000LL;
    const RefillCase cases[] = {
        {299999, 50, 0, 0},          // just under one interval
        {300000, 50, 1, 300000},     // exactly one
        {900001, 50, 3, 900000},     // three, remainder kept
        {900000, 59, 1, 900000},     // three intervals, one point to the cap
        {900000, 60, 0, 900000},     // at the cap: intervals used up
        {899999, 60, 0, 600000},     // at the cap, two whole intervals
    };
    // An interval is 300000 ms. After 900001 ms three are counted and the time moves by 900000, so
    // the last millisecond counts towards the next point. Intervals passed at the cap are used up
    // too, or they would turn into points right after the next spend.
    for (const RefillCase& c : cases) {
        userSetting.m_tlz = 60;
        userSetting.tlz_time = start;
        game_pc.tlz = c.tlz;
        setNow(start + c.elapsedMs);
        EXPECT_EQ(Game_Unpack::sysTimeAddTLZ(), c.expectAdded) << c.elapsedMs;
        EXPECT_EQ(userSetting.tlz_time, start + c.expectAdvance) << c.elapsedMs;
        EXPECT_EQ(Game_Unpack::getTLZ(), c.tlz + c.expectAdded) << c.elapsedMs;
        if (c.expectAdvance > 0) {
            // Millisecond times do not fit into 32 bits, so the text is parsed as a 64-bit number
            // and not through firstInt.
            EXPECT_EQ(Tool::a2ll(firstValue(userDB, "select tlz_time from user_setting").c_str()),
                      start + c.expectAdvance);
        }
    }
}

TEST_F(CurrencyTest, LongAbsenceAtFullStaminaOnlyMovesTheRefillTime) {
    const int64_t start = 1600000000000LL;
    // 90 days are 25920 whole intervals; the extra 123456 ms are less than one and have to remain.
    const int64_t months = 90LL * 24 * 3600 * 1000 + 123456;
    userSetting.m_tlz = 60;
    userSetting.tlz_time = start;
    game_pc.tlz = 60;
    setNow(start + months);
    EXPECT_EQ(Game_Unpack::sysTimeAddTLZ(), 0);
    EXPECT_EQ(game_pc.tlz, 60);
    EXPECT_LE(start + months - userSetting.tlz_time, 300000);
    EXPECT_EQ((userSetting.tlz_time - start) % 300000, 0);
}

TEST_F(CurrencyTest, EventFlags) {
    // The flags do not share one encoding: 2 counts as on for new_year but as off for
    // double_coupon, which needs 1.
    userSetting.new_year = 2;
    userSetting.vip_buymore = 1;
    userSetting.double_coupon = 2;
    userSetting.festival_state = 1;
    EXPECT_TRUE(Game_Unpack::isInNewYear());
    EXPECT_TRUE(Game_Unpack::isHasVip());
    EXPECT_FALSE(Game_Unpack::isHasDoubleCoupon());
    EXPECT_TRUE(Game_Unpack::isHasFestivalOfMonkey());
    userSetting.double_coupon = 1;
    userSetting.festival_state = -1;
    EXPECT_TRUE(Game_Unpack::isHasDoubleCoupon());
    EXPECT_FALSE(Game_Unpack::isHasFestivalOfMonkey());
}

TEST_F(CurrencyTest, MonkeyNumUnlocksAtThreeThousandPaidAndIsWrittenOnce) {
    // One short of the limit. The second record adds 1 and brings the paid sum to exactly 3000,
    // which is enough.
    exec(userDB, "insert into user_net_pay(id,state,bidx,time,rmb,pt) values(1,1,0,0,2999,1)");
    EXPECT_EQ(Game_Unpack::getMonkeyNum(), 1);
    EXPECT_EQ(firstInt(userDB, "select monkey_num from user_setting"), 1);

    exec(userDB, "insert into user_net_pay(id,state,bidx,time,rmb,pt) values(2,1,50,0,1,1)");
    EXPECT_EQ(Game_Unpack::getMonkeyNum(), 3);
    EXPECT_EQ(firstInt(userDB, "select monkey_num from user_setting"), 3);

    // A value planted behind the loaded settings: a repeated write would put 3 back, so the 7 must
    // survive.
    exec(userDB, "update user_setting set monkey_num = 7");
    EXPECT_EQ(Game_Unpack::getMonkeyNum(), 3);  // no second write
    EXPECT_EQ(firstInt(userDB, "select monkey_num from user_setting"), 7);
}

TEST_F(CurrencyTest, MonkeyNumUnlocksThroughTheFestivalGoal) {
    userSetting.festival_state = 1;
    userSetting.festival_goal = 3000;
    // No pay records exist here, so the festival sum alone has to reach the goal; 2999 fails and
    // 3000 passes.
    userSetting.festival_paynum = 2999;
    EXPECT_EQ(Game_Unpack::getMonkeyNum(), 1);
    userSetting.festival_paynum = 3000;
    EXPECT_EQ(Game_Unpack::getMonkeyNum(), 3);
}

TEST_F(CurrencyTest, FestivalPaySumIsSaved) {
    userSetting.festival_paynum = 1234;
    Game_Unpack::updateFestivalPayRmb();
    EXPECT_EQ(firstInt(userDB, "select festival_paynum from user_setting"), 1234);
    EXPECT_EQ(Game_Unpack::getUserFestivalPayRmb(), 1234);
}

class CurrencyNoDatabaseTest : public NoDatabaseFixture {};

TEST_F(CurrencyNoDatabaseTest, WritesAreSkippedButMemoryChanges) {
    userSetting.m_tlz = 60;
    game_pc.tlz = 10;
    // The save flag is true here, yet the call returns the added points as it would with a
    // database.
    EXPECT_EQ(Game_Unpack::addTLZ(5, false, true), 5);
    Game_Unpack::updateMoney(7, true);
    EXPECT_EQ(Game_Unpack::getMoney(), 7);
    userSetting.festival_state = 1;
    userSetting.festival_paynum = 3000;
    // The unlock is decided from the festival values in memory, as there are no pay records to
    // read.
    EXPECT_EQ(Game_Unpack::getMonkeyNum(), 3);
}

} // namespace
} // namespace economytest
