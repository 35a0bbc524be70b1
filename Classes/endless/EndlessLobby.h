#pragma once
// The endless column of the lobby frame's table of differences, as the
// traits of TeamLobbyFrame<EndlessLobby> (the endless ready screen's frame):
// the card record wjPageInfo, the acts 1053 name, 1054 portrait and 1050
// ranking ("userList" of WJ_PAGE_INFO rows), an accepted name stored as the
// card's, runs bought two at a time for 50 jade into userWuJinInfo, the
// shop's way back to scene 22, the help picture "wj_help".
#include <string>
#include <vector>

#include "engine/JsonDocument.h"
#include "data/GameRecords.h"
#include "net/NetActTable.h"

class UI_TV;

struct EndlessLobby {
    using RankingRow = WJ_PAGE_INFO;

    static constexpr int kNameAct = NetAct::kEndlessName;
    static constexpr int kHeadAct = NetAct::kEndlessPortrait;
    static constexpr int kRankingAct = NetAct::kEndlessRanking;
    static constexpr const char* kRankingArray = "userList";
    static constexpr const char* kRankingBackground = "wj_phb_bg.png";
    static constexpr float kRankingWidth = 390.0f;
    static constexpr float kRankingX = 30.0f;
    static constexpr const char* kHelpPicture = "wj_help";
    static constexpr const char* kFightsOfferKey = "STR_WJ_TS_ADD_FIGHT_NUM";
    static constexpr int kShopBackScene = 22;
    static constexpr const char* kPowerKey = "STR_PVP_TDZL";
    static constexpr const char* kDefencePowerKey = "STR_PVP_TDZL";
    static constexpr bool kStoresAcceptedName = true;

    static std::string& cardName();
    static int& cardHead();

    // A ranking row: uid, name ("Player"), head, pm, p_fen, p_num, npcList.
    static RankingRow readRankingRow(const engine::JsonValue& row);
    static void fillRanking(UI_TV* list, std::vector<RankingRow>& rows);

    static int fightsPerPurchase();
    static int fightsPrice();
    // The runs left once a purchase is made: two more.
    static int fightsAfterPurchase();
    // Writes the endless row with that many runs left (memory unchanged).
    static bool saveFights(int left);
    static void setFights(int left);
};
