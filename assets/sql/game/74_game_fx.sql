-- Share rewards: id is also the reward's bit in the settings' fx_state; num shares needed;
-- btype 0 coins, 1 jade, 2 hero bnum, 3 item bnum; posx: the box on the share progress bar, from the panel's centre.
CREATE TABLE game_fx(
  id INTEGER PRIMARY KEY,
  num INTEGER NOT NULL DEFAULT 1,
  btype INTEGER NOT NULL DEFAULT 0,
  bnum INTEGER NOT NULL DEFAULT 0,
  posx REAL NOT NULL DEFAULT 0
);

INSERT INTO game_fx(id,num,btype,bnum,posx) VALUES
(0,1,0,2000,-375.0),
(1,3,1,50,-225.0),
(2,5,2,39,-75.0),
(3,8,1,100,75.0),
(4,10,3,68,225.0),
(5,15,1,200,375.0);
