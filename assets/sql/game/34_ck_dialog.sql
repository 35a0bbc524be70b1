-- Story lines told before a stage, in tid order.
CREATE TABLE ck_dialog(
  id INTEGER PRIMARY KEY,
  ck_id INTEGER NOT NULL DEFAULT 0,
  tid INTEGER NOT NULL DEFAULT 0,
  content TEXT NOT NULL DEFAULT ''
);

INSERT INTO ck_dialog(id,ck_id,tid,content) VALUES
(1,1,1,'师父：徒儿们，前方村子里妖气冲天，我们去看看。'),
(2,1,2,'铁锤：师父放心，有俺在，妖怪休想靠近！'),
(3,5,1,'小妖：大王有令，抓住那和尚！'),
(4,5,2,'铁锤：来得正好，看锤！'),
(5,7,1,'师父：山风太大，好像有神仙在云中相助。'),
(6,10,1,'熊罴怪：哪里来的和尚，竟敢闯我黑风洞！'),
(7,10,2,'师父：阿弥陀佛，施主何必为难我们。'),
(8,10,3,'熊罴怪：少废话，拿命来！'),
(9,15,1,'白骨夫人：吃了这和尚的肉，便能长生不老。'),
(10,20,1,'黄袍怪：流沙河是我的地盘，留下和尚！'),
(11,25,1,'牛魔王：我儿红孩儿的仇，今日一并了结！'),
(12,30,1,'雷音魔佛：到了这里，便是你们的终点。'),
(13,30,2,'师父：邪不胜正，徒儿们，上！');
