-- Battlefield decorations (skeletal animation CK_A_<pid>, offset from the screen centre; a
-- random one of anum movements every stime + random(ranstime) ms) and chapter-map characters
-- (frame animation m_ck_na_<pid>; touch 0 loops, 1 plays when tapped; offset from the centre of
-- the chapter picture).
CREATE TABLE ck_armature(
  id INTEGER PRIMARY KEY,
  map_id INTEGER NOT NULL DEFAULT 0,
  pid INTEGER NOT NULL DEFAULT 0,
  posx REAL NOT NULL DEFAULT 0,
  posy REAL NOT NULL DEFAULT 0,
  stime INTEGER NOT NULL DEFAULT 0,
  ranstime INTEGER NOT NULL DEFAULT 0,
  anum INTEGER NOT NULL DEFAULT 1
);

INSERT INTO ck_armature(id,map_id,pid,posx,posy,stime,ranstime,anum) VALUES
(1,1,11,-300.0,220.0,3000,4000,2),
(2,1,12,200.0,180.0,3000,4000,3),
(3,2,21,-300.0,220.0,3000,4000,2),
(4,3,31,-300.0,220.0,3000,4000,2),
(5,3,32,200.0,180.0,3000,4000,3),
(6,4,41,-300.0,220.0,3000,4000,2),
(7,5,51,-300.0,220.0,3000,4000,2),
(8,5,52,200.0,180.0,3000,4000,3),
(9,6,61,-300.0,220.0,3000,4000,2);

CREATE TABLE map_npc_armature(
  id INTEGER PRIMARY KEY,
  map_id INTEGER NOT NULL DEFAULT 0,
  pid INTEGER NOT NULL DEFAULT 0,
  touch INTEGER NOT NULL DEFAULT 0,
  posx REAL NOT NULL DEFAULT 0,
  posy REAL NOT NULL DEFAULT 0
);

INSERT INTO map_npc_armature(id,map_id,pid,touch,posx,posy) VALUES
(1,1,1,0,-250.0,-120.0),
(2,1,2,1,150.0,80.0),
(3,2,3,0,-250.0,-120.0),
(4,2,4,1,150.0,80.0),
(5,3,5,0,-250.0,-120.0),
(6,3,6,1,150.0,80.0),
(7,4,7,0,-250.0,-120.0),
(8,4,8,1,150.0,80.0),
(9,5,9,0,-250.0,-120.0),
(10,5,10,1,150.0,80.0),
(11,6,11,0,-250.0,-120.0),
(12,6,12,1,150.0,80.0);
