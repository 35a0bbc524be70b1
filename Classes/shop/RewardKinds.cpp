#include "shop/RewardKinds.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"

namespace RewardKinds {

bool add(Unpack_Grant::GrantOrder& order, int btype, int bnum, bool withStamina) {
    switch (btype) {
    case Coins: order.reward(Unpack_Grant::GrantCoins, bnum); return true;
    case Premium: order.reward(Unpack_Grant::GrantPremium, bnum); return true;
    case Hero:
        if (!Game_Unpack::getNPCInfo(bnum)) return false;
        order.reward(Unpack_Grant::GrantHero, bnum);
        return true;
    case Item:
        if (npcGoodsInfoMap.find(bnum) == npcGoodsInfoMap.end()) return false;
        order.reward(Unpack_Grant::GrantItem, bnum);
        return true;
    case Stamina:
        if (!withStamina) return false;
        order.reward(Unpack_Grant::GrantStamina, bnum);
        return true;
    default: return false;
    }
}

} // namespace RewardKinds
