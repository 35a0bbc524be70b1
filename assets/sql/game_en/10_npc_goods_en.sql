-- English names and descriptions of the item templates.

UPDATE npc_goods SET name='Plain Blade',descr='A plain blade that raises attack.' WHERE id=1;

UPDATE npc_goods SET name='Fine Blade',descr='A fine blade that raises attack.' WHERE id=2;

UPDATE npc_goods SET name='Superior Blade',descr='A superior blade that raises attack.' WHERE id=3;

UPDATE npc_goods SET name='Rare Blade',descr='A rare blade that raises attack.' WHERE id=4;

UPDATE npc_goods SET name='Epic Blade',descr='A epic blade that raises attack.' WHERE id=5;

UPDATE npc_goods SET name='Divine Blade',descr='A divine blade that raises attack.' WHERE id=6;

UPDATE npc_goods SET name='Plain Bow',descr='A plain bow that raises attack.' WHERE id=7;

UPDATE npc_goods SET name='Fine Bow',descr='A fine bow that raises attack.' WHERE id=8;

UPDATE npc_goods SET name='Superior Bow',descr='A superior bow that raises attack.' WHERE id=9;

UPDATE npc_goods SET name='Rare Bow',descr='A rare bow that raises attack.' WHERE id=10;

UPDATE npc_goods SET name='Epic Bow',descr='A epic bow that raises attack.' WHERE id=11;

UPDATE npc_goods SET name='Divine Bow',descr='A divine bow that raises attack.' WHERE id=12;

UPDATE npc_goods SET name='Plain Staff',descr='A plain staff that raises attack.' WHERE id=13;

UPDATE npc_goods SET name='Fine Staff',descr='A fine staff that raises attack.' WHERE id=14;

UPDATE npc_goods SET name='Superior Staff',descr='A superior staff that raises attack.' WHERE id=15;

UPDATE npc_goods SET name='Rare Staff',descr='A rare staff that raises attack.' WHERE id=16;

UPDATE npc_goods SET name='Epic Staff',descr='A epic staff that raises attack.' WHERE id=17;

UPDATE npc_goods SET name='Divine Staff',descr='A divine staff that raises attack.' WHERE id=18;

UPDATE npc_goods SET name='Plain Plate',descr='Plain plate armour that raises health and defence.' WHERE id=21;

UPDATE npc_goods SET name='Fine Plate',descr='Fine plate armour that raises health and defence.' WHERE id=22;

UPDATE npc_goods SET name='Superior Plate',descr='Superior plate armour that raises health and defence.' WHERE id=23;

UPDATE npc_goods SET name='Rare Plate',descr='Rare plate armour that raises health and defence.' WHERE id=24;

UPDATE npc_goods SET name='Epic Plate',descr='Epic plate armour that raises health and defence.' WHERE id=25;

UPDATE npc_goods SET name='Divine Plate',descr='Divine plate armour that raises health and defence.' WHERE id=26;

UPDATE npc_goods SET name='Plain Leather',descr='Plain leather armour that raises health and defence.' WHERE id=27;

UPDATE npc_goods SET name='Fine Leather',descr='Fine leather armour that raises health and defence.' WHERE id=28;

UPDATE npc_goods SET name='Superior Leather',descr='Superior leather armour that raises health and defence.' WHERE id=29;

UPDATE npc_goods SET name='Rare Leather',descr='Rare leather armour that raises health and defence.' WHERE id=30;

UPDATE npc_goods SET name='Epic Leather',descr='Epic leather armour that raises health and defence.' WHERE id=31;

UPDATE npc_goods SET name='Divine Leather',descr='Divine leather armour that raises health and defence.' WHERE id=32;

UPDATE npc_goods SET name='Plain Robe',descr='Plain robe armour that raises health and defence.' WHERE id=33;

UPDATE npc_goods SET name='Fine Robe',descr='Fine robe armour that raises health and defence.' WHERE id=34;

UPDATE npc_goods SET name='Superior Robe',descr='Superior robe armour that raises health and defence.' WHERE id=35;

UPDATE npc_goods SET name='Rare Robe',descr='Rare robe armour that raises health and defence.' WHERE id=36;

UPDATE npc_goods SET name='Epic Robe',descr='Epic robe armour that raises health and defence.' WHERE id=37;

UPDATE npc_goods SET name='Divine Robe',descr='Divine robe armour that raises health and defence.' WHERE id=38;

UPDATE npc_goods SET name='Plain Ring',descr='A plain ring.' WHERE id=41;

UPDATE npc_goods SET name='Fine Ring',descr='A fine ring.' WHERE id=42;

UPDATE npc_goods SET name='Superior Ring',descr='A superior ring.' WHERE id=43;

UPDATE npc_goods SET name='Rare Ring',descr='A rare ring.' WHERE id=44;

UPDATE npc_goods SET name='Epic Ring',descr='A epic ring.' WHERE id=45;

UPDATE npc_goods SET name='Divine Ring',descr='A divine ring.' WHERE id=46;

UPDATE npc_goods SET name='Plain Amulet',descr='A plain amulet.' WHERE id=51;

UPDATE npc_goods SET name='Fine Amulet',descr='A fine amulet.' WHERE id=52;

UPDATE npc_goods SET name='Superior Amulet',descr='A superior amulet.' WHERE id=53;

UPDATE npc_goods SET name='Rare Amulet',descr='A rare amulet.' WHERE id=54;

UPDATE npc_goods SET name='Epic Amulet',descr='A epic amulet.' WHERE id=55;

UPDATE npc_goods SET name='Divine Amulet',descr='A divine amulet.' WHERE id=56;

UPDATE npc_goods SET name='Plain Spirit Pearl',descr='A plain spirit pearl from refining.' WHERE id=61;

UPDATE npc_goods SET name='Fine Spirit Pearl',descr='A fine spirit pearl from refining.' WHERE id=62;

UPDATE npc_goods SET name='Superior Spirit Pearl',descr='A superior spirit pearl from refining.' WHERE id=63;

UPDATE npc_goods SET name='Rare Spirit Pearl',descr='A rare spirit pearl from refining.' WHERE id=64;

UPDATE npc_goods SET name='Epic Spirit Pearl',descr='A epic spirit pearl from refining.' WHERE id=65;

UPDATE npc_goods SET name='Divine Spirit Pearl',descr='A divine spirit pearl from refining.' WHERE id=66;

UPDATE npc_goods SET name='Diamond Mail',descr='Iron Hammer''s own mail; wearing it turns him into Diamond Hammer.' WHERE id=68;

UPDATE npc_goods SET name='Heavenly Halberd',descr='The Heavenly Captain''s own halberd.' WHERE id=69;

UPDATE npc_goods SET name='Fire-Tipped Spear',descr='The Third Prince''s own spear.' WHERE id=70;

UPDATE npc_goods SET name='Bone Sword',descr='A demon king''s own weapon, shown when he takes his true form.' WHERE id=71;

UPDATE npc_goods SET name='Yellow Robe Sabre',descr='A demon king''s own weapon, shown when he takes his true form.' WHERE id=72;

UPDATE npc_goods SET name='Iron Cudgel',descr='A demon king''s own weapon, shown when he takes his true form.' WHERE id=73;

UPDATE npc_goods SET name='Thunder Pestle',descr='A demon king''s own weapon, shown when he takes his true form.' WHERE id=74;

UPDATE npc_goods SET name='Cloudpiercer Bow',descr='A bow from the ultimate gift pack.' WHERE id=81;

UPDATE npc_goods SET name='Flowing Cloud Leather',descr='Leather armour from the ultimate gift pack.' WHERE id=96;

UPDATE npc_goods SET name='Violet Jade Ring',descr='A ring from the luxury gift pack.' WHERE id=98;

UPDATE npc_goods SET name='Violet Jade Amulet',descr='An amulet from the luxury gift pack.' WHERE id=99;

UPDATE npc_goods SET name='Azure Edge',descr='A blade from the value gift pack.' WHERE id=100;

UPDATE npc_goods SET name='Azure Plate',descr='Plate armour from the value gift pack.' WHERE id=101;

UPDATE npc_goods SET name='Rainbow Pearl',descr='A pearl from the ultimate gift pack.' WHERE id=123;
