/*
 * Gives a hero to the player by filling one grant order with the price, the hero and a callback,
 * then running it. The record in memory is touched only by that callback, through markOwned().
 */
#include "hero/HeroGrant.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"

bool HeroGrant::grant(FIGHT_NPC_INFO& hero, int currency, int price) {
    return grantWith(hero, currency, price, nullptr);
}

bool HeroGrant::grantWith(FIGHT_NPC_INFO& hero, int currency, int price,
                          const std::function<void(Game_Unpack::GrantOrder&)>& more) {
    if (!hero.npc || hero.owned) return false;
    Game_Unpack::GrantOrder order("hero " + std::to_string(hero.id));
    // FREE matches neither line, so the order carries no charge and the price is ignored.
    if (currency == COINS) order.charge(Game_Unpack::GrantCoins, price);
    if (currency == PREMIUM) order.charge(Game_Unpack::GrantPremium, price);
    order.reward(Game_Unpack::GrantHero, hero.id);
    FIGHT_NPC_INFO* record = &hero;
    order.onCommit([record] { markOwned(*record); });
    if (more) more(order);
    return Game_Unpack::grant(order) == Game_Unpack::GrantOutcome::Granted;
}

void HeroGrant::markOwned(FIGHT_NPC_INFO& hero) {
    hero.hp_lvl = 0;
    hero.atk_lvl = 0;
    hero.def_lvl = 0;
    hero.tx_lvl = 0;
    if (hero.npc) hero.star = hero.npc->init_star;
    hero.owned = 1;
    // Comes last because the recomputation works on the record, whose levels and star must already
    // be the new ones.
    Game_Unpack::unpackFightNPCPro(hero, 0);
}
