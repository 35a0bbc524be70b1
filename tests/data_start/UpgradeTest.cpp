// Upgrade scripts of the game database applied to the user database.
#include <map>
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

struct Script {
    int v;
    const char* sqls;
};

// Two empty keyed databases: game_version without a key column, so rows
// come back in the order they were inserted.
class Upgrade : public startenv::StartEnv {
protected:
    void SetUp() override {
        StartEnv::SetUp();
        Game_Unpack::openDB();
        ASSERT_NE(userDB, nullptr);
        ASSERT_NE(gameDB, nullptr);
        gameDB->updateData("create table game_version(v INTEGER, sqls TEXT)");
        userDB->updateData("create table user_version(v INTEGER)");
    }
    void scripts(const std::vector<Script>& rows) {
        for (const Script& s : rows)
            ASSERT_EQ(gameDB->execBound("insert into game_version(v,sqls) values(?,?)",
                                        {std::to_string(s.v), s.sqls}),
                      0);
    }
    void storedVersion(int v) {
        userDB->updateData("insert into user_version(v) values(" + std::to_string(v) + ")");
    }
    bool tableExists(const std::string& name) { return userDB->tableIsExist(name); }
};

TEST_F(Upgrade, FromVersionThreeRunsOnlyTheLaterScriptsSkippingNullAndTheEmptyTail) {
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
    EXPECT_EQ(query(userDB, "select a from t4"), (std::vector<std::vector<std::string>>{{"4"}}));
    EXPECT_TRUE(tableExists("t5"));
}

TEST_F(Upgrade, WithoutAVersionRowStartsAtZeroAndRunsEveryScript) {
    scripts({{1, "create table t1(a)"}, {2, "create table t2(a)"}});
    Game_Unpack::checkVersion();
    EXPECT_EQ(userVersion, 2);
    EXPECT_EQ(query(userDB, "select v from user_version"),
              (std::vector<std::vector<std::string>>{{"2"}}));
    EXPECT_TRUE(tableExists("t1"));
    EXPECT_TRUE(tableExists("t2"));
}

TEST_F(Upgrade, ScriptsRunInNumberOrderWhateverOrderTheTableReturns) {
    scripts({{5, "insert into t4 values(5)"}, {4, "create table t4(a)"}});
    storedVersion(3);
    Game_Unpack::checkVersion();
    EXPECT_EQ(query(userDB, "select a from t4"), (std::vector<std::vector<std::string>>{{"5"}}));
    EXPECT_EQ(userVersion, 5);
    EXPECT_EQ(scalar(userDB, "select v from user_version"), "5");
}

TEST_F(Upgrade, AFailingStatementIsLoggedAndTheRestOfTheUpgradeGoesOn) {
    // A column that exists already (an ALTER that failed harmlessly) and a
    // statement on a missing table fail; every other statement runs.
    userDB->updateData("create table user_old(a INTEGER, b INTEGER)");
    scripts({{4, "create table t4(a);insert into nowhere values(1);insert into t4 values(4)"},
             {5, "ALTER TABLE user_old ADD COLUMN b INTEGER DEFAULT 0;create table t5(a)"},
             {6, "insert into t5 values(6)"}});
    storedVersion(3);
    platform::LogCapture log;
    Game_Unpack::checkVersion();
    EXPECT_EQ(userVersion, 6);
    EXPECT_EQ(scalar(userDB, "select v from user_version"), "6");
    EXPECT_EQ(query(userDB, "select a from t4"), (std::vector<std::vector<std::string>>{{"4"}}));
    EXPECT_EQ(query(userDB, "select a from t5"), (std::vector<std::vector<std::string>>{{"6"}}));
    EXPECT_TRUE(log.contains("no such table: nowhere"));
    EXPECT_TRUE(log.contains("duplicate column name: b"));

    // The numbers are recorded: the next start runs nothing again.
    Game_Unpack::checkVersion();
    EXPECT_EQ(query(userDB, "select a from t5"), (std::vector<std::vector<std::string>>{{"6"}}));
}

// SQL function die(): the process is killed in the middle of a statement.
void killProcess(sqlite3_context*, int, sqlite3_value**) { ::kill(::getpid(), SIGKILL); }

TEST_F(Upgrade, AStartKilledInTheMiddleOfAScriptRunsTheScriptAgain) {
    scripts({{4, "create table t4(a);insert into t4 values(4);select die();create table t4b(a)"},
             {5, "create table t5(a)"}});
    storedVersion(3);
    Game_Unpack::closeDB();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Game_Unpack::openDB();
        sqlite3_create_function(userDB->connection(), "die", 0, SQLITE_UTF8, nullptr, killProcess, nullptr,
                                nullptr);
        Game_Unpack::checkVersion();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    Game_Unpack::openDB();
    EXPECT_EQ(scalar(userDB, "select v from user_version"), "3");
    EXPECT_FALSE(tableExists("t4"));
    // The next start runs script 4 whole (die() is unknown now and fails alone).
    Game_Unpack::checkVersion();
    EXPECT_EQ(userVersion, 5);
    EXPECT_EQ(query(userDB, "select a from t4"), (std::vector<std::vector<std::string>>{{"4"}}));
    EXPECT_TRUE(tableExists("t4b"));
    EXPECT_TRUE(tableExists("t5"));
}

TEST_F(Upgrade, NothingHappensWithoutAUserDatabase) {
    scripts({{1, "create table t1(a)"}});
    Game_Unpack::closeDB();
    Game_Unpack::checkVersion();
    EXPECT_EQ(userVersion, 0);
    EXPECT_FALSE(Game_Unpack::updateVersion({"create table t1(a)"}, 1));
}

// ---------------------------------------------------------------- package scripts

using Schema = std::map<std::string, std::set<std::string>>;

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

void PrintTo(const OldUserDatabase& d, std::ostream* os) { *os << d.name; }

class OlderRelease : public startenv::StartEnv {
protected:
    // A new start on a folder holding a user database of an earlier release,
    // written by these statements.
    void startOn(const testsupport::TempDir& folder, const std::vector<std::string>& statements) {
        restart();
        engine::FileUtils::getInstance()->setWritablePath(folder.path());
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
    const Schema templateSchema = schemaOf(userDB);
    const std::string latest = scalar(gameDB, "select max(v) from game_version");

    testsupport::TempDir older;
    startOn(older, std::vector<std::string>(GetParam().statements.begin(), GetParam().statements.end()));
    Game_Unpack::checkUserData();
    Game_Unpack::unpackGameData();
    EXPECT_FALSE(isNewUser);
    EXPECT_EQ(std::to_string(userVersion), latest);
    const Schema upgraded = schemaOf(userDB);
    for (const auto& table : templateSchema) {
        ASSERT_TRUE(upgraded.count(table.first)) << "missing table " << table.first;
        for (const std::string& column : table.second)
            EXPECT_TRUE(upgraded.at(table.first).count(column))
                << "missing column " << table.first << "." << column;
    }

    // The account is kept and saved like a new installation's.
    EXPECT_EQ(game_pc.money, GetParam().money);
    game_pc.money = 321;
    Game_Unpack::tbUserData();
    EXPECT_EQ(scalar(userDB, "select money from user"), "321");
    Game_Unpack::closeDB();
}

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

// An endless run of a release without the pending fight: its row is kept and
// the columns of a fight waiting for its result are added at start, empty.
class EndlessUpgrade : public OlderRelease {};

TEST_F(EndlessUpgrade, ARunOfAnEarlierReleaseKeepsItsRowAndGainsAnEmptyPendingFight) {
    Game_Unpack::checkUserData();
    Game_Unpack::unpackGameData();
    const std::string latest = scalar(gameDB, "select max(v) from game_version");
    testsupport::TempDir older;
    startOn(older, {
                 "create table user_version(v INTEGER)", "insert into user_version(v) values(" + latest + ")",
                 "create table user_wujin(time INTEGER DEFAULT 0,f_n_list TEXT DEFAULT '0',num INTEGER DEFAULT 0,"
                 "max_fen INTEGER DEFAULT 0,dmax_fen INTEGER DEFAULT 0,p_fen INTEGER DEFAULT 0,p_num INTEGER DEFAULT 0,"
                 "plist TEXT DEFAULT '')",
                 "insert into user_wujin(time,f_n_list,num,max_fen,p_fen,p_num,plist) values(20231114,'3,5',1,900,50,3,"
                 "'12|22')"});
    Game_Unpack::checkUserData();
    Game_Unpack::unpackGameData();
    EXPECT_EQ(query(userDB, "select p_num,plist,p_fen,pend_num,pend_p1,pend_gain,pend_win,pend_team from user_wujin"),
              (std::vector<std::vector<std::string>>{{"3", "12|22", "50", "0", "0", "0", "0", ""}}));
    EXPECT_EQ(userWuJinInfo.p_num, 3);
    EXPECT_EQ(userWuJinInfo.plist, "12|22");
    EXPECT_EQ(userWuJinInfo.pend_num, 0);
    userWuJinInfo.pend_num = 3;
    userWuJinInfo.pend_team = "3,5,1";
    EXPECT_TRUE(Game_Unpack::tbUserWuJin());
    EXPECT_EQ(query(userDB, "select pend_num,pend_team from user_wujin"),
              (std::vector<std::vector<std::string>>{{"3", "3,5,1"}}));
    Game_Unpack::closeDB();
}

} // namespace
