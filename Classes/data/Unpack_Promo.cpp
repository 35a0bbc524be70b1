/*
 * Keeps four kinds of player records in step with their tables: timed offers (user_cxp), user_yj
 * entries, client pay logs and the confirmed pay records. The unpack functions empty the list or
 * map and fill it again from the table, so pointers taken earlier are dead afterwards. The inserts
 * write a row and add the record to memory even if the write fails; openUserYJ, by contrast, takes
 * its change back.
 */
#include "data/Unpack_Promo.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sqlite3.h>

#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/ResultRowReader.h"
#include "data/ResultRows.h"
#include "data/Game_Unpack.h"
#include "data/ToolSeam.h"

namespace {

// Offers in this state are deleted at the next load instead of being read.
constexpr int kOfferFinished = 5;
// The pack an offer without a pay id of its own names.
constexpr int kQuickPremiumPayId = 100;

// Whole seconds between two millisecond times, truncated toward zero.
int64_t secondsBetween(int64_t from, int64_t to) { return (to - from) / 1000; }

// The limit itself still counts as in time. With mtime 60, an offer started 60,999 ms ago gives 60
// and is open; at 61,000 ms it gives 61 and is up.
bool offerTimeIsUp(const USER_CX_P_INFO& r, int64_t now) {
    return secondsBetween(r.time, now) > r.mtime;
}

} // namespace

void Game_Unpack::unpackUserCXPInfoList() {
    if (!userDB) return;
    userCxpInfoList.clear();
    char sql[64];
    std::snprintf(sql, sizeof(sql), "delete from user_cxp where state = %i", kOfferFinished);
    // Deleted before the select, so finished offers do not come back into the list.
    userDB->deleteData(sql);
    const int64_t now = Tool::getSystemTimeS();
    for (const Game_Result_Data& row :
         ResultRows::user("select id,state,pidx,mtime,time,pdesc from user_cxp order by id")) {
        USER_CX_P_INFO r;
        r.id = ResultRowReader::int64At(row, 0);
        r.state = ResultRowReader::intAt(row, 1);
        r.pidx = ResultRowReader::intAt(row, 2);
        r.mtime = ResultRowReader::intAt(row, 3);
        r.time = ResultRowReader::int64At(row, 4);
        r.pdesc = row.value(5);
        // Not a column of the table; getUserCXPInfo sets it to the current time when it looks at a
        // running offer.
        r.ctime = 0;
        // Only state 1 runs out here; an offer in state 4 is loaded as it is, however old.
        if (r.state == 1 && offerTimeIsUp(r, now)) {
            r.state = 2;
            tbUserCXPInfo(&r);
        }
        userCxpInfoList.push_back(r);
    }
}

bool Game_Unpack::insertUserCXPInfo(USER_CX_P_INFO r) {
    if (!userDB) return false;
    char sql[192];
    std::snprintf(sql, sizeof(sql),
                  "insert into user_cxp(id,state,mtime,time,pidx,pdesc) values(%lld,%i,%i,'%lld',%i,?)",
                  static_cast<long long>(r.id), r.state, r.mtime, static_cast<long long>(r.time),
                  r.pidx);
    // The description is bound to the ? and not printed into the statement, so quotes in it cannot
    // break the SQL and its length does not matter for the buffer.
    const bool written = userDB->execBound(sql, {r.pdesc}) == SQLITE_OK;
    userCxpInfoList.push_back(r);
    return written;
}

// Saves state and time only; changes to mtime, pidx or pdesc in memory are not written by it.
bool Game_Unpack::tbUserCXPInfo(USER_CX_P_INFO* r) {
    if (!userDB || !r) return false;
    char sql[128];
    std::snprintf(sql, sizeof(sql), "update user_cxp set state=%i,time='%lld' where id=%lld",
                  r->state, static_cast<long long>(r->time), static_cast<long long>(r->id));
    return userDB->updateData(sql);
}

// Gives the first offer in list order that is in state 0, 1 or 4. State 0 and state 4 are returned
// without a time check, state 1 is checked only when checkTime is true; one that has run out is
// moved to state 2, saved, and the search goes on.
USER_CX_P_INFO* Game_Unpack::getUserCXPInfo(bool checkTime) {
    for (USER_CX_P_INFO& r : userCxpInfoList) {
        if (r.state == 0) return &r;
        if (r.state != 1 && r.state != 4) continue;
        r.ctime = Tool::getSystemTimeS();
        if (r.state == 4 || !checkTime) return &r;
        if (!offerTimeIsUp(r, r.ctime)) return &r;
        r.state = 2;
        tbUserCXPInfo(&r);
    }
    return nullptr;
}

// Stricter than getUserCXPInfo: state 0 does not qualify, and state 4 must be within its time as
// well. It changes no state, so looking up a payment has no side effect.
USER_CX_P_INFO* Game_Unpack::getUserCXPInfoForPay(int payId) {
    const int64_t now = Tool::getSystemTimeS();
    for (USER_CX_P_INFO& r : userCxpInfoList) {
        if (r.state != 1 && r.state != 4) continue;
        if (r.time <= 0 || offerTimeIsUp(r, now)) continue;
        // An offer with pidx 0 answers to pay id 100, one with pidx 31 only to 31.
        const int named = r.pidx != 0 ? r.pidx : kQuickPremiumPayId;
        if (named == payId) return &r;
    }
    return nullptr;
}

USER_CX_P_INFO* Game_Unpack::getUserCXPInfoById(long long id) {
    for (USER_CX_P_INFO& r : userCxpInfoList) {
        if (r.id == id) return &r;
    }
    return nullptr;
}

void Game_Unpack::checkYJTimeOut() {
    if (!userDB) return;
    userDB->deleteData("delete from user_yj where state=2");
}

void Game_Unpack::unpackUserYJ() {
    if (!userDB) return;
    userYJInfoMap.clear();
    for (const Game_Result_Data& row :
         ResultRows::user("select id,type,state,btype,bnum,stime,bstr,tstr from user_yj")) {
        USER_YJ_INFO r;
        r.id = ResultRowReader::int64At(row, 0);
        r.type = ResultRowReader::intAt(row, 1);
        r.state = ResultRowReader::intAt(row, 2);
        r.btype = ResultRowReader::intAt(row, 3);
        r.bnum = ResultRowReader::intAt(row, 4);
        r.stime = ResultRowReader::intAt(row, 5);
        r.bstr = row.value(6);
        r.tstr = row.value(7);
        userYJInfoMap[r.id] = r;
    }
}

bool Game_Unpack::insertUserYJ(USER_YJ_INFO r) {
    if (!userDB) return false;
    char sql[192];
    std::snprintf(sql, sizeof(sql),
                  "insert into user_yj(id,type,state,btype,bnum,stime,bstr,tstr) "
                  "values(%lld,%i,%i,%i,%i,%i,?,?)",
                  static_cast<long long>(r.id), r.type, r.state, r.btype, r.bnum, r.stime);
    const bool written = userDB->execBound(sql, {r.bstr, r.tstr}) == SQLITE_OK;
    userYJInfoMap[r.id] = r;
    return written;
}

// Writes state and stime only. True needs both a clean result code and exactly one changed row,
// since an update for an id without a row would succeed too.
bool Game_Unpack::updateUserYJ(USER_YJ_INFO* r) {
    if (!userDB || !r) return false;
    char sql[128];
    std::snprintf(sql, sizeof(sql), "update user_yj set state = %i,stime=%i where id=%lld;",
                  r->state, r->stime, static_cast<long long>(r->id));
    userDB->updateData(sql);
    sqlite3* db = userDB->connection();
    return userDB->resultCode() == SQLITE_OK && db && sqlite3_changes(db) == 1;
}

// Opens an entry once: only state 0 passes, and a failed save restores state and stime so that the
// entry can be opened again later.
bool Game_Unpack::openUserYJ(USER_YJ_INFO* r) {
    if (!userDB || !r || r->state != 0) return false;
    const int oldStime = r->stime;
    r->state = 1;
    r->stime = Tool::getcurrTime();
    if (updateUserYJ(r)) return true;
    r->state = 0;
    r->stime = oldStime;
    return false;
}

// Larger ids first. The strict comparison gives false for equal ids, as std::sort requires of an
// ordering.
bool Game_Unpack::userYJSortByJX(const USER_YJ_INFO* a, const USER_YJ_INFO* b) {
    return a->id > b->id;
}

void Game_Unpack::unpackUserClientPLog() {
    if (!userDB) return;
    userClientPLogMap.clear();
    // Clears logs that have left state 0 before reading, so the map starts with the open ones
    // only.
    userDB->deleteData("delete from user_client_plog where state != 0");
    for (const Game_Result_Data& row : ResultRows::user("select porder,pt,state from user_client_plog")) {
        USER_CLIENT_PLOG_INFO r;
        r.porder = row.value(0);
        r.pt = ResultRowReader::intAt(row, 1);
        r.state = ResultRowReader::intAt(row, 2);
        userClientPLogMap[r.porder] = r;
    }
}

bool Game_Unpack::insertUserClientPLog(std::string porder, int pt, int state) {
    if (!userDB) return false;
    // A known order counts as success and keeps its present pt and state; the values passed in are
    // ignored.
    if (userClientPLogMap.count(porder)) return true;
    char sql[96];
    std::snprintf(sql, sizeof(sql), "insert into user_client_plog(porder,pt,state) values(?,%i,%i)",
                  pt, state);
    const bool written = userDB->execBound(sql, {porder}) == SQLITE_OK;
    USER_CLIENT_PLOG_INFO r;
    r.porder = porder;
    r.pt = pt;
    r.state = state;
    userClientPLogMap[porder] = r;
    return written;
}

bool Game_Unpack::updateUserClientPLog(std::string porder, int state) {
    if (!userDB) return false;
    auto it = userClientPLogMap.find(porder);
    if (it == userClientPLogMap.end()) return false;
    // Nothing to change, so no write. An order that is not in the map returned false above.
    if (it->second.state == state) return true;
    it->second.state = state;
    char sql[96];
    std::snprintf(sql, sizeof(sql), "update user_client_plog set state=%i where porder=?", state);
    // True says that the statement ran; the number of changed rows is not looked at.
    return userDB->execBound(sql, {porder}) == SQLITE_OK;
}

// Fills the map that insertUserNetPay adds to. The indexes follow this select, where rmb and pt
// come before time, unlike the insert in writeUserNetPay; change the column list and the indexes
// together.
void Game_Unpack::unpackUserNetPay() {
    if (!userDB) return;
    userNetPayInfoMap.clear();
    for (const Game_Result_Data& row :
         ResultRows::user("select id,state,bidx,rmb,pt,time from user_net_pay")) {
        USER_NET_PAY_INFO r;
        r.id = ResultRowReader::int64At(row, 0);
        r.state = ResultRowReader::intAt(row, 1);
        r.bidx = ResultRowReader::intAt(row, 2);
        r.rmb = ResultRowReader::intAt(row, 3);
        r.pt = ResultRowReader::intAt(row, 4);
        r.time = ResultRowReader::intAt(row, 5);
        userNetPayInfoMap[r.id] = r;
    }
}
