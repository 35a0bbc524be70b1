// The single-row user tables: loaders, savers, outside texts and broken tables.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "log/PlatformLog.h"
#include "StartTestEnv.h"

namespace {

using startenv::query;
using startenv::scalar;
using Rows = std::vector<std::vector<std::string>>;

// The package's user database template, open, with the tuning constants set.
class Account : public startenv::StartEnv {
protected:
    // The file has to be in place before openDB can open it as userDB. A failed ASSERT here also
    // keeps the test body from running against a missing database.
    void SetUp() override {
        StartEnv::SetUp();
        ASSERT_TRUE(Game_Unpack::checkDBFileExist(DB_USER, false));
        Game_Unpack::openDB();
        Game_Unpack::initSystemData();
    }
};

TEST_F(Account, AccountCodeWithQuotesIsStoredUnchangedAndNeverLogged) {
    Game_Unpack::unpackUser();
    game_pc.uniquetype = 1;
    // The code holds both kinds of quote and a whole SQL statement. Pasted into the text of a
    // statement, its first quote would end the literal and the rest would be read as SQL.
    game_pc.uniqueno = "fb'1\"; drop table user; --";
    game_pc.gold = 77;
    // The capture starts just before the save, so the check below covers what the saver logs.
    platform::LogCapture log;
    Game_Unpack::tbUserData();
    EXPECT_FALSE(log.contains("fb'1"));

    // Memory is set back to defaults, so the values checked below can only come from the database.
    game_pc = PC();
    Game_Unpack::unpackUser();
    EXPECT_EQ(game_pc.uniqueno, "fb'1\"; drop table user; --");
    EXPECT_EQ(game_pc.uniquetype, 1);
    EXPECT_EQ(game_pc.gold, 77);
}

TEST_F(Account, FormationTextsWithQuotesRoundTrip) {
    Game_Unpack::unpackUserSetting();
    Game_Unpack::unpackPVPSetting();
    Game_Unpack::unpackUserWuJin();
    // The quote is tried inside a text, at its end and as the whole text.
    userSetting.f_n_list = "3,1|4','2";
    pvpSetting.pvp_atk_f_n_list = "5,0'";
    pvpSetting.pvp_def_f_n_list = "'";
    userWuJinInfo.f_n_list = "9,9";
    userWuJinInfo.plist = "1'2";
    Game_Unpack::tbUserSetting();
    Game_Unpack::tbPVPSetting();
    Game_Unpack::tbUserWuJin();

    userSetting = USER_SETTING();
    pvpSetting = USER_PVP_SETTING();
    userWuJinInfo = USER_WUJIN_INFO();
    Game_Unpack::unpackUserSetting();
    Game_Unpack::unpackPVPSetting();
    Game_Unpack::unpackUserWuJin();
    EXPECT_EQ(userSetting.f_n_list, "3,1|4','2");
    EXPECT_EQ(pvpSetting.pvp_atk_f_n_list, "5,0'");
    EXPECT_EQ(pvpSetting.pvp_def_f_n_list, "'");
    EXPECT_EQ(userWuJinInfo.f_n_list, "9,9");
    EXPECT_EQ(userWuJinInfo.plist, "1'2");
}

TEST_F(Account, SettingsSaverLeavesTheFestivalColumnsAlone) {
    Game_Unpack::unpackUserSetting();
    // The columns change in the file while memory keeps its own values. The two assignments below
    // make memory differ from 450 and 3, so a saver that wrote these columns would be caught.
    userDB->updateData("update user_setting set festival_paynum = 450, monkey_num = 3");
    userSetting.festival_paynum = 0;
    userSetting.monkey_num = 1;
    userSetting.tlz_time = 3000000000123LL;
    Game_Unpack::tbUserSetting();
    // A second save must find the row again and not add another one; the row count below checks
    // this.
    Game_Unpack::tbUserSetting();
    // The new tlz_time shows that the save did take place while the festival columns kept their
    // values.
    EXPECT_EQ(query(userDB, "select festival_paynum,monkey_num,tlz_time from user_setting"),
              (Rows{{"450", "3", "3000000000123"}}));
    EXPECT_EQ(scalar(userDB, "select count(*) from user_setting"), "1");
}

TEST_F(Account, RunTimeFieldsStartOverAtEveryLoad) {
    Game_Unpack::unpackUserSetting();
    userSetting.new_year = userSetting.vip_buymore = userSetting.double_coupon = 1;
    userSetting.festival_state = userSetting.new_gain = userSetting.menu_open = 1;
    userSetting.gn_received = 1;
    // Differs from the 3000 that a load has to put back.
    userSetting.festival_goal = 10;
    userSetting.lottery_on = userSetting.egg_on = true;
    Game_Unpack::unpackUserSetting();
    const USER_SETTING& s = userSetting;
    // Each of these fields was set to 1, so one that kept its value would make the sum differ from
    // 0.
    EXPECT_EQ(s.new_year + s.vip_buymore + s.double_coupon + s.festival_state, 0);
    EXPECT_EQ(s.new_gain + s.menu_open + s.gn_received, 0);
    EXPECT_EQ(s.festival_goal, 3000);
    EXPECT_FALSE(s.lottery_on || s.egg_on);
}

TEST_F(Account, StoredNullsLoadAsZeroAndTheTextNULL) {
    // The first load makes sure that both tables have their row; an update of an empty table would
    // change nothing.
    Game_Unpack::unpackUserSetting();
    Game_Unpack::unpackPVPSetting();
    userDB->updateData("update user_setting set m_tlz = NULL, f_n_list = NULL");
    userDB->updateData("update pvp_setting set num = NULL, pvp_atk_f_n_list = NULL");
    Game_Unpack::unpackUserSetting();
    Game_Unpack::unpackPVPSetting();
    EXPECT_EQ(userSetting.m_tlz, 0);
    // A NULL text arrives as the four letters NULL and not as an empty string, so code that reads
    // a formation has to expect that word.
    EXPECT_EQ(userSetting.f_n_list, "NULL");
    EXPECT_EQ(pvpSetting.num, 0);
    EXPECT_EQ(pvpSetting.pvp_atk_f_n_list, "NULL");
}

// A table whose default row can never be created must not make its loader
// read again without end.
struct BrokenTable {
    const char* table;
    // Runs the loader under test.
    std::function<void()> load;
    // Tells whether memory holds the values of a new player after the loader gave up.
    std::function<bool()> newPlayerInMemory;
};

class RowCannotBeCreated : public Account, public ::testing::WithParamInterface<BrokenTable> {};

TEST_P(RowCannotBeCreated, LoaderGivesUpAfterOneReloadAndKeepsDefaults) {
    const std::string table = GetParam().table;
    userDB->updateData("delete from " + table);
    // raise(ignore) drops the insert without an error, so the loader cannot learn of the failure
    // from the statement itself; it can only find the table still empty when it reads again.
    userDB->updateData("create trigger refuse before insert on " + table +
                       " begin select raise(ignore); end");
    platform::LogCapture log;
    GetParam().load();
    // The message has to name the table, since the four loaders share this rule.
    EXPECT_TRUE(log.contains("table " + table + " has no row"));
    EXPECT_TRUE(GetParam().newPlayerInMemory());
    // The defaults exist in memory alone; the trigger kept them out of the table.
    EXPECT_EQ(scalar(userDB, "select count(*) from " + table), "0");
}

// The expected values must differ from zeroed fields where possible, as 60 and 5 do, to show that
// defaults were set and not just nothing read.
INSTANTIATE_TEST_SUITE_P(
    SingleRowTables, RowCannotBeCreated,
    ::testing::Values(
        BrokenTable{"user", [] { Game_Unpack::unpackUser(); }, [] { return game_pc.tlz == 60; }},
        BrokenTable{"user_setting", [] { Game_Unpack::unpackUserSetting(); },
                    [] { return userSetting.m_tlz == 60 && userSetting.op_s == 1; }},
        BrokenTable{"pvp_setting", [] { Game_Unpack::unpackPVPSetting(); },
                    [] { return pvpSetting.num == 5; }},
        BrokenTable{"user_wujin", [] { Game_Unpack::unpackUserWuJin(); },
                    [] { return userWuJinInfo.time == 0; }}),
    [](const auto& info) { return std::string(info.param.table); });

TEST_F(Account, SaversDoNothingWithoutAUserDatabase) {
    // From here on there is no user database, so the calls below have to return early.
    Game_Unpack::closeDB();
    game_pc.money = 5;
    Game_Unpack::tbUserData();
    Game_Unpack::tbUserSetting();
    Game_Unpack::unpackUser();
    // The loader must leave memory alone as well: resetting it to a new player's values would lose
    // the 5.
    EXPECT_EQ(game_pc.money, 5);
}

} // namespace
