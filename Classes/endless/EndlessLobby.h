#pragma once
// The endless column of the lobby frame's table of differences, as the
// traits of TeamLobbyFrame<EndlessLobby> (the endless ready screen's frame):
// the card record wjPageInfo, the acts 1053 name, 1054 portrait and 1050
// ranking ("userList" of WJ_PAGE_INFO rows), an accepted name stored as the
// card's, runs bought two at a time for 50 jade into userWuJinInfo, the
// shop's way back to scene 22, the help picture "wj_help". The pick
// panel's column (TeamPickPanel<EndlessLobby>): endless fighters, the
// chooser of list kind 200, a team of four (five with the extra slot) stored
// in userWuJinInfo f_n_list when the panel closes, a restored fighter idling
// in "daiji", the endless panel sliding to (W/2, 0) while the pick is open.
#include <functional>
#include <string>
#include <vector>

#include "engine/JsonDocument.h"
#include "engine/Size.h"
#include "engine/Vec2.h"
#include "data/GameRecords.h"
#include "net/NetActTable.h"

class FightNPC_WJ;
class UI_TV;

struct EndlessLobby {
    using RankingRow = WJ_PAGE_INFO;
    using Fighter = FightNPC_WJ;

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

    // ---- the pick panel's column
    // The chooser's kind of field (UI_TV::FIELD_WJ) and builder.
    static const int kFieldKind;
    static void fillPickList(UI_TV* list, std::vector<FIGHT_NPC_INFO>& heroes, std::function<bool(int)> tap);
    // MAX_IN_FIGHT_NPC_NUM - 1, MAX_IN_FIGHT_NPC_NUM with the extra slot.
    static int teamLimit();
    // The stored team (the same in both of the PVP lobby's modes here).
    static std::string storedTeam(bool defence);
    // The text becomes the stored team and is saved; false when not written.
    static bool storeTeam(const std::string& team);
    static constexpr bool kStoresTeamOnClose = true;
    static void playRestoredIdle(Fighter* fighter);
    // Where the mode panel waits while the pick is open.
    static engine::Vec2 modePanelAside(const engine::Size& win) { return engine::Vec2(win.width / 2, 0.0f); }
};
