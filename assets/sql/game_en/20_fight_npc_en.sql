-- English names and descriptions of the unit types, skills and bonds.

UPDATE fight_npc SET name='Spirit Monkey',descr='A nimble monkey, gained from the seven-day bonus.' WHERE id=1;

UPDATE fight_npc SET name='Iron Hammer',descr='A kind-hearted smith, the master''s first companion.' WHERE id=3;

UPDATE fight_npc SET name='Azure Phoenix',descr='An archer who never misses.' WHERE id=4;

UPDATE fight_npc SET name='Herbalist',descr='Heals the wounds of the team.' WHERE id=5;

UPDATE fight_npc SET name='Blade Wanderer',descr='A wandering swordsman.' WHERE id=6;

UPDATE fight_npc SET name='Wind Chime',descr='Commands the winds and sends out a storm cloud.' WHERE id=7;

UPDATE fight_npc SET name='Fox Spirit',descr='A fox fairy of the month card who bewitches foes.' WHERE id=9;

UPDATE fight_npc SET name='Thunder Lord',descr='Lord of thunder who calls thunder sprites.' WHERE id=12;

UPDATE fight_npc SET name='Heavenly Captain',descr='Leader of the heavenly host; he rises again once.' WHERE id=13;

UPDATE fight_npc SET name='Dragon Maiden',descr='Maiden of the eastern sea who fills allies with rage.' WHERE id=16;

UPDATE fight_npc SET name='Spear King',descr='Peerless spearman; rises enraged when he falls.' WHERE id=19;

UPDATE fight_npc SET name='Fire Child',descr='A fire-playing child; kills summon fire crows.' WHERE id=22;

UPDATE fight_npc SET name='Golden Wing',descr='The great golden roc of the ultimate pack.' WHERE id=30;

UPDATE fight_npc SET name='Chang''e',descr='The moon fairy, gained for rating the game.' WHERE id=34;

UPDATE fight_npc SET name='Third Prince',descr='The boy war god on wind-fire wheels, gained by inviting friends.' WHERE id=39;

UPDATE fight_npc SET name='Diamond Hammer',descr='Iron Hammer in the Diamond Mail.' WHERE id=103;

UPDATE fight_npc SET name='Raging Spear King',descr='The Spear King risen in rage.' WHERE id=119;

UPDATE fight_npc SET name='Bat Spirit',descr='A bat spirit of the night.' WHERE id=535;

UPDATE fight_npc SET name='Imp',descr='The commonest of demons.' WHERE id=573;

UPDATE fight_npc SET name='Wolf Demon',descr='A swift wolf demon.' WHERE id=577;

UPDATE fight_npc SET name='Rock Fiend',descr='A tough rock fiend.' WHERE id=584;

UPDATE fight_npc SET name='Snake Archer',descr='A snake demon shooting from afar.' WHERE id=597;

UPDATE fight_npc SET name='Fox Witch',descr='A fox witch who heals demons.' WHERE id=603;

UPDATE fight_npc SET name='Bull Brute',descr='A bull brute of great strength.' WHERE id=610;

UPDATE fight_npc SET name='Skeleton',descr='A skeleton of the bone caverns.' WHERE id=620;

UPDATE fight_npc SET name='Tree Demon',descr='A tree demon that sends poison clouds.' WHERE id=630;

UPDATE fight_npc SET name='Bear King',descr='Lord of Blackwind Ridge.' WHERE id=640;

UPDATE fight_npc SET name='Lady White Bone',descr='Queen of the bone caverns.' WHERE id=650;

UPDATE fight_npc SET name='Bone Wraith',descr='The true form of Lady White Bone.' WHERE id=651;

UPDATE fight_npc SET name='Yellow Robe',descr='Demon king by the quicksand river.' WHERE id=660;

UPDATE fight_npc SET name='Yellow Robe Fiend',descr='The true form of Yellow Robe.' WHERE id=661;

UPDATE fight_npc SET name='Bull Demon King',descr='Demon king of Flame Mountain.' WHERE id=670;

UPDATE fight_npc SET name='Mighty Bull Demon',descr='The true form of the Bull Demon King.' WHERE id=671;

UPDATE fight_npc SET name='Red Boy',descr='A demon child who breathes true fire.' WHERE id=680;

UPDATE fight_npc SET name='False Buddha',descr='A fiend posing as the Buddha.' WHERE id=690;

UPDATE fight_npc SET name='False Buddha Unmasked',descr='The False Buddha unmasked.' WHERE id=691;

UPDATE fight_npc SET name='Thunder Sprite',descr='A sprite called by the Thunder Lord.' WHERE id=801;

UPDATE fight_npc SET name='Fire Crow',descr='A crow of flame summoned by the Fire Child.' WHERE id=802;

UPDATE fight_npc SET name='Villager',descr='A villager carried off by demons.' WHERE id=901;

UPDATE fight_npc SET name='Child',descr='A child carried off by demons.' WHERE id=902;

UPDATE fight_npc SET name='Demon Banner',descr='A banner the demons plant before their lines; it only takes blows.' WHERE id=950;

UPDATE fight_npc_bs SET name='Seventy-two Forms',descr='Three strikes on the enemies ahead.' WHERE id=1;

UPDATE fight_npc_bs SET name='Mountain Splitter',descr='Smashes the ground, hurting every enemy around.' WHERE id=3;

UPDATE fight_npc_bs SET name='Feather Rain',descr='Fires five feather arrows.' WHERE id=4;

UPDATE fight_npc_bs SET name='Renewal',descr='Heals every ally.' WHERE id=5;

UPDATE fight_npc_bs SET name='Quickdraw',descr='Two cuts at the enemies ahead.' WHERE id=6;

UPDATE fight_npc_bs SET name='Tempest',descr='A gale roots the enemies in its area.' WHERE id=7;

UPDATE fight_npc_bs SET name='Bewitch',descr='Enemies in the area take damage over time.' WHERE id=9;

UPDATE fight_npc_bs SET name='Call Thunder',descr='Summons a thunder sprite.' WHERE id=12;

UPDATE fight_npc_bs SET name='Heavenly Array',descr='Raises the attack of allies in the area.' WHERE id=13;

UPDATE fight_npc_bs SET name='Dragon Spring',descr='Fills every ally with rage.' WHERE id=16;

UPDATE fight_npc_bs SET name='Hundred Birds',descr='Strikes five random enemies.' WHERE id=19;

UPDATE fight_npc_bs SET name='True Fire',descr='Breathes three bursts of true fire.' WHERE id=22;

UPDATE fight_npc_bs SET name='Soaring Strike',descr='A diving strike that heals himself.' WHERE id=30;

UPDATE fight_npc_bs SET name='Moonlight',descr='Bathes the allies in moonlight.' WHERE id=34;

UPDATE fight_npc_bs SET name='Wind-Fire Wheels',descr='Invulnerable for a short time.' WHERE id=39;

UPDATE fight_npc_bs SET name='Diamond Subdual',descr='Diamond strength sweeps the demons away.' WHERE id=103;

UPDATE fight_npc_bs SET name='Raging Dragon',descr='Three furious thrusts.' WHERE id=119;

UPDATE fight_npc_bs SET name='Bear Paw',descr='' WHERE id=640;

UPDATE fight_npc_bs SET name='Bone Array',descr='' WHERE id=650;

UPDATE fight_npc_bs SET name='Bone Array',descr='' WHERE id=651;

UPDATE fight_npc_bs SET name='Yellow Wind Sabre',descr='' WHERE id=660;

UPDATE fight_npc_bs SET name='Yellow Wind Sabre',descr='' WHERE id=661;

UPDATE fight_npc_bs SET name='Bull Charge',descr='' WHERE id=670;

UPDATE fight_npc_bs SET name='Bull Charge',descr='' WHERE id=671;

UPDATE fight_npc_bs SET name='Fire Cloud',descr='' WHERE id=680;

UPDATE fight_npc_bs SET name='Demon Palm',descr='' WHERE id=690;

UPDATE fight_npc_bs SET name='Demon Palm',descr='' WHERE id=691;

UPDATE fight_npc_tx SET name='Monkey Step',descr='May dodge an attack.' WHERE id=1;

UPDATE fight_npc_tx SET name='Iron Wall',descr='May block a frontal hit.' WHERE id=3;

UPDATE fight_npc_tx SET name='Last Stand',descr='More critical hits while wounded.' WHERE id=4;

UPDATE fight_npc_tx SET name='Healing Hands',descr='Stronger healing.' WHERE id=5;

UPDATE fight_npc_tx SET name='Flurry',descr='Each strike of a combo hits harder.' WHERE id=6;

UPDATE fight_npc_tx SET name='Eye of the Storm',descr='Higher critical chance.' WHERE id=7;

UPDATE fight_npc_tx SET name='Fox Charm',descr='Hits slow the enemy.' WHERE id=9;

UPDATE fight_npc_tx SET name='Thunderclap',descr='Hits bring down lightning.' WHERE id=12;

UPDATE fight_npc_tx SET name='Undaunted',descr='Revives once when he falls.' WHERE id=13;

UPDATE fight_npc_tx SET name='Dragon Scales',descr='Higher maximum health.' WHERE id=16;

UPDATE fight_npc_tx SET name='Wrath',descr='Turns into the Raging Spear King when he falls.' WHERE id=19;

UPDATE fight_npc_tx SET name='Fire Crows',descr='Kills summon a fire crow.' WHERE id=22;

UPDATE fight_npc_tx SET name='Golden Plumes',descr='Shoots golden plumes from time to time.' WHERE id=30;

UPDATE fight_npc_tx SET name='Moon Glow',descr='Hits bathe allies in healing light.' WHERE id=34;

UPDATE fight_npc_tx SET name='Heaven Ring',descr='May slay an enemy outright.' WHERE id=39;

UPDATE fight_npc_tx SET name='Diamond Body',descr='May block a hit.' WHERE id=103;

UPDATE fight_npc_tx SET name='Fury',descr='Higher attack.' WHERE id=119;

UPDATE fight_npc_tx SET name='Stone Skin',descr='' WHERE id=584;

UPDATE fight_npc_tx SET name='Fox Arts',descr='Stronger healing.' WHERE id=603;

UPDATE fight_npc_tx SET name='Brute Force',descr='' WHERE id=610;

UPDATE fight_npc_tx SET name='Poison Cloud',descr='' WHERE id=630;

UPDATE fight_npc_tx SET name='Bear Hide',descr='' WHERE id=640;

UPDATE fight_npc_tx SET name='Corpse Poison',descr='' WHERE id=650;

UPDATE fight_npc_tx SET name='Corpse Poison',descr='' WHERE id=651;

UPDATE fight_npc_tx SET name='Shockwave',descr='' WHERE id=660;

UPDATE fight_npc_tx SET name='Shockwave',descr='' WHERE id=661;

UPDATE fight_npc_tx SET name='Bull Strength',descr='' WHERE id=670;

UPDATE fight_npc_tx SET name='Bull Strength',descr='' WHERE id=671;

UPDATE fight_npc_tx SET name='True Flame',descr='' WHERE id=680;

UPDATE fight_npc_tx SET name='Golden Body',descr='' WHERE id=690;

UPDATE fight_npc_tx SET name='Demon Might',descr='' WHERE id=691;

UPDATE fight_npc_fetters SET name='Master and Pupil',descr='Iron Hammer with the Heavenly Captain: more health, attack and defence.' WHERE id=1;

UPDATE fight_npc_fetters SET name='Wind and Thunder',descr='Wind Chime with the Thunder Lord: more attack and speed of attack.' WHERE id=2;

UPDATE fight_npc_fetters SET name='Moonlit Bond',descr='The Dragon Maiden with Chang''e: more health and effect.' WHERE id=3;

UPDATE fight_npc_fetters SET name='Brothers in Arms',descr='Iron Hammer with Wind Chime.' WHERE id=4;

UPDATE fight_npc_fetters SET name='Gathering of Heroes',descr='Five heroes together: everything rises.' WHERE id=5;

UPDATE fight_npc_fetters SET name='Twin Beauties',descr='The Fox Spirit with the Dragon Maiden.' WHERE id=6;

UPDATE fight_npc_fetters SET name='Wings of the Wind',descr='Wind Chime with Golden Wing: more attack and speed.' WHERE id=7;

UPDATE fight_npc_fetters SET name='Six Generals',descr='Six generals together.' WHERE id=8;

UPDATE fight_npc_fetters SET name='Fire and Thunder',descr='The Thunder Lord with the Fire Child.' WHERE id=9;
