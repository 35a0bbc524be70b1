#pragma once
// The game's records: plain value types copied by value into the global
// lists and maps of GameGlobal.h. Numbers start at zero, texts empty and
// links null unless a field says otherwise.
//
// Storage rule: lists that other code keeps pointers into while they grow or
// shrink use storage whose elements never move:
//   - userGoodsList is a std::list (items are erased from the middle);
//   - the account's stage and chapter lists and userCxpInfoList are
//     std::deque (appending keeps references to existing elements valid).
// Lists filled once at load and never changed afterwards are std::vector.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

// ---------------------------------------------------------------- campaign progress

// The player's record of one stage (table user_ck).
struct USER_CK_INFO {
    int id = 0;
    int star = 0;     // best stars in normal mode
    int state = 0;    // 0 just opened, 1 open, 2 cleared
    int kstar = 0;    // best stars in hard mode
    int kstate = 0;   // -1 hard mode not open, 0 just opened, 1 open, 2 cleared
};

// The player's record of one chapter (table user_map).
struct USER_MAP_INFO {
    int id = 0;
    int state = 0;    // 0 just reached, 1 the newest, 2 reached earlier
};

// ---------------------------------------------------------------- account and settings

// The player's account (table user).
struct PC {
    int uid = 0;
    int money = 0;
    int gold = 0;
    int tlz = 0;
    int ust = 0;
    int uniquetype = 0;
    std::string uniqueno;  // account code; empty or "NULL" means none
    int areaId = 0;
    std::deque<USER_CK_INFO> userCKList;    // stages reached (table user_ck)
    std::deque<USER_MAP_INFO> userMapList;  // chapters reached (table user_map)
};

// The player's settings and counters (table user_setting). Fields without a
// column are run-time only and reset when the row is loaded.
struct USER_SETTING {
    int touch_k = 0;
    int touch_ck_id = 0;
    int touch_kck_id = 0;
    int s_pt = 0;
    int u_in_f_n = 0;
    int op_s = 0;
    int pay_s_lb = 0;
    int pay_b_lb = 0;
    int pay_zg_lb = 0;
    int new_gain = 0;       // run-time: 1 item gained, 2 hero gained
    int menu_open = 0;      // run-time
    int gn_received = 0;    // run-time
    int64_t s_kefu_time = 0;
    int m_tlz = 0;
    int64_t tlz_time = 0;
    int xf_num = 0;
    int xf_time = 0;
    int lb_num = 0;
    int lb_time = 0;
    int d7_num = 0;
    int d7_time = 0;
    int fx_ts = 0;
    int fx_num = 0;
    int fx_state = 0;
    int pj_state = 0;
    int64_t u_p_time = 0;
    int u_p_jh = 0;
    int sd_time = 0;
    int sd_num = 0;
    int s_h_gn = 0;
    std::string f_n_list;
    int new_year = 0;        // run-time
    int vip_buymore = 0;     // run-time
    int double_coupon = 0;   // run-time
    int festival_state = 0;  // run-time
    int festival_paynum = 0;
    int monkey_num = 0;
    int festival_goal = 0;   // run-time, 3000 when the row is loaded
    bool lottery_on = false; // run-time
    bool egg_on = false;     // run-time
};

// Endless-mode state (table user_wujin).
struct USER_WUJIN_INFO {
    int time = 0;
    std::string f_n_list;
    int num = 0;
    int max_fen = 0;
    int dmax_fen = 0;
    int p_fen = 0;
    int p_num = 0;
    std::string plist;
};

// PVP state (table pvp_setting).
struct USER_PVP_SETTING {
    std::string pvp_atk_f_n_list;
    std::string pvp_def_f_n_list;
    int time = 0;
    int num = 0;
    int exc = -1;  // the attack side's gate beast type, -1 none
};

// ---------------------------------------------------------------- mode fights

// The modes whose fights the server must hear (mode_outcome's mode).
constexpr int MODE_OUTCOME_ENDLESS = 1;
constexpr int MODE_OUTCOME_PVP = 2;

// One thing a mode fight gives: kind a Game_Unpack::GrantKind (coins,
// premium currency, stamina or an item), value the amount or the item id,
// level an item's forge level.
struct MODE_REWARD {
    int kind = 0;
    int value = 0;
    int level = 0;
    bool operator==(const MODE_REWARD& o) const { return kind == o.kind && value == o.value && level == o.level; }
};

// A mode fight's outcome kept until the server has it (table mode_outcome,
// one row per mode). serial 0: none waits; otherwise the device's serial of
// this outcome, the one after last_serial (PVP sends it as p4). p1..p4 and
// text are the fields of its request (act 1051 or 1037); the rest is what
// the device applies once the server has it: the rewards, the day's fights
// it spends (PVP), the score it adds to the run, the run's fight number
// after it (0: the run is over) and the next fight's phases (endless), and
// the losses it counts toward the gift-pack offer. decided 0: an outcome an
// earlier release kept, whose consequences its mode decides before it goes
// out again.
struct MODE_OUTCOME_INFO {
    int mode = 0;
    int serial = 0;
    int last_serial = 0;
    int decided = 1;
    int win = 0;
    int p1 = 0;
    int p2 = 0;
    int p3 = 0;
    int p4 = 0;
    std::string text;
    std::vector<MODE_REWARD> rewards;
    int spend = 0;
    int gain = 0;
    int next_num = 0;
    std::string next_plist;
    int loss = 0;
};

// ---------------------------------------------------------------- game tables: items

// An item template (table npc_goods).
struct NPC_GOODS_INFO {
    int id = 0;
    std::string name;
    int pid = 0;
    int type = 0;   // slot 0-4
    int otype = 0;
    int pz = 0;     // quality 0-5
    int isZs = 0;
    int zs_res_num = 0;
    int zs_nid = 0;
    int hp = 0;
    int ap = 0;
    int def = 0;
    float tx = 0.0f;
    int gs = 0;
    float hp_czl = 0.0f;
    float ap_czl = 0.0f;
    float def_czl = 0.0f;
    float tx_czl = 0.0f;
    float hp_b = 0.0f;
    float ap_b = 0.0f;
    float def_b = 0.0f;
    float tx_b = 0.0f;
    int eff_t = 0;
    float eff = 0.0f;
    int rnd_id = 0;
    int n_hp = 0;
    int n_atk = 0;
    int n_def = 0;
    int n_tx = 0;
    int sell_money = 0;
    int sp_num = 0;
    std::string descr;
};

// The random-bonus ranges of a template (table npc_goods_rnd).
struct NPC_GOODS_RND_INFO {
    int id = 0;
    int hp = 0;
    int ap = 0;
    int def = 0;
    float tx = 0.0f;
    int m_hp = 0;
    int m_ap = 0;
    int m_def = 0;
    float m_tx = 0.0f;
    int rand_hp = 0;
    int rand_ap = 0;
    int rand_def = 0;
    int rand_tx = 0;
};

// An owned item (table user_goods).
struct USER_GOODS_INFO {
    int id = 0;
    int state = 0;  // 0 free, 1 worn, -1 removed (memory only)
    int gid = 0;
    int exp = 0;
    int lvl = 0;
    int ahp = 0;
    int adef = 0;
    int aap = 0;
    float atx = 0.0f;
    NPC_GOODS_INFO* goods_info = nullptr;
};

// ---------------------------------------------------------------- game tables: units and skills

// A unit type (table fight_npc).
struct NPC_INFO {
    int id = 0;
    int camp = 0;
    std::string name;
    std::string pic;
    int rtype = 0;
    int base_id = 0;
    float jump_h = 0.0f;
    int o_lvl = 0;
    int atype = 0;
    int init_star = 0;
    int max_star = 0;
    int hp_ini = 0;
    int def_ini = 0;
    int ap_ini = 0;
    float tx_ini = 0.0f;
    int gs = 0;
    float hp_czl = 0.0f;
    float def_czl = 0.0f;
    float ap_czl = 0.0f;
    float tx_czl = 0.0f;
    float sp = 0.0f;
    int atk_n = 0;
    int r_atk_ani = 0;
    int atk_arm = 0;
    int def_arm = 0;
    int def_arm_nid = 0;
    float hb_posx = 0.0f;
    float hb_posy = 0.0f;
    int hb_dir = 0;
    int hb_zorder = 0;
    float hb_scale = 0.0f;
    int ran_get = 0;
    int un_t = 0;
    int un_d = 0;
    std::string descr;
};

// Attack sounds of a type (table fight_npc_se).
struct FIGHT_SE_INFO {
    int id = 0;
    int pt_atk_id = 0;
    int ts_atk_id = 0;
    int bs_atk_id = 0;
    int longr_id = 0;
};

// Special effect of a type (table fight_npc_tx).
struct FIGHT_TX_INFO {
    int id = 0;
    int eff = 0;
    int c_time = 0;
    int pid = 0;
    int init_res_num = 0;
    int eff_pos = 0;
    std::string name;
    std::string descr;
};

// A normal attack (table fight_npc_atk) or special skill (table fight_npc_bs).
struct FIGHT_ATK_INFO {
    int id = 0;
    std::string name;
    int pid = 0;
    int thread_t = 0;
    int atk_num = 0;
    int b_time = 0;
    int n_time = 0;
    int en_time = 0;
    int pause = 0;
    int bs_type = 0;
    float ap_base = 0.0f;
    int st = 0;
    int penet = 0;
    int penet_xz = 0;
    float p_c_t = 0.0f;
    float p_width = 0.0f;
    float p_height = 0.0f;
    float lsp = 0.0f;
    float lb_width = 0.0f;
    float posx = 0.0f;
    float posy = 0.0f;
    int init_res_num = 0;
    int fz_eff = 0;
    std::string descr;
};

// Reach and hit box of a type (table fight_npc_raid).
struct FIGHT_RAID_INFO {
    int id = 0;
    int raid_t = 0;
    float raid_posy = 0.0f;
    float raid_w = 0.0f;
    float raid_h = 0.0f;
    float b_raid_w = 0.0f;
    float b_raid_h = 0.0f;
};

// A bond between heroes (table fight_npc_fetters).
struct NPC_FETTERS_INFO {
    int id = 0;
    std::string name;
    int pid = 0;
    int tid = 0;
    int lvl = 0;
    int nid_1 = 0;
    int nid_2 = 0;
    int nid_3 = 0;
    int nid_4 = 0;
    int nid_5 = 0;
    int nid_6 = 0;
    float b_hp = 0.0f;
    float b_ap = 0.0f;
    float b_def = 0.0f;
    float b_sp = 0.0f;
    float b_gs = 0.0f;
    float b_tx = 0.0f;
    std::string descr;
};

// The price of one property step of a hero (table npc_lvl_up_config).
struct NPC_LVL_UP_CONFIG {
    int id = 0;
    int nid = 0;
    int ptype = 0;
    int lvl = 0;
    int type = 0;
    int num = 0;
};

// A fighter ready for battle; copied whole into every battle unit. The
// pointers link records owned by the game-data containers and the owned-items
// list; the four embedded copies serve PVP opponents.
struct FIGHT_NPC_INFO {
    int id = 0;
    unsigned char ready = 0;
    int ap = 0;
    int def = 0;
    int hp = 0;
    int hp_max = 0;
    float gs = 0.0f;
    float eff_1 = 0.0f;
    float eff_2 = 0.0f;
    float eff_3 = 0.0f;
    float eff_5 = 0.0f;
    float eff_4 = 0.0f;
    float eff_6 = 0.0f;
    float tx = 0.0f;
    float sp = 0.0f;
    int isBoss = 0;
    int isElite = 0;
    int atk_arm = 0;
    int def_arm = 0;
    int jz_arm = 0;
    int xf_arm = 0;
    int hs_arm = 0;
    int owned = 0;
    int hp_lvl = 0;
    int atk_lvl = 0;
    int def_lvl = 0;
    int tx_lvl = 0;
    int star = 0;
    int hs_num = 0;
    float arm_speed_rate = 1.0f;
    NPC_INFO* npc = nullptr;
    FIGHT_ATK_INFO* atk = nullptr;
    FIGHT_RAID_INFO* raid = nullptr;
    FIGHT_TX_INFO* tx_info = nullptr;
    FIGHT_SE_INFO* se = nullptr;
    FIGHT_ATK_INFO* bs = nullptr;
    USER_GOODS_INFO* atk_goods = nullptr;
    USER_GOODS_INFO* def_goods = nullptr;
    USER_GOODS_INFO* jz_goods = nullptr;
    USER_GOODS_INFO* hs_goods = nullptr;
    USER_GOODS_INFO atk_goods_copy;
    USER_GOODS_INFO def_goods_copy;
    USER_GOODS_INFO jz_goods_copy;
    USER_GOODS_INFO hs_goods_copy;
    NPC_GOODS_INFO* xf_goods = nullptr;
    NPC_GOODS_INFO* zs_goods = nullptr;
};

// ---------------------------------------------------------------- PVP and endless cards

// One gate beast of the player's PVP card.
struct PVP_XC_INFO {
    int ot = -1;
    int exp = -1;
    int maxExp = -1;
    int pz = -1;
};

// One hero of a PVP opponent: the fighter followed by its site.
struct PVP_FIGHT_NPC_INFO : FIGHT_NPC_INFO {
    int siteId = 0;
};

// A PVP opponent or a battle-log entry.
struct PVP_USER_INFO {
    int uid = 0;
    std::string name;
    int head = 0;
    int iswin = 0;
    int pm = 0;
    int exc = 0;
    int exc_pz = 0;
    std::string pktime;
    std::vector<PVP_FIGHT_NPC_INFO> cList;
};

// The player's endless-mode card (reply act 1052).
struct WJ_PAGE_INFO {
    int uid = 0;
    std::string name;
    int head = 0;
    int rank = 0;
    // A row of the endless ranking also carries its run.
    int p_fen = 0;        // score
    int p_num = 0;        // fight number
    std::string npcList;  // team text
};

// The player's PVP card (reply act 1033).
struct PVP_PAGE_INFO {
    int uid = 0;
    std::string name;
    int rank = 0;
    int head = 0;
    int exc = 0;
    int exc_pz = 0;
    std::vector<PVP_XC_INFO> xcList;
    std::vector<PVP_USER_INFO> userList;
};

// ---------------------------------------------------------------- configuration from replies

// What a share shows.
struct FENXIANG_CONFIG_INFO {
    std::string title;
    std::string descr;
    std::string pic;
    std::string html;
};

// What every server request carries besides the account.
struct USER_GAME_CONFIG_INFO {
    int cln_sign = 0;
    std::string cln_id = "channel_C_Null";  // channel id until the platform names one
    std::string udid;     // device id
};

// The network worker's clock: intervals (ms unless named secs), elapsed
// counters that each frame advances, and the sent-keys sets.
struct NET_TIME_CONFIG_INFO {
    int serverDay = 0;
    int pollInterval = 180000;
    int payLogInterval = 5000;
    int promotionInterval = 60000;
    int timeCheckInterval = 5000;
    int onlineSaveInterval = 30000;
    int activationOnlineSecs = 300;
    int activationGap = 60000;
    int spareInterval = 90000;
    int64_t returnTime = 0;     // seconds after the last time reply to ask again
    int64_t lastSyncTime = 0;   // local ms of the last time reply
    int pollElapsed = 0;
    int payLogElapsed = 0;
    int promotionElapsed = 0;
    int timeCheckElapsed = 0;
    int onlineElapsed = 0;
    int activationElapsed = 60000;  // starts full: the first report may go at once
    int spareElapsed = 90000;
    int64_t secStamp = 0;
    std::map<std::string, int> sentPayLogs;
    std::map<int64_t, int> sentPromotions;
};

// One local notice (reply act 1070).
struct PUSH_NOTIFY_DATA {
    int offDay = 0;
    int offHour = 0;
    int offMin = 0;
    std::string title;
};

// ---------------------------------------------------------------- world map and stages

// A chapter (table map).
struct MAP_INFO {
    int id = 0;
    int pic = 0;
    std::string name;
    std::string descr;
};

// One entry of a stage's drop list.
struct DROP_ARMING_INFO {
    int gid = 0;
    int ran = 0;
};

// A stage (table ck). Fields beginning with k are the hard-mode values.
struct CK_INFO {
    int id = 0;
    int map_id = 0;
    int cm_id = 0;
    std::string name;
    int max_star = 0;
    int em_n_lvl = 0;
    int kem_n_lvl = 0;
    float nl_base = 0.0f;
    int posx = 0;
    int posy = 0;
    int dir = 0;
    int door_num = 0;
    int d_money_num = 0;
    int d_gold = 0;
    int d_gold_num = 0;
    int d_arm = 0;
    int max_d_money = 0;
    std::vector<DROP_ARMING_INFO> d_arm_list;
    int kdoor_num = 0;
    int kd_money_num = 0;
    int kd_gold = 0;
    int kd_gold_num = 0;
    int kd_arm = 0;
    int kmax_d_money = 0;
    int tz_ned_lvl_num = 0;
    std::vector<DROP_ARMING_INFO> kd_arm_list;
    int k_copy_d_money = 0;
    int type = 0;
    int gtype = 0;
    int next_ck = 0;
};

// A decoration animation of the battlefield (table ck_armature).
struct CK_ARMATURE {
    int id = 0;
    int map_id = 0;
    int pid = 0;
    float posx = 0.0f;
    float posy = 0.0f;
    int stime = 0;
    int ranstime = 0;
    int anum = 0;
};

// A character animation on a chapter map (table map_npc_armature).
struct MAP_NPC_ARMATURE {
    int id = 0;
    int map_id = 0;
    int pid = 0;
    int touch = 0;
    float posx = 0.0f;
    float posy = 0.0f;
};

// One spawn rule of a wave (table ck_p_npc).
struct CK_P_NPC {
    int id = 0;
    int pid = 0;
    int type = 0;
    int npcid = 0;
    int isBoss = 0;
    int isElite = 0;
    int siteId = 0;
    int em_time = 0;
    int em_interval = 0;
    int num = 0;
    int zz_npcid = 0;   // run-time
    int state = 0;      // run-time
    int out_num = 0;    // run-time
    int d_time = 0;     // run-time
    int dmoney = 0;
    int dmoney_ran = 0;
    int init_nq = 0;
    int bs_rate = 1;
    int zz_set = 0;     // run-time
    FIGHT_NPC_INFO info;
};

// One wave of a stage (table ck_p).
struct CK_P_INFO {
    int id = 0;
    int ck_id = 0;
    int lvl = 0;
    int sp_num = 0;
    int type = 0;
    int state = 0;      // run-time
    int e_time = 0;     // run-time
    std::vector<CK_P_NPC> rules;
};

// ---------------------------------------------------------------- achievements, tutorial, sharing

// An achievement (table ach).
struct ACH_INFO {
    int id = 0;
    std::string name;
    int lvl = 0;
    int pid = 0;
    int type = 0;
    int tid = 0;
    int num = 0;
    int btype = 0;
    int bnum = 0;
    std::string descr;
};

// The player's record of one achievement (table user_ach).
struct USER_ACH_INFO {
    int id = 0;
    ACH_INFO* ach = nullptr;
    int num = 0;
    int state = 0;
};

// A tutorial step (table help_info).
struct HELP_INFO {
    int id = 0;
    float scale = 0.0f;
    std::string cont;
    int s_cont = 0;
    int st = 0;
    int act_ot = 0;
    int type = 0;
    int ptype = 0;
    int pttype = 0;
    int lvl = 0;
    int t_d = 0;
    int ned_save = 0;
    int ts_num = 0;
};

// The player's state of one tutorial (table user_help); the fields between
// lvl and help belong to the guided tutorial and are never stored.
struct USER_HELP_INFO {
    int id = 0;
    int state = 0;
    int ts_num = 0;
    int ts_max = 0;
    int lvl = 0;
    float bg_x = 0.0f;
    float bg_y = 0.0f;
    float hand_x = 0.0f;
    float hand_y = 0.0f;
    int bg_dir = 0;
    double hand_rot = 0.0;
    HELP_INFO* help = nullptr;
};

// A share reward (table game_fx).
struct GAME_FX_INFO {
    int id = 0;
    int num = 0;
    int btype = 0;
    int bnum = 0;
    float posx = 0.0f;
};

// ---------------------------------------------------------------- promotions, mail, pay

// A promotion offer (table user_cxp).
struct USER_CX_P_INFO {
    int64_t id = 0;
    int state = 0;
    int64_t time = 0;
    int64_t ctime = 0;
    int mtime = 0;
    int pidx = 0;
    std::string pdesc;
};

// A mail (table user_yj).
struct USER_YJ_INFO {
    int64_t id = 0;
    int type = 0;
    int state = 0;
    int btype = 0;
    int bnum = 0;
    int stime = 0;
    std::string bstr;
    std::string tstr;
};

// A store order waiting to be reported (table user_client_plog).
struct USER_CLIENT_PLOG_INFO {
    std::string porder;
    int pt = 0;
    int state = 0;
};

// A shop product (built in code).
struct PAY_INFO {
    int id = 0;
    int kind = 0;
    int amount = 0;
    int bonus = 0;
    int price = 0;
    int gold_priced = 0;
    int listed = 0;
    int badge = 0;
    bool show_bonus = false;
    std::string pic;
    std::string name;
    std::string descr;
    double store_price = 0.0;
    std::string currency;
    std::string show_price;
};

// A pay record confirmed by the server (table user_net_pay).
struct USER_NET_PAY_INFO {
    int64_t id = 0;
    int state = 0;
    int bidx = 0;
    int rmb = 0;
    int pt = 0;
    int time = 0;
};

// ---------------------------------------------------------------- results of lookups

// One entry of a where-to-find list of items.
struct USER_CAN_EDIT_GOODS {
    int state = 0;
    int is_hard = 0;
    CK_INFO* ck_info = nullptr;
    NPC_GOODS_INFO* goods_info = nullptr;
};

// One forge candidate.
struct USER_DZ_GOODS_INFO {
    USER_GOODS_INFO* goods = nullptr;
    int exp = 0;
    int npc_id = 0;
    std::string npc_name;
};

// One reward of a login-bonus slot.
struct LOGIN_BONUS_BINFO {
    int btype = 0;
    int bnum = 0;
};

// A login-bonus prize slot (table login_bonus).
struct LOGIN_BONUS_INFO {
    int id = 0;
    float posx = 0.0f;
    float posy = 0.0f;
    float bposx = 0.0f;
    float bposy = 0.0f;
    int rand = 0;
    int dir = 0;
    float tb_sc = 0.0f;
    std::vector<LOGIN_BONUS_BINFO> bonus_list;
    int res_type = 0;
};
