#pragma once
// The PVP column of the lobby frame's table of differences, as the traits
// of TeamLobbyFrame<PvpLobby> (the PVP lobby's frame): the card record
// pvpPageInfo, the acts 1035 name, 1036 portrait and 1038 ranking
// ("logList" of PVP_USER_INFO rows), an accepted name not stored (the card
// shows its own), the day's fights set back to five for 50 jade in
// pvpSetting, the shop's way back to scene 21, the help picture "pvp_help",
// the defence team's power under "STR_PVP_FSZL".
#include <string>
#include <vector>

#include "engine/JsonDocument.h"
#include "data/GameRecords.h"
#include "net/NetActTable.h"

class UI_TV;

struct PvpLobby {
    using RankingRow = PVP_USER_INFO;

    static constexpr int kNameAct = NetAct::kNameEdit;
    static constexpr int kHeadAct = NetAct::kPvpPortrait;
    static constexpr int kRankingAct = NetAct::kPvpRanking;
    static constexpr const char* kRankingArray = "logList";
    static constexpr const char* kRankingBackground = "pvp_phb_bg.png";
    static constexpr float kRankingWidth = 340.0f;
    static constexpr float kRankingX = 40.0f;
    static constexpr const char* kHelpPicture = "pvp_help";
    static constexpr const char* kFightsOfferKey = "STR_PVP_TS_ADD_FIGHT_NUM";
    static constexpr int kShopBackScene = 21;
    static constexpr const char* kPowerKey = "STR_PVP_TDZL";
    static constexpr const char* kDefencePowerKey = "STR_PVP_FSZL";
    static constexpr bool kStoresAcceptedName = false;

    static std::string& cardName();
    static int& cardHead();

    // A ranking row: uid, name ("Player"), head, pm.
    static RankingRow readRankingRow(const engine::JsonValue& row);
    static void fillRanking(UI_TV* list, std::vector<RankingRow>& rows);

    static int fightsPerPurchase();
    static int fightsPrice();
    // The fights left once a purchase is made: the day's full count.
    static int fightsAfterPurchase();
    // Writes the PVP row with that many fights left (memory unchanged).
    static bool saveFights(int left);
    static void setFights(int left);
};
