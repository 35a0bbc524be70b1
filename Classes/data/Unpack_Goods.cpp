/*
 * Turns the item tables into shared records and answers questions about them. Templates and bonus
 * ranges go from gameDB into two maps, owned rows from userDB into userGoodsList, and each owned
 * item gets a pointer to its template as its row is read, so the templates have to be loaded
 * first. The list methods filter userGoodsList or the stage drops through the same slot tests and
 * hand out pointers to the shared records, not copies. Grants and removals change memory only
 * after their write is kept, while the equip writes touch rows alone and leave the records in
 * memory to the caller.
 */
#include "data/Unpack_Goods.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "data/DBTool.h"
#include "data/DBTransaction.h"
#include "data/GameGlobal.h"
#include "data/ResultRowReader.h"
#include "data/ResultRows.h"
#include "data/Game_Unpack.h"
#include "data/ToolSeam.h"

namespace {

// Takes the columns strictly in sequence, so these reads must stay in the order of the npc_goods
// select in unpackNPCGoodsInfo. A column added to one side only shifts every field after it.
NPC_GOODS_INFO templateFromRow(const Game_Result_Data& row) {
    ResultRowReader r(row);
    NPC_GOODS_INFO g;
    g.id = r.i();
    g.name = r.s();
    g.pid = r.i();
    g.type = r.i();
    g.otype = r.i();
    g.pz = r.i();
    g.isZs = r.i();
    g.zs_res_num = r.i();
    g.zs_nid = r.i();
    g.hp = r.i();
    g.ap = r.i();
    g.def = r.i();
    g.tx = r.f();
    g.gs = r.i();
    g.hp_czl = r.f();
    g.ap_czl = r.f();
    g.def_czl = r.f();
    g.tx_czl = r.f();
    g.hp_b = r.f();
    g.ap_b = r.f();
    g.def_b = r.f();
    g.tx_b = r.f();
    g.eff_t = r.i();
    g.eff = r.f();
    g.rnd_id = r.i();
    g.n_hp = r.i();
    g.n_atk = r.i();
    g.n_def = r.i();
    g.n_tx = r.i();
    g.sell_money = r.i();
    g.sp_num = r.i();
    g.descr = r.s();
    return g;
}

// Follows the column order of the npc_goods_rnd select in the same way. hp to tx are the low ends,
// m_hp to m_tx the high ends, and rand_hp to rand_tx the chances that rollBonuses tests.
NPC_GOODS_RND_INFO rangesFromRow(const Game_Result_Data& row) {
    ResultRowReader r(row);
    NPC_GOODS_RND_INFO d;
    d.id = r.i();
    d.hp = r.i();
    d.ap = r.i();
    d.def = r.i();
    d.tx = r.f();
    d.m_hp = r.i();
    d.m_ap = r.i();
    d.m_def = r.i();
    d.m_tx = r.f();
    d.rand_hp = r.i();
    d.rand_ap = r.i();
    d.rand_def = r.i();
    d.rand_tx = r.i();
    return d;
}

// Gives the map's own entry, or null for an unknown id. A reload assigns over existing entries, so
// a pointer handed out earlier shows the new values.
NPC_GOODS_INFO* templateOf(int gid) {
    auto it = npcGoodsInfoMap.find(gid);
    return it == npcGoodsInfoMap.end() ? nullptr : &it->second;
}

USER_GOODS_INFO ownedFromRow(const Game_Result_Data& row) {
    ResultRowReader r(row);
    USER_GOODS_INFO u;
    u.id = r.i();
    u.gid = r.i();
    u.state = r.i();
    u.lvl = r.i();
    u.exp = r.i();
    u.ahp = r.i();
    // In this table adef comes before aap, unlike the hp, ap, def order of the templates. Swapping
    // the two reads would exchange the bonuses without any error.
    u.adef = r.i();
    u.aap = r.i();
    u.atx = r.f();
    // Resolved once, here: an item read before its template is loaded keeps a null goods_info,
    // which is why the readers below test it.
    u.goods_info = templateOf(u.gid);
    return u;
}

// True with probability (chance + 1) percent.
bool rollChance(int chance) { return chance >= Tool::random(1000) / 10; }

struct Bonuses {
    int ahp = 0;
    int aap = 0;
    int adef = 0;
    float atx = 0.0f;
};

// Each stat is rolled on its own, so one item can get all four bonuses, some or none. A stat whose
// roll misses keeps the 0 from Bonuses.
Bonuses rollBonuses(const NPC_GOODS_RND_INFO& r) {
    Bonuses b;
    if (rollChance(r.rand_hp)) b.ahp = r.hp + Tool::random(r.m_hp - r.hp);
    if (rollChance(r.rand_ap)) b.aap = r.ap + Tool::random(r.m_ap - r.ap);
    if (rollChance(r.rand_def)) b.adef = r.def + Tool::random(r.m_def - r.def);
    if (rollChance(r.rand_tx)) {
        // The random source works in whole numbers, so the float range is cut into thousandths.
        // With tx 0.25 and m_tx 0.5 there are 250 steps, and a draw of 100 gives 0.25 + 0.1 =
        // 0.35.
        const int steps = static_cast<int>((r.m_tx - r.tx) * 1000.0f);
        b.atx = r.tx + static_cast<float>(Tool::random(steps)) / 1000.0f;
    }
    // A tx bonus under 0.01 counts as none, so 0.009 is stored as 0.
    if (b.atx < 0.01f) b.atx = 0.0f;
    return b;
}

// A hero without a template record has kind 0, so only items with otype 0 match it. The same holds
// for armour below.
int heroWeaponKind(const FIGHT_NPC_INFO* hero) { return hero->npc ? hero->npc->atk_arm : 0; }
int heroArmourKind(const FIGHT_NPC_INFO* hero) { return hero->npc ? hero->npc->def_arm : 0; }

// An item with isZs 0 is open to everyone. One with zs_nid 7 passes for hero 7 and is refused for
// hero 3.
bool exclusiveOfOther(const NPC_GOODS_INFO& g, int heroId) { return g.isZs != 0 && g.zs_nid != heroId; }

// Slot, kind and owner test; weapons and armour must be of the hero's kinds.
bool matchesSlot(const NPC_GOODS_INFO& g, const FIGHT_NPC_INFO* hero, int slot) {
    // An item's type is its slot number. From slot 2 on, type and owner are the whole test,
    // because otype matters just for weapons and armour.
    if (g.type != slot || exclusiveOfOther(g, hero->id)) return false;
    if (slot == 0) return g.otype == heroWeaponKind(hero);
    if (slot == 1) return g.otype == heroArmourKind(hero);
    return true;
}

// Items a slot list offers: fifth items are never worn from the bag.
bool fitsSlot(const NPC_GOODS_INFO& g, const FIGHT_NPC_INFO* hero, int slot) {
    return slot != 4 && matchesSlot(g, hero, slot);
}

// Templates a drop list names for a slot: rings are never listed.
bool listedForSlot(const NPC_GOODS_INFO& g, const FIGHT_NPC_INFO* hero, int slot) {
    return slot != 2 && matchesSlot(g, hero, slot);
}

// Requirements count in steps of PRO_CBASE_LVL: n_hp 2 asks for an hp_lvl of twice that constant.
// All four stats have to reach their mark, and meeting it exactly is enough.
bool meetsRequirement(const FIGHT_NPC_INFO* hero, const NPC_GOODS_INFO& g) {
    return hero->hp_lvl >= g.n_hp * PRO_CBASE_LVL && hero->def_lvl >= g.n_def * PRO_CBASE_LVL &&
           hero->atk_lvl >= g.n_atk * PRO_CBASE_LVL && hero->tx_lvl >= g.n_tx * PRO_CBASE_LVL;
}

// Slot 4 has a column but is not reported here; it gives 0, which unpackUserGoodsInfo reads as
// nothing worn.
int wornIdOfSlot(const FIGHT_NPC_INFO* hero, int slot) {
    switch (slot) {
    case 0: return hero->atk_arm;
    case 1: return hero->def_arm;
    case 2: return hero->jz_arm;
    case 3: return hero->hs_arm;
    default: return 0;
    }
}

// Indexed by slot number, which is also the item type. The names are formatted into SQL as
// columns, so both writers check for 0 to 4 before they index.
const char* kArmColumn[] = {"atk_arm", "def_arm", "jz_arm", "hs_arm", "xf_arm"};

// Changes the row only: 0 is free in the bag, 1 is worn. The state in userGoodsList stays as it
// was.
bool setItemState(int id, int state) {
    char sql[96];
    std::snprintf(sql, sizeof(sql), "update user_goods set state=%i where id=%i", state, id);
    return userDB->updateData(sql);
}

// Where-to-find state of one drop entry; the chapter answer is cached per chapter.
int dropState(const CK_INFO& stage, bool hard, std::map<int, bool>& chapterOpen, int capTier) {
    // 0 means the stage itself is on record, 1 that just its chapter is open, 2 that the chapter
    // is closed. A hard stage whose record has kstate -1 does not count as reached and falls
    // through to the chapter test.
    if (USER_CK_INFO* rec = Game_Unpack::getUserCKInfo(stage.id)) {
        if (!hard || rec->kstate != -1) return 0;
    }
    auto it = chapterOpen.find(stage.map_id);
    if (it == chapterOpen.end()) {
        bool open = Game_Unpack::getUserMapInfo(stage.map_id) != nullptr;
        // Hard chapters also need a tier above 4: in an open chapter, tier 5 gives state 1 and
        // tier 4 gives state 2.
        if (hard) open = open && capTier > 4;
        it = chapterOpen.emplace(stage.map_id, open).first;
    }
    return it->second ? 1 : 2;
}

void collectDrops(std::vector<USER_CAN_EDIT_GOODS>& out, std::set<int>& listed, const FIGHT_NPC_INFO* hero,
                  int slot, bool hard) {
    // A new cache for each call, because the answer for a chapter differs between normal and hard.
    std::map<int, bool> chapterOpen;
    const int capTier = hard ? Game_Unpack::getUserFightMaxProLvl() : 0;
    // The stage is taken by reference since the entry stores its address. A copy here would leave
    // ck_info dangling, and the results are good only as long as ckInfoList is left unchanged.
    for (CK_INFO& stage : ckInfoList) {
        for (const DROP_ARMING_INFO& d : hard ? stage.kd_arm_list : stage.d_arm_list) {
            NPC_GOODS_INFO* g = templateOf(d.gid);
            // The first stage that drops an item wins; later stages with the same gid are skipped,
            // as are drops without a template.
            if (!g || listed.count(d.gid) || !listedForSlot(*g, hero, slot)) continue;
            USER_CAN_EDIT_GOODS e;
            e.state = dropState(stage, hard, chapterOpen, capTier);
            e.is_hard = hard ? 1 : 0;
            e.ck_info = &stage;
            e.goods_info = g;
            out.push_back(e);
            listed.insert(d.gid);
        }
    }
}

// Compares a and b by quality, forge level and experience: -1, 0 or 1.
int compareItems(const USER_GOODS_INFO* a, const USER_GOODS_INFO* b) {
    // A missing template counts as quality 0. Quality outranks the rest: pz 3 at level 0 stands
    // above pz 2 at level 9, and exp decides only between equal levels.
    const int pa = a->goods_info ? a->goods_info->pz : 0;
    const int pb = b->goods_info ? b->goods_info->pz : 0;
    if (pa != pb) return pa < pb ? -1 : 1;
    if (a->lvl != b->lvl) return a->lvl < b->lvl ? -1 : 1;
    if (a->exp != b->exp) return a->exp < b->exp ? -1 : 1;
    return 0;
}

} // namespace

// Has to run before unpackUserGoodsInfo and insertUserGoods, which look templates up in the map
// filled here. Running it again overwrites entries by id and drops none.
void Game_Unpack::unpackNPCGoodsInfo() {
    if (!gameDB) return;
    std::vector<Game_Result_Data> rows;
    gameDB->getDataInfo("select id,name,pid,type,otype,pz,isZs,zs_res_num,zs_nid,hp,ap,def,tx,gs,hp_czl,"
                        "ap_czl,def_czl,tx_czl,hp_b,ap_b,def_b,tx_b,eff_t,eff,rnd_id,n_hp,n_atk,n_def,n_tx,"
                        "sell_money,sp_num,descr from npc_goods order by id",
                        rows);
    for (const Game_Result_Data& row : rows) {
        NPC_GOODS_INFO g = templateFromRow(row);
        npcGoodsInfoMap[g.id] = g;
    }
    // Emptied before reuse so that no template row can be read as a range row.
    rows.clear();
    gameDB->getDataInfo("select id,hp,ap,def,tx,m_hp,m_ap,m_def,m_tx,rand_hp,rand_ap,rand_def,rand_tx "
                        "from npc_goods_rnd order by id",
                        rows);
    for (const Game_Result_Data& row : rows) {
        NPC_GOODS_RND_INFO r = rangesFromRow(row);
        npcGoodsRndMap[r.id] = r;
    }
}

// Adds to userGoodsList without clearing it, so a caller that reloads must empty the list first or
// its items appear twice.
void Game_Unpack::unpackUserGoodsInfo(int limit) {
    if (!userDB) return;
    char sql[128];
    // A limit of 0 in SQL would return no rows, so reading everything needs a statement without
    // the clause.
    if (limit == 0) {
        std::snprintf(sql, sizeof(sql), "select id,gid,state,lvl,exp,ahp,adef,aap,atx from user_goods order by id desc");
    } else {
        std::snprintf(sql, sizeof(sql),
                      "select id,gid,state,lvl,exp,ahp,adef,aap,atx from user_goods order by id desc limit %i",
                      limit);
    }
    std::vector<Game_Result_Data> rows;
    userDB->getDataInfo(sql, rows);
    for (const Game_Result_Data& row : rows) userGoodsList.push_back(ownedFromRow(row));
}

bool Game_Unpack::insertUserGoods(int gid, int level) {
    if (!userDB) return false;
    NPC_GOODS_INFO* g = templateOf(gid);
    if (!g) return false;
    Bonuses b;
    // A template whose rnd_id names no range row is still granted, with every bonus at 0.
    auto ranges = npcGoodsRndMap.find(g->rnd_id);
    if (ranges != npcGoodsRndMap.end()) b = rollBonuses(ranges->second);
    char sql[200];
    std::snprintf(sql, sizeof(sql),
                  "insert into user_goods(gid,state,lvl,exp,ahp,adef,aap,atx) values(%i,0,%i,0,%i,%i,%i,%f)", gid,
                  level, b.ahp, b.adef, b.aap, static_cast<double>(b.atx));
    // The row goes in and is read back in one transaction (joining the
    // caller's); the bag changes only once it is committed.
    DBTransaction grant(*userDB);
    if (!grant.active()) return false;
    if (!userDB->insertData(sql)) return false;
    std::vector<Game_Result_Data> rows;
    // The database assigns the id, so the row is read back by last_insert_rowid(). That must
    // follow the insert directly, before another insert on the connection moves it.
    if (userDB->getDataInfo("select id,gid,state,lvl,exp,ahp,adef,aap,atx from user_goods "
                            "where id = last_insert_rowid()",
                            rows) != 0 ||
        rows.size() != 1)
        return false;
    const USER_GOODS_INFO item = ownedFromRow(rows.front());
    // The item is captured by value: when a caller's transaction is joined, this runs after the
    // method has returned and its locals are gone.
    grant.afterCommit([item] { userGoodsList.push_back(item); });
    return grant.commit();
}

bool Game_Unpack::removeUserGoods(int id) {
    if (!userDB) return false;
    char sql[64];
    std::snprintf(sql, sizeof(sql), "delete from user_goods where id =  %i", id);
    const bool written = userDB->deleteData(sql);
    // A sale that is rolled back keeps the item.
    userDB->afterWrite(written, [id] {
        // Looked up by id when the delete is kept, not held as a pointer, since the list may have
        // changed by then. The entry is marked rather than erased, and the sell and slot lists
        // pass over state -1.
        if (USER_GOODS_INFO* item = getUserGoodsInfo(id)) item->state = -1;
    });
    return written;
}

// Removed items are found too, so a caller that needs a live one must look at state.
USER_GOODS_INFO* Game_Unpack::getUserGoodsInfo(int id) {
    for (USER_GOODS_INFO& item : userGoodsList) {
        if (item.id == id) return &item;
    }
    return nullptr;
}

// Ordinary items can be owned in any number; an exclusive one is refused as soon as its gid is in
// userGoodsList. Null gives false.
bool Game_Unpack::checkGoodsCanAdd(NPC_GOODS_INFO* goods) {
    if (!goods) return false;
    if (goods->isZs == 0) return true;
    for (const USER_GOODS_INFO& item : userGoodsList) {
        if (item.gid == goods->id) return false;
    }
    return true;
}

// The search does not stop at the first hit, so if several templates fit the hero and slot, the
// last in map order is returned.
NPC_GOODS_INFO* Game_Unpack::getZSGoods(int heroId, int slot) {
    NPC_GOODS_INFO* found = nullptr;
    for (auto& entry : npcGoodsInfoMap) {
        NPC_GOODS_INFO& g = entry.second;
        if (g.isZs != 0 && g.zs_nid == heroId && g.type == slot) found = &g;
    }
    return found;
}

USER_GOODS_INFO* Game_Unpack::getUserZSGoods(int heroId, int slot) {
    NPC_GOODS_INFO* g = getZSGoods(heroId, slot);
    if (!g) return nullptr;
    // A removed item (state -1, sold or consumed) is no longer the hero's.
    for (USER_GOODS_INFO& item : userGoodsList) {
        if (item.state != -1 && item.gid == g->id && item.goods_info && item.goods_info->type == slot) return &item;
    }
    return nullptr;
}

// Only state 0 can be sold, which leaves out worn items (1) and removed ones (-1).
std::vector<USER_GOODS_INFO*> Game_Unpack::unpackUserSellGoodsInfo() {
    std::vector<USER_GOODS_INFO*> list;
    for (USER_GOODS_INFO& item : userGoodsList) {
        if (item.state == 0) list.push_back(&item);
    }
    return list;
}

std::vector<USER_GOODS_INFO*> Game_Unpack::unpackUserGoodsInfo(FIGHT_NPC_INFO* hero, int slot) {
    std::vector<USER_GOODS_INFO*> list;
    if (!hero) return list;
    // The hero's exclusive item leads the list, worn or not, and skips the slot and level tests.
    // For slot 4, where fitsSlot refuses everything, it is the only possible entry.
    USER_GOODS_INFO* own = getUserZSGoods(hero->id, slot);
    if (own) list.push_back(own);
    const int wornId = wornIdOfSlot(hero, slot);
    std::vector<USER_GOODS_INFO*> ready;
    std::vector<USER_GOODS_INFO*> locked;
    for (USER_GOODS_INFO& item : userGoodsList) {
        if (&item == own || !item.goods_info || !fitsSlot(*item.goods_info, hero, slot)) continue;
        // Items worn by other heroes also have state 1; the id comparison keeps them out.
        if (item.state == 1 && wornId != 0 && item.id == wornId) {
            list.push_back(&item);
        } else if (item.state == 0) {
            (meetsRequirement(hero, *item.goods_info) ? ready : locked).push_back(&item);
        }
    }
    // Items the hero can wear now come before those it is too low for. With exclusive 9, worn 4,
    // then bag items 5 (too low) and 6 (wearable), the result is 9, 4, 6, 5.
    list.insert(list.end(), ready.begin(), ready.end());
    list.insert(list.end(), locked.begin(), locked.end());
    return list;
}

// Asks whether the item could go straight into an empty slot: an occupied slot gives false however
// good the item is, and so does any type other than 0, 1 or 2.
bool Game_Unpack::checkNPCInfoCanEditZB(FIGHT_NPC_INFO* hero, USER_GOODS_INFO* item) {
    if (!hero || !item || !item->goods_info || hero->owned != 1) return false;
    const NPC_GOODS_INFO& g = *item->goods_info;
    bool slotFree = false;
    switch (g.type) {
    case 0: slotFree = g.otype == heroWeaponKind(hero) && hero->atk_arm == 0; break;
    case 1: slotFree = g.otype == heroArmourKind(hero) && hero->def_arm == 0; break;
    case 2: slotFree = hero->jz_arm == 0; break;
    default: return false;
    }
    return slotFree && meetsRequirement(hero, g);
}

std::vector<USER_CAN_EDIT_GOODS> Game_Unpack::getNPCCanEditGoodsList(FIGHT_NPC_INFO* hero, int slot) {
    std::vector<USER_CAN_EDIT_GOODS> list;
    if (!hero || slot == 2) return list;
    std::set<int> listed;
    // Both passes share the set and normal runs first, so an item that drops in both is listed for
    // its normal stage only.
    collectDrops(list, listed, hero, slot, false);
    collectDrops(list, listed, hero, slot, true);
    return list;
}

// The hero's column and the items' states go together: a half-written equip
// would leave an item worn by the hero yet free to sell.
bool Game_Unpack::updateUserNPCArming(int heroId, USER_GOODS_INFO* item, USER_GOODS_INFO* old) {
    if (!userDB || !item || !item->goods_info) return false;
    DBTransaction tx(*userDB);
    if (!tx.active()) return false;
    const int slot = item->goods_info->type;
    if (slot >= 0 && slot <= 4) {
        char sql[96];
        std::snprintf(sql, sizeof(sql), "update my_fight_npc set %s = %i where id=%i", kArmColumn[slot], item->id,
                      heroId);
        userDB->updateData(sql);
    }
    // The old item is released before the new one is marked, so if both are the same item the last
    // write leaves it worn.
    if (old) setItemState(old->id, 0);
    setItemState(item->id, 1);
    return tx.commit();
}

bool Game_Unpack::removeUserNPCArming(int heroId, int slot, USER_GOODS_INFO* item) {
    if (!userDB) return false;
    DBTransaction tx(*userDB);
    if (!tx.active()) return false;
    // The slot comes from the caller because item may be null; then only the hero's column is
    // cleared.
    if (slot >= 0 && slot <= 4) {
        char sql[96];
        std::snprintf(sql, sizeof(sql), "update my_fight_npc set %s = 0 where id=%i", kArmColumn[slot], heroId);
        userDB->updateData(sql);
    }
    if (item) setItemState(item->id, 0);
    return tx.commit();
}

// A single statement, so it needs no transaction of its own. No item state is changed, and goodsId
// 0 leaves the column as empty as removeUserNPCArming does.
bool Game_Unpack::updateUserXF(int heroId, int goodsId) {
    if (!userDB) return false;
    char sql[96];
    std::snprintf(sql, sizeof(sql), "update my_fight_npc set xf_arm = %i where id=%i", goodsId, heroId);
    return userDB->updateData(sql);
}

// Ascending, weakest first. The strict comparison gives false both ways for equal items, as
// std::sort requires.
bool Game_Unpack::userGoodsSortBySX(USER_GOODS_INFO* a, USER_GOODS_INFO* b) { return compareItems(a, b) < 0; }

bool Game_Unpack::userGoodsSortByJX(USER_GOODS_INFO* a, USER_GOODS_INFO* b) { return compareItems(a, b) > 0; }

// Highest quality first, then highest otype. The id settles ties, so two different templates never
// compare equal and the order is the same on each run.
bool Game_Unpack::npcGoodsSortByPZAndOtype(NPC_GOODS_INFO* a, NPC_GOODS_INFO* b) {
    if (a->pz != b->pz) return a->pz > b->pz;
    if (a->otype != b->otype) return a->otype > b->otype;
    return a->id > b->id;
}
