#include "GameDataEnv.h"

#include "data/DBTool.h"
#include "FileUtils.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "TestSupport.h"
#include "UserDefault.h"

namespace testsupport {

namespace {

void resetRecords() {
    game_pc = PC();
    userSetting = USER_SETTING();
    userWuJinInfo = USER_WUJIN_INFO();
    pvpSetting = USER_PVP_SETTING();
    wjPageInfo = WJ_PAGE_INFO();
    pvpPageInfo = PVP_PAGE_INFO();
    fenxiangConfigInfo = FENXIANG_CONFIG_INFO();
    netTimeConfigInfo = NET_TIME_CONFIG_INFO();
}

void clearTables() {
    mapInfoList.clear();
    ckInfoList.clear();
    mapNPCArmatureList.clear();
    CKArmatureList.clear();
    achInfoList.clear();
    helpInfoList.clear();
    userAchInfoList.clear();
    userHelpInfoList.clear();
    gameFenXiangList.clear();
    userYJInfoMap.clear();
    userNetPayInfoMap.clear();
    userClientPLogMap.clear();
    userCxpInfoList.clear();
    fightNPCBaseList.clear();
    npcFetterList.clear();
    fightTXInfoMap.clear();
    fightSEInfoMap.clear();
    fightInfoAtkS.clear();
    fightInfoBSS.clear();
    fightInfoRaidS.clear();
    baobaoList.clear();
    npcLUPConfList.clear();
    npcGoodsInfoMap.clear();
    npcGoodsRndMap.clear();
    userGoodsList.clear();
    gamePayList.clear();
    userFightEMLogList.clear();
}

void resetFlagsAndConstants() {
    languageSuffix.clear();
    languageType = 0;
    gameClnPayShowType = 0;
    initCheckData = false;
    initGameData = false;
    isNewUser = false;
    userVersion = 0;
    INIT_USER_TLZ = HF_TLZ_NED_TIME = ATK_CK_NED_TLZ = MAX_IN_FIGHT_NPC_NUM = 0;
    UNLOCK_IN_FIGHT_NPC_NUM_GOLD = maxFightNum = UserLoginBonusNedGold = randomUnlockGold = 0;
    DH_TLZ_ADD_NUM = DH_TLZ_NED_GOLD = WUJIN_DAY_FIGHT_NUM = ADD_WJ_NUM_NED_GOLD = 0;
    PVP_DAY_FIGHT_NUM = ADD_PVP_NUM_NED_GOLD = MAX_HUOBAN_XF_NUM = 0;
}

} // namespace

void GameDataEnv::resetGlobals() {
    Game_Unpack::closeDB();
    resetRecords();
    clearTables();
    resetFlagsAndConstants();
}

void GameDataEnv::useFolders(const std::string& writable, const std::string& assets) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(writable);
    files->setSearchPaths({assets});
    engine::UserDefault::getInstance()->reload();
}

::testing::AssertionResult GameDataEnv::copyPackageAsset(const std::string& name, const std::string& folder) {
    const std::string data = readFile(assetsDir() + "/" + name);
    if (data.empty()) return ::testing::AssertionFailure() << "no package asset " << name;
    if (!writeFile(folder + "/" + name, data)) return ::testing::AssertionFailure() << "cannot write " << name;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult GameDataEnv::openPackageDatabases(const std::string& folder) {
    for (const char* name : {DB_USER, DB_GAME}) {
        ::testing::AssertionResult copied = copyPackageAsset(name, folder);
        if (!copied) return copied;
    }
    userDB = new DBTool();
    userDB->initDB(DB_USER);
    gameDB = new DBTool();
    gameDB->initDB(DB_GAME);
    if (!userDB->tableIsExist("user")) return ::testing::AssertionFailure() << "USER.db has no user table";
    return ::testing::AssertionSuccess();
}

void GameDataEnv::closeDatabase(DBTool*& db) {
    if (!db) return;
    db->closeDB();
    delete db;
    db = nullptr;
}

std::vector<Game_Result_Data> GameDataEnv::rows(DBTool* db, const std::string& sql) {
    std::vector<Game_Result_Data> out;
    db->getDataInfo(sql, out);
    return out;
}

::testing::AssertionResult GameDataEnv::exec(DBTool* db, const std::string& sql) {
    db->insertData(sql);
    if (db->resultCode() == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << sql << ": " << db->errorMessage();
}

} // namespace testsupport
