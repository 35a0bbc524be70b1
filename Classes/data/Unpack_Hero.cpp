/*
 * Copies the hero tables of the game database into shared containers: one list of types, one list
 * of bonds, and a map by id for each of the attack, skill, effect, reach and sound tables. Each
 * loader runs its query and turns every row into a record through a matching row function. The
 * getters then search the lists in memory and hand out pointers into them. A loader has to run
 * before its data is looked up, and running it again replaces the old content, which ends the life
 * of pointers taken earlier.
 */
#include "data/Unpack_Hero.h"

#include <cstdlib>
#include <map>
#include <vector>

#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/ResultRowReader.h"
#include "data/ResultRows.h"

namespace {

// Each call on the reader takes the next column, so these lines must stay in the same order as the
// select in unpackNPCInfo. A column added in only one of the two places shifts all later fields
// without a compile error. The other row functions here depend on their queries in the same way.
NPC_INFO npcFromRow(const Game_Result_Data& row) {
    ResultRowReader r(row);
    NPC_INFO n;
    n.id = r.i();
    n.name = r.s();
    n.pic = r.s();
    n.camp = r.i();
    n.rtype = r.i();
    n.atype = r.i();
    n.init_star = r.i();
    n.max_star = r.i();
    n.jump_h = r.f();
    n.o_lvl = r.i();
    n.base_id = r.i();
    n.hp_ini = r.i();
    n.ap_ini = r.i();
    n.def_ini = r.i();
    n.tx_ini = r.f();
    n.gs = r.i();
    n.hp_czl = r.f();
    n.ap_czl = r.f();
    n.def_czl = r.f();
    n.tx_czl = r.f();
    n.sp = r.f();
    n.atk_n = r.i();
    n.r_atk_ani = r.i();
    n.atk_arm = r.i();
    n.def_arm = r.i();
    n.def_arm_nid = r.i();
    n.hb_posx = r.f();
    n.hb_posy = r.f();
    n.hb_dir = r.i();
    n.hb_zorder = r.i();
    n.hb_scale = r.f();
    n.ran_get = r.i();
    n.un_t = r.i();
    n.un_d = r.i();
    n.descr = r.s();
    return n;
}

FIGHT_ATK_INFO attackFromRow(const Game_Result_Data& row) {
    ResultRowReader r(row);
    FIGHT_ATK_INFO a;
    a.id = r.i();
    a.pid = r.i();
    a.st = r.i();
    a.penet = r.i();
    a.penet_xz = r.i();
    a.p_c_t = r.iAsFloat();
    a.p_width = r.iAsFloat();
    a.p_height = r.iAsFloat();
    a.posx = r.f();
    a.posy = r.f();
    a.init_res_num = r.i();
    a.lsp = r.f();
    a.lb_width = r.f();
    a.fz_eff = r.i();
    return a;
}

// Fills the same record type as attackFromRow but from fight_npc_bs, whose query adds the name,
// the timing columns, ap_base and descr. fz_eff is not part of that query, so it keeps the value a
// new FIGHT_ATK_INFO starts with.
FIGHT_ATK_INFO skillFromRow(const Game_Result_Data& row) {
    ResultRowReader r(row);
    FIGHT_ATK_INFO a;
    a.id = r.i();
    a.name = r.s();
    a.pid = r.i();
    a.st = r.i();
    a.bs_type = r.i();
    a.thread_t = r.i();
    a.atk_num = r.i();
    a.b_time = r.i();
    a.n_time = r.i();
    a.en_time = r.i();
    a.pause = r.i();
    a.ap_base = r.f();
    a.penet = r.i();
    a.penet_xz = r.i();
    a.p_c_t = r.iAsFloat();
    a.p_width = r.iAsFloat();
    a.p_height = r.iAsFloat();
    a.posx = r.f();
    a.posy = r.f();
    a.init_res_num = r.i();
    a.lsp = r.f();
    a.lb_width = r.f();
    a.descr = r.s();
    return a;
}

FIGHT_TX_INFO effectFromRow(const Game_Result_Data& row) {
    ResultRowReader r(row);
    FIGHT_TX_INFO t;
    t.id = r.i();
    t.name = r.s();
    t.pid = r.i();
    t.c_time = r.i();
    t.eff = r.i();
    t.eff_pos = r.i();
    t.init_res_num = r.i();
    t.descr = r.s();
    return t;
}

FIGHT_RAID_INFO raidFromRow(const Game_Result_Data& row) {
    ResultRowReader r(row);
    FIGHT_RAID_INFO d;
    d.id = r.i();
    d.raid_t = r.i();
    d.raid_posy = r.f();
    d.raid_w = r.f();
    d.raid_h = r.f();
    d.b_raid_w = r.f();
    d.b_raid_h = r.f();
    return d;
}

FIGHT_SE_INFO soundFromRow(const Game_Result_Data& row) {
    ResultRowReader r(row);
    FIGHT_SE_INFO s;
    s.id = r.i();
    s.pt_atk_id = r.i();
    s.ts_atk_id = r.i();
    s.bs_atk_id = r.i();
    s.longr_id = r.i();
    return s;
}

NPC_FETTERS_INFO bondFromRow(const Game_Result_Data& row) {
    ResultRowReader r(row);
    NPC_FETTERS_INFO b;
    b.id = r.i();
    b.name = r.s();
    b.pid = r.i();
    b.tid = r.i();
    b.lvl = r.i();
    b.nid_1 = r.i();
    b.nid_2 = r.i();
    b.nid_3 = r.i();
    b.nid_4 = r.i();
    b.nid_5 = r.i();
    b.nid_6 = r.i();
    b.b_hp = r.f();
    b.b_ap = r.f();
    b.b_def = r.f();
    b.b_sp = r.f();
    b.b_gs = r.f();
    b.b_tx = r.f();
    b.descr = r.s();
    return b;
}

// Loads a table keyed by id; a later row with the same id replaces an earlier one.
template <typename Record>
void loadById(std::map<int, Record>& target, const char* sql, Record (*fromRow)(const Game_Result_Data&)) {
    // Emptying the map first drops ids that are no longer in the table, so a reload never mixes
    // old and new records.
    target.clear();
    for (const Game_Result_Data& row : ResultRows::game(sql, 100)) {
        Record rec = fromRow(row);
        // The key comes from the finished record, so every fromRow passed in has to set id.
        target[rec.id] = rec;
    }
}

} // namespace

void Game_Unpack::unpackNPCInfo() {
    // Swapping with an empty vector also gives the old storage back, which clear() alone would not
    // do. Pointers from getNPCInfo are invalid from here on.
    std::vector<NPC_INFO>().swap(fightNPCBaseList);
    std::vector<Game_Result_Data> rows = ResultRows::game(
        "select id,name,pic,camp,rtype,atype,init_star,max_star,jump_h,o_lvl,base_id,hp_ini,ap_ini,"
        "def_ini,tx_ini,gs,hp_czl,ap_czl,def_czl,tx_czl,sp,atk_n,r_atk_ani,atk_arm,def_arm,def_arm_nid,"
        "hb_posx,hb_posy,hb_dir,hb_zorder,hb_scale,ran_get,un_t,un_d,descr from fight_npc "
        "order by o_lvl,id",
        100);
    // The row count is known, so one allocation is enough for the whole list.
    fightNPCBaseList.reserve(rows.size());
    for (const Game_Result_Data& row : rows) fightNPCBaseList.push_back(npcFromRow(row));
}

void Game_Unpack::unpackFightAtks() {
    loadById(fightInfoAtkS,
             "select id,pid,st,penet,penet_xz,p_c_t,p_width,p_height,posx,posy,init_res_num,lsp,"
             "lb_width,fz_eff from fight_npc_atk order by id",
             attackFromRow);
}

void Game_Unpack::unpackFightBSs() {
    loadById(fightInfoBSS,
             "select id,name,pid,st,bs_type,thread_t,atk_num,b_time,n_time,en_time,pause,ap_base,penet,"
             "penet_xz,p_c_t,p_width,p_height,posx,posy,init_res_num,lsp,lb_width,descr from "
             "fight_npc_bs order by id",
             skillFromRow);
}

void Game_Unpack::unpackFightTX() {
    loadById(fightTXInfoMap,
             "select id,name,pid,c_time,eff,eff_pos,init_res_num,descr from fight_npc_tx order by id",
             effectFromRow);
}

void Game_Unpack::unpackFightRaid() {
    loadById(fightInfoRaidS,
             "select id,raid_t,raid_posy,raid_w,raid_h,b_raid_w,b_raid_h from fight_npc_raid order by id",
             raidFromRow);
}

void Game_Unpack::unpackFightSE() {
    loadById(fightSEInfoMap, "select id,pt_atk_id,ts_atk_id,bs_atk_id,longr_id from fight_npc_se order by id",
             soundFromRow);
}

// Puts the bonds with the highest lvl first. The query sets no order between bonds of equal lvl,
// so nothing should depend on it.
void Game_Unpack::unpackNPCFetters() {
    npcFetterList.clear();
    for (const Game_Result_Data& row : ResultRows::game(
             "select id,name,pid,tid,lvl,nid_1,nid_2,nid_3,nid_4,nid_5,nid_6,b_hp,b_ap,b_def,b_sp,b_gs,"
             "b_tx,descr from fight_npc_fetters order by lvl desc",
             20)) {
        npcFetterList.push_back(bondFromRow(row));
    }
}

// Walks the list from the front, so the cost grows with the number of types. The pointer leads
// into fightNPCBaseList itself: a change made through it is seen by all users, and it holds only
// until the next unpackNPCInfo. Before the first load the list is empty and the result is null.
NPC_INFO* Game_Unpack::getNPCInfo(int id) {
    for (NPC_INFO& n : fightNPCBaseList) {
        if (n.id == id) return &n;
    }
    return nullptr;
}

// Since the list is sorted by falling lvl, the first match is also the highest: with two rows of
// id 7 at lvl 1 and lvl 3, the one at lvl 3 is returned. The pointer holds until unpackNPCFetters
// runs again.
NPC_FETTERS_INFO* Game_Unpack::getNPCFetter(int id) {
    for (NPC_FETTERS_INFO& b : npcFetterList) {
        if (b.id == id) return &b;
    }
    return nullptr;
}
