/*
 * Moves the player through the campaign, in memory (game_pc, userSetting) and in the user database
 * side by side. When a stage is won, saveUserCKEnd marks it cleared and then has
 * addUserCKByBeforeCKID open the next one, in the normal or the hard mode. In state and kstate, 2
 * is cleared; kstate -1 is a hard mode not yet open. Failed writes are reported by the return
 * value, while the change in memory stays.
 */
#include "data/Unpack_Progress.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "data/SqlText.h"

#include <sqlite3.h>

namespace {

// An update of one stage record's row: true when it ran and changed that row.
bool updatedOneRow(const std::string& sql) {
    // An update that matches no row also succeeds, so the changed-row count decides. It must be
    // read before another write on the same connection.
    if (!userDB->updateData(sql)) return false;
    sqlite3* db = userDB->connection();
    return db && sqlite3_changes(db) == 1;
}

bool hardModeOpenSomewhere() {
    for (const USER_CK_INFO& r : game_pc.userCKList)
        if (r.kstate == 0 || r.kstate == 1) return true;
    return false;
}

// The first record in the given state, else the largest id in state 2.
int currentStage(int USER_CK_INFO::*stateOf) {
    // For states 2, 2, 1 this gives the third record's id; for 2, 2, 0 the larger id of the two
    // cleared ones; 0 when nothing is cleared or in state 1. The member pointer lets both modes
    // share the search.
    int cleared = 0;
    for (const USER_CK_INFO& r : game_pc.userCKList) {
        if (r.*stateOf == 1) return r.id;
        if (r.*stateOf == 2 && r.id > cleared) cleared = r.id;
    }
    return cleared;
}

// Whole tiers per stat, each capped on its own, so one very high stat cannot make up for the
// others. If PRO_CBASE_LVL were 10 and cap 3, levels 45, 20, 9 and 30 would give 3 + 2 + 0 + 3 =
// 8.
int tierCount(const FIGHT_NPC_INFO& h, int cap) {
    return std::min(h.hp_lvl / PRO_CBASE_LVL, cap) + std::min(h.atk_lvl / PRO_CBASE_LVL, cap) +
           std::min(h.def_lvl / PRO_CBASE_LVL, cap) + std::min(h.tx_lvl / PRO_CBASE_LVL, cap);
}

} // namespace

USER_CK_INFO* Game_Unpack::getUserCKInfo(int id) {
    for (USER_CK_INFO& r : game_pc.userCKList)
        if (r.id == id) return &r;
    return nullptr;
}

USER_MAP_INFO* Game_Unpack::getUserMapInfo(int id) {
    for (USER_MAP_INFO& r : game_pc.userMapList)
        if (r.id == id) return &r;
    return nullptr;
}

int Game_Unpack::getUserStar(bool hard) {
    int sum = 0;
    for (const USER_CK_INFO& r : game_pc.userCKList) sum += hard ? r.kstar : r.star;
    return sum;
}

int Game_Unpack::getCurrentCKid() { return currentStage(&USER_CK_INFO::state); }

int Game_Unpack::getCurrentHardCKid() { return currentStage(&USER_CK_INFO::kstate); }

bool Game_Unpack::checkTZCkInfoNedLvl(int cap, CK_INFO* stage,
                                          std::vector<FIGHT_NPC_INFO>& heroes) {
    if (!stage) return false;
    std::vector<int> counts;
    counts.reserve(heroes.size());
    for (const FIGHT_NPC_INFO& h : heroes) counts.push_back(tierCount(h, cap));
    // Largest first, so the sum below takes the best heroes that fit in a team, not the ones
    // listed first.
    std::sort(counts.begin(), counts.end(), std::greater<int>());
    // One place fewer while u_in_f_n is 0. The max keeps a negative number from turning into a
    // huge size_t.
    size_t teamSize = static_cast<size_t>(std::max(0, MAX_IN_FIGHT_NPC_NUM - (userSetting.u_in_f_n == 0 ? 1 : 0)));
    int sum = 0;
    for (size_t i = 0; i < counts.size() && i < teamSize; ++i) sum += counts[i];
    return sum >= stage->tz_ned_lvl_num;
}

bool Game_Unpack::updateUserCKState(USER_CK_INFO* r) {
    if (!userDB || !r) return false;
    return updatedOneRow(SqlText::format("update user_ck set state=%i,star=%i,kstate = %i,kstar = %i where id=%i;",
                                         r->state, r->star, r->kstate, r->kstar, r->id));
}

int Game_Unpack::updateUserCKEnd(CK_INFO* stage, bool hard) {
    saveUserCKEnd(stage, hard);
    return 0;
}

bool Game_Unpack::saveUserCKEnd(CK_INFO* stage, bool hard) {
    // No stage means nothing to write, which counts as success.
    if (!stage) return true;
    bool written = true;
    if (USER_CK_INFO* r = Game_Unpack::getUserCKInfo(stage->id)) {
        if (hard) {
            r->kstate = 2;
        } else {
            r->state = 2;
            // The hard mode opens here unless it is open elsewhere, also when
            // it was cleared before the normal mode.
            if (!hardModeOpenSomewhere()) r->kstate = 0;
        }
        written = Game_Unpack::updateUserCKState(r);
    }
    // The call stands before written so that the next stage opens even when the update above
    // failed.
    return Game_Unpack::addUserCKByBeforeCKID(stage, hard) && written;
}

bool Game_Unpack::addUserCKByBeforeCKID(CK_INFO* stage, bool hard) {
    if (!userDB) return false;
    // next_ck 0 marks a stage with no successor.
    if (!stage || stage->next_ck == 0) return true;
    const int n = stage->next_ck;
    const bool known = Game_Unpack::getCKInfo(n) != nullptr;
    bool written = true;
    if (hard) {
        USER_CK_INFO* r = Game_Unpack::getUserCKInfo(n);
        // The hard mode never creates a record: the next stage must already have one from the
        // normal mode, otherwise nothing opens and that is no failure.
        if (!r || !known) return true;
        r->kstate = 0;
        written = updatedOneRow(SqlText::format("update user_ck set kstate = %i where id=%i", 0, n));
        written = userDB->updateData(SqlText::format("update user_setting set touch_kck_id = %i; ", n)) && written;
        userSetting.touch_kck_id = n;
        return written;
    }
    // Winning a stage again finds the next record in place and leaves its stars and states alone.
    if (!Game_Unpack::getUserCKInfo(n)) {
        game_pc.userCKList.push_back(USER_CK_INFO{n, 0, 0, 0, -1});
        written = userDB->insertData(
            SqlText::format("insert into user_ck(id,star,state,kstar,kstate) values(%i,0,%i,0,%i)", n, 0, -1));
    }
    if (known) {
        written = userDB->updateData(SqlText::format("update user_setting set touch_ck_id = %i; ", n)) && written;
        userSetting.touch_ck_id = n;
    }
    return written;
}

bool Game_Unpack::insertUserMap(int id) {
    if (!userDB) return false;
    const bool written = userDB->insertData(SqlText::format("insert into user_map(id,state) values(%i,0);", id));
    game_pc.userMapList.push_back(USER_MAP_INFO{id, 0});
    return written;
}

// Keeps at most one other-map conflict out of state 1: with map 3 in state 1, userMapJH(4, 1) puts
// 3 into state 2 and 4 into 1. Other states touch only the given map.
bool Game_Unpack::userMapJH(int id, int state) {
    if (!userDB) return false;
    bool written = userDB->updateData(SqlText::format("update user_map set state = %i where id=%i", state, id));
    if (state == 1) {
        const std::string others = SqlText::format("update user_map set state = 2 where state = 1 and id != %i", id);
        written = userDB->updateData(others) && written;
    }
    for (USER_MAP_INFO& r : game_pc.userMapList) {
        if (r.id == id)
            r.state = state;
        else if (state == 1 && r.state == 1)
            r.state = 2;
    }
    return written;
}

bool Game_Unpack::insertEMNPCLogs(std::map<int, bool>& met) {
    if (!userDB) return false;
    bool written = true;
    for (const auto& entry : met) {
        // Only the key matters, the bool in met is not read; an enemy already in the log gets no
        // second row.
        if (userFightEMLogList.count(entry.first)) continue;
        written = userDB->insertData(SqlText::format("insert into my_atk_npc_logs(npcid) values(%i)", entry.first)) &&
                  written;
        userFightEMLogList[entry.first] = true;
    }
    return written;
}
