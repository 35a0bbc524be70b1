#include "Unpack_LoginBonus.h"

#include <cstdlib>
#include <string>

#include "DBTool.h"
#include "GameGlobal.h"
#include "Tool.h"

namespace {

int toInt(const Game_Result_Data& row, size_t i) { return std::atoi(row.value(i).c_str()); }

float toFloat(const Game_Result_Data& row, size_t i) {
    return static_cast<float>(std::strtod(row.value(i).c_str(), nullptr));
}

// "btype,bnum|btype,bnum..."; a piece with fewer than two parts is skipped,
// parts after the second are ignored.
std::vector<LOGIN_BONUS_BINFO> parseRewards(const std::string& text) {
    std::vector<LOGIN_BONUS_BINFO> rewards;
    std::vector<std::string> pieces;
    Tool::split(text, "|", &pieces);
    for (const std::string& piece : pieces) {
        std::vector<std::string> parts;
        Tool::split(piece, ",", &parts);
        if (parts.size() < 2) continue;
        LOGIN_BONUS_BINFO b;
        b.btype = std::atoi(parts[0].c_str());
        b.bnum = std::atoi(parts[1].c_str());
        rewards.push_back(b);
    }
    return rewards;
}

} // namespace

std::vector<LOGIN_BONUS_INFO> Unpack_LoginBonus::getLoginBonusList() {
    std::vector<LOGIN_BONUS_INFO> list;
    if (!gameDB) return list;
    std::vector<Game_Result_Data> rows;
    gameDB->getDataInfo(
        "select id,posx,posy,bposx,bposy,dir,tb_sc,rand,bonus_list,res_type from login_bonus order by id",
        rows);
    for (const Game_Result_Data& row : rows) {
        LOGIN_BONUS_INFO info;
        info.id = toInt(row, 0);
        info.posx = toFloat(row, 1);
        info.posy = toFloat(row, 2);
        info.bposx = toFloat(row, 3);
        info.bposy = toFloat(row, 4);
        info.dir = toInt(row, 5);
        info.tb_sc = toFloat(row, 6);
        info.rand = toInt(row, 7);
        info.bonus_list = parseRewards(row.value(8));
        info.res_type = toInt(row, 9);
        list.push_back(info);
    }
    return list;
}
