#pragma once
// Giving the player a hero of a screen's hero list: what it costs (coins,
// premium currency or nothing) and the hero's row are written in one
// transaction of the user database, and only after the commit does the
// record turn owned (levels 0, its first star, values recomputed). A failed
// write takes nothing and gives nothing.
struct FIGHT_NPC_INFO;

class HeroGrant {
public:
    HeroGrant() = delete;

    enum Currency { FREE = -1, COINS = 0, PREMIUM = 1 };

    // True when committed (or, inside an outer transaction, not doomed yet:
    // then the record changes at the outer commit). False without a user
    // database, for a hero already owned or without its type, and when the
    // purse holds less than the price.
    static bool grant(FIGHT_NPC_INFO& hero, int currency, int price);
    // The record as a freshly granted hero.
    static void markOwned(FIGHT_NPC_INFO& hero);
};
