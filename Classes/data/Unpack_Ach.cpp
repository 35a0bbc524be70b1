/*
 * Loads achievement, tutorial and share-reward definitions from the game database, matches them
 * with the player's rows in the user database, and evaluates and stores progress. Definitions have
 * to be loaded first, because the player records take their ids, and for achievements a pointer,
 * from those lists. getUserAchInfo finds the open record of a type, getUserAchNum turns it into a
 * progress value by a rule chosen by type, and checkUserAch compares that value with the goal.
 * updateUserAchNum and updateUserAchInfo write the count and the claim state.
 */
#include "data/Unpack_Ach.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include <sqlite3.h>

#include "data/DBTool.h"
#include "data/DBTransaction.h"
#include "data/GameGlobal.h"
#include "data/ResultRowReader.h"
#include "data/ResultRows.h"
#include "data/Game_Unpack.h"
#include "log/PlatformLog.h"

namespace {

const char* kTag = "Unpack_Ach";

// Expects the id in column 0, which both SELECTs given to loadWithMissingRows provide.
std::set<int> idsOf(const std::vector<Game_Result_Data>& rows) {
    std::set<int> ids;
    for (const Game_Result_Data& row : rows) ids.insert(ResultRowReader::intAt(row, 0));
    return ids;
}

// Adds a (id, 0, 0) row for every wanted id without one, all in one
// transaction (a new player's rows cost one commit); true when any was due.
bool addMissingRows(const std::vector<int>& wanted, const std::set<int>& have, const char* format) {
    std::vector<int> missing;
    for (int id : wanted)
        if (!have.count(id)) missing.push_back(id);
    // Leaving before the transaction is built avoids an empty commit and tells the caller that no
    // second read is needed.
    if (missing.empty()) return false;
    DBTransaction batch(*userDB);
    for (int id : missing) {
        // format must contain exactly one %i. The longer of the two formats in use has 53
        // characters, so even an 11-character id fits well within 96 bytes.
        char sql[96];
        std::snprintf(sql, sizeof(sql), format, id);
        userDB->insertData(sql);
    }
    batch.commit();
    // True means rows were due, not that they were stored; the caller finds that out by reading
    // again.
    return true;
}

// Reads the player's rows, adds the missing ones once and reads again; a
// table that refuses the rows is used as it is (no endless reload).
std::vector<Game_Result_Data> loadWithMissingRows(const char* select, const std::vector<int>& wanted,
                                                  const char* insertFormat) {
    std::vector<Game_Result_Data> rows = ResultRows::of(userDB, select);
    // With 1, 2 and 3 wanted and rows 1 and 3 present, one insert for 2 is made and the table is
    // read a second time. With nothing missing the first result is returned.
    if (addMissingRows(wanted, idsOf(rows), insertFormat)) {
        rows = ResultRows::of(userDB, select);
        const std::set<int> have = idsOf(rows);
        for (int id : wanted) {
            if (!have.count(id)) {
                PLOG_W(kTag, "row %i could not be added", id);
            }
        }
    }
    return rows;
}

// Filters a fresh hero list on each call and returns copies, so changing an entry does not alter
// the player's heroes.
std::vector<FIGHT_NPC_INFO> ownedHeroes() {
    std::vector<FIGHT_NPC_INFO> owned;
    for (FIGHT_NPC_INFO& f : Game_Unpack::unpackFightNPCInfoList(1, 0)) {
        if (f.owned == 1) owned.push_back(f);
    }
    return owned;
}

// Each level is divided before adding, so partial tiers do not combine. If PRO_CBASE_LVL were 10,
// levels 19, 19, 5 and 0 would give 1+1+0+0 = 2, while dividing their sum of 43 would give 4.
int tiersOf(const FIGHT_NPC_INFO& f) {
    return f.hp_lvl / PRO_CBASE_LVL + f.atk_lvl / PRO_CBASE_LVL + f.def_lvl / PRO_CBASE_LVL +
           f.tx_lvl / PRO_CBASE_LVL;
}

// The lowest property decides: with a base of 10, levels 20, 25, 30 and 19 meet tier 1 but not
// tier 2, because 19/10 is 1.
bool everyPropertyAtTier(const FIGHT_NPC_INFO& f, int tier) {
    return f.hp_lvl / PRO_CBASE_LVL >= tier && f.atk_lvl / PRO_CBASE_LVL >= tier &&
           f.def_lvl / PRO_CBASE_LVL >= tier && f.tx_lvl / PRO_CBASE_LVL >= tier;
}

// A stage the player has no record of counts as not cleared.
int stageCleared(int stageId) {
    USER_CK_INFO* ck = Game_Unpack::getUserCKInfo(stageId);
    return ck && ck->state == 2 ? 1 : 0;
}

int stageStars(int stageId) {
    USER_CK_INFO* ck = Game_Unpack::getUserCKInfo(stageId);
    return ck ? ck->star : 0;
}

int heroTierSum() {
    int sum = 0;
    for (const FIGHT_NPC_INFO& f : ownedHeroes()) sum += tiersOf(f);
    return sum;
}

// One hero must have all four properties at the tier; two heroes cannot make up for each other.
int someHeroAtTier(int tier) {
    for (const FIGHT_NPC_INFO& f : ownedHeroes()) {
        if (everyPropertyAtTier(f, tier)) return 1;
    }
    return 0;
}

int heroAtTier(int heroId, int tier) {
    for (const FIGHT_NPC_INFO& f : ownedHeroes()) {
        // The first entry with this id settles the answer; a hero that is not owned falls through
        // to 0.
        if (f.id == heroId) return everyPropertyAtTier(f, tier) ? 1 : 0;
    }
    return 0;
}

// Types whose goal is a value of 1 rather than a count to reach.
bool isFlagType(int type) { return type == 101 || type == 103 || type == 170 || type == 190; }

// Together with isFlagType this decides how checkUserAch judges a type. A new type has to be added
// to one of them, or it can never be completed.
bool isCountType(int type) {
    switch (type) {
    case 100: case 102: case 104: case 120: case 130: case 140: case 160:
        return true;
    default:
        return false;
    }
}

} // namespace

void Game_Unpack::unpackAchInfo() {
    // The order by type and lvl matters later: getUserAchInfo stops at the first open record of a
    // type, which is thereby its lowest open level.
    for (const Game_Result_Data& row :
         ResultRows::of(gameDB, "select id,name,lvl,pid,type,tid,num,btype,bnum,descr from ach order by type,lvl")) {
        ACH_INFO a;
        a.id = ResultRowReader::intAt(row, 0);
        a.name = row.value(1);
        a.lvl = ResultRowReader::intAt(row, 2);
        a.pid = ResultRowReader::intAt(row, 3);
        a.type = ResultRowReader::intAt(row, 4);
        a.tid = ResultRowReader::intAt(row, 5);
        a.num = ResultRowReader::intAt(row, 6);
        a.btype = ResultRowReader::intAt(row, 7);
        a.bnum = ResultRowReader::intAt(row, 8);
        a.descr = row.value(9);
        achInfoList.push_back(a);
    }
}

void Game_Unpack::unpackHelpInfo() {
    // Sorted by lvl within a type so that getHelpInfo can stop at the first step that fits.
    for (const Game_Result_Data& row :
         ResultRows::of(gameDB, "select id,scale,cont,s_cont,st,act_ot,type,ptype,pttype,lvl,t_d,ned_save,ts_num "
                       "from help_info order by type,lvl")) {
        HELP_INFO h;
        h.id = ResultRowReader::intAt(row, 0);
        h.scale = ResultRowReader::floatAt(row, 1);
        h.cont = row.value(2);
        h.s_cont = ResultRowReader::intAt(row, 3);
        h.st = ResultRowReader::intAt(row, 4);
        h.act_ot = ResultRowReader::intAt(row, 5);
        h.type = ResultRowReader::intAt(row, 6);
        h.ptype = ResultRowReader::intAt(row, 7);
        h.pttype = ResultRowReader::intAt(row, 8);
        h.lvl = ResultRowReader::intAt(row, 9);
        h.t_d = ResultRowReader::intAt(row, 10);
        h.ned_save = ResultRowReader::intAt(row, 11);
        h.ts_num = ResultRowReader::intAt(row, 12);
        helpInfoList.push_back(h);
    }
}

void Game_Unpack::unpackGameFenXiang() {
    for (const Game_Result_Data& row :
         ResultRows::of(gameDB, "select id,num,btype,bnum,posx from game_fx order by id")) {
        GAME_FX_INFO f;
        f.id = ResultRowReader::intAt(row, 0);
        f.num = ResultRowReader::intAt(row, 1);
        f.btype = ResultRowReader::intAt(row, 2);
        f.bnum = ResultRowReader::intAt(row, 3);
        f.posx = ResultRowReader::floatAt(row, 4);
        gameFenXiangList.push_back(f);
    }
}

void Game_Unpack::unpackUserAchInfo() {
    if (!userDB) return;
    std::vector<int> wanted;
    for (const ACH_INFO& a : achInfoList) wanted.push_back(a.id);
    const std::vector<Game_Result_Data> rows = loadWithMissingRows(
        "select id,state,num from user_ach", wanted, "insert into user_ach(id,state,num) values(%i,0,0)");
    userAchInfoList.clear();
    // Looping over the definitions on the outside gives definition order whatever order the table
    // returns, and leaves out rows whose id has no definition.
    for (ACH_INFO& a : achInfoList) {
        for (const Game_Result_Data& row : rows) {
            if (ResultRowReader::intAt(row, 0) != a.id) continue;
            USER_ACH_INFO r;
            r.id = a.id;
            r.state = ResultRowReader::intAt(row, 1);
            r.num = ResultRowReader::intAt(row, 2);
            // Points at the element inside achInfoList, so that list must not be refilled or
            // cleared while these records are in use.
            r.ach = &a;
            userAchInfoList.push_back(r);
        }
    }
}

void Game_Unpack::unpackUserHelpInfo() {
    if (!userDB) return;
    std::vector<int> tutorials;
    for (const HELP_INFO& h : helpInfoList) {
        // A tutorial has one help_info row per step but a single user_help row, so each type is
        // collected once.
        bool seen = false;
        for (int id : tutorials) seen = seen || id == h.type;
        if (!seen) tutorials.push_back(h.type);
    }
    const std::vector<Game_Result_Data> rows = loadWithMissingRows(
        "select id,state,ts_num from user_help", tutorials,
        "insert into user_help(id,state,ts_num) values(%i,0,0)");
    userHelpInfoList.clear();
    for (const Game_Result_Data& row : rows) {
        USER_HELP_INFO u;
        u.id = ResultRowReader::intAt(row, 0);
        u.state = ResultRowReader::intAt(row, 1);
        u.ts_num = ResultRowReader::intAt(row, 2);
        // The stored count is the fallback limit. The first step with ned_save 1 replaces it: a
        // stored 2 and a step with ts_num 5 give ts_max 5.
        u.ts_max = u.ts_num;
        for (const HELP_INFO& h : helpInfoList) {
            if (h.type == u.id && h.ned_save == 1) {
                u.ts_max = h.ts_num;
                break;
            }
        }
        // The step position is not stored, so every load puts the tutorial back at level 1 with no
        // step chosen.
        u.lvl = 1;
        u.help = nullptr;
        userHelpInfoList.push_back(u);
    }
}

USER_ACH_INFO* Game_Unpack::getUserAchInfo(int type) {
    for (USER_ACH_INFO& r : userAchInfoList) {
        if (r.ach && r.ach->type == type && r.state == 0) return &r;
    }
    return nullptr;
}

int Game_Unpack::getUserAchNum(USER_ACH_INFO* r) {
    if (!r || !r->ach) return -1;
    const ACH_INFO& a = *r->ach;
    switch (a.type) {
    case 100: return Game_Unpack::getUserStar(false);
    case 101: return userSetting.u_in_f_n != 0 ? 1 : 0;
    case 102: return static_cast<int>(ownedHeroes().size());
    case 103: return stageCleared(a.tid);
    case 104: return stageStars(a.tid);
    // These three types have no source to compute from and use the counter kept by
    // updateUserAchNum; the other known types are worked out from the player's present state.
    case 120:
    case 130:
    case 140: return r->num;
    case 160: return heroTierSum();
    // Here num is the tier to reach, not a count, so the result is 0 or 1 and checkUserAch
    // compares it with 1. The same holds for type 190.
    case 170: return someHeroAtTier(a.num);
    case 190: return heroAtTier(a.tid, a.num);
    default: return -1;
    }
}

bool Game_Unpack::checkUserAch(USER_ACH_INFO* r, int progress) {
    if (!r || !r->ach) return false;
    if (isFlagType(r->ach->type)) return progress == 1;
    if (isCountType(r->ach->type)) return progress >= r->ach->num;
    return false;
}

bool Game_Unpack::checkShowUserAchNum(USER_ACH_INFO* r) {
    if (!r || !r->ach) return false;
    switch (r->ach->type) {
    case 100: case 102: case 120: case 130: case 140: case 160:
        return true;
    default:
        return false;
    }
}

bool Game_Unpack::updateUserAchNum(USER_ACH_INFO* r, int add) {
    if (!userDB || !r || !r->ach) return false;
    r->num += add;
    // Clips at the target: a count of 8 with 5 added and a goal of 10 is stored as 10.
    if (r->num >= r->ach->num) r->num = r->ach->num;
    char sql[96];
    std::snprintf(sql, sizeof(sql), "update user_ach set num=%i where id=%i", r->num, r->ach->id);
    return userDB->updateData(sql);
}

bool Game_Unpack::updateUserAchInfo(USER_ACH_INFO* r, int state) {
    if (!userDB || !r || !r->ach) return false;
    char sql[96];
    std::snprintf(sql, sizeof(sql), "update user_ach set state=%i where id=%i", state, r->ach->id);
    userDB->updateData(sql);
    r->state = state;
    sqlite3* db = userDB->connection();
    // An UPDATE that matches no row still ends with SQLITE_OK, so the change count has to be 1 as
    // well. It describes the latest data change on the connection, so no other write may come
    // between the UPDATE and this line.
    return userDB->resultCode() == SQLITE_OK && db && sqlite3_changes(db) == 1;
}

HELP_INFO* Game_Unpack::getHelpInfo(int type, int lvl) {
    for (HELP_INFO& h : helpInfoList) {
        // Levels may have gaps: with steps 1, 2 and 4, asking for 3 returns step 4.
        if (h.type == type && h.lvl >= lvl) return &h;
    }
    return nullptr;
}

// id is the tutorial's type, as unpackUserHelpInfo creates the rows under it. Only the table is
// written; the record in userHelpInfoList is left to the caller.
bool Game_Unpack::updateUserHelpInfo(int id, int state, int ts_num) {
    if (!userDB) return false;
    char sql[96];
    std::snprintf(sql, sizeof(sql), "update user_help set state=%i,ts_num=%i where id=%i", state,
                  ts_num, id);
    return userDB->updateData(sql);
}
