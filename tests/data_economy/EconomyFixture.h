#pragma once
// A fresh writable folder with the packaged user and game databases open as
// userDB and gameDB, every global of the economy back at its start value, and
// the wall clock under the test's control.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/DBTool.h"
#include "GameDataEnv.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "TestSupport.h"
#include "tool/Tool.h"

namespace economytest {

// The shared reset, with the settings row's run-time values an economy
// test starts from.
inline void resetGlobals() {
    testsupport::GameDataEnv::resetGlobals();
    userSetting.festival_goal = 3000;
    userSetting.monkey_num = 1;
}

class EconomyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobals();
        testsupport::GameDataEnv::useFolders(dir_.path(), testsupport::assetsDir());
        setNow(1700000000000LL);
        Game_Unpack::initSystemData();
        if (withDatabases()) openDatabases();
    }

    void TearDown() override {
        closeDatabase(userDB);
        closeDatabase(gameDB);
        Tool::setClockForTest({});
        Game_Unpack::setStoreQuery({});
        resetGlobals();
    }

    virtual bool withDatabases() const { return true; }

    void openDatabases() {
        ASSERT_TRUE(testsupport::GameDataEnv::openPackageDatabases(dir_.path()));
        ASSERT_TRUE(gameDB->tableIsExist("ach"));
        Game_Unpack::unpackUser();
        Game_Unpack::unpackUserSetting();
    }

    // The hero and item tables of the content, as the game-data load reads them.
    void loadHeroTables() {
        Game_Unpack::unpackNPCGoodsInfo();
        Game_Unpack::unpackNPCInfo();
        Game_Unpack::unpackFightAtks();
        Game_Unpack::unpackFightBSs();
        Game_Unpack::unpackFightRaid();
        Game_Unpack::unpackFightTX();
        Game_Unpack::unpackFightSE();
    }

    // Closes the connection and reopens the same file: what a restart sees.
    void reopenUserDB() {
        closeDatabase(userDB);
        userDB = new DBTool();
        userDB->initDB("USER.db");
    }

    void setNow(int64_t ms) {
        now_ = ms;
        Tool::setClockForTest([this] { return now_; });
    }

    void exec(DBTool* db, const std::string& sql) { ASSERT_TRUE(testsupport::GameDataEnv::exec(db, sql)); }

    std::vector<Game_Result_Data> rows(DBTool* db, const std::string& sql) {
        return testsupport::GameDataEnv::rows(db, sql);
    }

    std::string firstValue(DBTool* db, const std::string& sql) {
        std::vector<Game_Result_Data> out = rows(db, sql);
        return out.empty() ? std::string("<no row>") : out.front().value(0);
    }

    int firstInt(DBTool* db, const std::string& sql) {
        return std::atoi(firstValue(db, sql).c_str());
    }

    testsupport::TempDir dir_;
    int64_t now_ = 0;

private:
    static void closeDatabase(DBTool*& db) { testsupport::GameDataEnv::closeDatabase(db); }
};

// Same globals and clock, no databases.
class NoDatabaseFixture : public EconomyFixture {
protected:
    bool withDatabases() const override { return false; }
};

} // namespace economytest
