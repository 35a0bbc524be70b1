-- Guided tutorial script. One tutorial per type, its steps by lvl.
-- ptype: trigger at which the step may show; pttype = ptype: the next step is looked for
-- at once. s_cont: 0 panel slides in, 1 panel at once, 2 no panel. st: hand movement.
-- act_ot 2: the screen ends the step. t_d: 0 any touch passes, 1 only inside the hit box,
-- 2 every touch swallowed. ned_save 1: ending the step counts one showing (ts_num showings
-- in all); ned_save 2: the step shows during the first showing only.
CREATE TABLE help_info(
  id INTEGER PRIMARY KEY,
  scale REAL NOT NULL DEFAULT 1.0,
  cont TEXT NOT NULL DEFAULT '',
  s_cont INTEGER NOT NULL DEFAULT 0,
  st INTEGER NOT NULL DEFAULT 0,
  act_ot INTEGER NOT NULL DEFAULT 0,
  type INTEGER NOT NULL DEFAULT 0,
  ptype INTEGER NOT NULL DEFAULT 0,
  pttype INTEGER NOT NULL DEFAULT 0,
  lvl INTEGER NOT NULL DEFAULT 1,
  t_d INTEGER NOT NULL DEFAULT 1,
  ned_save INTEGER NOT NULL DEFAULT 0,
  ts_num INTEGER NOT NULL DEFAULT 0
);

INSERT INTO help_info(id,scale,cont,s_cont,st,act_ot,type,ptype,pttype,lvl,t_d,ned_save,ts_num) VALUES
-- 0: the world map points at the current stage (three showings)
(1,1.0,'点击闪烁的关卡，开始新的冒险！',0,0,0,0,0,-1,1,1,1,3),
-- 1: claim an achievement reward (step 103 does not chain: the screen asks for the box step
-- once the reward box is open)
(101,1.0,'有成就可以领取奖励了，先打开菜单。',0,0,0,1,0,0,1,1,0,0),
(102,1.0,'点击成就，查看已完成的成就。',1,0,0,1,0,-1,2,1,0,0),
(103,1.2,'点击领取成就奖励。',0,0,0,1,1,-1,3,1,0,0),
(104,1.0,'奖励已经到手，点击确定。',1,0,0,1,1,1,4,1,0,0),
(105,1.0,'点击关闭，返回世界地图。',1,0,0,1,1,-1,5,1,1,1),
-- 2: wear an item
(201,1.0,'获得了新装备，去伙伴大厅看看吧。',0,0,0,2,0,-1,1,1,0,0),
(202,1.0,'点击这位伙伴，为他换上装备。',0,0,0,2,2,-1,2,1,0,0),
(203,1.0,'点击装备栏。',0,0,0,2,3,-1,3,1,0,0),
(204,1.0,'选择这件装备。',0,0,0,2,4,4,4,1,0,0),
(205,1.0,'点击装备，提升伙伴的战斗力。',1,0,0,2,4,4,5,1,1,1),
(206,1.0,'点击关闭。',1,0,0,2,4,-1,6,1,2,0),
(207,1.0,'点击关闭伙伴信息。',1,0,0,2,3,-1,7,1,2,0),
(208,1.0,'点击关闭，返回世界地图。',1,0,0,2,2,-1,8,1,2,0),
-- 3: summon a hero
(301,1.0,'去伙伴大厅召唤新的伙伴吧。',0,0,0,3,0,-1,1,1,0,0),
(302,1.0,'点击召唤之门。',0,0,0,3,2,-1,2,1,0,0),
(303,1.5,'点击召唤阵，召唤新伙伴。',0,1,0,3,13,-1,3,0,0,0),
(304,1.0,'再召唤一次试试运气！',1,0,0,3,13,-1,4,1,1,1),
(305,1.0,'点击返回。',1,0,0,3,13,-1,5,1,2,0),
(306,1.0,'点击关闭，返回世界地图。',1,0,0,3,2,-1,6,1,2,0),
-- 4: level up a property (two showings)
(401,1.0,'伙伴可以升级了，去伙伴大厅看看。',0,0,0,4,0,-1,1,1,0,0),
(402,1.0,'点击这位伙伴。',0,0,0,4,2,-1,2,1,0,0),
(403,1.0,'点击升级，提升伙伴属性。',0,0,0,4,3,-1,3,1,0,0),
(404,1.0,'继续提升属性。',1,0,0,4,3,-1,4,1,1,2),
(405,1.0,'点击关闭伙伴信息。',1,0,0,4,3,-1,5,1,2,0),
(406,1.0,'点击关闭，返回世界地图。',1,0,0,4,2,-1,6,1,2,0),
-- 10, 11, 14: the pre-battle pick
(1001,1.0,'点击伙伴，让他上阵。',0,0,0,10,7,-1,1,1,1,1),
(1101,1.0,'继续派伙伴上阵。',0,0,0,11,7,-1,1,1,1,1),
(1401,1.0,'点击开始战斗！',0,0,0,14,7,-1,1,1,1,1),
-- 12, 13: battle orders and special skills
(1201,1.0,'拖动伙伴到敌人身上进行攻击。',0,2,2,12,9,-1,1,0,1,1),
(1301,1.2,'怒气满了！点击头像释放绝技。',0,0,0,13,8,-1,1,1,1,1),
-- 15: lanes and ranged heroes on stage 2
(1501,1.0,'远程伙伴可以在后排攻击。',0,2,2,15,14,14,1,0,0,0),
(1502,1.0,'敌人靠近了，拖动伙伴迎战。',0,2,2,15,14,-1,2,0,1,1),
-- 16 to 20: caves, captives, the immortal's goods, healers and the giant
(1601,1.2,'点击妖洞，攻击洞穴。',0,0,0,16,10,-1,1,1,1,1),
(1701,1.0,'百姓出现了，保护他们逃离。',1,0,0,17,11,-1,1,0,1,1),
(1801,1.0,'点击神仙掉落的宝物拾取。',1,0,0,18,12,-1,1,1,1,1),
(1901,1.0,'伙伴受伤了，治疗伙伴可以为他回血。',1,0,0,19,15,-1,1,0,1,1),
(2001,1.0,'巨人来袭，拖动伙伴正面迎击！',1,2,2,20,16,-1,1,0,1,1);
