-- The player's achievement and tutorial states; the loaders add one row per definition.
CREATE TABLE IF NOT EXISTS user_ach(
  id INTEGER PRIMARY KEY,
  state INTEGER NOT NULL DEFAULT 0,
  num INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS user_help(
  id INTEGER PRIMARY KEY,
  state INTEGER NOT NULL DEFAULT 0,
  ts_num INTEGER NOT NULL DEFAULT 0
);
