#pragma once
// Giving the player a hero of a screen's hero list through the grant path:
// what it costs (coins, premium currency or nothing) and the hero's row are
// written in one transaction of the user database, and only after the
// commit does the record turn owned (levels 0, its first star, values
// recomputed). A failed write takes nothing and gives nothing.
#include <functional>

#include "data/Unpack_Grant.h"

struct FIGHT_NPC_INFO;

class HeroGrant {
public:
    HeroGrant() = delete;

    enum Currency { FREE = -1, COINS = 0, PREMIUM = 1 };

    // True when committed. False for a hero already owned or without its
    // type, when the purse holds less than the price, and when a write fails.
    static bool grant(FIGHT_NPC_INFO& hero, int currency, int price);
    // The same with more rows and memory changes of the caller's in the
    // same order (`more` adds them).
    static bool grantWith(FIGHT_NPC_INFO& hero, int currency, int price,
                          const std::function<void(Game_Unpack::GrantOrder&)>& more);
    // The record as a freshly granted hero.
    static void markOwned(FIGHT_NPC_INFO& hero);
};
