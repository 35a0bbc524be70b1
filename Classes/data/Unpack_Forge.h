#pragma once
// Forge rules of owned items: experience an item gives as material and needs
// per level, the premium price of finishing a level, the sell bonus of a
// forged item, the candidate lists of the forge screens, and saving a forged
// item and erasing consumed ones.
#include <vector>

#include "data/GameRecords.h"

class Unpack_Forge {
public:
    static int getGoodsTGExp(int quality, int level);
    static int getDZGoodsNextLvlExp(int quality, int level);
    static float getGoodsLvlAddSellMoney(int quality, int level);
    // Premium currency that finishes the item's current level at once (at least 1).
    static int getDSJDZNedGold(USER_GOODS_INFO* item);
    // Saves the item's forge level and experience; true when written.
    static bool updateDZGoodsInfo(USER_GOODS_INFO* item);
    // Erases the items marked removed (state -1) from userGoodsList.
    static void cleanMarkRemoveUserGoods();
    static std::vector<USER_DZ_GOODS_INFO> getUserDZGoodsList(std::vector<FIGHT_NPC_INFO>& heroes,
                                                             bool withWorn, bool ascending,
                                                             bool maxedLast,
                                                             USER_GOODS_INFO* leaveOut);
};
