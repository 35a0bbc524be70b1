#pragma once
// A writable folder with a game database built from the package's SQL
// sources (optionally with the English texts) and a user database with the
// player's tables, both open as gameDB and userDB; the game-data containers
// and the random generator start fresh for every test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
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

// The .sql files of one source folder in file-name order.
inline std::vector<std::string> sqlFiles(const std::string& folder) {
    std::vector<std::string> names;
    const std::string dir = std::string(ZAMO_SQL_DIR) + "/" + folder;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".sql") == 0) names.push_back(dir + "/" + n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class TablesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetTables();
        engine::FileUtils::getInstance()->setSearchPaths({testsupport::assetsDir()});
        engine::FileUtils::getInstance()->setWritablePath(dir_.path() + "/");
        engine::UserDefault::getInstance()->reload();
        Tool::seedRandom(7);
        gameDB = openWith("GAME.db", english() ? std::vector<std::string>{"game", "game_en"}
                                               : std::vector<std::string>{"game"});
        userDB = openWith("USER.db", {"user"});
        exec(userDB, "CREATE TABLE IF NOT EXISTS user_ck(id INTEGER PRIMARY KEY,star INTEGER DEFAULT 0,"
                     "state INTEGER DEFAULT 0,kstar INTEGER DEFAULT 0,kstate INTEGER DEFAULT -1)");
        exec(userDB, "CREATE TABLE IF NOT EXISTS user_map(id INTEGER PRIMARY KEY,state INTEGER DEFAULT 0)");
        exec(userDB, "CREATE TABLE IF NOT EXISTS my_atk_npc_logs(id INTEGER PRIMARY KEY,npcid INTEGER DEFAULT 0)");
    }

    void TearDown() override {
        closeDatabase(userDB);
        closeDatabase(gameDB);
        resetTables();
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

private:
    DBTool* openWith(const std::string& name, const std::vector<std::string>& folders) {
        DBTool* db = new DBTool();
        db->initDB(name);
        for (const std::string& folder : folders) {
            for (const std::string& file : sqlFiles(folder)) {
                db->insertData(testsupport::readFile(file));
                EXPECT_EQ(db->resultCode(), 0) << file << ": " << db->errorMessage();
            }
        }
        return db;
    }

    static void closeDatabase(DBTool*& db) {
        if (!db) return;
        db->closeDB();
        delete db;
        db = nullptr;
    }
};

} // namespace tablestest
