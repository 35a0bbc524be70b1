/*
 * Connects the shared lobby frame and pick panel to the PVP records. The templates call these
 * static functions for the card, ranking, fights and formations; the data itself lives in the
 * globals pvpPageInfo and pvpSetting. Saving works on a copy of pvpSetting, so a refused write
 * leaves memory as it was. saveFights and setFights are separate steps, while storeTeam does both.
 */
#include "pvp/PvpLobby.h"

#include "engine/JsonReader.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "data/TeamList.h"
#include "fight/FighterCodes.h"
#include "pvp/FightNPC_PVP.h"
#include "pvp/PvpField.h"
#include "tool/UI_TV.h"

#include "globals/GlobalReset.h"

#include "endless/TeamLobbyFrame.ipp"
#include "endless/TeamPickPanel.ipp"

// The template bodies come from the .ipp files above, so their code for PVP is generated here,
// where the fighter and list types are complete.
template class TeamLobbyFrame<PvpLobby>;
template class TeamPickPanel<PvpLobby>;
// The live panels of the mode (none once every scene is gone).
ZAMO_RESET_WITH(count, [] { teampick::livePanels<PvpLobby>() = 0; });

// A reference, so a caller that assigns to it changes the card record itself.
std::string& PvpLobby::cardName() { return pvpPageInfo.name; }

int& PvpLobby::cardHead() { return pvpPageInfo.head; }

PVP_USER_INFO PvpLobby::readRankingRow(const engine::JsonValue& row) {
    PVP_USER_INFO r;
    r.uid = engine::JsonReader::getInt(row, "uid", 0);
    r.name = engine::JsonReader::getString(row, "name", "Player");
    r.head = engine::JsonReader::getInt(row, "head", 0);
    r.pm = engine::JsonReader::getInt(row, "pm", 0);
    return r;
}

void PvpLobby::fillRanking(UI_TV* list, std::vector<PVP_USER_INFO>& rows) { list->initPVPPHB(rows); }

int PvpLobby::fightsPerPurchase() { return PVP_DAY_FIGHT_NUM; }

int PvpLobby::fightsPrice() { return ADD_PVP_NUM_NED_GOLD; }

int PvpLobby::fightsAfterPurchase() { return PVP_DAY_FIGHT_NUM; }

bool PvpLobby::saveFights(int left) {
    USER_PVP_SETTING next = pvpSetting;
    next.num = left;
    return Game_Unpack::savePVPSetting(next);
}

void PvpLobby::setFights(int left) { pvpSetting.num = left; }

// Defined here because the header only forward-declares UI_TV and cannot read its constant.
const int PvpLobby::kFieldKind = UI_TV::FIELD_PVP;

void PvpLobby::fillPickList(UI_TV* list, std::vector<FIGHT_NPC_INFO>& heroes, std::function<bool(int)> tap) {
    list->initPVPChoNPC(heroes, std::move(tap));
}

int PvpLobby::teamLimit() { return TeamList::pvpTeamSize(); }

std::string PvpLobby::storedTeam(bool defence) {
    return defence ? pvpSetting.pvp_def_f_n_list : pvpSetting.pvp_atk_f_n_list;
}

bool PvpLobby::storeTeam(const std::string& team) {
    USER_PVP_SETTING next = pvpSetting;
    next.pvp_atk_f_n_list = next.pvp_def_f_n_list = team;
    if (!Game_Unpack::savePVPSetting(next)) return false;
    // Memory follows only after the write succeeded, which keeps both formations equal to the
    // saved row.
    pvpSetting.pvp_atk_f_n_list = pvpSetting.pvp_def_f_n_list = team;
    return true;
}

void PvpLobby::playRestoredIdle(FightNPC_PVP* fighter) { fighter->setNPCArmatureID(FighterMove::kIdle, 0); }
