/*
 * Looks up forge values by quality and level, and builds the lists of items that can be forged or
 * used as material. getUserDZGoodsList gathers worn and free items separately, sorts each group
 * and joins them. Its entries point at elements of userGoodsList, so lists built earlier must not
 * be used for items that cleanMarkRemoveUserGoods has since erased. Changes to an item's level or
 * experience are made by the caller before updateDZGoodsInfo writes them.
 */
#include "data/Unpack_Forge.h"

#include <algorithm>
#include <cstdio>

#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"

namespace {

constexpr int kQualities = 6;
constexpr int kMaxForgeLevel = 5;

// Experience as material by quality, for forge levels 0..5.
const int kMaterialExp[kQualities][6] = {
    {2, 3, 4, 6, 7, 8},
    {10, 15, 20, 30, 45, 70},
    {30, 50, 70, 110, 170, 250},
    {80, 120, 160, 240, 360, 540},
    {160, 220, 300, 420, 660, 1000},
    {280, 460, 640, 920, 1480, 2280},
};

// Experience to rise from levels 0..4 to the next, by quality.
const int kNextLevelExp[kQualities][5] = {
    {1, 1, 1, 2, 4},
    {5, 10, 15, 30, 45},
    {20, 40, 60, 120, 180},
    {60, 120, 180, 360, 540},
    {120, 240, 360, 720, 1060},
    {220, 440, 660, 1400, 1970},
};
// Equals the largest table entry and is returned for unknown qualities and for levels with no next
// one.
constexpr int kNextLevelExpOutside = 1970;

// Sell-price bonus by quality, for forge levels 1..5.
const float kSellBonus[kQualities][5] = {
    {0.05f, 0.125f, 0.25f, 0.45f, 0.6f},
    {0.08f, 0.15f, 0.3f, 0.5f, 0.85f},
    {0.1f, 0.125f, 0.385f, 0.62f, 0.95f},
    {0.125f, 0.2f, 0.62f, 0.725f, 1.025f},
    {0.2f, 0.325f, 0.7f, 1.125f, 1.75f},
    {0.3f, 0.625f, 1.0f, 1.5f, 2.5f},
};

bool validQuality(int quality) { return quality >= 0 && quality < kQualities; }

bool isForgeable(const USER_GOODS_INFO& g, const USER_GOODS_INFO* leaveOut) {
    // The item left out is matched by address, so leaveOut has to point at the element in
    // userGoodsList; null leaves nothing out. The template test lets later steps read goods_info
    // freely.
    if (&g == leaveOut || !g.goods_info) return false;
    const int type = g.goods_info->type;
    return type >= 0 && type <= 2;
}

USER_DZ_GOODS_INFO wornEntry(USER_GOODS_INFO* g, std::vector<FIGHT_NPC_INFO>& heroes) {
    USER_DZ_GOODS_INFO e;
    e.goods = g;
    e.exp = 0;
    e.npc_id = 0;
    e.npc_name = "NULL";
    for (const FIGHT_NPC_INFO& h : heroes) {
        // The first hero in list order wearing the item is taken. With no match, npc_id stays 0
        // and the name "NULL".
        if (h.atk_arm == g->id || h.def_arm == g->id || h.jz_arm == g->id) {
            e.npc_id = h.id;
            e.npc_name = h.npc ? h.npc->name : "NULL";
            break;
        }
    }
    return e;
}

USER_DZ_GOODS_INFO freeEntry(USER_GOODS_INFO* g) {
    USER_DZ_GOODS_INFO e;
    e.goods = g;
    // Free items carry their worth as material, while worn entries show 0.
    e.exp = Game_Unpack::getGoodsTGExp(g->goods_info->pz, g->lvl);
    e.npc_id = 0;
    e.npc_name = "NULL";
    return e;
}

// The forgeable items in one state, in list order, then sorted (stable, so
// equal keys keep the list order).
std::vector<USER_GOODS_INFO*> gather(int state, bool ascending, const USER_GOODS_INFO* leaveOut) {
    std::vector<USER_GOODS_INFO*> items;
    for (USER_GOODS_INFO& g : userGoodsList) {
        // Takes the address of the list element itself, not of a copy, so callers work on the
        // owned item.
        if (g.state == state && isForgeable(g, leaveOut)) items.push_back(&g);
    }
    if (ascending) {
        std::stable_sort(items.begin(), items.end(), Game_Unpack::userGoodsSortBySX);
    } else {
        std::stable_sort(items.begin(), items.end(), Game_Unpack::userGoodsSortByJX);
    }
    return items;
}

} // namespace

int Game_Unpack::getGoodsTGExp(int quality, int level) {
    if (!validQuality(quality)) return 1;
    // A level outside 1 to 5 counts as unforged: quality 2 at level 7 gives 30, the same as level
    // 0.
    if (level < 1 || level > kMaxForgeLevel) level = 0;
    return kMaterialExp[quality][level];
}

int Game_Unpack::getDZGoodsNextLvlExp(int quality, int level) {
    // Level 5 has no next step, so quality 1 needs 30 at level 3 but reports 1970 at level 5.
    if (!validQuality(quality) || level < 0 || level >= kMaxForgeLevel) return kNextLevelExpOutside;
    return kNextLevelExp[quality][level];
}

float Game_Unpack::getGoodsLvlAddSellMoney(int quality, int level) {
    if (!validQuality(quality) || level < 1 || level > kMaxForgeLevel) return 0.0f;
    // Column 0 belongs to level 1, hence the shift: quality 3 at level 2 gives 0.2. An unforged
    // item has no bonus.
    return kSellBonus[quality][level - 1];
}

int Game_Unpack::getDSJDZNedGold(USER_GOODS_INFO* item) {
    if (!item) return 1;
    // An item without a template gets quality -1 and so the requirement of 1970.
    const int quality = item->goods_info ? item->goods_info->pz : -1;
    const int need = getDZGoodsNextLvlExp(quality, item->lvl) - item->exp;
    // Multiplying before dividing keeps precision. Quality 2 at level 1 with 10 experience needs
    // 40 - 10 = 30; if the rates were 50 and 400, that is 3.75 and the price is 3. Experience at
    // or past the requirement ends at the minimum of 1.
    const int price = need * dzExp2MoneyRate / Gold2MoneyRate;
    return price < 1 ? 1 : price;
}

bool Game_Unpack::updateDZGoodsInfo(USER_GOODS_INFO* item) {
    if (!userDB || !item) return false;
    char sql[96];
    std::snprintf(sql, sizeof(sql), "update user_goods set lvl=%i,exp=%i where id=%i", item->lvl,
                  item->exp, item->id);
    return userDB->updateData(sql);
}

void Game_Unpack::cleanMarkRemoveUserGoods() {
    // Erasing destroys the elements, so pointers to the marked items must be dropped first.
    userGoodsList.remove_if([](const USER_GOODS_INFO& g) { return g.state == -1; });
}

std::vector<USER_DZ_GOODS_INFO> Game_Unpack::getUserDZGoodsList(std::vector<FIGHT_NPC_INFO>& heroes,
                                                                bool withWorn, bool ascending,
                                                                bool maxedLast,
                                                                USER_GOODS_INFO* leaveOut) {
    std::vector<USER_DZ_GOODS_INFO> result;
    std::vector<USER_DZ_GOODS_INFO> held;
    // With maxedLast, items at level 5 wait in held and follow all others. Worn A at level 5, worn
    // B at level 2 and free C at level 1 come out as B, C, A.
    auto place = [&](const USER_DZ_GOODS_INFO& e) {
        (maxedLast && e.goods->lvl > 4 ? held : result).push_back(e);
    };
    if (withWorn) {
        for (USER_GOODS_INFO* g : gather(1, ascending, leaveOut)) place(wornEntry(g, heroes));
    }
    for (USER_GOODS_INFO* g : gather(0, ascending, leaveOut)) place(freeEntry(g));
    result.insert(result.end(), held.begin(), held.end());
    return result;
}
