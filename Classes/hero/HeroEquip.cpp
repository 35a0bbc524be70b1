/*
 * Checks an item's level requirements and moves items on and off a hero's four slots. A slot is
 * held twice in the hero record, as an arm id and as an item pointer, and setWorn() changes the
 * two together. equip() and unequip() look up the old item, write the rows inside a transaction
 * and leave the memory changes to a callback that runs after the commit.
 */
#include "hero/HeroEquip.h"

#include "data/GameGlobal.h"
#include "data/GameRecords.h"
#include "data/DBTool.h"
#include "data/DBTransaction.h"
#include "data/Game_Unpack.h"

// A required tier of 0 is met from level 0 on; tier 2 needs 2 x PRO_CBASE_LVL.
bool HeroEquip::meetsTier(int level, int tier) { return level >= tier * PRO_CBASE_LVL; }

bool HeroEquip::meetsRequirement(const FIGHT_NPC_INFO& hero, const NPC_GOODS_INFO& goods) {
    return meetsTier(hero.hp_lvl, goods.n_hp) && meetsTier(hero.atk_lvl, goods.n_atk) &&
           meetsTier(hero.def_lvl, goods.n_def) && meetsTier(hero.tx_lvl, goods.n_tx);
}

int HeroEquip::armIdOf(const FIGHT_NPC_INFO& hero, int slot) {
    switch (slot) {
    case 0: return hero.atk_arm;
    case 1: return hero.def_arm;
    case 2: return hero.jz_arm;
    case 3: return hero.hs_arm;
    default: return 0;
    }
}

void HeroEquip::setWorn(FIGHT_NPC_INFO& hero, int slot, USER_GOODS_INFO* item) {
    const int id = item ? item->id : 0;
    switch (slot) {
    case 0: hero.atk_arm = id; hero.atk_goods = item; break;
    case 1: hero.def_arm = id; hero.def_goods = item; break;
    case 2: hero.jz_arm = id; hero.jz_goods = item; break;
    case 3: hero.hs_arm = id; hero.hs_goods = item; break;
    default: break;
    }
}

USER_GOODS_INFO* HeroEquip::wornItem(const FIGHT_NPC_INFO& hero, int slot) {
    // Arm id 0 means an empty slot, so it is never looked up.
    const int id = armIdOf(hero, slot);
    return id != 0 ? Game_Unpack::getUserGoodsInfo(id) : nullptr;
}

bool HeroEquip::equip(FIGHT_NPC_INFO& hero, USER_GOODS_INFO* item) {
    if (!userDB || !item || !item->goods_info) return false;
    const int slot = item->goods_info->type;
    USER_GOODS_INFO* old = wornItem(hero, slot);
    // Putting on the item already worn must not also free it: it would be handed to the write as
    // both the new and the old item.
    if (old == item) old = nullptr;
    DBTransaction tx(*userDB);
    if (!tx.active() || !Game_Unpack::updateUserNPCArming(hero.id, item, old)) return false;
    FIGHT_NPC_INFO* record = &hero;
    // The callback holds plain pointers, so the hero record and both items must stay alive until
    // commit() below has run.
    tx.afterCommit([record, slot, item, old] {
        if (old) old->state = 0;
        item->state = 1;
        setWorn(*record, slot, item);
    });
    return tx.commit();
}

bool HeroEquip::unequip(FIGHT_NPC_INFO& hero, int slot, USER_GOODS_INFO* item) {
    if (!userDB) return false;
    USER_GOODS_INFO* old = wornItem(hero, slot);
    DBTransaction tx(*userDB);
    if (!tx.active() || !Game_Unpack::removeUserNPCArming(hero.id, slot, old)) return false;
    // A slot outside 0-4 writes no hero column, only the item's state.
    if (item && item != old && !Game_Unpack::removeUserNPCArming(hero.id, -1, item)) return false;
    FIGHT_NPC_INFO* record = &hero;
    tx.afterCommit([record, slot, item, old] {
        if (old) old->state = 0;
        if (item) item->state = 0;
        setWorn(*record, slot, nullptr);
    });
    return tx.commit();
}
