/*
 * Reads the login_bonus table afresh on each call and returns the slots by value, so the caller
 * owns the list and nothing is cached. The reward text of each row is split into type and amount
 * pairs on the way.
 */
#include "data/Unpack_LoginBonus.h"

#include <cstdlib>
#include <string>

#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/ResultRowReader.h"
#include "data/ResultRows.h"

namespace {

// "btype,bnum|btype,bnum..."
std::vector<LOGIN_BONUS_BINFO> parseRewards(const std::string& text) {
    std::vector<LOGIN_BONUS_BINFO> rewards;
    for (const std::pair<int, int>& p : ResultRowReader::intPairs(text)) {
        LOGIN_BONUS_BINFO b;
        b.btype = p.first;
        b.bnum = p.second;
        rewards.push_back(b);
    }
    return rewards;
}

} // namespace

std::vector<LOGIN_BONUS_INFO> Game_Unpack::getLoginBonusList() {
    std::vector<LOGIN_BONUS_INFO> list;
    // With no game database open the caller gets an empty list, the same as for an empty table.
    if (!gameDB) return list;
    std::vector<Game_Result_Data> rows;
    gameDB->getDataInfo(
        "select id,posx,posy,bposx,bposy,dir,tb_sc,rand,bonus_list,res_type from login_bonus order by id",
        rows);
    for (const Game_Result_Data& row : rows) {
        LOGIN_BONUS_INFO info;
        // The indexes count the columns of the select above, so a new column is best added at its
        // end.
        info.id = ResultRowReader::intAt(row, 0);
        info.posx = ResultRowReader::floatAt(row, 1);
        info.posy = ResultRowReader::floatAt(row, 2);
        info.bposx = ResultRowReader::floatAt(row, 3);
        info.bposy = ResultRowReader::floatAt(row, 4);
        info.dir = ResultRowReader::intAt(row, 5);
        info.tb_sc = ResultRowReader::floatAt(row, 6);
        info.rand = ResultRowReader::intAt(row, 7);
        info.bonus_list = parseRewards(row.value(8));
        info.res_type = ResultRowReader::intAt(row, 9);
        list.push_back(info);
    }
    return list;
}
