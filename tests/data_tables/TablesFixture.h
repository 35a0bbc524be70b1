#pragma once
// A writable folder with copies of the built package databases (the English
// game database when asked) open as gameDB and userDB; the game-data
// containers and the random generator start fresh for every test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "data/DBTool.h"
#include "GameDataEnv.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "TestSupport.h"
#include "tool/Tool.h"

namespace tablestest {


class TablesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::GameDataEnv::resetGlobals();
        testsupport::GameDataEnv::useFolders(dir_.path(), testsupport::assetsDir());
        Tool::seedRandom(7);
        languageType = english() ? 1 : 0;
        ASSERT_TRUE(Game_Unpack::checkDBFileExist(DB_GAME, true));
        ASSERT_TRUE(Game_Unpack::checkDBFileExist(DB_USER, false));
        Game_Unpack::openDB();
        ASSERT_NE(gameDB, nullptr);
        ASSERT_NE(userDB, nullptr);
    }

    void TearDown() override {
        testsupport::GameDataEnv::resetGlobals();
    }

    virtual bool english() const { return false; }

    // Loads the game tables of the five families in the start-up order.
    void loadContent() {
        Game_Unpack::unpackNPCGoodsInfo();
        Game_Unpack::unpackNPCInfo();
        Game_Unpack::unpackFightAtks();
        Game_Unpack::unpackFightBSs();
        Game_Unpack::unpackFightRaid();
        Game_Unpack::unpackFightTX();
        Game_Unpack::unpackFightSE();
        Game_Unpack::unpackMapInfo();
        Game_Unpack::unpackMapNPCArmature();
        Game_Unpack::unpackCKArmature();
        Game_Unpack::unpackNPCFetters();
    }

    void exec(DBTool* db, const std::string& sql) { ASSERT_TRUE(testsupport::GameDataEnv::exec(db, sql)); }

    std::vector<Game_Result_Data> rows(DBTool* db, const std::string& sql) {
        return testsupport::GameDataEnv::rows(db, sql);
    }

    int firstInt(DBTool* db, const std::string& sql) {
        std::vector<Game_Result_Data> out = rows(db, sql);
        return out.empty() ? -999999 : std::atoi(out.front().value(0).c_str());
    }

    testsupport::TempDir dir_;
};

} // namespace tablestest
