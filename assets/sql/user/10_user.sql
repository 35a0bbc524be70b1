-- The player's account: one row, inserted by the account loader on first start.
CREATE TABLE IF NOT EXISTS user(
  uid INTEGER DEFAULT 0,
  money INTEGER DEFAULT 0,
  gold INTEGER DEFAULT 0,
  tlz INTEGER DEFAULT 0,
  ust INTEGER DEFAULT 0,
  uniquetype INTEGER DEFAULT 0,
  uniqueno TEXT DEFAULT '',
  areaId INTEGER DEFAULT 0
);
