#pragma once
// A writable folder with copies of the built package databases (the English
// game database when asked) open as gameDB and userDB; the game-data
// containers and the random generator start fresh for every test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DBTool.h"
#include "FileUtils.h"
#include "GameGlobal.h"
#include "Game_Unpack.h"
#include "TestSupport.h"
#include "Tool.h"
#include "UserDefault.h"

namespace tablestest {

inline void resetTables() {
    game_pc = PC();
    userSetting = USER_SETTING();
    fightNPCBaseList.clear();
    npcFetterList.clear();
    fightTXInfoMap.clear();
    fightSEInfoMap.clear();
    fightInfoAtkS.clear();
    fightInfoBSS.clear();
    fightInfoRaidS.clear();
    baobaoList.clear();
    npcGoodsInfoMap.clear();
    npcGoodsRndMap.clear();
    userGoodsList.clear();
    mapInfoList.clear();
    ckInfoList.clear();
    CKArmatureList.clear();
    mapNPCArmatureList.clear();
}

class TablesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetTables();
        engine::FileUtils::getInstance()->setSearchPaths({testsupport::assetsDir()});
        engine::FileUtils::getInstance()->setWritablePath(dir_.path() + "/");
        engine::UserDefault::getInstance()->reload();
        Tool::seedRandom(7);
        languageType = english() ? 1 : 0;
        ASSERT_TRUE(Game_Unpack::checkDBFileExist(DB_GAME, true));
        ASSERT_TRUE(Game_Unpack::checkDBFileExist(DB_USER, false));
        Game_Unpack::openDB();
        ASSERT_NE(gameDB, nullptr);
        ASSERT_NE(userDB, nullptr);
    }

    void TearDown() override {
        Game_Unpack::closeDB();
        resetTables();
        languageType = 0;
        isNewUser = false;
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

    void exec(DBTool* db, const std::string& sql) {
        db->insertData(sql);
        ASSERT_EQ(db->resultCode(), 0) << sql << ": " << db->errorMessage();
    }

    std::vector<Game_Result_Data> rows(DBTool* db, const std::string& sql) {
        std::vector<Game_Result_Data> out;
        db->getDataInfo(sql, out);
        return out;
    }

    int firstInt(DBTool* db, const std::string& sql) {
        std::vector<Game_Result_Data> out = rows(db, sql);
        return out.empty() ? -999999 : std::atoi(out.front().value(0).c_str());
    }

    testsupport::TempDir dir_;
};

} // namespace tablestest
