-- Owned items. state 0 free, 1 worn. AUTOINCREMENT keeps ids of erased items from being handed
-- out again, so a stale reference in a hero's slot can never pick up a newer item, and the row
-- just inserted is always the one with the highest id.
CREATE TABLE IF NOT EXISTS user_goods(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  gid INTEGER NOT NULL DEFAULT 0,
  state INTEGER NOT NULL DEFAULT 0,
  lvl INTEGER NOT NULL DEFAULT 0,
  exp INTEGER NOT NULL DEFAULT 0,
  ahp INTEGER NOT NULL DEFAULT 0,
  adef INTEGER NOT NULL DEFAULT 0,
  aap INTEGER NOT NULL DEFAULT 0,
  atx REAL NOT NULL DEFAULT 0
);
