-- English names of chapters and stages and the story lines.

UPDATE map SET name='Bluestone Village',descr='A small village on the road where demons run riot.' WHERE id=1;

UPDATE map SET name='Blackwind Ridge',descr='A ridge of endless black wind, held by the Bear King.' WHERE id=2;

UPDATE map SET name='Bone Caverns',descr='Gloomy caves, the lair of Lady White Bone.' WHERE id=3;

UPDATE map SET name='Quicksand River',descr='A river of quicksand where Yellow Robe lies in wait.' WHERE id=4;

UPDATE map SET name='Flame Mountain',descr='A blazing mountain ruled by the Bull Demon King and Red Boy.' WHERE id=5;

UPDATE map SET name='Thunder Temple',descr='The false Thunder Temple, the last trial of the journey.' WHERE id=6;

UPDATE ck SET name='Village Gate' WHERE id=1;

UPDATE ck SET name='Wheat Fields' WHERE id=2;

UPDATE ck SET name='Old Well' WHERE id=3;

UPDATE ck SET name='Mountain Path' WHERE id=4;

UPDATE ck SET name='Demon Camp' WHERE id=5;

UPDATE ck SET name='Pine Woods' WHERE id=6;

UPDATE ck SET name='Wind Gap' WHERE id=7;

UPDATE ck SET name='Hunter''s Hut' WHERE id=8;

UPDATE ck SET name='Outside the Den' WHERE id=9;

UPDATE ck SET name='Blackwind Den' WHERE id=10;

UPDATE ck SET name='Dead Woods' WHERE id=11;

UPDATE ck SET name='Bone Bridge' WHERE id=12;

UPDATE ck SET name='Corpse Cave' WHERE id=13;

UPDATE ck SET name='Shadow Path' WHERE id=14;

UPDATE ck SET name='Bone Hall' WHERE id=15;

UPDATE ck SET name='Riverbank' WHERE id=16;

UPDATE ck SET name='Ferry' WHERE id=17;

UPDATE ck SET name='Sandbar' WHERE id=18;

UPDATE ck SET name='Reed Marsh' WHERE id=19;

UPDATE ck SET name='Yellow Robe Fort' WHERE id=20;

UPDATE ck SET name='Scorched Land' WHERE id=21;

UPDATE ck SET name='Fire Cloud Cave' WHERE id=22;

UPDATE ck SET name='Lava River' WHERE id=23;

UPDATE ck SET name='Banana Grove' WHERE id=24;

UPDATE ck SET name='Bull Palace' WHERE id=25;

UPDATE ck SET name='Temple Gate' WHERE id=26;

UPDATE ck SET name='Long Stairs' WHERE id=27;

UPDATE ck SET name='Bell Tower' WHERE id=28;

UPDATE ck SET name='Before the Golden Hall' WHERE id=29;

UPDATE ck SET name='Great Hall' WHERE id=30;

UPDATE ck_dialog SET content='Master: My pupils, the village ahead reeks of demons. Let us look.' WHERE id=1;

UPDATE ck_dialog SET content='Iron Hammer: Fear not, Master. No demon gets past me!' WHERE id=2;

UPDATE ck_dialog SET content='Imp: The king commands it: seize the monk!' WHERE id=3;

UPDATE ck_dialog SET content='Iron Hammer: Just in time. Taste my hammer!' WHERE id=4;

UPDATE ck_dialog SET content='Master: The wind is fierce, yet an immortal seems to help us from the clouds.' WHERE id=5;

UPDATE ck_dialog SET content='Bear King: What monk dares to enter my Blackwind Den?' WHERE id=6;

UPDATE ck_dialog SET content='Master: Amitabha. Why trouble travellers, good sir?' WHERE id=7;

UPDATE ck_dialog SET content='Bear King: Enough talk. Die!' WHERE id=8;

UPDATE ck_dialog SET content='Lady White Bone: Whoever eats the monk''s flesh lives forever.' WHERE id=9;

UPDATE ck_dialog SET content='Yellow Robe: The quicksand river is mine. Leave the monk!' WHERE id=10;

UPDATE ck_dialog SET content='Bull Demon King: Today I avenge my son, Red Boy!' WHERE id=11;

UPDATE ck_dialog SET content='False Buddha: Here your journey ends.' WHERE id=12;

UPDATE ck_dialog SET content='Master: Evil never wins. Forward, my pupils!' WHERE id=13;
