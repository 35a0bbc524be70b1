-- Owned heroes with their worn items and property levels, and the server-side shop rows
-- (read only for the start-up snapshot).
CREATE TABLE IF NOT EXISTS my_fight_npc(
  id INTEGER PRIMARY KEY,
  star INTEGER NOT NULL DEFAULT 0,
  hs_num INTEGER NOT NULL DEFAULT 0,
  atk_arm INTEGER NOT NULL DEFAULT 0,
  def_arm INTEGER NOT NULL DEFAULT 0,
  jz_arm INTEGER NOT NULL DEFAULT 0,
  hs_arm INTEGER NOT NULL DEFAULT 0,
  xf_arm INTEGER NOT NULL DEFAULT 0,
  hp_lvl INTEGER NOT NULL DEFAULT 0,
  atk_lvl INTEGER NOT NULL DEFAULT 0,
  def_lvl INTEGER NOT NULL DEFAULT 0,
  tx_lvl INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS user_shop(
  idx INTEGER PRIMARY KEY,
  gid INTEGER NOT NULL DEFAULT 0,
  state INTEGER NOT NULL DEFAULT 0
);
