// Upgrade scripts of the game database applied to the user database.
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <csignal>
#include <sqlite3.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/DBTool.h"
#include "engine/FileUtils.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "log/PlatformLog.h"
#include "StartTestEnv.h"
#include "TestSupport.h"

namespace {

using startenv::query;
using startenv::scalar;

// One row of game_version: the version a script leads to and its statements, separated by
// semicolons.
struct Script {
    int v;
    const char* sqls;
};

// Two empty keyed databases: game_version without a key column, so rows
// come back in the order they were inserted.
class Upgrade : public startenv::StartEnv {
protected:
    void SetUp() override {
        // The base set-up comes first because it resets the globals and points the folders at the
        // test's own, and openDB depends on both. No package copy is made, so both databases start
        // without tables.
        StartEnv::SetUp();
        Game_Unpack::openDB();
        ASSERT_NE(userDB, nullptr);
        ASSERT_NE(gameDB, nullptr);
        gameDB->updateData("create table game_version(v INTEGER, sqls TEXT)");
        userDB->updateData("create table user_version(v INTEGER)");
    }
    void scripts(const std::vector<Script>& rows) {
        // The script text is bound as a value, so quotes and semicolons in it cannot disturb the
        // insert. A failed assertion leaves only this helper, not the test that called it.
        for (const Script& s : rows)
            ASSERT_EQ(gameDB->execBound("insert into game_version(v,sqls) values(?,?)",
                                        {std::to_string(s.v), s.sqls}),
                      0);
    }
    void storedVersion(int v) {
        // The row is inserted, not updated, since the table starts empty. A test calls this at
        // most once; without the call it covers the case of a missing version row.
        userDB->updateData("insert into user_version(v) values(" + std::to_string(v) + ")");
    }
    bool tableExists(const std::string& name) { return userDB->tableIsExist(name); }
};

TEST_F(Upgrade, FromVersionThreeRunsOnlyTheLaterScriptsSkippingNullAndTheEmptyTail) {
    // With version 3 stored, only scripts 4 and 5 may run. Script 4 splits at its semicolons into
    // a create, the word null, an insert and an empty piece after the last semicolon; the null and
    // the empty piece are passed over.
    scripts({{1, "create table t1(a)"},
             {2, "create table t2(a)"},
             {3, "create table t3(a)"},
             {4, "create table t4(a);null;insert into t4 values(4);"},
             {5, "create table t5(a)"}});
    storedVersion(3);
    Game_Unpack::checkVersion();
    EXPECT_EQ(userVersion, 5);
    EXPECT_EQ(scalar(userDB, "select v from user_version"), "5");
    EXPECT_FALSE(tableExists("t1"));
    EXPECT_FALSE(tableExists("t3"));
    // The row proves that the statements after null still ran.
    EXPECT_EQ(query(userDB, "select a from t4"), (std::vector<std::vector<std::string>>{{"4"}}));
    EXPECT_TRUE(tableExists("t5"));
}

TEST_F(Upgrade, WithoutAVersionRowStartsAtZeroAndRunsEveryScript) {
    scripts({{1, "create table t1(a)"}, {2, "create table t2(a)"}});
    Game_Unpack::checkVersion();
    EXPECT_EQ(userVersion, 2);
    // Exactly one row is expected: the missing version row is created, and it ends at the last
    // script's number.
    EXPECT_EQ(query(userDB, "select v from user_version"),
              (std::vector<std::vector<std::string>>{{"2"}}));
    EXPECT_TRUE(tableExists("t1"));
    EXPECT_TRUE(tableExists("t2"));
}

TEST_F(Upgrade, ScriptsRunInNumberOrderWhateverOrderTheTableReturns) {
    // The later script is stored first. Run in table order, its insert would fail because t4 does
    // not exist yet, and the row checked below would be missing.
    scripts({{5, "insert into t4 values(5)"}, {4, "create table t4(a)"}});
    storedVersion(3);
    Game_Unpack::checkVersion();
    EXPECT_EQ(query(userDB, "select a from t4"), (std::vector<std::vector<std::string>>{{"5"}}));
    // The version ends at the highest number, 5, and not at that of the row read last, 4.
    EXPECT_EQ(userVersion, 5);
    EXPECT_EQ(scalar(userDB, "select v from user_version"), "5");
}

TEST_F(Upgrade, AFailingStatementIsLoggedAndTheRestOfTheUpgradeGoesOn) {
    // A column that exists already (an ALTER that failed harmlessly) and a
    // statement on a missing table fail; every other statement runs.
    userDB->updateData("create table user_old(a INTEGER, b INTEGER)");
    // The failing statements stand in the middle of script 4 and at the start of script 5, so the
    // checks cover both the rest of the same script and the scripts that follow.
    scripts({{4, "create table t4(a);insert into nowhere values(1);insert into t4 values(4)"},
             {5, "ALTER TABLE user_old ADD COLUMN b INTEGER DEFAULT 0;create table t5(a)"},
             {6, "insert into t5 values(6)"}});
    storedVersion(3);
    platform::LogCapture log;
    Game_Unpack::checkVersion();
    // A failed statement does not hold the version back: it reaches 6 although scripts 4 and 5
    // each had one.
    EXPECT_EQ(userVersion, 6);
    EXPECT_EQ(scalar(userDB, "select v from user_version"), "6");
    EXPECT_EQ(query(userDB, "select a from t4"), (std::vector<std::vector<std::string>>{{"4"}}));
    EXPECT_EQ(query(userDB, "select a from t5"), (std::vector<std::vector<std::string>>{{"6"}}));
    EXPECT_TRUE(log.contains("no such table: nowhere"));
    EXPECT_TRUE(log.contains("duplicate column name: b"));

    // The numbers are recorded: the next start runs nothing again.
    Game_Unpack::checkVersion();
    // A second run of script 6 would have added another row with 6.
    EXPECT_EQ(query(userDB, "select a from t5"), (std::vector<std::vector<std::string>>{{"6"}}));
}

// SQL function die(): the process is killed in the middle of a statement.
void killProcess(sqlite3_context*, int, sqlite3_value**) { ::kill(::getpid(), SIGKILL); }

TEST_F(Upgrade, AStartKilledInTheMiddleOfAScriptRunsTheScriptAgain) {
    // die() comes after the insert, so the kill strikes when t4 and its row have been written but
    // the script has not reached its end.
    scripts({{4, "create table t4(a);insert into t4 values(4);select die();create table t4b(a)"},
             {5, "create table t5(a)"}});
    storedVersion(3);
    // An SQLite connection must not be carried across a fork, so both databases are closed first,
    // and the child and the parent each open their own.
    Game_Unpack::closeDB();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Game_Unpack::openDB();
        // The function exists only on the child's connection. It ends the process with SIGKILL,
        // which cannot be caught, so no clean-up, commit or rollback of the program's own runs.
        sqlite3_create_function(userDB->connection(), "die", 0, SQLITE_UTF8, nullptr, killProcess, nullptr,
                                nullptr);
        // Not expected to return. If it did, the child would end normally through _exit, without
        // running the rest of the tests a second time, and the WIFSIGNALED check would fail.
        Game_Unpack::checkVersion();
        ::_exit(0);
    }
    int status = 0;
    // Waiting for the child's end also makes sure that its file locks are gone before the parent
    // opens the same databases.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    Game_Unpack::openDB();
    // The statements of a script and its number take effect together: after the kill neither t4
    // nor version 4 is there, so the script counts as not run.
    EXPECT_EQ(scalar(userDB, "select v from user_version"), "3");
    EXPECT_FALSE(tableExists("t4"));
    // The next start runs script 4 whole (die() is unknown now and fails alone).
    Game_Unpack::checkVersion();
    EXPECT_EQ(userVersion, 5);
    // A single row shows that nothing of the first attempt was left. Had t4 survived with its row,
    // the repeated create would have failed and the insert would have added a second 4.
    EXPECT_EQ(query(userDB, "select a from t4"), (std::vector<std::vector<std::string>>{{"4"}}));
    EXPECT_TRUE(tableExists("t4b"));
    EXPECT_TRUE(tableExists("t5"));
}

TEST_F(Upgrade, NothingHappensWithoutAUserDatabase) {
    // The script is stored before closeDB, since it goes through the gameDB connection.
    scripts({{1, "create table t1(a)"}});
    Game_Unpack::closeDB();
    Game_Unpack::checkVersion();
    // The version keeps its start value of 0, and a direct updateVersion reports failure instead
    // of using a missing connection.
    EXPECT_EQ(userVersion, 0);
    EXPECT_FALSE(Game_Unpack::updateVersion({"create table t1(a)"}, 1));
}

// ---------------------------------------------------------------- package scripts

using Schema = std::map<std::string, std::set<std::string>>;

// Maps each table to the set of its column names, leaving out SQLite's internal tables. Column
// order, types and defaults are not kept, so two schemas that differ only in these compare as
// equal.
Schema schemaOf(DBTool* db) {
    Schema schema;
    for (const auto& table :
         query(db, "select name from sqlite_master where type='table' and name not like 'sqlite_%'"))
        for (const auto& column : query(db, "pragma table_info(" + table[0] + ")"))
            schema[table[0]].insert(column[1]);
    return schema;
}

struct OldUserDatabase {
    const char* name;
    std::vector<const char*> statements;
    int money;  // coins the old account holds
};

// GoogleTest finds this by its name and prints the case's name in messages, instead of the raw
// bytes of the struct.
void PrintTo(const OldUserDatabase& d, std::ostream* os) { *os << d.name; }

class OlderRelease : public startenv::StartEnv {
protected:
    // A new start on a folder holding a user database of an earlier release,
    // written by these statements.
    void startOn(const testsupport::TempDir& folder, const std::vector<std::string>& statements) {
        // The restart has to come before the new path is set, because installSeams points the
        // writable folder back at dir_.
        restart();
        engine::FileUtils::getInstance()->setWritablePath(folder.path());
        // The file is written through DBTool with the same DB_USER as the start uses, so the start
        // finds it and can open it. It is closed again before the start does so.
        DBTool old;
        old.initDB(DB_USER);
        for (const std::string& sql : statements) {
            old.insertData(sql);
            ASSERT_EQ(old.resultCode(), 0) << sql;
        }
        old.closeDB();
    }
};

// A user database of an earlier release, upgraded by the package's own game
// database, ends with every table and column of the package's template.
class OldDatabase : public OlderRelease, public ::testing::WithParamInterface<OldUserDatabase> {};

TEST_P(OldDatabase, PackageScriptsBringItToTheTemplateSchema) {
    Game_Unpack::checkUserData();
    Game_Unpack::unpackGameData();
    // Taken from a first start on the fixture's own folder, before startOn resets the globals and
    // closes these connections.
    const Schema templateSchema = schemaOf(userDB);
    const std::string latest = scalar(gameDB, "select max(v) from game_version");

    testsupport::TempDir older;
    startOn(older, std::vector<std::string>(GetParam().statements.begin(), GetParam().statements.end()));
    Game_Unpack::checkUserData();
    Game_Unpack::unpackGameData();
    // Shows that the old file itself was opened and upgraded. A fresh package copy would match the
    // template without any upgrade.
    EXPECT_FALSE(isNewUser);
    EXPECT_EQ(std::to_string(userVersion), latest);
    const Schema upgraded = schemaOf(userDB);
    // The comparison goes one way: whatever the template has must be there, while extra tables of
    // the old database, such as placeholder, may stay. A missing table ends the test, because at()
    // would throw on it.
    for (const auto& table : templateSchema) {
        ASSERT_TRUE(upgraded.count(table.first)) << "missing table " << table.first;
        for (const std::string& column : table.second)
            EXPECT_TRUE(upgraded.at(table.first).count(column))
                << "missing column " << table.first << "." << column;
    }

    // The account is kept and saved like a new installation's.
    EXPECT_EQ(game_pc.money, GetParam().money);
    // 321 differs from the 0 and 100 of the two cases, so finding it in the table proves that the
    // save reached the upgraded database.
    game_pc.money = 321;
    Game_Unpack::tbUserData();
    EXPECT_EQ(scalar(userDB, "select money from user"), "321");
    // The folder object older is destroyed at the end of this body, before TearDown runs, so the
    // connections into it are closed here.
    Game_Unpack::closeDB();
}

// The first case has neither a user table nor a version, so its money is 0. The second stores
// version 0 and an account with 100 coins, which the upgrade must carry over.
INSTANTIATE_TEST_SUITE_P(
    Releases, OldDatabase,
    ::testing::Values(
        OldUserDatabase{"empty", {"create table placeholder(a)"}, 0},
        OldUserDatabase{
            "firstRelease",
            {"create table user(uid INTEGER DEFAULT 0,money INTEGER DEFAULT 0,gold INTEGER DEFAULT 0,"
             "tlz INTEGER DEFAULT 0,ust INTEGER DEFAULT 0)",
             "insert into user(uid,money,tlz) values(7,100,60)",
             "create table user_setting(touch_k INTEGER DEFAULT 0,touch_ck_id INTEGER DEFAULT 0,"
             "touch_kck_id INTEGER DEFAULT 0,s_pt INTEGER DEFAULT 0,u_in_f_n INTEGER DEFAULT 0,"
             "op_s INTEGER DEFAULT 1,pay_s_lb INTEGER DEFAULT 0,pay_b_lb INTEGER DEFAULT 0,"
             "s_kefu_time INTEGER DEFAULT 0,m_tlz INTEGER DEFAULT 60,tlz_time INTEGER DEFAULT 0,"
             "f_n_list TEXT DEFAULT '0',xf_num INTEGER DEFAULT 0,xf_time INTEGER DEFAULT 0,"
             "fx_ts INTEGER DEFAULT 0,fx_num INTEGER DEFAULT 0,fx_state INTEGER DEFAULT 0,"
             "lb_num INTEGER DEFAULT 0,lb_time INTEGER DEFAULT 0,d7_num INTEGER DEFAULT 0,"
             "d7_time INTEGER DEFAULT 0,pj_state INTEGER DEFAULT 0,u_p_time INTEGER DEFAULT 0,"
             "u_p_jh INTEGER DEFAULT 0,sd_time INTEGER DEFAULT 0,sd_num INTEGER DEFAULT 0,"
             "s_h_gn INTEGER DEFAULT 1)",
             "insert into user_setting(m_tlz) values(60)",
             "create table user_version(v INTEGER)", "insert into user_version(v) values(0)"},
            100}),
    [](const auto& info) { return std::string(info.param.name); });

// Fights whose results waited for the server under an earlier release (in
// pvp_setting's and user_wujin's own columns, and the PVP serial it gave
// out) move into mode_outcome at the next start with the fields they were
// sent with, still waiting, to be decided by their mode; the PVP serials go
// on from the last one given; a second start moves nothing again.
class EarlierOutcome : public OlderRelease {
protected:
    void startOnEarlierRelease(const std::vector<std::string>& rows) {
        // This first start only serves to read the package's latest version from its game
        // database.
        Game_Unpack::checkUserData();
        Game_Unpack::unpackGameData();
        const std::string latest = scalar(gameDB, "select max(v) from game_version");
        // SQLite computes the stored version: with a latest of 40 the text "40 - 1" stores 39, so
        // only the script with the highest number is still due.
        std::vector<std::string> statements = {
            "create table user_version(v INTEGER)", "insert into user_version(v) values(" + latest + " - 1)",
            "create table pvp_setting(pvp_atk_f_n_list TEXT DEFAULT '0',pvp_def_f_n_list TEXT DEFAULT '0',"
            "time INTEGER DEFAULT 0,num INTEGER DEFAULT 0,exc INTEGER DEFAULT 0,pend_uid INTEGER DEFAULT 0,"
            "pend_win INTEGER DEFAULT 0,pend_exc INTEGER DEFAULT 0,pend_serial INTEGER DEFAULT 0,"
            "last_serial INTEGER DEFAULT 0)",
            "create table user_wujin(time INTEGER DEFAULT 0,f_n_list TEXT DEFAULT '0',num INTEGER DEFAULT 0,"
            "max_fen INTEGER DEFAULT 0,dmax_fen INTEGER DEFAULT 0,p_fen INTEGER DEFAULT 0,p_num INTEGER DEFAULT 0,"
            "plist TEXT DEFAULT '',pend_num INTEGER DEFAULT 0,pend_p1 INTEGER DEFAULT 0,pend_gain INTEGER DEFAULT 0,"
            "pend_win INTEGER DEFAULT 0,pend_team TEXT DEFAULT '')"};
        // The test's rows come after the create statements, because they need those tables.
        statements.insert(statements.end(), rows.begin(), rows.end());
        testsupport::TempDir* older = new testsupport::TempDir;
        // The folder is kept in the fixture, since startAgain returns to it and the test goes on
        // reading from it after this method ends. It is removed with the fixture, after TearDown
        // has closed the connections.
        folders_.emplace_back(older);
        startOn(*older, statements);
        Game_Unpack::checkUserData();
    }
    // The next start of the same installation.
    void startAgain() {
        restart();
        // restart() has set the path back to dir_, so the older folder has to be set again before
        // the start.
        engine::FileUtils::getInstance()->setWritablePath(folders_.back()->path());
        Game_Unpack::checkUserData();
    }
    // The order by mode fixes the positions: the endless result, mode 1, comes before the PVP one,
    // mode 2.
    static std::vector<std::vector<std::string>> outcomes() {
        return query(userDB, "select mode,serial,last_serial,decided,win,p1,p2,p3,p4,text,gain from mode_outcome "
                             "order by mode");
    }
    std::vector<std::unique_ptr<testsupport::TempDir>> folders_;
};

TEST_F(EarlierOutcome, APvpReportAndAnEndlessResultWaitingMoveWithTheirFieldsAndStillWait) {
    startOnEarlierRelease({
        "insert into pvp_setting(pvp_atk_f_n_list,num,exc,pend_uid,pend_win,pend_exc,pend_serial,last_serial) "
        "values('3,5',4,2,30001,1,2,5,5)",
        "insert into user_wujin(time,f_n_list,num,p_fen,p_num,plist,pend_num,pend_p1,pend_gain,pend_win,pend_team) "
        "values(20231114,'3,5',1,50,3,'12|22',3,4200,700,1,'3,5,1')"});
    // In the endless row 4200 comes from pend_p1, 3 from pend_num, the text from pend_team and 700
    // from pend_gain. Its old table has no serial, so it gets 1, while the PVP row keeps its 5.
    // Both have decided at 0, which means still waiting.
    EXPECT_EQ(outcomes(), (std::vector<std::vector<std::string>>{
                              {"1", "1", "1", "0", "1", "4200", "3", "0", "0", "3,5,1", "700"},
                              {"2", "5", "5", "0", "1", "30001", "1", "2", "5", "", "0"}}));
    // The old columns are cleared once their content has moved, so a later start finds nothing
    // there to move.
    EXPECT_EQ(query(userDB, "select pend_serial,pend_uid from pvp_setting"),
              (std::vector<std::vector<std::string>>{{"0", "0"}}));
    // Only the waiting fields of user_wujin are cleared; the progress in p_num, plist and p_fen
    // stays.
    EXPECT_EQ(query(userDB, "select pend_num,p_num,plist,p_fen from user_wujin"),
              (std::vector<std::vector<std::string>>{{"0", "3", "12|22", "50"}}));
    EXPECT_EQ(Game_Unpack::loadModeOutcome(MODE_OUTCOME_PVP).serial, 5);
    EXPECT_EQ(Game_Unpack::nextModeSerial(Game_Unpack::loadModeOutcome(MODE_OUTCOME_PVP).last_serial), 6);
    // The next start moves nothing again and keeps what waits.
    startAgain();
    EXPECT_EQ(outcomes().size(), 2u);
    EXPECT_EQ(outcomes()[1][1], "5");
    Game_Unpack::closeDB();
}

TEST_F(EarlierOutcome, TheLastPvpSerialGivenOutIsKeptWhenNothingWaits) {
    startOnEarlierRelease({"insert into pvp_setting(num,exc,last_serial) values(4,2,9)",
                           "insert into user_wujin(time) values(20231114)"});
    // The PVP row exists only to carry last_serial 9, with serial 0 and decided 1 because nothing
    // waits. The endless mode has no old serial to keep, so it gets no row.
    EXPECT_EQ(outcomes(), (std::vector<std::vector<std::string>>{
                              {"2", "0", "9", "1", "0", "0", "0", "0", "0", "", "0"}}));
    EXPECT_EQ(Game_Unpack::nextModeSerial(Game_Unpack::loadModeOutcome(MODE_OUTCOME_PVP).last_serial), 10);
    Game_Unpack::closeDB();
}

// A kept outcome stays as it is when the upgrade scripts run over the
// database again (a user version behind the package's).
TEST_F(EarlierOutcome, AWaitingOutcomeSurvivesTheUpgradeScriptsUnchanged) {
    startOnEarlierRelease({"insert into pvp_setting(num) values(4)", "insert into user_wujin(time) values(1)"});
    MODE_OUTCOME_INFO o;
    o.mode = MODE_OUTCOME_ENDLESS;
    o.serial = 7;
    o.win = 1;
    o.p1 = 6300;
    o.p2 = 4;
    o.text = "3,5,1";
    o.rewards = {{Game_Unpack::GrantCoins, 80, 0}, {Game_Unpack::GrantItem, 100, 2}};
    o.gain = 1300;
    o.next_num = 5;
    o.next_plist = "981|982";
    ASSERT_TRUE(Game_Unpack::keepModeOutcome(o));
    // With version 0 stored, the next start runs the package's scripts again from the first one,
    // over a mode_outcome table that already holds this row.
    userDB->updateData("update user_version set v=0");
    startAgain();
    const MODE_OUTCOME_INFO kept = Game_Unpack::loadModeOutcome(MODE_OUTCOME_ENDLESS);
    EXPECT_EQ(kept.serial, 7);
    // last_serial is not set above, yet it loads as 7, the serial of the outcome that was kept.
    EXPECT_EQ(kept.last_serial, 7);
    EXPECT_EQ(kept.p1, 6300);
    EXPECT_EQ(kept.text, "3,5,1");
    EXPECT_EQ(kept.rewards, o.rewards);
    EXPECT_EQ(kept.next_plist, "981|982");
    EXPECT_EQ(kept.next_num, 5);
    Game_Unpack::closeDB();
}

} // namespace
