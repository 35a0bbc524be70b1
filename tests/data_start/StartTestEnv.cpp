#include "StartTestEnv.h"

#include "Director.h"
#include "FileUtils.h"
#include "Game_Unpack.h"
#include "StartPlatform.h"
#include "Tool.h"
#include "UserDefault.h"

namespace startenv {

void resetGlobals() {
    Game_Unpack::closeDB();
    game_pc = PC();
    userSetting = USER_SETTING();
    userWuJinInfo = USER_WUJIN_INFO();
    pvpSetting = USER_PVP_SETTING();
    wjPageInfo = WJ_PAGE_INFO();
    pvpPageInfo = PVP_PAGE_INFO();
    fenxiangConfigInfo = FENXIANG_CONFIG_INFO();
    netTimeConfigInfo = NET_TIME_CONFIG_INFO();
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
    languageSuffix.clear();
    languageType = 0;
    initCheckData = false;
    initGameData = false;
    isNewUser = false;
    userVersion = 0;
    INIT_USER_TLZ = HF_TLZ_NED_TIME = ATK_CK_NED_TLZ = MAX_IN_FIGHT_NPC_NUM = 0;
    UNLOCK_IN_FIGHT_NPC_NUM_GOLD = maxFightNum = UserLoginBonusNedGold = randomUnlockGold = 0;
    DH_TLZ_ADD_NUM = DH_TLZ_NED_GOLD = WUJIN_DAY_FIGHT_NUM = ADD_WJ_NUM_NED_GOLD = 0;
    PVP_DAY_FIGHT_NUM = ADD_PVP_NUM_NED_GOLD = MAX_HUOBAN_XF_NUM = 0;
}

std::vector<std::vector<std::string>> query(DBTool* db, const std::string& sql) {
    std::vector<Game_Result_Data> rows;
    db->getDataInfo(sql, rows);
    std::vector<std::vector<std::string>> out;
    for (const auto& r : rows) out.push_back(r.columnValues);
    return out;
}

std::string scalar(DBTool* db, const std::string& sql) {
    auto rows = query(db, sql);
    return rows.empty() || rows[0].empty() ? std::string("<none>") : rows[0][0];
}

void StartEnv::SetUp() {
    resetGlobals();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->reset();
    files->setWritablePath(dir_.path());
    files->setSearchPaths({testsupport::assetsDir()});
    engine::UserDefault::getInstance()->reload();
    DBTool::setDeviceIdSource([] { return std::string("device-0001"); });
    Tool::setClockForTest([] { return kNowMs; });
    StartPlatform::resetCalls();
}

void StartEnv::TearDown() {
    resetGlobals();
    StartPlatform::resetCalls();
    Tool::setClockForTest(nullptr);
    DBTool::setDeviceIdSource(nullptr);
    engine::FileUtils::getInstance()->reset();
    engine::UserDefault::getInstance()->reload();
}

void StartEnv::useAssets(const std::string& folder) {
    engine::FileUtils::getInstance()->setSearchPaths({folder});
}

void StartEnv::restart() {
    resetGlobals();
    engine::UserDefault::getInstance()->reload();
}

} // namespace startenv
