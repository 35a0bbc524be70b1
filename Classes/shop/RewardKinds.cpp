/*
 * Maps a reward's kind and number onto an entry of a grant order, looking heroes and items up
 * first so that an unknown id adds nothing.
 */
#include "shop/RewardKinds.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"

namespace RewardKinds {

bool add(Game_Unpack::GrantOrder& order, int btype, int bnum, bool withStamina) {
    switch (btype) {
    case Coins: order.reward(Game_Unpack::GrantCoins, bnum); return true;
    case Premium: order.reward(Game_Unpack::GrantPremium, bnum); return true;
    case Hero:
        // For heroes and items bnum is an id to look up; for the other kinds it is the amount.
        if (!Game_Unpack::getNPCInfo(bnum)) return false;
        order.reward(Game_Unpack::GrantHero, bnum);
        return true;
    case Item:
        if (npcGoodsInfoMap.find(bnum) == npcGoodsInfoMap.end()) return false;
        order.reward(Game_Unpack::GrantItem, bnum);
        return true;
    case Stamina:
        if (!withStamina) return false;
        order.reward(Game_Unpack::GrantStamina, bnum);
        return true;
    default: return false;
    }
}

} // namespace RewardKinds
