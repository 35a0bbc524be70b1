-- The player's settings and mode states (one row each, created by their loaders),
-- the applied upgrade number, and the campaign progress with the enemy codex.
CREATE TABLE IF NOT EXISTS user_setting(
  touch_k INTEGER DEFAULT 0,
  touch_ck_id INTEGER DEFAULT 0,
  touch_kck_id INTEGER DEFAULT 0,
  s_pt INTEGER DEFAULT 0,
  u_in_f_n INTEGER DEFAULT 0,
  op_s INTEGER DEFAULT 1,
  pay_s_lb INTEGER DEFAULT 0,
  pay_b_lb INTEGER DEFAULT 0,
  pay_zg_lb INTEGER DEFAULT 0,
  s_kefu_time INTEGER DEFAULT 0,
  m_tlz INTEGER DEFAULT 60,
  tlz_time INTEGER DEFAULT 0,
  f_n_list TEXT DEFAULT '0',
  xf_num INTEGER DEFAULT 0,
  xf_time INTEGER DEFAULT 0,
  fx_ts INTEGER DEFAULT 0,
  fx_num INTEGER DEFAULT 0,
  fx_state INTEGER DEFAULT 0,
  lb_num INTEGER DEFAULT 0,
  lb_time INTEGER DEFAULT 0,
  d7_num INTEGER DEFAULT 0,
  d7_time INTEGER DEFAULT 0,
  pj_state INTEGER DEFAULT 0,
  u_p_time INTEGER DEFAULT 0,
  u_p_jh INTEGER DEFAULT 0,
  sd_time INTEGER DEFAULT 0,
  sd_num INTEGER DEFAULT 0,
  s_h_gn INTEGER DEFAULT 1,
  last_login_date INTEGER DEFAULT 0,
  festival_paynum INTEGER DEFAULT 0,
  monkey_num INTEGER DEFAULT 1
);

CREATE TABLE IF NOT EXISTS pvp_setting(
  pvp_atk_f_n_list TEXT DEFAULT '0',
  pvp_def_f_n_list TEXT DEFAULT '0',
  time INTEGER DEFAULT 0,
  num INTEGER DEFAULT 0,
  exc INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS user_wujin(
  time INTEGER DEFAULT 0,
  f_n_list TEXT DEFAULT '0',
  num INTEGER DEFAULT 0,
  max_fen INTEGER DEFAULT 0,
  dmax_fen INTEGER DEFAULT 0,
  p_fen INTEGER DEFAULT 0,
  p_num INTEGER DEFAULT 0,
  plist TEXT DEFAULT ''
);

CREATE TABLE IF NOT EXISTS mode_outcome(
  mode INTEGER PRIMARY KEY,
  serial INTEGER DEFAULT 0,
  last_serial INTEGER DEFAULT 0,
  decided INTEGER DEFAULT 1,
  win INTEGER DEFAULT 0,
  p1 INTEGER DEFAULT 0,
  p2 INTEGER DEFAULT 0,
  p3 INTEGER DEFAULT 0,
  p4 INTEGER DEFAULT 0,
  text TEXT DEFAULT '',
  rewards TEXT DEFAULT '',
  spend INTEGER DEFAULT 0,
  gain INTEGER DEFAULT 0,
  next_num INTEGER DEFAULT 0,
  next_plist TEXT DEFAULT '',
  loss INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS user_version(
  v INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS user_ck(
  id INTEGER PRIMARY KEY,
  star INTEGER DEFAULT 0,
  state INTEGER DEFAULT 0,
  kstar INTEGER DEFAULT 0,
  kstate INTEGER DEFAULT -1
);

CREATE TABLE IF NOT EXISTS user_map(
  id INTEGER PRIMARY KEY,
  state INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS my_atk_npc_logs(
  id INTEGER PRIMARY KEY,
  npcid INTEGER DEFAULT 0
);
