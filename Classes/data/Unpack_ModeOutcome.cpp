/*
 * Carries the result of a PVP or endless fight from its end to the player's records, so that it
 * takes effect once even if the game stops in between. keepModeOutcome first stores the outcome in
 * the mode's row of mode_outcome under a positive serial; applyModeOutcome then grants the
 * rewards, changes the mode's record and sets the serial to 0 in one grant. A serial of 0
 * therefore means that nothing is waiting. Shared settings in memory change only after the commit.
 * adoptEarlierOutcomes moves results from the older columns into the same table.
 */
#include "data/Unpack_ModeOutcome.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "data/DBTool.h"
#include "data/DBTransaction.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "data/ResultRowReader.h"
#include "data/SqlText.h"
#include "log/PlatformLog.h"

namespace {

const char* const kTag = "mode_outcome";

// Used for writing and for reading, so the order here must match the values in writeRow and the
// reads in outcomeOfRow.
const char* const kColumns =
    "mode,serial,last_serial,decided,win,p1,p2,p3,p4,text,rewards,spend,gain,next_num,next_plist,loss";

// Adds in 64 bits and then limits the result, so INT_MAX plus 5 stays INT_MAX where a plain int
// sum would overflow.
int clampedSum(long long a, long long b) { return static_cast<int>(std::clamp(a + b, (long long)INT_MIN, (long long)INT_MAX)); }

MODE_OUTCOME_INFO outcomeOfRow(const Game_Result_Data& row) {
    ResultRowReader r(row);
    MODE_OUTCOME_INFO o;
    o.mode = r.i();
    o.serial = r.i();
    o.last_serial = r.i();
    o.decided = r.i();
    o.win = r.i();
    o.p1 = r.i();
    o.p2 = r.i();
    o.p3 = r.i();
    o.p4 = r.i();
    o.text = r.s();
    o.rewards = Game_Unpack::rewardsOfText(r.s());
    o.spend = r.i();
    o.gain = r.i();
    o.next_num = r.i();
    o.next_plist = r.s();
    o.loss = r.i();
    return o;
}

// Numbers are formatted into the statement, while the three texts are bound to the question marks
// in order: text, rewards, next_plist. That is why loss directly follows next_num in the format
// arguments although a text column lies between them.
bool writeRow(const MODE_OUTCOME_INFO& o) {
    const std::string sql = SqlText::format(
        "insert or replace into mode_outcome(%s) values(%i,%i,%i,%i,%i,%i,%i,%i,%i,?,?,%i,%i,%i,?,%i)", kColumns,
        o.mode, o.serial, o.last_serial, o.decided, o.win, o.p1, o.p2, o.p3, o.p4, o.spend, o.gain, o.next_num,
        o.loss);
    const int rc = userDB->execBound(sql, {o.text, Game_Unpack::rewardsText(o.rewards), o.next_plist});
    if (rc != 0) PLOG_E(kTag, "mode %i: the outcome row could not be written (code %i)", o.mode, rc);
    return rc == 0;
}

// The serial the database holds as the mode's waiting one (-1 without a row).
int waitingSerial(int mode) {
    std::vector<Game_Result_Data> rows;
    userDB->getDataInfo(SqlText::format("select serial from mode_outcome where mode=%i", mode), rows);
    // The two empty cases differ: -1 means the mode has no row, 0 means its last outcome has
    // already been applied.
    return rows.empty() ? -1 : ResultRowReader::intAt(rows.front(), 0);
}

// The rows of the mode's own record that the outcome changes, and memory
// after the commit.
void addRecordChange(Game_Unpack::GrantOrder& order, const MODE_OUTCOME_INFO& o) {
    if (o.mode == MODE_OUTCOME_PVP) {
        if (o.spend <= 0) return;
        USER_PVP_SETTING p = pvpSetting;
        // The count stops at 0: with 2 fights left and a spend of 3, 0 is saved.
        p.num = std::max(0, p.num - o.spend);
        order.marker([p] { return Game_Unpack::savePVPSetting(p); });
        // Copies back only the changed field, so other settings altered in memory since the copy
        // was taken are kept.
        order.onCommit([left = p.num] { pvpSetting.num = left; });
        return;
    }
    USER_WUJIN_INFO w = userWuJinInfo;
    w.p_fen = clampedSum(w.p_fen, o.gain);
    // The order matters, as each record is raised from the one before. With p_fen 90, gain 30,
    // dmax_fen 100 and max_fen 110, p_fen becomes 120 and lifts both others to 120.
    if (w.dmax_fen < w.p_fen) w.dmax_fen = w.p_fen;
    if (w.max_fen < w.dmax_fen) w.max_fen = w.dmax_fen;
    w.p_num = o.next_num;
    w.plist = o.next_plist;
    order.marker([w] { return Game_Unpack::saveUserWuJin(w); });
    order.onCommit([w] {
        userWuJinInfo.p_fen = w.p_fen;
        userWuJinInfo.dmax_fen = w.dmax_fen;
        userWuJinInfo.max_fen = w.max_fen;
        userWuJinInfo.p_num = w.p_num;
        userWuJinInfo.plist = w.plist;
    });
}

// Builds the whole change as one order: rewards, the check of the serial, the mode's record, then
// the clearing of the serial. With withRewards false the rest stays the same, so the outcome can
// still be settled.
Game_Unpack::GrantOrder applyOrder(const MODE_OUTCOME_INFO& o, bool withRewards) {
    Game_Unpack::GrantOrder order(o.mode == MODE_OUTCOME_PVP ? "PVP fight" : "endless fight");
    for (const MODE_REWARD& r : withRewards ? o.rewards : std::vector<MODE_REWARD>()) {
        if (r.kind != Game_Unpack::GrantItem) {
            order.reward(static_cast<Game_Unpack::GrantKind>(r.kind), r.value);
        } else if (npcGoodsInfoMap.count(r.value)) {
            const int id = r.value, level = r.level;
            order.marker([id, level] { return Game_Unpack::insertUserGoods(id, level); });
        } else {
            // One unknown item is skipped with a warning, so that the remaining rewards can still
            // be granted.
            PLOG_W(kTag, "mode %i: an item without a template is left out", o.mode);
        }
    }
    const int mode = o.mode, serial = o.serial;
    // Guards against applying twice: after the first time the stored serial is 0 and no longer
    // equals the positive one in the outcome.
    order.marker([mode, serial] { return waitingSerial(mode) == serial; });
    addRecordChange(order, o);
    // Only serial is cleared; last_serial stays in the row, so the numbering can go on from it.
    order.marker([mode] {
        userDB->updateData(SqlText::format("update mode_outcome set serial=0 where mode=%i", mode));
        return userDB->resultCode() == 0;
    });
    if (o.loss > 0) order.onCommit([loss = o.loss] { fightLoseTSGetLBNum += loss; });
    return order;
}

// A row whose serial is 0 counts as present, so an applied outcome is not replaced by older data.
bool hasRow(int mode) { return waitingSerial(mode) >= 0; }

// Rows of the old columns; empty when the database never had them.
std::vector<Game_Result_Data> earlierRows(const char* sql) {
    std::vector<Game_Result_Data> rows;
    userDB->getDataInfo(sql, rows);
    return rows;
}

// The PVP outcome and serial an earlier release kept in pvp_setting.
bool adoptEarlierPvp() {
    const auto rows = earlierRows("select pend_uid,pend_win,pend_exc,pend_serial,last_serial from pvp_setting");
    if (rows.empty()) return true;
    ResultRowReader r(rows.front());
    MODE_OUTCOME_INFO o;
    o.mode = MODE_OUTCOME_PVP;
    o.p1 = r.i();
    o.win = o.p2 = r.i() != 0 ? 1 : 0;
    o.p3 = r.i();
    const int pending = r.i();
    // pending has its own statement because each read moves on one column. The larger number is
    // kept: pending 7 with last_serial 5 gives 7.
    o.last_serial = std::max(pending, r.i());
    if (pending > 0) {
        o.serial = o.p4 = pending;
        o.decided = 0;
    }
    // With neither a waiting fight nor a used serial there is nothing to move. A used serial alone
    // is still written, so that numbering continues from it.
    if (o.serial == 0 && o.last_serial <= 0) return true;
    if (!writeRow(o)) return false;
    userDB->updateData("update pvp_setting set pend_uid=0,pend_win=0,pend_exc=0,pend_serial=0");
    return userDB->resultCode() == 0;
}

// The endless fight an earlier release kept in user_wujin.
bool adoptEarlierEndless() {
    const auto rows = earlierRows("select pend_num,pend_p1,pend_gain,pend_win,pend_team from user_wujin");
    if (rows.empty()) return true;
    ResultRowReader r(rows.front());
    MODE_OUTCOME_INFO o;
    o.mode = MODE_OUTCOME_ENDLESS;
    o.p2 = r.i();
    o.p1 = r.i();
    o.gain = r.i();
    o.win = r.i() != 0 ? 1 : 0;
    o.text = r.s();
    if (o.p2 <= 0) return true;
    // The old endless columns hold no serial, so the waiting fight gets the first valid one.
    o.serial = o.last_serial = 1;
    o.decided = 0;
    if (!writeRow(o)) return false;
    userDB->updateData("update user_wujin set pend_num=0,pend_p1=0,pend_gain=0,pend_win=0,pend_team=''");
    return userDB->resultCode() == 0;
}

} // namespace

std::string Game_Unpack::rewardsText(const std::vector<MODE_REWARD>& rewards) {
    std::string text;
    for (const MODE_REWARD& r : rewards) {
        if (!text.empty()) text += "|";
        text += std::to_string(r.kind) + "," + std::to_string(r.value) + "," + std::to_string(r.level);
    }
    return text;
}

// Reverses rewardsText, dropping pieces that do not fit: "1,500,0|x|2,12,3" gives two rewards.
std::vector<MODE_REWARD> Game_Unpack::rewardsOfText(const std::string& text) {
    std::vector<MODE_REWARD> rewards;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('|', at);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(at, end - at);
        MODE_REWARD r;
        char tail = 0;
        // The extra %c catches trailing characters: "1,2,3x" converts four items instead of three
        // and is rejected.
        if (std::sscanf(piece.c_str(), "%d,%d,%d%c", &r.kind, &r.value, &r.level, &tail) == 3) rewards.push_back(r);
        at = end + 1;
    }
    return rewards;
}

MODE_OUTCOME_INFO Game_Unpack::loadModeOutcome(int mode) {
    MODE_OUTCOME_INFO o;
    o.mode = mode;
    if (!userDB) return o;
    std::vector<Game_Result_Data> rows;
    userDB->getDataInfo(SqlText::format("select %s from mode_outcome where mode=%i", kColumns, mode), rows);
    if (rows.empty()) return o;
    o = outcomeOfRow(rows.front());
    // A negative serial is read as nothing waiting, in line with the checks for serial <= 0 below.
    if (o.serial < 0) o.serial = 0;
    return o;
}

// Gives 8 after 7, and starts again at 1 after INT_MAX or a negative value. The result is never 0,
// since that marks an applied outcome.
int Game_Unpack::nextModeSerial(int last) { return last >= INT_MAX || last < 0 ? 1 : last + 1; }

// Has to succeed before applyModeOutcome is called, which compares its serial with the stored row.
// last_serial is always set to the outcome's own serial, whatever the caller left in it.
bool Game_Unpack::keepModeOutcome(const MODE_OUTCOME_INFO& o) {
    if (!userDB || o.serial <= 0) return false;
    MODE_OUTCOME_INFO row = o;
    row.last_serial = o.serial;
    return writeRow(row);
}

Game_Unpack::GrantOutcome Game_Unpack::applyModeOutcome(const MODE_OUTCOME_INFO& o) {
    if (!userDB || o.serial <= 0) return GrantOutcome::Failed;
    GrantOutcome result = grant(applyOrder(o, true));
    // Only a refusal leads to a second try without rewards; otherwise the outcome would keep
    // waiting and be refused each time. Any other result goes to the caller unchanged.
    if (result == GrantOutcome::Refused) {
        PLOG_E(kTag, "mode %i: the outcome's rewards are refused; it is applied without them", o.mode);
        result = grant(applyOrder(o, false));
    }
    return result;
}

void Game_Unpack::adoptEarlierOutcomes() {
    if (!userDB) return;
    // Both modes are moved in one transaction, so a failure in the second also undoes the first
    // and the old columns keep their data for the next start.
    DBTransaction tx(*userDB);
    if (!tx.active()) return;
    bool ok = true;
    if (!hasRow(MODE_OUTCOME_PVP)) ok = adoptEarlierPvp();
    if (ok && !hasRow(MODE_OUTCOME_ENDLESS)) ok = adoptEarlierEndless();
    if (!ok) {
        tx.rollback();
        PLOG_E(kTag, "an earlier release's mode outcome could not be moved; it is tried at the next start");
        return;
    }
    if (!tx.commit()) PLOG_E(kTag, "an earlier release's mode outcome could not be moved");
}
