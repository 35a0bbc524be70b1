/*
 * Loads chapters, stages, decorations and chapter-map characters from the game database into
 * shared lists, and answers questions about stages from those lists. Loaders append in query
 * order, and that order is what the lookups and the chapter count in Unpack_Level.cpp walk
 * through. Story lines are the exception: they are queried whenever a stage asks for them and are
 * not kept.
 */
#include "data/Unpack_Map.h"

#include <cstdio>
#include <cstdlib>

#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/ResultRowReader.h"
#include "data/ResultRows.h"

namespace {

MAP_INFO chapterFromRow(const Game_Result_Data& row) {
    ResultRowReader r(row);
    MAP_INFO m;
    m.id = r.i();
    m.pic = r.i();
    m.name = r.s();
    m.descr = r.s();
    return m;
}

// Reads thirty columns in the order of the ck select in unpackMapInfo. The drop fields come twice,
// first the plain set and then the one with the k prefix, each with its own drop list, so a swap
// between the halves would compile and go unnoticed.
CK_INFO stageFromRow(const Game_Result_Data& row) {
    ResultRowReader r(row);
    CK_INFO c;
    c.id = r.i();
    c.map_id = r.i();
    c.cm_id = r.i();
    c.name = r.s();
    c.max_star = r.i();
    c.em_n_lvl = r.i();
    c.kem_n_lvl = r.i();
    c.tz_ned_lvl_num = r.n();
    c.nl_base = r.f();
    c.posx = r.i();
    c.posy = r.i();
    c.dir = r.i();
    c.type = r.i();
    c.gtype = r.i();
    c.next_ck = r.i();
    c.door_num = r.i();
    c.d_money_num = r.i();
    c.d_gold = r.i();
    c.d_gold_num = r.i();
    c.d_arm = r.i();
    c.d_arm_list = Game_Unpack::parseDropList(r.s());
    c.max_d_money = r.i();
    c.kdoor_num = r.i();
    c.kd_money_num = r.i();
    c.kd_gold = r.i();
    c.kd_gold_num = r.i();
    c.kd_arm = r.i();
    c.kd_arm_list = Game_Unpack::parseDropList(r.s());
    c.kmax_d_money = r.i();
    c.k_copy_d_money = r.i();
    return c;
}

CK_ARMATURE decorationFromRow(const Game_Result_Data& row) {
    ResultRowReader r(row);
    CK_ARMATURE a;
    a.id = r.i();
    a.map_id = r.i();
    a.pid = r.i();
    a.posx = r.f();
    a.posy = r.f();
    a.stime = r.i();
    a.ranstime = r.i();
    a.anum = r.i();
    return a;
}

MAP_NPC_ARMATURE mapCharacterFromRow(const Game_Result_Data& row) {
    ResultRowReader r(row);
    MAP_NPC_ARMATURE a;
    a.id = r.i();
    a.map_id = r.i();
    a.pid = r.i();
    a.touch = r.i();
    a.posx = r.f();
    a.posy = r.f();
    return a;
}

} // namespace

// Turns "12,30|15,5" into two entries: gid 12 with ran 30, then gid 15 with ran 5. The order of
// the text is kept.
std::vector<DROP_ARMING_INFO> Game_Unpack::parseDropList(const std::string& text) {
    std::vector<DROP_ARMING_INFO> list;
    for (const std::pair<int, int>& p : ResultRowReader::intPairs(text)) {
        DROP_ARMING_INFO d;
        d.gid = p.first;
        d.ran = p.second;
        list.push_back(d);
    }
    return list;
}

void Game_Unpack::unpackMapInfo() {
    for (const Game_Result_Data& row : ResultRows::game("select id,pic,name,descr from map order by id", 10)) {
        mapInfoList.push_back(chapterFromRow(row));
    }
    std::vector<Game_Result_Data> rows = ResultRows::game(
        "select id,map_id,cm_id,name,max_star,em_n_lvl,kem_n_lvl,tz_ned_lvl_num,nl_base,posx,posy,dir,"
        "type,gtype,next_ck,door_num,d_money_num,d_gold,d_gold_num,d_arm,d_arm_list,max_d_money,"
        "kdoor_num,kd_money_num,kd_gold,kd_gold_num,kd_arm,kd_arm_list,kmax_d_money,k_copy_d_money "
        "from ck order by map_id,id",
        120);
    // Makes room for the new rows on top of what the list already holds, because the stages are
    // appended to it.
    ckInfoList.reserve(ckInfoList.size() + rows.size());
    for (const Game_Result_Data& row : rows) ckInfoList.push_back(stageFromRow(row));
}

void Game_Unpack::unpackCKArmature() {
    for (const Game_Result_Data& row : ResultRows::game(
             "select id,map_id,pid,posx,posy,stime,ranstime,anum from ck_armature order by id", 10)) {
        CKArmatureList.push_back(decorationFromRow(row));
    }
}

void Game_Unpack::unpackMapNPCArmature() {
    for (const Game_Result_Data& row :
         ResultRows::game("select id,map_id,pid,touch,posx,posy from map_npc_armature order by id", 30)) {
        mapNPCArmatureList.push_back(mapCharacterFromRow(row));
    }
}

engine::ValueVector Game_Unpack::getCKDialog(int ckId) {
    char sql[96];
    // Even the longest int leaves this text well under the 96 characters of the buffer.
    std::snprintf(sql, sizeof(sql), "select content from ck_dialog where ck_id = %i order by tid", ckId);
    engine::ValueVector lines;
    // A stage without dialog rows gives an empty vector.
    for (const Game_Result_Data& row : ResultRows::game(sql, 5)) lines.emplace_back(row.value(0));
    return lines;
}

// The pointer leads into ckInfoList and holds only as long as that list is not refilled or
// extended.
CK_INFO* Game_Unpack::getCKInfo(int id) {
    for (CK_INFO& c : ckInfoList) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

// Adds max_star over all loaded stages, whatever the player has reached: three stages of 3 stars
// give 9. Before unpackMapInfo the sum is 0.
int Game_Unpack::getMapStar() {
    int stars = 0;
    for (const CK_INFO& c : ckInfoList) stars += c.max_star;
    return stars;
}
