#pragma once
// Forge rules of owned items: experience an item gives as material and needs
// per level, the premium price of finishing a level, the sell bonus of a
// forged item, the candidate lists of the forge screens, and saving a forged
// item and erasing consumed ones.
#include <vector>

#include "data/GameRecords.h"

namespace Game_Unpack {
    int getGoodsTGExp(int quality, int level);
    int getDZGoodsNextLvlExp(int quality, int level);
    float getGoodsLvlAddSellMoney(int quality, int level);
    // Premium currency that finishes the item's current level at once (at least 1).
    int getDSJDZNedGold(USER_GOODS_INFO* item);
    // Saves the item's forge level and experience; true when written.
    bool updateDZGoodsInfo(USER_GOODS_INFO* item);
    // Erases the items marked removed (state -1) from userGoodsList.
    void cleanMarkRemoveUserGoods();
    std::vector<USER_DZ_GOODS_INFO> getUserDZGoodsList(std::vector<FIGHT_NPC_INFO>& heroes,
                                                             bool withWorn, bool ascending,
                                                             bool maxedLast,
                                                             USER_GOODS_INFO* leaveOut);
} // namespace Game_Unpack
