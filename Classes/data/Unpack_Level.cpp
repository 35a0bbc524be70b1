/*
 * Prices the levelling of heroes and writes the results to the player's database. The price rows
 * are loaded once into npcLUPConfList, grouped by hero, and each price question goes through
 * getNPCLvlConfigInfo with a tier worked out from the hero's current level. The payable tests
 * build on that lookup and only compare with the player's balance; they spend nothing. Granting a
 * hero and saving its levels go to userDB, while prices and the summon list come from gameDB.
 */
#include "data/Unpack_Level.h"

#include <cstdio>
#include <cstdlib>

#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/ResultRowReader.h"
#include "data/ResultRows.h"
#include "data/Game_Unpack.h"

namespace {

// Highest tier that has a price. A property that has passed it gets no row from
// getNPCLvlConfigInfo, which is how the loops below recognise a finished property.
constexpr int kMaxTier = 5;
constexpr int kPropertyCount = 4;

// The numbers are those of the ptype column in the price table. Any value outside 0 to 2 is read
// as the special property.
int levelOf(const FIGHT_NPC_INFO& f, int ptype) {
    switch (ptype) {
    case 0: return f.hp_lvl;
    case 1: return f.atk_lvl;
    case 2: return f.def_lvl;
    default: return f.tx_lvl;
    }
}

// Whole-number division: a level one below PRO_CBASE_LVL gives tier 1, exactly PRO_CBASE_LVL gives
// tier 2, and twice that gives tier 3.
int nextTier(const FIGHT_NPC_INFO& f, int ptype) { return levelOf(f, ptype) / PRO_CBASE_LVL + 1; }

// Columns are read by their index in the select of getRanGetNPCList, which differs from the one in
// Unpack_Hero.cpp. It leaves out init_star, max_star and r_atk_ani, so these are set to 0 at the
// end.
NPC_INFO npcInfoFromRow(const Game_Result_Data& row) {
    NPC_INFO n;
    n.id = ResultRowReader::intAt(row, 0);
    n.name = row.value(1);
    n.pic = row.value(2);
    n.camp = ResultRowReader::intAt(row, 3);
    n.rtype = ResultRowReader::intAt(row, 4);
    n.atype = ResultRowReader::intAt(row, 5);
    n.jump_h = ResultRowReader::floatAt(row, 6);
    n.o_lvl = ResultRowReader::intAt(row, 7);
    n.base_id = ResultRowReader::intAt(row, 8);
    n.hp_ini = ResultRowReader::intAt(row, 9);
    n.ap_ini = ResultRowReader::intAt(row, 10);
    n.def_ini = ResultRowReader::intAt(row, 11);
    n.tx_ini = ResultRowReader::floatAt(row, 12);
    n.gs = ResultRowReader::intAt(row, 13);
    n.hp_czl = ResultRowReader::floatAt(row, 14);
    n.ap_czl = ResultRowReader::floatAt(row, 15);
    n.def_czl = ResultRowReader::floatAt(row, 16);
    n.tx_czl = ResultRowReader::floatAt(row, 17);
    n.sp = ResultRowReader::floatAt(row, 18);
    n.atk_n = ResultRowReader::intAt(row, 19);
    n.atk_arm = ResultRowReader::intAt(row, 20);
    n.def_arm = ResultRowReader::intAt(row, 21);
    n.def_arm_nid = ResultRowReader::intAt(row, 22);
    n.hb_posx = ResultRowReader::floatAt(row, 23);
    n.hb_posy = ResultRowReader::floatAt(row, 24);
    n.hb_dir = ResultRowReader::intAt(row, 25);
    n.hb_zorder = ResultRowReader::intAt(row, 26);
    n.hb_scale = ResultRowReader::floatAt(row, 27);
    n.ran_get = ResultRowReader::intAt(row, 28);
    n.un_t = ResultRowReader::intAt(row, 29);
    n.un_d = ResultRowReader::intAt(row, 30);
    n.descr = row.value(31);
    n.init_star = 0;
    n.max_star = 0;
    n.r_atk_ani = 0;
    return n;
}

} // namespace

void Game_Unpack::unpackNPCLvlUpConfig() {
    if (!gameDB) return;
    std::vector<Game_Result_Data> rows;
    rows.reserve(150);
    gameDB->getDataInfo("select id,nid,ptype,lvl,type,num from npc_lvl_up_config order by id", rows);
    for (const Game_Result_Data& row : rows) {
        NPC_LVL_UP_CONFIG c;
        c.id = ResultRowReader::intAt(row, 0);
        c.nid = ResultRowReader::intAt(row, 1);
        c.ptype = ResultRowReader::intAt(row, 2);
        c.lvl = ResultRowReader::intAt(row, 3);
        c.type = ResultRowReader::intAt(row, 4);
        c.num = ResultRowReader::intAt(row, 5);
        // Rows with nid 0 form the default group, used for heroes that have no group of their own.
        npcLUPConfList[c.nid].push_back(c);
    }
}

NPC_LVL_UP_CONFIG* Game_Unpack::getNPCLvlConfigInfo(int nid, int ptype, int lvl) {
    if (lvl > kMaxTier) return nullptr;
    // The choice is made for the whole hero: one that has even a single row of its own never falls
    // back to the defaults for a missing step.
    const int key = npcLUPConfList.count(nid) ? nid : 0;
    NPC_LVL_UP_CONFIG* found = nullptr;
    for (NPC_LVL_UP_CONFIG& c : npcLUPConfList[key]) {
        // The search goes on after a match, so among duplicates the last one in the group wins.
        if (c.ptype == ptype && c.lvl == lvl) found = &c;
    }
    return found;
}

// Type 0 is paid from getMoney and type 1 from getGold; any other type counts as not payable. Null
// is accepted so that a lookup result can be passed straight in.
bool Game_Unpack::checkLvlUPConfigCanDoIt(NPC_LVL_UP_CONFIG* cfg) {
    if (!cfg) return false;
    if (cfg->type == 0) return Game_Unpack::getMoney() >= cfg->num;
    if (cfg->type == 1) return Game_Unpack::getGold() >= cfg->num;
    return false;
}

int Game_Unpack::getFightNPCInfoLvlUPType(FIGHT_NPC_INFO* f) {
    if (!f) return -1;
    for (int p = 0; p < kPropertyCount; ++p) {
        if (checkLvlUPConfigCanDoIt(getNPCLvlConfigInfo(f->id, p, nextTier(*f, p)))) return p;
    }
    return -1;
}

// The hero is returned as a copy, so it stays valid after the list walked here is gone.
std::optional<FIGHT_NPC_INFO> Game_Unpack::getCanLvlUPFightNPCInfo() {
    for (FIGHT_NPC_INFO& f : Game_Unpack::unpackFightNPCInfoList(1, 0)) {
        if (f.owned == 1 && getFightNPCInfoLvlUPType(&f) != -1) return f;
    }
    return std::nullopt;
}

std::vector<int> Game_Unpack::getOneUPLvlNedGold(FIGHT_NPC_INFO* f) {
    int coins = 0;
    int premium = 0;
    int steps = 0;
    if (f) {
        for (int p = 0; p < kPropertyCount; ++p) {
            // Adds up all tiers still ahead, whether or not the player can pay them. A tier
            // without a price row adds neither a step nor a cost.
            for (int t = nextTier(*f, p); t <= kMaxTier; ++t) {
                NPC_LVL_UP_CONFIG* c = getNPCLvlConfigInfo(f->id, p, t);
                if (!c) continue;
                (c->type == 0 ? coins : premium) += c->num;
                ++steps;
            }
        }
    }
    // Type 0 costs are summed first and converted once, so rounding does not pile up per step.
    int price = coins / Gold2MoneyRate + premium;
    // Two or more steps bought together cost 20 percent less, with the fraction cut off: a price
    // of 99 becomes 79, while a single step stays at 99.
    if (steps > 1) price = static_cast<int>(static_cast<float>(price) * 0.8f);
    return {steps, price};
}

int Game_Unpack::getUserFightMaxProLvl() {
    int count = 0;
    for (const MAP_INFO& m : mapInfoList) {
        // The first closed chapter ends the count: with chapters 1, 2 and 4 open the result is 2.
        if (!Game_Unpack::getUserMapInfo(m.id)) break;
        ++count;
    }
    return count;
}

std::vector<NPC_INFO> Game_Unpack::getRanGetNPCList() {
    std::vector<NPC_INFO> list;
    list.reserve(100);
    if (!gameDB) return list;
    std::vector<Game_Result_Data> rows;
    gameDB->getDataInfo(
        "select id,name,pic,camp,rtype,atype,jump_h,o_lvl,base_id,hp_ini,ap_ini,def_ini,tx_ini,gs,"
        "hp_czl,ap_czl,def_czl,tx_czl,sp,atk_n,atk_arm,def_arm,def_arm_nid,hb_posx,hb_posy,hb_dir,"
        "hb_zorder,hb_scale,ran_get,un_t,un_d,descr from fight_npc order by ran_get desc",
        rows);
    for (const Game_Result_Data& row : rows) list.push_back(npcInfoFromRow(row));
    return list;
}

// Sorts by falling ran_get; a null hero or one without a type counts as 0. Equal values give false
// both ways, as std::sort requires of a comparison.
bool Game_Unpack::unlockNPCSortJX(const FIGHT_NPC_INFO* a, const FIGHT_NPC_INFO* b) {
    const int ra = a && a->npc ? a->npc->ran_get : 0;
    const int rb = b && b->npc ? b->npc->ran_get : 0;
    return ra > rb;
}

bool Game_Unpack::insertUserFightNPC(int id) {
    if (!userDB) return false;
    bool written = false;
    // The type list must be loaded by now, since the starting star comes from it. An unknown id
    // writes no row and leaves the result false.
    if (NPC_INFO* npc = Game_Unpack::getNPCInfo(id)) {
        char sql[256];
        std::snprintf(sql, sizeof(sql),
                      "insert into my_fight_npc(id,star,hs_num,atk_arm,def_arm,jz_arm,hs_arm,xf_arm,"
                      "hp_lvl,atk_lvl,def_lvl,tx_lvl) values(%i,%i,0,0,0,0,0,0,0,0,0,0);",
                      id, npc->init_star);
        written = userDB->insertData(sql);
    }
    // Inside a grant's transaction the flag waits for its commit.
    userDB->afterCommit([] { userSetting.new_gain = 2; });
    return written;
}

bool Game_Unpack::updateUserNPCLvl(FIGHT_NPC_INFO* f) {
    if (!userDB || !f) return false;
    char sql[160];
    // Defence stands before attack in this statement, so the arguments follow that order and not
    // the 0 to 3 order of the properties.
    std::snprintf(sql, sizeof(sql),
                  "update my_fight_npc set hp_lvl=%i,def_lvl=%i,atk_lvl=%i,tx_lvl=%i where id=%i",
                  f->hp_lvl, f->def_lvl, f->atk_lvl, f->tx_lvl, f->id);
    return userDB->updateData(sql);
}
