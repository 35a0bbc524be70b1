/*
 * Turns unit type records, levels and worn items into battle-ready fighters. A fighter needs its
 * npc pointer first, then initFightNPCInfoPro, then levels and item ids, and last
 * unpackFightNPCPro or unpackPVPFightNPCPro. Those two collect item values in an ItemSums, run the
 * level formulas and then apply the bonuses. Fighters point into the global type, item and skill
 * tables instead of owning copies. The list builders run these steps over fightNPCBaseList, and
 * getUserPower scores fighters from stars, levels and items without using the computed battle
 * values.
 */
#include "data/Unpack_Fighter.h"

#include <algorithm>
#include <cstdlib>

#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "data/IntRange.h"
#include "data/ResultRowReader.h"
#include "log/PlatformLog.h"

namespace {

const char* kTag = "Unpack_Fighter";

// Item values gathered before the level formulas and bonuses apply.
struct ItemSums {
    // Three kinds of value are kept apart because they enter at different steps: the _czl sums
    // join the type's growth inside the level formulas, the _b sums are fractions that multiply
    // the result, and the plain sums are added last, except gs, which is subtracted.
    int hp = 0;
    int ap = 0;
    int def = 0;
    int gs = 0;
    float tx = 0.0f;
    float hp_czl = 0.0f;
    float ap_czl = 0.0f;
    float def_czl = 0.0f;
    float tx_czl = 0.0f;
    float hp_b = 0.0f;
    float ap_b = 0.0f;
    float def_b = 0.0f;
    float tx_b = 0.0f;
};

// Forging improves bonuses and softens penalties: with x = 0.3, a value of 20 counts as 26 and a
// value of -20 as -14.
float multiplierFor(float v, float x) { return v > 0.0f ? 1.0f + x : 1.0f - x; }

void addInt(int& sum, int v, float x) {
    sum = static_cast<int>(static_cast<float>(sum) + static_cast<float>(v) * multiplierFor(static_cast<float>(v), x));
}

void addFloat(float& sum, float v, float x) { sum += v * multiplierFor(v, x); }

void addTemplate(ItemSums& s, const NPC_GOODS_INFO& g, float x) {
    addInt(s.hp, g.hp, x);
    addInt(s.ap, g.ap, x);
    addInt(s.def, g.def, x);
    addFloat(s.tx, g.tx, x);
    addInt(s.gs, g.gs, x);
    addFloat(s.hp_czl, g.hp_czl, x);
    addFloat(s.ap_czl, g.ap_czl, x);
    addFloat(s.def_czl, g.def_czl, x);
    addFloat(s.tx_czl, g.tx_czl, x);
    addFloat(s.hp_b, g.hp_b, x);
    addFloat(s.ap_b, g.ap_b, x);
    addFloat(s.def_b, g.def_b, x);
    addFloat(s.tx_b, g.tx_b, x);
}

// eff_t 1 to 6 picks the slot, and items sharing a slot add up. The forge factor does not scale
// the effect.
void addEffect(FIGHT_NPC_INFO& f, const NPC_GOODS_INFO& g) {
    switch (g.eff_t) {
    case 1: f.eff_1 += g.eff; break;
    case 2: f.eff_2 += g.eff; break;
    case 3: f.eff_3 += g.eff; break;
    case 4: f.eff_4 += g.eff; break;
    case 5: f.eff_5 += g.eff; break;
    case 6: f.eff_6 += g.eff; break;
    default: break;
    }
}

// An owned or copied item: template values, rolled bonuses and effect slot.
void addItem(FIGHT_NPC_INFO& f, ItemSums& s, const USER_GOODS_INFO& item) {
    const NPC_GOODS_INFO* g = item.goods_info;
    // An empty copied slot has a null goods_info after the reset and adds nothing here.
    if (!g) return;
    const float x = Game_Unpack::getGoodsLvlAddPro(g->pz, item.lvl);
    addTemplate(s, *g, x);
    addInt(s.hp, item.ahp, x);
    addInt(s.ap, item.aap, x);
    addInt(s.def, item.adef, x);
    addFloat(s.tx, item.atx, x);
    addEffect(f, *g);
}

// The fifth item counts with its template values unchanged.
void addFifthItem(FIGHT_NPC_INFO& f, ItemSums& s) {
    // Cleared first so that a recomputation after the item is taken off keeps no old pointer.
    // Unlike the other slots, xf_arm is a key into npcGoodsInfoMap, not the id of an owned item,
    // so there is no forge level or rolled bonus; level 0 gives factor 0, which is a multiplier of
    // 1.
    f.xf_goods = nullptr;
    if (f.xf_arm == 0) return;
    auto it = npcGoodsInfoMap.find(f.xf_arm);
    if (it == npcGoodsInfoMap.end()) return;
    f.xf_goods = &it->second;
    addTemplate(s, it->second, Game_Unpack::getGoodsLvlAddPro(it->second.pz, 0));
}

USER_GOODS_INFO* ownedItem(int id) { return id != 0 ? Game_Unpack::getUserGoodsInfo(id) : nullptr; }

// Turns the fighter into the form its exclusive armour gives; true when the
// armour is exclusive.
bool transformForArmour(FIGHT_NPC_INFO& f, const NPC_GOODS_INFO* armour) {
    if (!armour || armour->isZs == 0) return false;
    // The form comes from the current type's def_arm_nid. If that type is unknown the fighter
    // stays as it is, but the result is still true, so revertForm does not act.
    if (f.npc) Game_Unpack::unpackBianShenFightNPCPro(f, f.npc->def_arm_nid);
    return true;
}

void revertForm(FIGHT_NPC_INFO& f, bool transformed) {
    // f.id keeps the hero's own type id while f.npc points to the form, so a difference means the
    // fighter is still transformed. With id 13 and an npc of id 113, losing the exclusive armour
    // turns it back into type 13.
    if (!transformed && f.npc && f.id != f.npc->id) Game_Unpack::unpackBianShenFightNPCPro(f, f.id);
}

// The form is settled before the armour counts, so a change of form (which
// resets the fighter) cannot drop the armour's effect slot.
void addOwnedItems(FIGHT_NPC_INFO& f, ItemSums& s) {
    USER_GOODS_INFO* armour = ownedItem(f.def_arm);
    const bool transformed = armour && transformForArmour(f, armour->goods_info);
    revertForm(f, transformed);
    if (armour) addItem(f, s, *armour);
    // The item pointers are set after the form is settled because a transformation runs the reset,
    // which nulls them.
    f.atk_goods = ownedItem(f.atk_arm);
    if (f.atk_goods) addItem(f, s, *f.atk_goods);
    // The armour's values were added above; this stores just the pointer, which a change of form
    // would have cleared.
    f.def_goods = ownedItem(f.def_arm);
    f.jz_goods = ownedItem(f.jz_arm);
    if (f.jz_goods) addItem(f, s, *f.jz_goods);
    addFifthItem(f, s);
    f.hs_goods = ownedItem(f.hs_arm);
    if (f.hs_goods) addItem(f, s, *f.hs_goods);
}

void addCopiedItems(FIGHT_NPC_INFO& f, ItemSums& s) {
    const bool transformed = transformForArmour(f, f.def_goods_copy.goods_info);
    revertForm(f, transformed);
    addItem(f, s, f.def_goods_copy);
    addItem(f, s, f.atk_goods_copy);
    addItem(f, s, f.jz_goods_copy);
    addItem(f, s, f.hs_goods_copy);
    addFifthItem(f, s);
}

// Values the computation accumulates into start from the type record, so a
// fighter can be computed again without compounding them.
void restartAccumulated(FIGHT_NPC_INFO& f) {
    // Reads f.npc without a test; both callers return early when it is null.
    f.gs = static_cast<float>(f.npc->gs);
    f.arm_speed_rate = 1.0f;
    f.eff_1 = f.eff_2 = f.eff_3 = f.eff_4 = f.eff_5 = f.eff_6 = 0.0f;
}

int cappedLevel(int level, int cap) {
    // A cap of 0 or less sets no limit: level 45 counts as 30 with cap 3 and as 45 with cap 0. The
    // product is 64-bit so that a large cap cannot overflow.
    const long long limit = 10LL * cap;
    const int counted = (limit > 0 && level > limit) ? static_cast<int>(limit) : level;
    return std::clamp(counted, 0, Game_Unpack::kMaxFightLevel);
}

// Level formulas, bonuses and the final hit points.
void applyLevels(FIGHT_NPC_INFO& f, const ItemSums& s, int cap) {
    const NPC_INFO& t = *f.npc;
    const float lhp = static_cast<float>(cappedLevel(f.hp_lvl, cap));
    const float latk = static_cast<float>(cappedLevel(f.atk_lvl, cap));
    const float ldef = static_cast<float>(cappedLevel(f.def_lvl, cap));
    const float ltx = static_cast<float>(cappedLevel(f.tx_lvl, cap));
    const float ghp = t.hp_czl + s.hp_czl;
    const float gap = t.ap_czl + s.ap_czl;
    const float gdef = t.def_czl + s.def_czl;
    const float gtx = t.tx_czl + s.tx_czl;
    // Types with rtype 1 gain firing rate from attack levels and lose gs with tx levels: attack
    // level 50 raises the rate from 1.0 to 1.2, and tx level 20 leaves 88 percent of gs. Both
    // lines modify values set by restartAccumulated or by a transformation's reset.
    if (t.rtype == 1) {
        f.arm_speed_rate += latk * 0.004f;
        f.gs = f.gs * (1.0f - ltx * 0.006f);
    }
    const float hpIni = static_cast<float>(t.hp_ini);
    const float apIni = static_cast<float>(t.ap_ini);
    const float defIni = static_cast<float>(t.def_ini);
    // The level enters twice, so the gain grows roughly with its square, and level 0 leaves the
    // initial value. With hpIni 400, level 10 and growth 2, the gain is (10 + 10) * 0.3 * 2 * 10 =
    // 120, giving 520. Attack and defence follow the same shape with other factors.
    f.hp_max = static_cast<int>(((((hpIni * 0.025f) + lhp) * 0.3f) * ghp) * lhp + hpIni);
    f.ap = static_cast<int>(((((apIni * 0.25f) + latk) * 0.08f) * gap) * latk + apIni);
    f.def = static_cast<int>(((((defIni * 0.25f) + ldef) * 0.06f) * gdef) * ldef + defIni);
    // The growth part is not multiplied by the level as a whole, so tx rises above tx_ini through
    // growth even at level 0.
    f.tx = (((t.tx_ini * 0.16f) + (ltx * 0.004f)) * gtx) + t.tx_ini;
}

void applyBonuses(FIGHT_NPC_INFO& f, const ItemSums& s) {
    // Runs after applyLevels, which assigns these fields afresh. The fraction applies to the
    // levelled value and the flat amount comes on top unmultiplied: 520 with hp_b 0.1 and hp 30
    // gives 572 + 30 = 602.
    f.hp_max = static_cast<int>(static_cast<float>(f.hp_max) * (s.hp_b + 1.0f) + static_cast<float>(s.hp));
    f.ap = static_cast<int>(static_cast<float>(f.ap) * (s.ap_b + 1.0f) + static_cast<float>(s.ap));
    f.def = static_cast<int>(static_cast<float>(f.def) * (s.def_b + 1.0f) + static_cast<float>(s.def));
    f.tx = f.tx * (s.tx_b + 1.0f) + s.tx;
    f.gs = f.gs - static_cast<float>(s.gs);
    // Set after hp_max is final, so a computed fighter starts at full health.
    f.hp = f.hp_max;
    f.ready = 1;
}

constexpr int kStarRange = 1000000;

int pow2(int n) {
    // A negative shift is undefined and a shift by 31 would leave the int range, hence 0 below
    // zero and a ceiling of 2^30.
    if (n < 0) return 0;
    return n > 30 ? (1 << 30) : (1 << n);
}

// Power sums run in 64 bits over levels counted within 0 .. kMaxFightLevel
// and stars within +-kStarRange (any star beyond gives a sum past the int
// range alike), then stop at the int range.
long long addLevelPower(long long p, int level, long long step) {
    // Each full ten levels adds step times a doubling weight, and the remainder is ignored: level
    // 35 has three tiers and adds (1 + 2 + 4) * step. At most 100 tiers of 2^30 times about 3
    // million stay near 3.2e17, so four attributes fit in 64 bits.
    const int tiers = std::clamp(level, 0, Game_Unpack::kMaxFightLevel) / 10;
    for (int j = 0; j < tiers; ++j) p += pow2(j) * step;
    return p;
}

long long addItemPower(long long p, const NPC_GOODS_INFO* g, int lvl, float base) {
    if (!g) return p;
    // Quality doubles the worth of an item: pz 3 at level 2 with base 14 adds 8 * (5 + 14) = 152.
    // The sum passes through float, so beyond 2^24 its lowest digits may be rounded.
    return IntRange::truncated(static_cast<float>(IntRange::clamped(p)) +
                               static_cast<float>(pow2(g->pz)) * (static_cast<float>(lvl) * 2.5f + base));
}

long long addWornPower(long long p, const USER_GOODS_INFO* item, float base) {
    return item ? addItemPower(p, item->goods_info, item->lvl, base) : p;
}

int powerOf(const FIGHT_NPC_INFO& f) {
    const long long s = std::clamp(f.star, -kStarRange, kStarRange);
    // Two stars give 4 * 35 + 120 = 260 before levels and items.
    long long p = pow2(static_cast<int>(s)) * 35LL + 120;
    p = addLevelPower(p, f.hp_lvl, 3 * s + 28);
    p = addLevelPower(p, f.def_lvl, 3 * s + 28);
    p = addLevelPower(p, f.atk_lvl, 3 * s + 30);
    p = addLevelPower(p, f.tx_lvl, 3 * s + 30);
    p = addWornPower(p, f.atk_goods, 14.0f);
    p = addWornPower(p, f.def_goods, 14.0f);
    p = addWornPower(p, f.jz_goods, 14.0f);
    p = addWornPower(p, f.hs_goods, 16.0f);
    if (f.xf_goods) p += pow2(f.xf_goods->pz) * 18LL;
    // Worn pointers and embedded copies are both counted. The reset nulls both sets, so the set
    // that was not filled adds nothing.
    p = addItemPower(p, f.atk_goods_copy.goods_info, f.atk_goods_copy.lvl, 14.0f);
    p = addItemPower(p, f.def_goods_copy.goods_info, f.def_goods_copy.lvl, 14.0f);
    p = addItemPower(p, f.jz_goods_copy.goods_info, f.jz_goods_copy.lvl, 14.0f);
    p = addItemPower(p, f.hs_goods_copy.goods_info, f.hs_goods_copy.lvl, 16.0f);
    return IntRange::clamped(p);
}

template <typename Map>
typename Map::mapped_type* findIn(Map& map, int id) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}

// The record of the type, else the one of key 0 (made all-zero when missing).
template <typename Map>
typename Map::mapped_type* findOrDefault(Map& map, int id) {
    if (auto* rec = findIn(map, id)) return rec;
    return &map[0];
}

std::vector<FIGHT_NPC_INFO> listedTypes(int camp) {
    std::vector<FIGHT_NPC_INFO> list;
    for (NPC_INFO& n : fightNPCBaseList) {
        // Types with a nonzero base_id stay out of the list. The entries are reset but not
        // computed, so ready remains 0.
        if (n.camp != camp || n.base_id != 0) continue;
        FIGHT_NPC_INFO f;
        f.npc = &n;
        Game_Unpack::initFightNPCInfoPro(f);
        list.push_back(f);
    }
    return list;
}

// The pointer refers to an element of the vector and holds as long as the vector is not resized.
FIGHT_NPC_INFO* entryWithId(std::vector<FIGHT_NPC_INFO>& list, int id) {
    for (FIGHT_NPC_INFO& f : list) {
        if (f.id == id) return &f;
    }
    return nullptr;
}

void applyOwnedRow(FIGHT_NPC_INFO& f, const Game_Result_Data& row, int cap) {
    f.owned = 1;
    // The indexes follow the column order of the select in heroOrEnemyList, with index 0 being the
    // id; change both together. The computation comes last because it reads the levels and item
    // ids filled in here.
    f.star = ResultRowReader::intAt(row, 1);
    f.hs_num = ResultRowReader::intAt(row, 2);
    f.atk_arm = ResultRowReader::intAt(row, 3);
    f.def_arm = ResultRowReader::intAt(row, 4);
    f.jz_arm = ResultRowReader::intAt(row, 5);
    f.hs_arm = ResultRowReader::intAt(row, 6);
    f.xf_arm = ResultRowReader::intAt(row, 7);
    f.hp_lvl = ResultRowReader::intAt(row, 8);
    f.atk_lvl = ResultRowReader::intAt(row, 9);
    f.def_lvl = ResultRowReader::intAt(row, 10);
    f.tx_lvl = ResultRowReader::intAt(row, 11);
    Game_Unpack::unpackFightNPCPro(f, cap);
}

std::vector<FIGHT_NPC_INFO> heroOrEnemyList(int camp, int cap) {
    std::vector<FIGHT_NPC_INFO> list = listedTypes(camp);
    std::vector<Game_Result_Data> rows;
    if (camp == 1) {
        userDB->getDataInfo("select id,star,hs_num,atk_arm,def_arm,jz_arm,hs_arm,xf_arm,hp_lvl,atk_lvl,"
                            "def_lvl,tx_lvl from my_fight_npc order by id",
                            rows);
    } else {
        userDB->getDataInfo("select npcid from my_atk_npc_logs order by id", rows);
    }
    for (const Game_Result_Data& row : rows) {
        FIGHT_NPC_INFO* f = entryWithId(list, ResultRowReader::intAt(row, 0));
        // Rows whose type is not listed are skipped. Listed types without a row stay in the result
        // uncomputed, with ready 0.
        if (!f) continue;
        if (camp == 1) {
            applyOwnedRow(*f, row, cap);
        } else {
            Game_Unpack::unpackFightNPCPro(*f, 0);
        }
    }
    return list;
}

std::vector<FIGHT_NPC_INFO> petList(int camp) {
    for (NPC_INFO& n : fightNPCBaseList) {
        if (n.camp != camp) continue;
        FIGHT_NPC_INFO f;
        f.npc = &n;
        Game_Unpack::initFightNPCInfoPro(f);
        baobaoList.push_back(f);
    }
    return baobaoList;
}

struct DemoHero {
    int npcid;
    int siteId;
    int hp_lvl;
    int atk_lvl;
    int def_lvl;
    int tx_lvl;
    int init_nq;
    int bs_rate;
};

const DemoHero kDemoHeroes[] = {
    {13, 8, 90, 25, 15, 0, 80, 200},
    {22, 4, 60, 20, 0, 0, 94, 1},
    {30, 6, 60, 20, 0, 0, 84, 1},
    {19, 0, 60, 20, 0, 0, 0, 1},
};

} // namespace

void Game_Unpack::initFightNPCInfoPro(FIGHT_NPC_INFO& f) {
    // Without a type record f is left exactly as it was.
    if (!f.npc) {
        PLOG_E(kTag, "reset without a type record");
        return;
    }
    const NPC_INFO& t = *f.npc;
    f.ready = 0;
    f.id = t.id;
    f.star = t.init_star;
    f.gs = static_cast<float>(t.gs);
    f.hp = t.hp_ini;
    f.def = t.def_ini;
    f.ap = t.ap_ini;
    f.tx = t.tx_ini;
    f.sp = t.sp;
    f.eff_1 = f.eff_2 = f.eff_3 = f.eff_4 = f.eff_5 = f.eff_6 = 0.0f;
    f.hp_max = f.hp;
    f.hp_lvl = f.atk_lvl = f.def_lvl = f.tx_lvl = 0;
    f.atk_arm = f.def_arm = f.jz_arm = f.xf_arm = f.hs_arm = 0;
    f.isBoss = f.isElite = 0;
    f.owned = 0;
    f.arm_speed_rate = 1.0f;
    // raid and se are never null because they fall back to the record of key 0; atk, tx_info and
    // bs are null when the type has no entry.
    f.raid = findOrDefault(fightInfoRaidS, f.id);
    f.se = findOrDefault(fightSEInfoMap, f.id);
    f.atk = findIn(fightInfoAtkS, f.id);
    f.tx_info = findIn(fightTXInfoMap, f.id);
    f.bs = findIn(fightInfoBSS, f.id);
    f.atk_goods = f.def_goods = f.jz_goods = f.hs_goods = nullptr;
    f.atk_goods_copy.goods_info = nullptr;
    f.def_goods_copy.goods_info = nullptr;
    f.jz_goods_copy.goods_info = nullptr;
    f.hs_goods_copy.goods_info = nullptr;
    f.xf_goods = nullptr;
    f.zs_goods = nullptr;
}

void Game_Unpack::unpackFightNPCPro(FIGHT_NPC_INFO& f, int cap) {
    if (!f.npc) return;
    restartAccumulated(f);
    ItemSums sums;
    // Comes before applyLevels because exclusive armour may swap f.npc, and the formulas must use
    // the form's initial values and growth. Other camps take no items.
    if (f.npc->camp == 1) addOwnedItems(f, sums);
    applyLevels(f, sums, cap);
    if (f.npc->camp != 1) {
        f.atk_arm = 0;
        f.def_arm = 0;
        f.owned = 0;
    }
    applyBonuses(f, sums);
}

void Game_Unpack::unpackPVPFightNPCPro(FIGHT_NPC_INFO& f) {
    if (!f.npc) return;
    restartAccumulated(f);
    ItemSums sums;
    addCopiedItems(f, sums);
    // Cap 0 means an opponent's levels are limited by kMaxFightLevel alone. There is no camp test,
    // so the copied items count for every type.
    applyLevels(f, sums, 0);
    applyBonuses(f, sums);
}

void Game_Unpack::unpackBianShenFightNPCPro(FIGHT_NPC_INFO& f, int typeId) {
    NPC_INFO* target = Game_Unpack::getNPCInfo(typeId);
    if (!target) return;
    // A full copy is taken because the reset overwrites the id, levels and item ids that are put
    // back below.
    const FIGHT_NPC_INFO kept = f;
    f.npc = target;
    initFightNPCInfoPro(f);
    // Restored after the reset, which looks up the skill records by the form's id. The fighter
    // thus has the form's records under its own id, and revertForm relies on that id.
    f.id = kept.id;
    f.owned = kept.owned;
    f.hp_lvl = kept.hp_lvl;
    f.atk_lvl = kept.atk_lvl;
    f.def_lvl = kept.def_lvl;
    f.tx_lvl = kept.tx_lvl;
    f.atk_arm = kept.atk_arm;
    f.def_arm = kept.def_arm;
    f.jz_arm = kept.jz_arm;
    f.xf_arm = kept.xf_arm;
    f.hs_arm = kept.hs_arm;
    f.atk_goods_copy = kept.atk_goods_copy;
    f.def_goods_copy = kept.def_goods_copy;
    f.jz_goods_copy = kept.jz_goods_copy;
    f.hs_goods_copy = kept.hs_goods_copy;
}

float Game_Unpack::getGoodsLvlAddPro(int pz, int lvl) {
    static const float kFactors[6][5] = {
        {0.08f, 0.16f, 0.24f, 0.36f, 0.55f}, {0.08f, 0.16f, 0.28f, 0.42f, 0.60f},
        {0.10f, 0.20f, 0.32f, 0.48f, 0.70f}, {0.10f, 0.22f, 0.35f, 0.56f, 0.80f},
        {0.15f, 0.30f, 0.48f, 0.70f, 0.90f}, {0.10f, 0.25f, 0.45f, 0.70f, 1.00f},
    };
    // Outside the table the factor is 0, which leaves item values unchanged. Inside it, pz 2 at
    // level 3 gives 0.32, so a value of 100 counts as 132.
    if (pz < 0 || pz > 5 || lvl < 1 || lvl > 5) return 0.0f;
    return kFactors[pz][lvl - 1];
}

std::vector<FIGHT_NPC_INFO> Game_Unpack::unpackFightNPCInfoList(int camp, int cap) {
    if (!userDB) return {};
    if (camp == 0 || camp == 1) return heroOrEnemyList(camp, cap);
    return petList(camp);
}

std::vector<FIGHT_NPC_INFO> Game_Unpack::unpackFightNPCInfoList(std::vector<FIGHT_NPC_INFO>& list, int rtype) {
    std::vector<FIGHT_NPC_INFO> out;
    for (const FIGHT_NPC_INFO& f : list) {
        // Fighters without a type record are copied for -1 but match no specific role.
        if (rtype == -1 || (f.npc && f.npc->rtype == rtype)) out.push_back(f);
    }
    return out;
}

int Game_Unpack::getUserPower(std::vector<FIGHT_NPC_INFO>& list) {
    long long total = 0;
    for (const FIGHT_NPC_INFO& f : list) total += powerOf(f);
    return IntRange::clamped(total);
}

std::vector<CK_P_NPC> Game_Unpack::unpackFirstFightDemoMyNPC() {
    std::vector<CK_P_NPC> heroes;
    for (const DemoHero& d : kDemoHeroes) {
        NPC_INFO* type = Game_Unpack::getNPCInfo(d.npcid);
        // A missing type shortens the list instead of leaving an empty hero in it.
        if (!type) {
            PLOG_W(kTag, "first-battle hero %i has no type row", d.npcid);
            continue;
        }
        CK_P_NPC rule;
        rule.npcid = d.npcid;
        rule.siteId = d.siteId;
        rule.init_nq = d.init_nq;
        rule.bs_rate = d.bs_rate;
        rule.info.npc = type;
        // The reset zeroes the levels, so they are set after it and before the computation.
        initFightNPCInfoPro(rule.info);
        rule.info.hp_lvl = d.hp_lvl;
        rule.info.atk_lvl = d.atk_lvl;
        rule.info.def_lvl = d.def_lvl;
        rule.info.tx_lvl = d.tx_lvl;
        unpackFightNPCPro(rule.info, 0);
        heroes.push_back(rule);
    }
    return heroes;
}
