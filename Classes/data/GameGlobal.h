#pragma once
// Process-wide globals shared by the whole game: the player's records, the
// game-data containers, configuration filled from replies, fixed and tuning
// constants, movement names and the database file names. All are used on the
// game thread only.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "data/GameRecords.h"

class DBTool;
class NetCallBack;

// ---------------------------------------------------------------- databases

extern const char* DB_GAME;  // "GAME.db"
extern const char* DB_USER;  // "USER.db"

extern DBTool* gameDB;
extern DBTool* userDB;

// ---------------------------------------------------------------- records

extern PC game_pc;
extern USER_SETTING userSetting;
extern USER_WUJIN_INFO userWuJinInfo;
extern USER_PVP_SETTING pvpSetting;
extern WJ_PAGE_INFO wjPageInfo;
extern PVP_PAGE_INFO pvpPageInfo;
extern FENXIANG_CONFIG_INFO fenxiangConfigInfo;
extern USER_GAME_CONFIG_INFO userGameConfigInfo;
extern NET_TIME_CONFIG_INFO netTimeConfigInfo;
extern std::vector<PUSH_NOTIFY_DATA> pushNotifyList;

// ---------------------------------------------------------------- containers

extern std::vector<MAP_INFO> mapInfoList;
extern std::vector<CK_INFO> ckInfoList;
extern std::vector<MAP_NPC_ARMATURE> mapNPCArmatureList;
extern std::vector<CK_ARMATURE> CKArmatureList;
extern std::vector<ACH_INFO> achInfoList;
extern std::vector<HELP_INFO> helpInfoList;
extern std::vector<USER_ACH_INFO> userAchInfoList;
extern std::vector<USER_HELP_INFO> userHelpInfoList;
extern std::vector<GAME_FX_INFO> gameFenXiangList;
extern std::map<int64_t, USER_YJ_INFO> userYJInfoMap;
extern std::map<int64_t, USER_NET_PAY_INFO> userNetPayInfoMap;
extern std::map<std::string, USER_CLIENT_PLOG_INFO> userClientPLogMap;
extern std::deque<USER_CX_P_INFO> userCxpInfoList;
extern std::vector<NPC_INFO> fightNPCBaseList;
extern std::vector<NPC_FETTERS_INFO> npcFetterList;
extern std::map<int, FIGHT_TX_INFO> fightTXInfoMap;
extern std::map<int, FIGHT_SE_INFO> fightSEInfoMap;
extern std::map<int, FIGHT_ATK_INFO> fightInfoAtkS;
extern std::map<int, FIGHT_ATK_INFO> fightInfoBSS;
extern std::map<int, FIGHT_RAID_INFO> fightInfoRaidS;
extern std::vector<FIGHT_NPC_INFO> baobaoList;
extern std::map<int, std::vector<NPC_LVL_UP_CONFIG>> npcLUPConfList;
extern std::map<int, NPC_GOODS_INFO> npcGoodsInfoMap;
extern std::map<int, NPC_GOODS_RND_INFO> npcGoodsRndMap;
extern std::list<USER_GOODS_INFO> userGoodsList;  // elements never move
extern std::vector<PAY_INFO> gamePayList;
extern std::map<int, bool> userFightEMLogList;
extern std::map<int, std::string> gamedataSign;
extern std::map<std::string, int> mainPlistCache;
extern std::map<std::string, int> mainXMLCache;
extern std::map<std::string, int> mainMusicEffCache;
// Reply listeners by act, each list in registration order.
extern std::map<int, std::vector<NetCallBack*>> gameNetListener;
extern std::map<int, std::vector<NetCallBack*>> gameKeyNetListener;

// ---------------------------------------------------------------- configuration and flags

constexpr int gamePackageVersion = 0;  // edition: 0 Chinese, other international
extern std::string languageSuffix;     // "" or "_en", set at launch
extern int languageType;               // 0 or 1, set at launch
extern std::string gameNetURL;         // server base addresses (settings)
extern std::string internationURL;
extern std::string gamePackName;       // "com/game/pobu/pek/AppActivity"
extern bool initCheckData;
extern bool initGameData;
extern bool isNewUser;
extern int userVersion;
extern int gameClnPayShowType;
extern std::string backGroundMusic;
extern bool pauseflag;
extern int applictionEditSound;
extern bool gameSDKLogin;
extern bool isComplateViewAD;
extern int64_t lastAdViewTime;
extern int64_t lastadchecktime;  // seconds: the hub's last re-check of the advert entry
extern int adViewNum;
extern int scapMin;
extern int t_fight_num;
extern int merchant_state;
extern double merchant_time;
extern int fightLoseTSGetLBNum;
extern int64_t lastcheckadtime;  // seconds: the video dialog's last look for a ready video

// ---------------------------------------------------------------- fixed constants

constexpr int blackLayerNum = 170;
constexpr float fightSiteWidth = 138.0f;
constexpr float fightSiteHeight = 121.0f;
// The length of a PVP fight (ms).
constexpr int PVP_MAX_TIME = 150000;
constexpr float fightShenXianGoodsDis = 50.0f;
constexpr float topMenuPosyBase = 0.95f;
constexpr float fNPCPosx = 418.0f;
constexpr int PRO_CBASE_LVL = 10;
constexpr float demoNPCPosy = 75.0f;
constexpr float demoNPCPosx = 104.0f;
constexpr float demoAtkNPCPosx = 334.5f;
constexpr float FightNPCChoScale = 0.625f;
constexpr float FightNPCScale = 0.78f;
constexpr float FightNPCBSScale = 1.0f;
constexpr int dzExp2MoneyRate = 35;
constexpr int Gold2MoneyRate = 250;
constexpr float HPMoveUpSp = 160.0f;
constexpr float HPMoveUpMaxH = 50.0f;
constexpr float BJHPMoveUpSp = 220.5f;
constexpr float BJHPMoveUpMaxH = 70.0f;
constexpr float HPMoveUpOpaH = 25.0f;
constexpr int DEF_NPC_ADD_NQ_NUM = 1;
constexpr int ATK_NPC_ADD_NQ_NUM = 4;
constexpr int ATK_DEAL_NPC_ADD_NQ_NUM = 12;
constexpr int ATK_NPC_NQ_MAX_NUM = 100;
// Offsets (x, y) of the three stars under a stage on the chapter map.
constexpr float starPos[3][2] = {{-20.0f, -20.0f}, {0.0f, -26.0f}, {20.0f, -20.0f}};

// Heroes that come with the gift packs and the rating reward.
constexpr int CZLB_SEND_NPC_ID = 5;
constexpr int HHLB_SEND_NPC_ID = 16;
constexpr int ZGDLB_SEND_NPC_ID = 30;
constexpr int MONTHLY_CARD_SEND_NPC_ID = 9;
constexpr int NPC_CHANGE_ID = 34;
// The hero the partner hall shows with the notice of the new unlock kind.
constexpr int NPC_YUDI_ID = 39;

// ---------------------------------------------------------------- tuning constants
// Zero until Game_Unpack::initSystemData sets them at start.

extern int INIT_USER_TLZ;
extern int HF_TLZ_NED_TIME;
extern int ATK_CK_NED_TLZ;
extern int MAX_IN_FIGHT_NPC_NUM;
extern int UNLOCK_IN_FIGHT_NPC_NUM_GOLD;
extern int maxFightNum;
extern int UserLoginBonusNedGold;
extern int randomUnlockGold;
extern int DH_TLZ_ADD_NUM;
extern int DH_TLZ_NED_GOLD;
extern int WUJIN_DAY_FIGHT_NUM;
extern int ADD_WJ_NUM_NED_GOLD;
extern int PVP_DAY_FIGHT_NUM;
extern int ADD_PVP_NUM_NED_GOLD;
extern int MAX_HUOBAN_XF_NUM;

// ---------------------------------------------------------------- movement names

extern const char* const ARMATURE_QIANCHONG;        // 1 "chongci"
extern const char* const ARMATURE_DAIJI;            // 2 "daiji"
extern const char* const ARMATURE_GONGJI_JN_XL;     // 3
extern const char* const ARMATURE_GONGJI_JN_B;      // 4
extern const char* const ARMATURE_GONGJI_JN_E;      // 5
extern const char* const ARMATURE_GONGJI_JN_ATK_NUM;// 6 "b"
extern const char* const ARMATURE_SHOUJI;           // 7
extern const char* const ARMATURE_GEDANG;           // 8
extern const char* const ARMATURE_XULI;             // 9
extern const char* const ARMATURE_XULI_B;           // 10
extern const char* const ARMATURE_XULI_E;           // 11
extern const char* const ARMATURE_GONGJI;           // 12
extern const char* const ARMATURE_GONGJI_B;         // 13
extern const char* const ARMATURE_GONGJI_E;         // 14
extern const char* const ARMATURE_L_GONGJI_B;       // 15
extern const char* const ARMATURE_L_GONGJI_E;       // 16
extern const char* const ARMATURE_YIDONG;           // 17 "zou"
extern const char* const ARMATURE_DOUDONG;          // 18
extern const char* const ARMATURE_DUNXIA;           // 19 "dun"
extern const char* const ARMATURE_DUNXIA_B;         // 20
extern const char* const ARMATURE_DUNXIA_E;         // 21
extern const char* const ARMATURE_QITIAO;           // 22 "tiao"
extern const char* const ARMATURE_DEAL;             // 23 "siwang"
extern const char* const ARMATURE_FUHUO;            // 24
extern const char* const ARMATURE_ZHUANHUAN;        // 25
