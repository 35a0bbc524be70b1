/*
 * Loads the player's account, settings, PVP and endless rows from the user database into globals
 * and writes them back. A single-row loader hands loadSingleRow its SELECT and a default INSERT,
 * then copies the columns by position; when no row can be had it sets starting values in memory.
 * The savers build one UPDATE without a WHERE clause, which relies on the table holding one row,
 * with numbers formatted in and texts bound to the ? marks. unpackUserData handles the stage, map,
 * hero and fight-log tables and looks up stage and hero definitions, so those have to be loaded
 * before it runs.
 */
#include "data/Unpack_Account.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/ResultRowReader.h"
#include "data/ResultRows.h"
#include "data/Game_Unpack.h"
#include "data/SqlText.h"
#include "log/PlatformLog.h"
#include "data/ToolSeam.h"

namespace {

const char* kTag = "Game_Unpack";

// Runs the single-row loader's SELECT; when the table has no row, inserts the
// default row once and reads again. Returns false when there is still no row.
bool loadSingleRow(const std::string& select, const std::function<void()>& insertDefaults,
                   Game_Result_Data* row, const char* table) {
    // The first pass reads and, on an empty result, inserts; the second pass only reads. A failing
    // insert therefore ends in the error below after two SELECTs instead of looping.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::vector<Game_Result_Data> rows;
        userDB->getDataInfo(select, rows);
        // Only the first row is used. On failure row stays as the caller built it, so callers must
        // test the result before reading columns.
        if (!rows.empty()) {
            *row = rows.front();
            return true;
        }
        if (attempt == 0) insertDefaults();
    }
    PLOG_E(kTag, "table %s has no row and none could be created", table);
    return false;
}

// A saver's statement with bound texts; logged without its values.
bool saveBound(const std::string& sql, const std::vector<std::string>& texts) {
    PLOG_D(kTag, "sql=%s", sql.c_str());
    // Callers list the texts in the order of the ? marks in sql; a result of 0 means success.
    int rc = userDB->execBound(sql, texts);
    if (rc != 0) PLOG_E(kTag, "save failed code=%i", rc);
    return rc == 0;
}

} // namespace

// ---------------------------------------------------------------- user

void Game_Unpack::unpackUser() {
    if (!userDB) return;
    Game_Result_Data row;
    bool found = loadSingleRow(
        "select uid,money,gold,tlz,ust,uniquetype,uniqueno,areaId from user",
        [] {
            // Only uid and tlz are given here. The remaining columns take the table's defaults,
            // which the second SELECT then brings into row.
            userDB->insertData(SqlText::format("insert into user(uid,tlz) values(0,%i);", INIT_USER_TLZ));
            // Runs between the insert and the second SELECT, so an areaId of -1 reaches game_pc
            // through the normal column copy below.
            if (isNewUser && languageType != 0) {
                userDB->updateData(SqlText::format("update user set areaId = %i", -1));
                PLOG_I(kTag, "set success,area_id = %i", -1);
            }
        },
        &row, "user");
    if (!found) {
        // Without a row the account lives in memory with a new player's values.
        game_pc.uid = 0;
        game_pc.tlz = INIT_USER_TLZ;
        // Repeats the condition used at the insert, so the account in memory gets the same areaId
        // as a freshly created row would.
        if (isNewUser && languageType != 0) game_pc.areaId = -1;
        return;
    }
    // The indexes follow the column order of the SELECT; a column added in the middle shifts every
    // index after it.
    game_pc.uid = ResultRowReader::intAt(row, 0);
    game_pc.money = ResultRowReader::intAt(row, 1);
    game_pc.gold = ResultRowReader::intAt(row, 2);
    game_pc.tlz = ResultRowReader::intAt(row, 3);
    game_pc.ust = ResultRowReader::intAt(row, 4);
    game_pc.uniquetype = ResultRowReader::intAt(row, 5);
    game_pc.uniqueno = row.value(6);
    game_pc.areaId = ResultRowReader::intAt(row, 7);
}

bool Game_Unpack::tbUserData() {
    if (!userDB) return false;
    // The row is put together from two sources: money, gold and tlz come from the purse, the other
    // values straight from game_pc.
    const Game_Unpack::Purse purse = Game_Unpack::getPurse();
    // Carries the account code: bound and never logged.
    const std::string sql =
        SqlText::format("update user set uid=%i,money=%i,gold=%i,tlz=%i,ust=%i,uniquetype=%i,uniqueno=?,areaId=%i",
             game_pc.uid, purse.money, purse.gold, purse.tlz, game_pc.ust,
             game_pc.uniquetype, game_pc.areaId);
    // Goes to execBound directly because saveBound would log the statement, which here contains
    // the uid and the purse amounts.
    int rc = userDB->execBound(sql, {game_pc.uniqueno});
    if (rc != 0) PLOG_E(kTag, "account save failed code=%i", rc);
    return rc == 0;
}

// ---------------------------------------------------------------- user_setting

void Game_Unpack::unpackUserSetting() {
    if (!userDB) return;
    USER_SETTING& s = userSetting;
    // These seven fields have no column in the SELECT below, so each load starts them from fixed
    // values whether or not a row is found.
    s.new_year = 0;
    s.vip_buymore = 0;
    s.double_coupon = 0;
    s.festival_state = 0;
    s.festival_goal = 3000;
    s.lottery_on = false;
    s.egg_on = false;

    Game_Result_Data row;
    bool found = loadSingleRow(
        "select touch_k,touch_ck_id,touch_kck_id,s_pt,u_in_f_n,op_s,pay_s_lb,pay_b_lb,pay_zg_lb,"
        "s_kefu_time,m_tlz,tlz_time,f_n_list,xf_num,xf_time,fx_ts,fx_num,fx_state,lb_num,lb_time,"
        "d7_num,d7_time,pj_state,u_p_time,u_p_jh,sd_time,sd_num,s_h_gn,festival_paynum,monkey_num "
        "from user_setting",
        [] {
            // One clock reading serves both time columns, so s_kefu_time lies exactly one hour
            // (3600000 ms) before tlz_time. With now at 10000000 the row gets 6400000 and
            // 10000000.
            const long long now = Tool::getSystemTimeS();
            userDB->insertData(SqlText::format(
                "insert into user_setting(s_kefu_time,m_tlz,tlz_time,op_s,f_n_list,s_h_gn) "
                "values(%lld,%i,%lld,1,'0',%i);",
                now - 3600000LL, INIT_USER_TLZ, now, 1));
        },
        &row, "user_setting");
    if (!found) {
        // A new player's settings, kept in memory only.
        const long long now = Tool::getSystemTimeS();
        // The values up to s_h_gn match the columns of the insert above, so a session without a
        // row starts like one with a new row. Fields not named in this branch keep what
        // userSetting already held.
        s.s_kefu_time = now - 3600000LL;
        s.m_tlz = INIT_USER_TLZ;
        s.tlz_time = now;
        s.op_s = 1;
        s.f_n_list = "0";
        s.s_h_gn = 1;
        s.monkey_num = 1;
    } else {
        // The SELECT names thirty columns, read here as 0 to 29 in the same order. Any change to
        // that list has to be matched here.
        s.touch_k = ResultRowReader::intAt(row, 0);
        s.touch_ck_id = ResultRowReader::intAt(row, 1);
        s.touch_kck_id = ResultRowReader::intAt(row, 2);
        s.s_pt = ResultRowReader::intAt(row, 3);
        s.u_in_f_n = ResultRowReader::intAt(row, 4);
        s.op_s = ResultRowReader::intAt(row, 5);
        s.pay_s_lb = ResultRowReader::intAt(row, 6);
        s.pay_b_lb = ResultRowReader::intAt(row, 7);
        s.pay_zg_lb = ResultRowReader::intAt(row, 8);
        // A millisecond clock value does not fit in 32 bits, so s_kefu_time and tlz_time are read
        // as 64-bit, and u_p_time likewise.
        s.s_kefu_time = ResultRowReader::int64At(row, 9);
        s.m_tlz = ResultRowReader::intAt(row, 10);
        s.tlz_time = ResultRowReader::int64At(row, 11);
        s.f_n_list = row.value(12);
        s.xf_num = ResultRowReader::intAt(row, 13);
        s.xf_time = ResultRowReader::intAt(row, 14);
        s.fx_ts = ResultRowReader::intAt(row, 15);
        s.fx_num = ResultRowReader::intAt(row, 16);
        s.fx_state = ResultRowReader::intAt(row, 17);
        s.lb_num = ResultRowReader::intAt(row, 18);
        s.lb_time = ResultRowReader::intAt(row, 19);
        s.d7_num = ResultRowReader::intAt(row, 20);
        s.d7_time = ResultRowReader::intAt(row, 21);
        s.pj_state = ResultRowReader::intAt(row, 22);
        s.u_p_time = ResultRowReader::int64At(row, 23);
        s.u_p_jh = ResultRowReader::intAt(row, 24);
        s.sd_time = ResultRowReader::intAt(row, 25);
        s.sd_num = ResultRowReader::intAt(row, 26);
        s.s_h_gn = ResultRowReader::intAt(row, 27);
        s.festival_paynum = ResultRowReader::intAt(row, 28);
        s.monkey_num = ResultRowReader::intAt(row, 29);
    }
    // Cleared after both branches: these three have no column in the SELECT either, so their
    // values do not survive a reload.
    s.new_gain = 0;
    s.menu_open = 0;
    s.gn_received = 0;
}

// Stores the live global. saveUserSetting takes any copy instead, so changed values can be written
// before the global shows them.
bool Game_Unpack::tbUserSetting() { return saveUserSetting(userSetting); }

bool Game_Unpack::saveUserSetting(const USER_SETTING& s) {
    if (!userDB) return false;
    // The numeric arguments must follow the placeholders exactly. f_n_list has a ? instead of a
    // placeholder and is bound separately, which is why the arguments go from tlz_time straight to
    // xf_num. The casts make the 64-bit fields match %lld on platforms where int64_t is a plain
    // long.
    const std::string sql = SqlText::format(
        "update user_setting set touch_k=%i,touch_ck_id=%i,touch_kck_id=%i,s_pt=%i,u_in_f_n=%i,"
        "op_s=%i,pay_s_lb=%i,pay_b_lb=%i,pay_zg_lb=%i,s_kefu_time='%lld',m_tlz=%i,"
        "tlz_time='%lld',f_n_list=?,xf_num=%i,xf_time=%i,fx_ts=%i,fx_num=%i,fx_state=%i,"
        "lb_num=%i,lb_time=%i,d7_num=%i,d7_time=%i,pj_state=%i,u_p_time=%lld,u_p_jh=%i,"
        "sd_time=%i,sd_num=%i,s_h_gn=%i",
        s.touch_k, s.touch_ck_id, s.touch_kck_id, s.s_pt, s.u_in_f_n, s.op_s, s.pay_s_lb,
        s.pay_b_lb, s.pay_zg_lb, static_cast<long long>(s.s_kefu_time), s.m_tlz,
        static_cast<long long>(s.tlz_time), s.xf_num, s.xf_time, s.fx_ts, s.fx_num,
        s.fx_state, s.lb_num, s.lb_time, s.d7_num, s.d7_time, s.pj_state,
        static_cast<long long>(s.u_p_time), s.u_p_jh, s.sd_time, s.sd_num, s.s_h_gn);
    return saveBound(sql, {s.f_n_list});
}

// ---------------------------------------------------------------- pvp_setting

void Game_Unpack::unpackPVPSetting() {
    if (!userDB) return;
    Game_Result_Data row;
    // The default row leaves out both f_n lists, so these come back with whatever default the
    // table gives them.
    bool found = loadSingleRow(
        "select pvp_atk_f_n_list,pvp_def_f_n_list,time,num,exc from pvp_setting",
        [] {
            // A new player owns no gate beast: none (-1) on the attack side.
            userDB->insertData(SqlText::format("insert into pvp_setting(time,num,exc) values(%i,%i,%i)",
                                    Tool::getcurrTime(), PVP_DAY_FIGHT_NUM, -1));
        },
        &row, "pvp_setting");
    if (!found) {
        // The same three values as in the insert: today's date, the full PVP_DAY_FIGHT_NUM and no
        // gate beast.
        pvpSetting.time = Tool::getcurrTime();
        pvpSetting.num = PVP_DAY_FIGHT_NUM;
        pvpSetting.exc = -1;
        return;
    }
    pvpSetting.pvp_atk_f_n_list = row.value(0);
    pvpSetting.pvp_def_f_n_list = row.value(1);
    pvpSetting.time = ResultRowReader::intAt(row, 2);
    pvpSetting.num = ResultRowReader::intAt(row, 3);
    pvpSetting.exc = ResultRowReader::intAt(row, 4);
}

bool Game_Unpack::tbPVPSetting() { return savePVPSetting(pvpSetting); }

bool Game_Unpack::savePVPSetting(const USER_PVP_SETTING& p) {
    if (!userDB) return false;
    // Numbers and texts travel in two separate lists: the three %i take time, num and exc, while
    // the two ? marks take the attack list and then the defence list. Swapping the texts would
    // store each list under the other's column.
    return saveBound(SqlText::format("update pvp_setting set pvp_atk_f_n_list=?,pvp_def_f_n_list=?,time=%i,num=%i,exc=%i",
                   p.time, p.num, p.exc),
              {p.pvp_atk_f_n_list, p.pvp_def_f_n_list});
}

// ---------------------------------------------------------------- user_wujin

void Game_Unpack::unpackUserWuJin() {
    if (!userDB) return;
    Game_Result_Data row;
    // The default row sets only time, to 0; the second SELECT returns the other columns as the
    // table defaults them.
    bool found = loadSingleRow(
        "select time,f_n_list,num,max_fen,dmax_fen,p_fen,p_num,plist from user_wujin",
        [] { userDB->insertData(SqlText::format("insert into user_wujin(time) values(%i)", 0)); }, &row,
        "user_wujin");
    if (!found) {
        // Only time is reset here; the scores and lists keep what userWuJinInfo already held.
        userWuJinInfo.time = 0;
        return;
    }
    USER_WUJIN_INFO& w = userWuJinInfo;
    w.time = ResultRowReader::intAt(row, 0);
    w.f_n_list = row.value(1);
    w.num = ResultRowReader::intAt(row, 2);
    w.max_fen = ResultRowReader::intAt(row, 3);
    w.dmax_fen = ResultRowReader::intAt(row, 4);
    w.p_fen = ResultRowReader::intAt(row, 5);
    w.p_num = ResultRowReader::intAt(row, 6);
    w.plist = row.value(7);
}

bool Game_Unpack::tbUserWuJin() { return saveUserWuJin(userWuJinInfo); }

bool Game_Unpack::saveUserWuJin(const USER_WUJIN_INFO& w) {
    if (!userDB) return false;
    // f_n_list is bound before plist because its ? mark comes first, although numeric columns
    // stand between the two marks.
    return saveBound(SqlText::format("update user_wujin set time=%i,f_n_list=?,num=%i,max_fen=%i,dmax_fen=%i,"
                   "p_fen=%i,p_num=%i,plist=?",
                   w.time, w.num, w.max_fen, w.dmax_fen, w.p_fen, w.p_num),
              {w.f_n_list, w.plist});
}

// ---------------------------------------------------------------- progress

void Game_Unpack::unpackUserData() {
    if (!userDB) return;
    // Both lists are rebuilt from their tables, so loading again does not double the entries.
    game_pc.userCKList.clear();
    game_pc.userMapList.clear();

    // Stages the stage table knows.
    bool anyUnpassed = false;
    std::vector<Game_Result_Data> rows;
    userDB->getDataInfo("select id,star,state,kstar,kstate from user_ck", rows);
    for (const Game_Result_Data& row : rows) {
        USER_CK_INFO r;
        r.id = ResultRowReader::intAt(row, 0);
        r.star = ResultRowReader::intAt(row, 1);
        r.state = ResultRowReader::intAt(row, 2);
        r.kstar = ResultRowReader::intAt(row, 3);
        r.kstate = ResultRowReader::intAt(row, 4);
        // Skipped before its state is looked at, so an unpassed row of a stage without a
        // definition cannot hold back the next stage. The row itself stays in the table.
        if (!Game_Unpack::getCKInfo(r.id)) continue;
        // State 2 means passed; one known stage in any other state is enough to keep the block
        // below from opening a new one.
        if (r.state != 2) anyUnpassed = true;
        game_pc.userCKList.push_back(r);
    }

    // Every known stage passed: open the first missing next stage.
    if (!anyUnpassed) {
        if (!game_pc.userCKList.empty()) {
            // With stages 1 and 2 passed, where 1 leads to 2 and 2 leads to 3, stage 1 is passed
            // over because stage 2 is already owned; stage 2 is then used to open stage 3.
            for (size_t i = 0; i < game_pc.userCKList.size(); ++i) {
                CK_INFO* stage = Game_Unpack::getCKInfo(game_pc.userCKList[i].id);
                // A next_ck of 0 or less marks a stage with no successor.
                if (!stage || stage->next_ck <= 0) continue;
                if (Game_Unpack::getUserCKInfo(stage->next_ck)) continue;
                // Takes the passed stage, not the one to open. The loop ends right after it, so
                // one load opens at most one stage.
                Game_Unpack::addUserCKByBeforeCKID(stage, false);
                break;
            }
        } else {
            // No known stage at all: stage 1 is started as not yet passed. The values 1, 0, 1, 0,
            // -1 equal those of the insert below, so list and table agree without a second read.
            game_pc.userCKList.push_back(USER_CK_INFO{1, 0, 1, 0, -1});
            userDB->insertData(
                SqlText::format("insert into user_ck(id,star,state,kstar,kstate) values(1,0,%i,0,%i)", 1, -1));
        }
    }

    // rows is reused for the next query; clearing it keeps stage rows from being taken for map
    // rows.
    rows.clear();
    userDB->getDataInfo("select id,state from user_map", rows);
    for (const Game_Result_Data& row : rows)
        game_pc.userMapList.push_back(USER_MAP_INFO{ResultRowReader::intAt(row, 0), ResultRowReader::intAt(row, 1)});
    // A player without maps gets map 1 in state 1, written to the table and the list alike.
    if (game_pc.userMapList.empty()) {
        userDB->insertData("insert into user_map(id,state) values(1,1);");
        game_pc.userMapList.push_back(USER_MAP_INFO{1, 1});
    }

    rows.clear();
    // Only the existence of a hero matters here, so one row is enough.
    userDB->getDataInfo("select id from my_fight_npc order by id limit 1", rows);
    if (rows.empty()) {
        // The first hero is the one defined under id 3, with its init_star. If that definition is
        // absent nothing is inserted, and the check runs again at the next load.
        if (NPC_INFO* first = Game_Unpack::getNPCInfo(3)) {
            userDB->insertData(SqlText::format("insert into my_fight_npc(id,star) values(%i,%i)", first->id,
                                    first->init_star));
        }
    }

    rows.clear();
    userDB->getDataInfo("select npcid from my_atk_npc_logs order by id desc", rows);
    // Repeated npcids set the same entry again, so three fights against npcid 7 leave one true
    // value.
    for (const Game_Result_Data& row : rows) userFightEMLogList[ResultRowReader::intAt(row, 0)] = true;
}
