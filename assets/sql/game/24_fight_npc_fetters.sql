-- Bonds between heroes: members nid_1..nid_6 (0 empty); of two bonds with the same tid only the
-- first whose members all stand on the field counts; lvl orders the list (highest first).
CREATE TABLE fight_npc_fetters(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL DEFAULT '',
  pid INTEGER NOT NULL DEFAULT 0,
  tid INTEGER NOT NULL DEFAULT 0,
  lvl INTEGER NOT NULL DEFAULT 0,
  nid_1 INTEGER NOT NULL DEFAULT 0,
  nid_2 INTEGER NOT NULL DEFAULT 0,
  nid_3 INTEGER NOT NULL DEFAULT 0,
  nid_4 INTEGER NOT NULL DEFAULT 0,
  nid_5 INTEGER NOT NULL DEFAULT 0,
  nid_6 INTEGER NOT NULL DEFAULT 0,
  b_hp REAL NOT NULL DEFAULT 0,
  b_ap REAL NOT NULL DEFAULT 0,
  b_def REAL NOT NULL DEFAULT 0,
  b_sp REAL NOT NULL DEFAULT 0,
  b_gs REAL NOT NULL DEFAULT 0,
  b_tx REAL NOT NULL DEFAULT 0,
  descr TEXT NOT NULL DEFAULT ''
);

INSERT INTO fight_npc_fetters(id,name,pid,tid,lvl,nid_1,nid_2,nid_3,nid_4,nid_5,nid_6,b_hp,b_ap,b_def,b_sp,b_gs,b_tx,descr) VALUES
(1,'师徒情深',1,1,30,3,13,0,0,0,0,0.08,0.05,0.05,0.0,0.0,0.0,'铁锤与天兵统领同时出战，生命和攻防提升。'),
(2,'风雷交加',2,2,40,7,12,0,0,0,0,0.0,0.1,0.0,0.0,0.05,0.0,'风铃与雷公同时出战，攻击和攻速提升。'),
(3,'月下仙缘',3,3,50,16,34,0,0,0,0,0.05,0.0,0.0,0.0,0.0,0.1,'龙女与嫦娥同时出战，生命和特效提升。'),
(4,'兄弟同心',4,1,20,3,7,0,0,0,0,0.05,0.05,0.0,0.05,0.0,0.0,'铁锤与风铃同时出战。'),
(5,'群英会',5,5,60,1,4,6,19,39,0,0.1,0.1,0.05,0.05,0.0,0.0,'五位英雄同时出战，全面提升。'),
(6,'妖界双姝',6,6,35,9,16,0,0,0,0,0.0,0.06,0.06,0.0,0.0,0.06,'妖狐与龙女同时出战。'),
(7,'金翅风铃',7,2,45,7,30,0,0,0,0,0.0,0.08,0.0,0.1,0.0,0.0,'风铃与金翅同时出战，攻击和速度提升。'),
(8,'六将',8,8,70,1,3,6,13,19,39,0.12,0.12,0.1,0.0,0.05,0.0,'六位猛将同时出战。'),
(9,'火雷双童',9,9,40,12,22,0,0,0,0,0.0,0.1,0.0,0.0,0.0,0.05,'雷公与火童同时出战。');
