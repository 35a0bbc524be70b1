-- Prize slots of the daily login-bonus draw. posx/posy: the monkey, bposx/bposy: the prize
-- picture (offsets from the screen centre); dir 0 as drawn, else mirrored; tb_sc the
-- monkey's scale; rand the slot's weight; bonus_list "btype,bnum|..." with btype 0 coins,
-- 1 jade, other stamina; res_type 1 jade, 2 small box, 3 big box, 4 stamina, else coins.
CREATE TABLE login_bonus(
  id INTEGER PRIMARY KEY,
  posx REAL NOT NULL DEFAULT 0,
  posy REAL NOT NULL DEFAULT 0,
  bposx REAL NOT NULL DEFAULT 0,
  bposy REAL NOT NULL DEFAULT 0,
  dir INTEGER NOT NULL DEFAULT 0,
  tb_sc REAL NOT NULL DEFAULT 1.0,
  rand INTEGER NOT NULL DEFAULT 1,
  bonus_list TEXT NOT NULL DEFAULT '',
  res_type INTEGER NOT NULL DEFAULT 0
);

INSERT INTO login_bonus(id,posx,posy,bposx,bposy,dir,tb_sc,rand,bonus_list,res_type) VALUES
(1,-360.0,-40.0,-360.0,30.0,0,1.0,30,'0,500',0),
(2,-240.0,60.0,-240.0,130.0,0,0.9,20,'1,10',1),
(3,-120.0,-60.0,-120.0,10.0,0,1.0,25,'0,1000',0),
(4,0.0,80.0,0.0,150.0,0,0.85,10,'0,2000|4,10',2),
(5,120.0,-60.0,120.0,10.0,1,1.0,15,'4,20',4),
(6,240.0,60.0,240.0,130.0,1,0.9,8,'1,30',1),
(7,360.0,-40.0,360.0,30.0,1,1.0,5,'0,5000|1,50|4,20',3),
(8,0.0,-130.0,0.0,-60.0,0,1.1,2,'1,100',1),
-- Weight 0: shown, but won only as the first untaken slot with a draw of 0.
(9,-120.0,140.0,-120.0,210.0,0,0.8,0,'0,300',0);
