#pragma once
// What the equipment screens ask of a hero and an item, and the writes that
// put an item on or take it off: whether the hero's levels meet the item's
// required tiers, the hero's worn item of a slot (0 weapon, 1 armour, 2 ring,
// 3 pet). An equip or unequip writes the hero's column and both items'
// states in one transaction, and the hero record and the items in memory
// change only after it committed.
struct FIGHT_NPC_INFO;
struct NPC_GOODS_INFO;
struct USER_GOODS_INFO;

class HeroEquip {
public:
    HeroEquip() = delete;

    // A level meets a required tier at tier x PRO_CBASE_LVL.
    static bool meetsTier(int level, int tier);
    // All four tiers met: hp, atk, def and tx.
    static bool meetsRequirement(const FIGHT_NPC_INFO& hero, const NPC_GOODS_INFO& goods);
    // The arm id of a slot (0 for any other slot).
    static int armIdOf(const FIGHT_NPC_INFO& hero, int slot);
    // The slot's arm id and worn pointer set to the item (null: nothing
    // worn); other slots change nothing.
    static void setWorn(FIGHT_NPC_INFO& hero, int slot, USER_GOODS_INFO* item);
    // The owned item the hero's column of that slot names, or null.
    static USER_GOODS_INFO* wornItem(const FIGHT_NPC_INFO& hero, int slot);

    // Puts the item on in the slot of its type; the item worn there before
    // turns free. True when committed; false (nothing changed) without a
    // user database, for an item without a template or when a write fails.
    static bool equip(FIGHT_NPC_INFO& hero, USER_GOODS_INFO* item);
    // Takes the slot's worn item off; `item` (the one the player chose, worn
    // in that slot) turns free too when it is not the one the column names.
    static bool unequip(FIGHT_NPC_INFO& hero, int slot, USER_GOODS_INFO* item);
};
