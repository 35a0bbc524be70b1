#pragma once
// The PVP column of the lobby frame's table of differences, as the traits
// of TeamLobbyFrame<PvpLobby> (the PVP lobby's frame): the card record
// pvpPageInfo, the acts 1035 name, 1036 portrait and 1038 ranking
// ("logList" of PVP_USER_INFO rows), an accepted name not stored (the card
// shows its own), the day's fights set back to five for 50 jade in
// pvpSetting, the shop's way back to scene 21, the help picture "pvp_help",
// the defence team's power under "STR_PVP_FSZL". The pick panel's column
// (TeamPickPanel<PvpLobby>): PVP fighters, the chooser of list kind 170, a
// team of six, the attack or the defence formation of pvpSetting restored
// (a fallback written to both) and never saved by the panel, a restored
// fighter idling by setNPCArmatureID(2, 0), the edit bar sliding to
// (480, 0) while the pick is open.
#include <functional>
#include <string>
#include <vector>

#include "engine/JsonDocument.h"
#include "engine/Size.h"
#include "engine/Vec2.h"
#include "data/GameRecords.h"
#include "net/NetActTable.h"

class FightNPC_PVP;
class UI_TV;

struct PvpLobby {
    using RankingRow = PVP_USER_INFO;
    using Fighter = FightNPC_PVP;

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

    // ---- the pick panel's column
    // The chooser's kind of field (UI_TV::FIELD_PVP) and builder.
    static const int kFieldKind;
    static void fillPickList(UI_TV* list, std::vector<FIGHT_NPC_INFO>& heroes, std::function<bool(int)> tap);
    // MAX_IN_FIGHT_NPC_NUM + 1.
    static int teamLimit();
    // The defence formation in defence mode, else the attack formation.
    static std::string storedTeam(bool defence);
    // The text becomes both formations and is saved; false when not written.
    static bool storeTeam(const std::string& team);
    static constexpr bool kStoresTeamOnClose = false;
    static void playRestoredIdle(Fighter* fighter);
    static engine::Vec2 modePanelAside(const engine::Size&) { return engine::Vec2(480.0f, 0.0f); }
};
