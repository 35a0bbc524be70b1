// Upgrade scripts of the game database applied to the user database.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DBTool.h"
#include "GameGlobal.h"
#include "Game_Unpack.h"
#include "PlatformLog.h"
#include "StartTestEnv.h"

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

TEST_F(Upgrade, AFailingScriptIsUndoneNotRecordedAndRetriedAtTheNextStart) {
    scripts({{4, "create table t4(a);insert into nowhere values(1)"}, {5, "create table t5(a)"}});
    storedVersion(3);
    platform::LogCapture log;
    Game_Unpack::checkVersion();
    EXPECT_EQ(userVersion, 3);
    EXPECT_EQ(scalar(userDB, "select v from user_version"), "3");
    EXPECT_FALSE(tableExists("t4"));
    EXPECT_FALSE(tableExists("t5"));
    EXPECT_TRUE(log.contains("upgrade script 4 failed"));

    // The package brings a mended script: the next start applies 4 and 5.
    gameDB->updateData("update game_version set sqls='create table t4(a)' where v=4");
    Game_Unpack::checkVersion();
    EXPECT_EQ(userVersion, 5);
    EXPECT_TRUE(tableExists("t4"));
    EXPECT_TRUE(tableExists("t5"));
}

TEST_F(Upgrade, NothingHappensWithoutAUserDatabase) {
    scripts({{1, "create table t1(a)"}});
    Game_Unpack::closeDB();
    Game_Unpack::checkVersion();
    EXPECT_EQ(userVersion, 0);
    EXPECT_FALSE(Game_Unpack::updateVersion({"create table t1(a)"}, 1));
}

} // namespace
