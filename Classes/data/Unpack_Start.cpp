#include "data/Unpack_Start.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <sqlite3.h>
#include <sys/stat.h>

#include "data/DBTool.h"
#include "engine/FileUtils.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "log/PlatformLog.h"
#include "data/StartPlatform.h"
#include "data/ToolSeam.h"

namespace {

const char* kTag = "Game_Unpack";

std::string formatSql(const char* fmt, long long value) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, value);
    return buf;
}

// The package asset that fills a database file of the writable folder.
std::string assetNameFor(const std::string& name) {
    if (languageType == 1 && name == DB_GAME) return "GAME_en.db";
    return name;
}

bool fileExists(const std::string& path) {
    FILE* probe = std::fopen(path.c_str(), "rb");
    if (!probe) return false;
    std::fclose(probe);
    return true;
}

// True when the target is a plain file (not a link) holding exactly the
// content: a copy of it would change nothing.
bool holdsAlready(const std::string& target, const std::string& content) {
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<size_t>(st.st_size) != content.size())
        return false;
    std::string current;
    return engine::FileUtils::getInstance()->getContents(target, current) && current == content;
}

// Writes the whole content next to the target (in a new file, never through
// a link) and renames it into place, so a failed copy never leaves a
// truncated database behind.
bool replaceFile(const std::string& target, const std::string& content) {
    return engine::FileUtils::getInstance()->writeFileAtomically(target, content.data(), content.size());
}

// A column counts as missing when selecting it gives no row.
bool selectGivesNoRow(const std::string& sql) {
    std::vector<Game_Result_Data> rows;
    userDB->getDataInfo(sql, rows);
    return rows.empty();
}

bool run(DBTool* db, const std::string& sql) {
    db->updateData(sql);
    return db->resultCode() == 0;
}

// True while a transaction is open on the connection.
bool inTransaction(DBTool* db) { return db->connection() && !sqlite3_get_autocommit(db->connection()); }

} // namespace

void Game_Unpack::checkUserData() {
    if (initCheckData) return;
    checkDBFileExist(DB_USER, false);
    checkDBFileExist(DB_GAME, true);
    Game_Unpack::openDB();
    Game_Unpack::dealClientUpdate();
    Game_Unpack::initSystemData();
    Game_Unpack::checkVersion();
    Game_Unpack::adoptEarlierOutcomes();
    Game_Unpack::unpackGamePayInfoType();
    Game_Unpack::checkYJTimeOut();
    Game_Unpack::unpackUser();
    Game_Unpack::unpackUserSetting();
}

bool Game_Unpack::checkDBFileExist(const std::string& name, bool force) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string target = files->getWritablePath() + name;
    if (!force && fileExists(target)) return true;

    const std::string asset = assetNameFor(name);
    std::string content;
    if (!files->getContents(asset, content) || content.empty()) {
        PLOG_E(kTag, "package asset %s cannot be read; %s left as it was", asset.c_str(),
               name.c_str());
        return false;
    }
    // Every start puts the package's game database in place; when the file
    // there is that copy already (the usual start), it is not written again.
    if (force && holdsAlready(target, content)) return true;
    if (!replaceFile(target, content)) {
        PLOG_E(kTag, "copy of %s to the writable folder failed; %s left as it was",
               asset.c_str(), name.c_str());
        return false;
    }
    if (name == DB_USER) isNewUser = true;
    return true;
}

void Game_Unpack::openDB() {
    if (!userDB) {
        userDB = new DBTool();
        userDB->initDB(DB_USER);
        // A file no known key opens was kept aside: start from the package copy.
        if (!userDB->connection() && checkDBFileExist(DB_USER, false)) userDB->initDB(DB_USER);
    }
    if (!gameDB) {
        gameDB = new DBTool();
        gameDB->initDB(DB_GAME);
    }
}

void Game_Unpack::closeDB() {
    if (userDB) {
        userDB->closeDB();
        delete userDB;
        userDB = nullptr;
    }
    if (gameDB) {
        gameDB->closeDB();
        delete gameDB;
        gameDB = nullptr;
    }
}

void Game_Unpack::dealClientUpdate() {
    if (!userDB) return;
    if (selectGivesNoRow("select uniquetype from user"))
        userDB->insertColumnToTable("ALTER TABLE user ADD COLUMN uniquetype INTEGER DEFAULT 0");
    if (selectGivesNoRow("select uniqueno from user"))
        userDB->insertColumnToTable("ALTER TABLE user ADD COLUMN uniqueno TEXT DEFAULT ''");
    if (selectGivesNoRow("select areaId from user"))
        userDB->insertColumnToTable("ALTER TABLE user ADD COLUMN areaId INTEGER DEFAULT 0");

    std::vector<Game_Result_Data> rows;
    userDB->getDataInfo("select last_login_date from user_setting", rows);
    if (rows.empty()) {
        userDB->insertColumnToTable(
            "ALTER TABLE user_setting ADD COLUMN last_login_date INTEGER DEFAULT 0");
    } else {
        // A date of 0 means no start was stamped yet: not a returning player.
        const int lastDate = std::atoi(rows[0].value(0).c_str());
        if (lastDate > 0 && Tool::getDaysIntervalofDate(lastDate) > 2) {
            const std::string token = StartPlatform::returningPlayerToken(gamePackageVersion);
            if (!token.empty()) StartPlatform::recordAdjustEvent(token);
        }
    }
    userDB->updateData(formatSql("update user_setting set last_login_date = %lld",
                                 Tool::getcurrTime()));

    if (selectGivesNoRow("select pay_zg_lb from user_setting"))
        userDB->insertColumnToTable("ALTER TABLE user_setting ADD COLUMN pay_zg_lb INTEGER DEFAULT 0");
    if (selectGivesNoRow("select festival_paynum,monkey_num from user_setting")) {
        userDB->insertColumnToTable(
            "ALTER TABLE user_setting ADD COLUMN festival_paynum INTEGER DEFAULT 0");
        userDB->insertColumnToTable(
            "ALTER TABLE user_setting ADD COLUMN monkey_num INTEGER DEFAULT 1");
    }
}

void Game_Unpack::initSystemData() {
    INIT_USER_TLZ = 60;
    HF_TLZ_NED_TIME = 300;
    ATK_CK_NED_TLZ = 6;
    MAX_IN_FIGHT_NPC_NUM = 5;
    UNLOCK_IN_FIGHT_NPC_NUM_GOLD = 300;
    maxFightNum = 4;
    UserLoginBonusNedGold = 10;
    randomUnlockGold = 168;
    DH_TLZ_ADD_NUM = 60;
    DH_TLZ_NED_GOLD = 60;
    WUJIN_DAY_FIGHT_NUM = 2;
    ADD_WJ_NUM_NED_GOLD = 50;
    PVP_DAY_FIGHT_NUM = 5;
    ADD_PVP_NUM_NED_GOLD = 50;
    MAX_HUOBAN_XF_NUM = 20;

    fenxiangConfigInfo.title = Tool::getString("BASE_FENXIANG_STR");
    fenxiangConfigInfo.descr = Tool::getString("BASE_FENXIANG_DESCR");
    fenxiangConfigInfo.pic = "share.jpg";
    fenxiangConfigInfo.html = "share.html";

    pvpPageInfo.uid = 0;
    pvpPageInfo.name = "Player";
    pvpPageInfo.rank = 10000;
    pvpPageInfo.exc = -1;

    wjPageInfo.uid = 0;
    wjPageInfo.name = "Player";
    wjPageInfo.rank = 10000;

    NET_TIME_CONFIG_INFO& net = netTimeConfigInfo;
    net.serverDay = 0;
    net.lastSyncTime = Tool::getSystemTimeS();
    net.returnTime = 0;
    net.pollInterval = 180000;
    net.payLogInterval = 5000;
    net.promotionInterval = 60000;
    net.timeCheckInterval = 5000;
    net.onlineSaveInterval = 30000;
    net.activationOnlineSecs = 300;
    net.activationGap = 60000;
    net.spareInterval = 90000;
    net.pollElapsed = 0;
    net.payLogElapsed = 0;
    net.promotionElapsed = 0;
    net.timeCheckElapsed = 0;
    net.onlineElapsed = 0;
    net.activationElapsed = net.activationGap;
    net.spareElapsed = net.spareInterval;
    net.secStamp = 0;
}

void Game_Unpack::checkVersion() {
    if (!userDB) return;
    userVersion = 0;
    std::vector<Game_Result_Data> rows;
    userDB->getDataInfo("select v from user_version", rows);
    if (!rows.empty()) {
        userVersion = std::atoi(rows[0].value(0).c_str());
    } else {
        userDB->insertData("insert into user_version(v) values(0)");
    }
    if (!gameDB) return;

    // Scripts run in number order, all in one transaction: a start that dies
    // part-way leaves the user database as it was, and the scripts run again
    // at the next start. A failing statement is logged and the upgrade goes on.
    std::vector<Game_Result_Data> scripts;
    gameDB->getDataInfo(
        formatSql("select v,sqls from game_version where v > %lld order by v", userVersion),
        scripts);
    if (scripts.empty()) return;
    const bool open = run(userDB, "BEGIN");
    int applied = userVersion;
    bool ok = true;
    for (const Game_Result_Data& script : scripts) {
        const int v = std::atoi(script.value(0).c_str());
        std::vector<std::string> pieces;
        Tool::split(script.value(1), ";", &pieces);
        if (!Game_Unpack::updateVersion(pieces, v)) {
            ok = false;
            break;
        }
        applied = v;
    }
    if (ok && open && inTransaction(userDB)) ok = run(userDB, "COMMIT");
    if (!ok) {
        if (!open) {
            userVersion = applied;  // each script committed on its own
        } else if (inTransaction(userDB)) {
            run(userDB, "ROLLBACK");
        }
        PLOG_E(kTag, "upgrade stopped; the user database stays at %i", userVersion);
        return;
    }
    userVersion = applied;
}

bool Game_Unpack::updateVersion(const std::vector<std::string>& sqls, int v) {
    if (!userDB) return false;
    const bool own = !inTransaction(userDB) && run(userDB, "BEGIN");
    for (const std::string& piece : sqls) {
        if (piece == "null") continue;
        const bool open = inTransaction(userDB);
        userDB->updateData(piece);  // a failure is logged; the script goes on
        if (userDB->resultCode() != 0 && open && !inTransaction(userDB)) {
            // The failure took the transaction with it (a full disk, an I/O
            // error): what ran is undone, so the number is not recorded.
            PLOG_E(kTag, "upgrade script %i rolled back by a failing statement", v);
            return false;
        }
    }
    userDB->updateData(formatSql("update user_version set v = %lld", v));
    if (own && inTransaction(userDB) && !run(userDB, "COMMIT")) {
        run(userDB, "ROLLBACK");
        PLOG_E(kTag, "upgrade script %i could not be committed", v);
        return false;
    }
    return true;
}

void Game_Unpack::unpackGameData() {
    if (initGameData) return;
    Game_Unpack::unpackNPCGoodsInfo();
    Game_Unpack::unpackNPCInfo();
    Game_Unpack::unpackAchInfo();
    Game_Unpack::unpackFightAtks();
    Game_Unpack::unpackFightBSs();
    Game_Unpack::unpackFightRaid();
    Game_Unpack::unpackFightTX();
    Game_Unpack::unpackFightSE();
    Game_Unpack::unpackNPCLvlUpConfig();
    Game_Unpack::unpackMapInfo();
    Game_Unpack::unpackMapNPCArmature();
    Game_Unpack::unpackCKArmature();
    Game_Unpack::unpackNPCFetters();
    Game_Unpack::unpackUserData();
    Game_Unpack::unpackHelpInfo();
    Game_Unpack::unpackUserGoodsInfo(0);
    Game_Unpack::unpackUserAchInfo();
    Game_Unpack::unpackUserHelpInfo();
    {
        // Fills the summonable-unit list; the returned list is not needed.
        std::vector<FIGHT_NPC_INFO> pets = Game_Unpack::unpackFightNPCInfoList(2, 0);
        (void)pets;
    }
    Game_Unpack::unpackPayInfo();
    Game_Unpack::unpackGameFenXiang();
    Game_Unpack::unpackUserYJ();
    Game_Unpack::unpackUserNetPay();
    Game_Unpack::unpackUserClientPLog();
    Game_Unpack::unpackPVPSetting();
    Game_Unpack::unpackUserWuJin();
    Game_Unpack::unpackUserCXPInfoList();
    initGameData = true;
}
