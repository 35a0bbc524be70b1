// The endless ready screen's writes on the packaged user database: a new run
// spends one run and clears the score, a restart clears the run and gives no
// run back, the fifth hero slot costs 300 premium currency in one grant with
// its setting; a write that fails changes nothing, in the file or in memory.
#include <gtest/gtest.h>

#include <string>

#include "GameDataEnv.h"
#include "TestSupport.h"

#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "endless/EndlessRun.h"

namespace {

// Runs the writes of EndlessRun on real database files in a temporary folder. SetUp resets the
// globals and opens the databases before it unpacks the user, the settings and the run record,
// which fill the globals the tests compare. Each test brings memory and file to the same start,
// makes its call and then checks the state it left. A failing write is played by a trigger that
// aborts updates; it has to be installed after the test's own preparing writes, since it would
// refuse those too.
class EndlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::GameDataEnv::resetGlobals();
        testsupport::GameDataEnv::useFolders(dir_.path(), testsupport::assetsDir());
        Game_Unpack::initSystemData();
        ASSERT_TRUE(testsupport::GameDataEnv::openPackageDatabases(dir_.path()));
        Game_Unpack::unpackUser();
        Game_Unpack::unpackUserSetting();
        Game_Unpack::unpackUserWuJin();
    }
    void TearDown() override {
        // The databases are closed while dir_, which holds their files, still exists; members are
        // destroyed only after TearDown.
        testsupport::GameDataEnv::closeDatabase(userDB);
        testsupport::GameDataEnv::closeDatabase(gameDB);
        testsupport::GameDataEnv::resetGlobals();
    }

    // The run record as "num p_num p_fen plist", from memory or the file.
    static std::string inMemory() {
        const USER_WUJIN_INFO& w = userWuJinInfo;
        // An empty plist still leaves the space before it, which is why the expected texts end in
        // one, as in "0 0 0 ".
        return std::to_string(w.num) + " " + std::to_string(w.p_num) + " " + std::to_string(w.p_fen) + " " + w.plist;
    }
    static std::string inFile() {
        // The columns come in the order inMemory uses, so one expected text serves for both
        // copies.
        const auto rows = testsupport::GameDataEnv::rows(userDB, "select num,p_num,p_fen,plist from user_wujin");
        if (rows.empty()) return "(no row)";
        const auto& r = rows.front();
        return r.value(0) + " " + r.value(1) + " " + r.value(2) + " " + r.value(3);
    }
    static int intOf(const std::string& sql) {
        const auto rows = testsupport::GameDataEnv::rows(userDB, sql);
        // No case expects -1, so a missing row cannot pass for a value.
        return rows.empty() ? -1 : std::stoi(rows.front().value(0));
    }
    // SQLite's abort undoes the refused statement and makes it fail. The trigger fires for UPDATE
    // only, and its name is fixed, so a second one needs the first dropped.
    static void refuseUpdates(const char* table) {
        ASSERT_TRUE(testsupport::GameDataEnv::exec(userDB, std::string("create trigger refuse before update on ") +
                                                               table + " begin select raise(abort, 'refused'); end"));
    }
    void setRun(int num, int pNum, int pFen, const std::string& plist) {
        userWuJinInfo.num = num;
        userWuJinInfo.p_num = pNum;
        userWuJinInfo.p_fen = pFen;
        userWuJinInfo.plist = plist;
        // Writes the record just set, so that memory and file agree before the call under test.
        ASSERT_TRUE(Game_Unpack::tbUserWuJin());
    }

    testsupport::TempDir dir_;
};

TEST_F(EndlessRunTest, ANewRunSpendsOneRunAndStartsFromNoScore) {
    setRun(1, 0, 700, "");
    // The last run is spent, num 1 to 0, and the 700 points left from before are cleared.
    EXPECT_TRUE(EndlessRun::spendRun());
    EXPECT_EQ(inMemory(), "0 0 0 ");
    EXPECT_EQ(inFile(), "0 0 0 ");
    // None left: refused, nothing changes.
    EXPECT_FALSE(EndlessRun::spendRun());
    EXPECT_EQ(inFile(), "0 0 0 ");
    // A write that fails changes nothing.
    setRun(2, 0, 700, "");
    refuseUpdates("user_wujin");
    EXPECT_FALSE(EndlessRun::spendRun());
    // The refused write must leave the old values in memory as well, or the game would show a run
    // spent that the file still has.
    EXPECT_EQ(inMemory(), "2 0 700 ");
    EXPECT_EQ(inFile(), "2 0 700 ");
}

TEST_F(EndlessRunTest, ARestartClearsTheRunAndGivesNoRunBack) {
    setRun(1, 3, 4200, "7,8,9,10");
    EXPECT_TRUE(EndlessRun::abandonRun());
    // The fight number, score and phase list are cleared, but num stays 1: the run was paid for at
    // its start.
    EXPECT_EQ(inMemory(), "1 0 0 ");
    EXPECT_EQ(inFile(), "1 0 0 ");
    setRun(1, 3, 4200, "7,8,9,10");
    refuseUpdates("user_wujin");
    EXPECT_FALSE(EndlessRun::abandonRun());
    EXPECT_EQ(inMemory(), "1 3 4200 7,8,9,10");
}

TEST_F(EndlessRunTest, TheFifthSlotCostsThreeHundredInOneGrantWithItsSetting) {
    const struct {
        const char* what;
        int gold;
        bool breakSettings;
        Game_Unpack::GrantOutcome outcome;
    } cases[] = {
        {"299: short, nothing charged", 299, false, Game_Unpack::GrantOutcome::Short},
        {"300, the setting not written: neither", 300, true, Game_Unpack::GrantOutcome::Failed},
        {"300: bought", 300, false, Game_Unpack::GrantOutcome::Granted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets its own gold and an unbought slot, so none depends on the outcome before
        // it.
        game_pc.gold = c.gold;
        userSetting.u_in_f_n = 0;
        ASSERT_TRUE(Game_Unpack::tbUserData());
        ASSERT_TRUE(Game_Unpack::tbUserSetting());
        if (c.breakSettings) refuseUpdates("user_setting");
        EXPECT_EQ(EndlessRun::buyExtraSlot(), c.outcome);
        const bool bought = c.outcome == Game_Unpack::GrantOutcome::Granted;
        EXPECT_EQ(Game_Unpack::getGold(), bought ? 0 : c.gold);
        // In the Failed case the gold would have sufficed and only the update of user_setting is
        // refused. The 300 must still be in the file, which shows that charge and setting are kept
        // or dropped together.
        EXPECT_EQ(intOf("select gold from user"), bought ? 0 : c.gold);
        EXPECT_EQ(userSetting.u_in_f_n, bought ? 1 : 0);
        EXPECT_EQ(intOf("select u_in_f_n from user_setting"), bought ? 1 : 0);
        if (c.breakSettings) {
            // The next case writes user_setting itself and would be refused while the trigger
            // stands.
            ASSERT_TRUE(testsupport::GameDataEnv::exec(userDB, "drop trigger refuse"));
        }
    }
}

} // namespace
