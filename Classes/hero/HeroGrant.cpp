#include "hero/HeroGrant.h"

#include "data/DBTool.h"
#include "data/DBTransaction.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "PlatformLog.h"

namespace {
const char* kTag = "HeroGrant";

bool canPay(int currency, int price) {
    if (currency == HeroGrant::COINS) return Game_Unpack::getMoney() >= price;
    if (currency == HeroGrant::PREMIUM) return Game_Unpack::getGold() >= price;
    return currency == HeroGrant::FREE;
}

bool charge(int currency, int price) {
    if (currency == HeroGrant::COINS) return Game_Unpack::updateMoney(-price, true);
    if (currency == HeroGrant::PREMIUM) return Game_Unpack::updateGold(-price, true);
    return true;
}
} // namespace

bool HeroGrant::grant(FIGHT_NPC_INFO& hero, int currency, int price) {
    if (!userDB || !hero.npc || hero.owned) return false;
    if (!canPay(currency, price)) return false;
    DBTransaction tx(*userDB);
    if (!tx.active()) return false;
    if (!charge(currency, price) || !Game_Unpack::insertUserFightNPC(hero.id)) {
        tx.rollback();
        PLOG_E(kTag, "hero %i not granted: a write failed", hero.id);
        return false;
    }
    FIGHT_NPC_INFO* record = &hero;
    tx.afterCommit([record] { markOwned(*record); });
    if (!tx.commit()) {
        PLOG_E(kTag, "hero %i not granted: the commit failed", hero.id);
        return false;
    }
    return true;
}

void HeroGrant::markOwned(FIGHT_NPC_INFO& hero) {
    hero.hp_lvl = 0;
    hero.atk_lvl = 0;
    hero.def_lvl = 0;
    hero.tx_lvl = 0;
    if (hero.npc) hero.star = hero.npc->init_star;
    hero.owned = 1;
    Game_Unpack::unpackFightNPCPro(hero, 0);
}
