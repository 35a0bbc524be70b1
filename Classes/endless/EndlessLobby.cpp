/*
 * Supplies the endless mode's side of the shared lobby frame and pick panel, and instantiates both
 * templates for it. The templates call these static functions for everything that differs by mode:
 * the player's card, the ranking rows, the purchase of runs and the stored team. The card lives in
 * wjPageInfo; runs and team live in userWuJinInfo. Writes go through a changed copy of that
 * record.
 */
#include "endless/EndlessLobby.h"

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/JsonReader.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "data/TeamList.h"
#include "endless/EndlessField.h"
#include "endless/FightNPC_WJ.h"
#include "tool/UI_TV.h"

#include "globals/GlobalReset.h"

#include "endless/TeamLobbyFrame.ipp"
#include "endless/TeamPickPanel.ipp"

template class TeamLobbyFrame<EndlessLobby>;
template class TeamPickPanel<EndlessLobby>;
// The live panels of the mode (none once every scene is gone).
ZAMO_RESET_WITH(count, [] { teampick::livePanels<EndlessLobby>() = 0; });

std::string& EndlessLobby::cardName() { return wjPageInfo.name; }

int& EndlessLobby::cardHead() { return wjPageInfo.head; }

// A field missing from the server's row takes the default given here, so a partial row still makes
// a usable entry.
WJ_PAGE_INFO EndlessLobby::readRankingRow(const engine::JsonValue& row) {
    WJ_PAGE_INFO r;
    r.uid = engine::JsonReader::getInt(row, "uid", 0);
    r.name = engine::JsonReader::getString(row, "name", "Player");
    r.head = engine::JsonReader::getInt(row, "head", 0);
    r.rank = engine::JsonReader::getInt(row, "pm", 0);
    r.p_fen = engine::JsonReader::getInt(row, "p_fen", 0);
    r.p_num = engine::JsonReader::getInt(row, "p_num", 0);
    r.npcList = engine::JsonReader::getString(row, "npcList", "");
    return r;
}

void EndlessLobby::fillRanking(UI_TV* list, std::vector<WJ_PAGE_INFO>& rows) { list->initWJPHB(rows); }

int EndlessLobby::fightsPerPurchase() { return WUJIN_DAY_FIGHT_NUM; }

int EndlessLobby::fightsPrice() { return ADD_WJ_NUM_NED_GOLD; }

// Adds to the runs still left, so buying with 1 left gives 1 + WUJIN_DAY_FIGHT_NUM.
int EndlessLobby::fightsAfterPurchase() { return userWuJinInfo.num + WUJIN_DAY_FIGHT_NUM; }

// Only the copy carries the new count; memory follows through setFights, so a failed write leaves
// the shown count true.
bool EndlessLobby::saveFights(int left) {
    USER_WUJIN_INFO next = userWuJinInfo;
    next.num = left;
    return Game_Unpack::saveUserWuJin(next);
}

void EndlessLobby::setFights(int left) { userWuJinInfo.num = left; }

// Defined here because the header only forward-declares UI_TV.
const int EndlessLobby::kFieldKind = UI_TV::FIELD_WJ;

void EndlessLobby::fillPickList(UI_TV* list, std::vector<FIGHT_NPC_INFO>& heroes, std::function<bool(int)> tap) {
    list->initWJChoNPC(heroes, std::move(tap));
}

int EndlessLobby::teamLimit() { return TeamList::endlessTeamSize(); }

std::string EndlessLobby::storedTeam(bool) { return userWuJinInfo.f_n_list; }

// Memory takes the new team only after the save succeeded, so it never runs ahead of the stored
// row.
bool EndlessLobby::storeTeam(const std::string& team) {
    USER_WUJIN_INFO next = userWuJinInfo;
    next.f_n_list = team;
    if (!Game_Unpack::saveUserWuJin(next)) return false;
    userWuJinInfo.f_n_list = team;
    return true;
}

void EndlessLobby::playRestoredIdle(FightNPC_WJ* fighter) {
    if (fighter->npcArmature) fighter->npcArmature->getAnimation()->play(ARMATURE_DAIJI);
}
