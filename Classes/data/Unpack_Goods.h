#pragma once
// Items: the templates and their bonus ranges (npc_goods, npc_goods_rnd),
// the owned items (user_goods, userGoodsList) with their bonus rolls, the
// lists the hero screens offer for a slot or for finding an item, and the
// writes that put items on heroes and take them off (my_fight_npc).
#include <vector>

#include "data/GameRecords.h"

namespace Game_Unpack {
    void unpackNPCGoodsInfo();
    // Appends owned items, newest first; limit 0 reads them all.
    void unpackUserGoodsInfo(int limit);
    // Grants one free item of the template at that forge level, in one
    // transaction (joining the caller's); the item joins userGoodsList once
    // that commits. False, with nothing changed, when the grant failed.
    bool insertUserGoods(int gid, int level);
    // Deletes the row and marks the item removed (state -1) in memory, once
    // the delete is kept; true when the row was deleted.
    bool removeUserGoods(int id);
    USER_GOODS_INFO* getUserGoodsInfo(int id);
    // False for an exclusive template the player owns already.
    bool checkGoodsCanAdd(NPC_GOODS_INFO* goods);
    NPC_GOODS_INFO* getZSGoods(int heroId, int slot);
    // The owned copy of that template, never a removed one (state -1).
    USER_GOODS_INFO* getUserZSGoods(int heroId, int slot);
    std::vector<USER_GOODS_INFO*> unpackUserSellGoodsInfo();
    // The items to show for a slot of a hero, in display order.
    std::vector<USER_GOODS_INFO*> unpackUserGoodsInfo(FIGHT_NPC_INFO* hero, int slot);
    bool checkNPCInfoCanEditZB(FIGHT_NPC_INFO* hero, USER_GOODS_INFO* item);
    // Where the items for a slot of a hero drop.
    std::vector<USER_CAN_EDIT_GOODS> getNPCCanEditGoodsList(FIGHT_NPC_INFO* hero, int slot);
    // The equip writes return true when every row was written (all or none).
    bool updateUserNPCArming(int heroId, USER_GOODS_INFO* item, USER_GOODS_INFO* old);
    bool removeUserNPCArming(int heroId, int slot, USER_GOODS_INFO* item);
    bool updateUserXF(int heroId, int goodsId);
    bool userGoodsSortBySX(USER_GOODS_INFO* a, USER_GOODS_INFO* b);
    bool userGoodsSortByJX(USER_GOODS_INFO* a, USER_GOODS_INFO* b);
    bool npcGoodsSortByPZAndOtype(NPC_GOODS_INFO* a, NPC_GOODS_INFO* b);
} // namespace Game_Unpack
