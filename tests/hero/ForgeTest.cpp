// The forge: the experience bar's rules and preview, normal and master
// forging (one transaction each, nothing changed by a failed one), the
// preselection and the way back, the blacksmith's waits that cannot end.
#include "ForgeFixture.h"

namespace {

// Ids of rows the player owns. goods() takes such an id first and a template id second, so
// goods(kItem, kQ2Blade) is row 301 made from template 3; the two number ranges must not be mixed
// up.
constexpr int kItem = 301;
constexpr int kMaterial = 302;
constexpr int kOther = 303;
// Templates: 3 a quality-2 blade, 23 a quality-2 armour, 1 a quality-0
// blade, 21 a quality-0 armour, 51 a pet.
constexpr int kQ2Blade = 3;
constexpr int kQ2Armour = 23;
constexpr int kQ0Blade = 1;
constexpr int kQ0Armour = 21;

TEST(ForgeBarRules, UsefulExperienceStopsAtTheLastLevel) {
    // The useful amount is what the player pays for, 35 coins a point in the tests below, so an
    // error here is an error in the price. The quality-2 row gives needs of 20 and 40: 5 + 15
    // reaches level 1, 40 more level 2, and the last 15 still count because level 2 is not the
    // last level.
    const struct {
        int quality, level, exp, added, useful;
    } cases[] = {
        {2, 0, 5, 70, 70},    // 15 to level 1, 40 to level 2, 15 kept
        {0, 4, 3, 8, 1},      // only 4 - 3 can be used below level 5
        {2, 0, 5, 0, 0},      // nothing selected
        {0, 0, 0, 1, 1},      // exactly the first need
        {5, 4, 0, 5000, 1970},  // everything up to the last level, no more
        {1, 5, 0, 30, 1},     // a maxed item still charges one point
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "q" << c.quality << " L" << c.level << " +" << c.added);
        // usefulExp is static, so the rules are checked without a screen or a loaded game.
        EXPECT_EQ(UI_DZ_EXP::usefulExp(c.quality, c.level, c.exp, c.added), c.useful);
    }
}

class ForgeMelting : public ForgeScreenTest {
protected:
    // A quality-2 blade at level 0 with 5 experience and one material worth 70.
    void openQualityTwo(int money = 5000) {
        startWith({goods(kItem, kQ2Blade, 0, 0, 5), goods(kMaterial, kQ2Armour, 0, 2, 0)}, money);
        // Hero 0 and the blade's id: the item is already on the anvil, so the tests start at the
        // material list.
        forge = openForge(0, kItem);
        ASSERT_NE(forge, nullptr);
        ASSERT_TRUE(openMaterials());
        ASSERT_EQ(forge->getMaterials().size(), 1u);
        // The prices and levels asserted by the tests rest on this 70; if the worth of a material
        // changes, this line fails first and names the cause.
        ASSERT_EQ(forge->getMaterials()[0].exp, 70);
    }
    Scene_DZ* forge = nullptr;
};

TEST_F(ForgeMelting, OneMaterialPreviewsTwoLevelsAndItsPrice) {
    openQualityTwo();
    EXPECT_EQ(forge->getEditGoods()->id, kItem);
    // Opening the list: a nod, then idle.
    EXPECT_EQ(forge->getSmith(), Scene_DZ::SMITH_NOD);
    seconds(0.5f);
    EXPECT_EQ(forge->getSmith(), Scene_DZ::SMITH_IDLE);
    ASSERT_TRUE(tapCell(forge->getMaterialList(), 0));
    UI_DZ_EXP* bar = forge->getBar();
    // The target level and rest are set at the tap itself, while the shown level climbs over the
    // following frames. That is why getTmpLvl is read at once and getShowLvl only after
    // previewRests.
    EXPECT_EQ(bar->getTmpLvl(), 2);
    EXPECT_EQ(bar->getTmpExp(), 15);
    ASSERT_TRUE(previewRests(forge));
    EXPECT_EQ(bar->getShowLvl(), 2);
    // From 5 + 70 = 75 the needs 20 and 40 are taken, which leaves 15 of the 60 that level 3 asks
    // for, a quarter of the bar.
    EXPECT_EQ(bar->getCountLabel()->getString(), "15/60");
    EXPECT_FLOAT_EQ(bar->getTmpBar()->getPercentage(), 25.0f);
    // The item's own bar shows progress inside level 0, which means nothing beside a preview at
    // level 2, so only the preview bar stays.
    EXPECT_FALSE(bar->getItemBar()->isVisible());
    // All 70 points are useful here: 70 x 35 = 2450.
    EXPECT_EQ(forge->getPTPrice(), 2450);
    EXPECT_EQ(forge->getPTPriceLabel()->getString(), "2450");
    EXPECT_TRUE(forge->getPTButton()->isEnabled());
    // The two levels the material would add blink on the anvil.
    EXPECT_TRUE(visibleTag(forge, Scene_DZ::kTmpStarTag + 0));
    // Star tags count from 0, so the offsets 0 and 1 are levels 1 and 2, and offset 2 must stay
    // hidden.
    EXPECT_TRUE(visibleTag(forge, Scene_DZ::kTmpStarTag + 1));
    EXPECT_FALSE(visibleTag(forge, Scene_DZ::kTmpStarTag + 2));
    // Either pose is right: how long the preview takes to rest decides whether the blacksmith has
    // already passed from getting ready to its end.
    EXPECT_TRUE(forge->getSmith() == Scene_DZ::SMITH_READY || forge->getSmith() == Scene_DZ::SMITH_READY_END);

    // Deselecting returns exactly to the item's own state.
    ASSERT_TRUE(tapCell(forge->getMaterialList(), 0));
    // A preview adds to the item's own 0 and 5 and never writes them, so removing the only
    // material has to give back exactly these numbers.
    EXPECT_EQ(bar->getTmpLvl(), 0);
    EXPECT_EQ(bar->getTmpExp(), 5);
    EXPECT_EQ(bar->getAddExp(), 0);
    ASSERT_TRUE(previewRests(forge));
    EXPECT_EQ(bar->getShowLvl(), 0);
    EXPECT_EQ(bar->getShowExp(), 5);
    EXPECT_EQ(forge->getPTPrice(), 0);
    EXPECT_EQ(forge->getPTNote()->getString(), Tool::getString("TS_DZ_NO_CHO_GOODS"));
    EXPECT_FALSE(forge->getPTButton()->isVisible());
}

TEST_F(ForgeMelting, ForgingDeletesTheMaterialSavesTheLevelAndPopsTwoStars) {
    openQualityTwo();
    ASSERT_TRUE(tapCell(forge->getMaterialList(), 0));
    ASSERT_TRUE(tapButton(forge->getPTButton()));
    // The checks that follow are made while the forging still plays: money, rows and records
    // already hold the result, and the animation only shows it.
    EXPECT_TRUE(forge->isBlocked());
    EXPECT_EQ(Game_Unpack::getMoney(), 5000 - 2450);
    EXPECT_EQ(savedMoney(), 5000 - 2450);
    EXPECT_FALSE(goodsRowExists(kMaterial));
    // Only the row is gone at once. The record in memory stays, marked -1, until the forge is
    // left, so code that looks the item up meanwhile must test its state and not just for null.
    EXPECT_EQ(Game_Unpack::getUserGoodsInfo(kMaterial)->state, -1);
    EXPECT_EQ(savedGoods(kItem, "lvl"), 2);
    EXPECT_EQ(savedGoods(kItem, "exp"), 15);
    EXPECT_EQ(forge->getEditGoods()->lvl, 2);
    EXPECT_EQ(forge->getEditGoods()->exp, 15);
    // Touches wait while the forging plays.
    ASSERT_TRUE(play.tap(centreOf(forge->getAnvil())));
    // The tap itself succeeds, but input is held back, so the anvil does not open the picker.
    EXPECT_FALSE(forge->getPicker()->isOpen());

    ASSERT_TRUE(forgingEnds(forge));
    seconds(1.0f);
    EXPECT_TRUE(visibleTag(forge, Scene_DZ::kStarTag + 0));
    EXPECT_TRUE(visibleTag(forge, Scene_DZ::kStarTag + 1));
    EXPECT_FALSE(visibleTag(forge, Scene_DZ::kStarTag + 2));
    EXPECT_EQ(forge->getStarBaseLevel(), 2);
    // The list is made again without the melted material.
    EXPECT_TRUE(forge->getMaterials().empty());
    EXPECT_TRUE(forge->getNoMaterialHint()->isVisible());
    // The master price follows the new state: level 2 with 15 of 60 leaves 45 x 35 / 250 = 6 in
    // whole numbers.
    EXPECT_EQ(forge->getDSPrice(), Game_Unpack::getDSJDZNedGold(forge->getEditGoods()));
    // Leaving the forge forgets the deleted item.
    harness->frames(1);
    // Replacing the scene with an empty one is what drops the record that was marked -1 above; the
    // forging alone does not.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    frames(2);
    EXPECT_EQ(Game_Unpack::getUserGoodsInfo(kMaterial), nullptr);
}

TEST_F(ForgeMelting, AFailedWriteSpendsAndDeletesNothing) {
    // A forging both deletes the material's row and updates the item's. Refusing each in turn
    // makes sure that one pass fails after the other write has gone through, which only a rollback
    // of the whole transaction can undo.
    for (const char* event : {"delete", "update"}) {
        SCOPED_TRACE(event);
        openQualityTwo();
        // This has to follow openQualityTwo, because the trigger is put into the user database of
        // the game just started.
        refuseWrites("user_goods", event);
        ASSERT_TRUE(tapCell(forge->getMaterialList(), 0));
        ASSERT_TRUE(tapButton(forge->getPTButton()));
        EXPECT_FALSE(forge->isBlocked());
        EXPECT_EQ(Game_Unpack::getMoney(), 5000);
        EXPECT_EQ(savedMoney(), 5000);
        EXPECT_TRUE(goodsRowExists(kMaterial));
        // Memory must agree with the database: the material may be marked -1 and the level raised
        // only once the writes have succeeded.
        EXPECT_EQ(Game_Unpack::getUserGoodsInfo(kMaterial)->state, 0);
        EXPECT_EQ(forge->getEditGoods()->lvl, 0);
        EXPECT_EQ(savedGoods(kItem, "lvl"), 0);
        // The selection survives the failure, with its 70 points still on the bar.
        EXPECT_EQ(forge->getBar()->getAddExp(), 70);
        // Each pass needs a fresh database: the trigger's name holds the table but not the event,
        // so a second one for user_goods would clash with the first.
        TearDown();
        harness.reset();
    }
}

TEST_F(ForgeMelting, TooFewCoinsOpenTheTopUpAndForgeNothing) {
    // One coin less than the 2450 the material costs, the tightest case of too little.
    openQualityTwo(2449);
    ASSERT_TRUE(tapCell(forge->getMaterialList(), 0));
    EXPECT_EQ(forge->getPTPriceLabel()->getColor(), engine::Color3B(255, 0, 0));
    // The red price does not block the button; it is the tap's handler that has to compare the
    // purse with the price before it writes anything.
    ASSERT_TRUE(tapButton(forge->getPTButton()));
    EXPECT_FALSE(forge->isBlocked());
    EXPECT_TRUE(goodsRowExists(kMaterial));
    EXPECT_EQ(savedMoney(), 2449);
    EXPECT_EQ(forge->getEditGoods()->lvl, 0);
}

TEST_F(ForgeScreenTest, ASurplusPastTheLastLevelIsKeptAndNotCharged) {
    // A quality-0 blade at level 4 with 3 experience; a maxed quality-0
    // armour gives 8.
    startWith({goods(kItem, kQ0Blade, 0, 4, 3), goods(kMaterial, kQ0Armour, 0, 5, 0)}, 100);
    Scene_DZ* forge = openForge(0, kItem);
    ASSERT_TRUE(openMaterials());
    ASSERT_EQ(forge->getMaterials().size(), 1u);
    ASSERT_TRUE(tapCell(forge->getMaterialList(), 0));
    // 3 + 8 = 11, the need of 4 is taken and 7 stay on the item. Only the one point that was
    // lacking is useful, so the price is 1 x 35 and the purse ends at 100 - 35 = 65.
    EXPECT_EQ(forge->getBar()->getTmpLvl(), 5);
    EXPECT_EQ(forge->getBar()->getTmpExp(), 7);
    EXPECT_EQ(forge->getPTPrice(), 35);
    ASSERT_TRUE(previewRests(forge));
    // Past the last level there is no next need to count towards, so the picture takes the place
    // of the count.
    EXPECT_TRUE(forge->getBar()->getMaxPicture()->isVisible());
    EXPECT_FALSE(forge->getBar()->getCountLabel()->isVisible());
    ASSERT_TRUE(tapButton(forge->getPTButton()));
    ASSERT_TRUE(forgingEnds(forge));
    EXPECT_EQ(savedGoods(kItem, "lvl"), 5);
    EXPECT_EQ(savedGoods(kItem, "exp"), 7);
    EXPECT_EQ(savedMoney(), 65);
    EXPECT_EQ(forge->getPTNote()->getString(), Tool::getString("TS_DZ_GOODS_MAX_LVL"));
    EXPECT_EQ(forge->getDSNote()->getString(), Tool::getString("TS_DZ_GOODS_MAX_LVL"));
}

TEST_F(ForgeScreenTest, ABigSurplusNeverPassesTheLastLevel) {
    // A quality-0 blade one point short of level 5 and a maxed quality-5
    // plate worth 2280: the level stops at 5 (2279 kept, more than a need of
    // 1970), and a further material is refused with a head shake.
    startWith({goods(kItem, kQ0Blade, 0, 4, 3), goods(kMaterial, 26, 0, 5), goods(kOther, kQ0Armour)}, 1000);
    Scene_DZ* forge = openForge(0, kItem);
    ASSERT_TRUE(openMaterials());
    ASSERT_EQ(forge->getMaterials().size(), 2u);
    // The taps go by cell number, so the order is fixed first: the quality-5 plate comes second
    // although its id is the lower one.
    ASSERT_EQ(forge->getMaterials()[1].goods->id, kMaterial);
    ASSERT_TRUE(tapCell(forge->getMaterialList(), 1));
    EXPECT_EQ(forge->getBar()->getTmpLvl(), 5);
    EXPECT_EQ(forge->getBar()->getTmpExp(), 2279);
    // Of the 2280 points one is useful, so the strong plate costs the same 35 as the weak armour
    // did.
    EXPECT_EQ(forge->getPTPrice(), 35);
    ASSERT_TRUE(previewRests(forge));
    EXPECT_EQ(forge->getBar()->getShowLvl(), 5);
    EXPECT_TRUE(forge->getBar()->getMaxPicture()->isVisible());
    ASSERT_TRUE(tapCell(forge->getMaterialList(), 0));
    EXPECT_EQ(forge->getSmith(), Scene_DZ::SMITH_SHAKE);
    // The shake is played once and then gives way to the ready pose, because the first material is
    // still selected.
    EXPECT_EQ(forge->getQueuedSmith(), Scene_DZ::SMITH_READY);
    // A refused material leaves no trace: the added experience is still the plate's 2280 and the
    // tapped cell carries no tick.
    EXPECT_EQ(forge->getBar()->getAddExp(), 2280);
    EXPECT_EQ(forge->getMaterialList()->getCell(0)->getChildByTag(UI_TV::CHILD_MARK), nullptr);
}

// ---------------------------------------------------------------- master forging

TEST_F(ForgeScreenTest, MasterPricesFinishTheLevelAtLeastOne) {
    const struct {
        int gid, lvl, exp, price;
    } cases[] = {
        {kQ0Blade, 0, 0, 1},   // (1 - 0) x 35 / 250 is 0 in whole numbers
        {kQ2Blade, 3, 0, 16},  // 120 x 35 / 250
        {kQ2Blade, 0, 5, 2},   // 15 x 35 / 250
    };
    // No goods are needed, but the game must be started, since the templates in npcGoodsInfoMap
    // are read below.
    startWith({});
    for (const auto& c : cases) {
        USER_GOODS_INFO item;
        item.lvl = c.lvl;
        item.exp = c.exp;
        item.goods_info = &npcGoodsInfoMap[c.gid];
        // The division drops the fraction: 4200 / 250 is 16.8 and costs 16, 525 / 250 is 2.1 and
        // costs 2. A result of 0 is raised to 1, so a master forging is never free.
        EXPECT_EQ(Game_Unpack::getDSJDZNedGold(&item), c.price) << c.gid << " L" << c.lvl;
    }
}

TEST_F(ForgeScreenTest, MasterForgingFromLevelThreePausesOnTheFullBar) {
    // No coins and 100 gold: master forging is paid in gold alone, and 100 - 16 leaves the 84
    // checked below.
    startWith({goods(kItem, kQ2Blade, 0, 3, 0)}, 0, 100);
    Scene_DZ* forge = openForge(0, kItem);
    ASSERT_EQ(forge->getDSPrice(), 16);
    ASSERT_TRUE(tapButton(forge->getDSButton(), 0.0f));
    EXPECT_TRUE(forge->isBlocked());
    EXPECT_EQ(savedGold(), 84);
    EXPECT_EQ(savedGoods(kItem, "lvl"), 4);
    EXPECT_EQ(savedGoods(kItem, "exp"), 0);
    UI_DZ_EXP* bar = forge->getBar();
    // The fill starts when the blacksmith is done; after the level-up the
    // bar stays full for 800 ms of frames, then empties to the new level's 0.
    ASSERT_TRUE(harness->waitFor([bar] { return bar->getShowLvl() == 4; }, 600, "the level-up"));
    EXPECT_FLOAT_EQ(bar->getItemBar()->getPercentage(), 100.0f);
    int full = 0;
    // Counts the frames on which the bar is exactly full. The limit of 200 ends the loop if the
    // bar never empties, and the upper bound below then fails.
    while (bar->getItemBar()->getPercentage() == 100.0f && full < 200) {
        frames(1);
        ++full;
    }
    // The pause counts a frame as 16 whole milliseconds, so 800 ms are 50 frames, with two to
    // spare above. Counted at an exact 1/60 s it would last 48 and miss the lower bound.
    EXPECT_GE(full, 800 / 16);
    EXPECT_LE(full, 800 / 16 + 2);
    ASSERT_TRUE(forgingEnds(forge));
    EXPECT_FLOAT_EQ(bar->getItemBar()->getPercentage(), 0.0f);
    EXPECT_EQ(bar->getCountLabel()->getString(), "0/180");
    seconds(1.0f);
    EXPECT_TRUE(visibleTag(forge, Scene_DZ::kStarTag + 3));
    EXPECT_EQ(forge->getStarBaseLevel(), 4);
    EXPECT_EQ(forge->getDSPrice(), 25);  // 180 x 35 / 250
}

TEST_F(ForgeScreenTest, MasterForgingFromLevelFourReachesTheMaximum) {
    // 10 gold are plenty: the last level of quality 0 needs 4 points, 4 x 35 / 250 is 0, and the
    // least price is 1.
    startWith({goods(kItem, kQ0Blade, 0, 4, 0), goods(kMaterial, kQ0Armour)}, 0, 10);
    Scene_DZ* forge = openForge(0, kItem);
    ASSERT_TRUE(openMaterials());
    ASSERT_TRUE(tapCell(forge->getMaterialList(), 0));
    ASSERT_TRUE(tapButton(forge->getDSButton(), 0.0f));
    // The ticks go; nothing is melted.
    EXPECT_EQ(forge->getMaterialList()->getCell(0)->getChildByTag(UI_TV::CHILD_MARK), nullptr);
    // A material was ticked when the master button was tapped; it must neither be used up nor stay
    // selected for the next forging.
    EXPECT_TRUE(goodsRowExists(kMaterial));
    ASSERT_TRUE(forgingEnds(forge));
    EXPECT_EQ(savedGoods(kItem, "lvl"), 5);
    EXPECT_TRUE(forge->getBar()->getMaxPicture()->isVisible());
    EXPECT_EQ(forge->getPTNote()->getString(), Tool::getString("TS_DZ_GOODS_MAX_LVL"));
    EXPECT_EQ(forge->getDSNote()->getString(), Tool::getString("TS_DZ_GOODS_MAX_LVL"));
    EXPECT_FALSE(forge->getDSButton()->isEnabled());
    // A material tap on a maxed item only shakes the head.
    ASSERT_TRUE(tapCell(forge->getMaterialList(), 0));
    EXPECT_EQ(forge->getSmith(), Scene_DZ::SMITH_SHAKE);
    EXPECT_EQ(forge->getBar()->getAddExp(), 0);
}

TEST_F(ForgeScreenTest, AFailedMasterForgingTakesNoPremium) {
    startWith({goods(kItem, kQ2Blade, 0, 3, 0)}, 0, 100);
    Scene_DZ* forge = openForge(0, kItem);
    // Only the item's update is refused. The gold lies in another table, so finding 100 there
    // shows that the payment does not stand without the level.
    refuseWrites("user_goods", "update");
    ASSERT_TRUE(tapButton(forge->getDSButton()));
    EXPECT_FALSE(forge->isBlocked());
    EXPECT_EQ(Game_Unpack::getGold(), 100);
    EXPECT_EQ(savedGold(), 100);
    EXPECT_EQ(forge->getEditGoods()->lvl, 3);
}

// ---------------------------------------------------------------- entering and leaving

TEST_F(ForgeScreenTest, TheGoodsIdPreselectsAnyLiveItemButNoDeletedOne) {
    startWith({goods(kItem, kQ2Blade, 1, 2, 0), wornBy3(kItem, 0), goods(kOther, 51)});
    Scene_DZ* forge = openForge(0, kItem);
    ASSERT_NE(forge->getEditGoods(), nullptr);
    EXPECT_EQ(forge->getEditGoods()->id, kItem);  // worn, still chosen
    EXPECT_TRUE(forge->isChosen());
    EXPECT_TRUE(visibleTag(forge, Scene_DZ::kIconTag));
    // Level 2 lights the second star, at offset 1, as soon as the forge opens.
    EXPECT_TRUE(visibleTag(forge, Scene_DZ::kStarTag + 1));
    // A pet is taken as given (only the lists are limited to weapons,
    // armour and rings).
    forge = openForge(0, kOther);
    ASSERT_NE(forge->getEditGoods(), nullptr);
    EXPECT_EQ(forge->getEditGoods()->id, kOther);
    // An item deleted while another screen was open is no item.
    Game_Unpack::getUserGoodsInfo(kOther)->state = -1;
    forge = openForge(0, kOther);
    // The row was never deleted, only the record marked -1, so it is the state that the forge must
    // look at when it resolves the given id.
    EXPECT_EQ(forge->getEditGoods(), nullptr);
    EXPECT_FALSE(forge->isChosen());
    EXPECT_EQ(forge->getSmith(), Scene_DZ::SMITH_NO_ITEM);
    EXPECT_EQ(forge->getPTNote()->getString(), Tool::getString("TS_DZ_NO_EDIT_GOODS"));
    EXPECT_EQ(forge->getDSNote()->getString(), Tool::getString("TS_DZ_NO_EDIT_GOODS"));
    EXPECT_FALSE(forge->getPTButton()->isVisible());
    EXPECT_FALSE(forge->getDSButton()->isVisible());
    // Nothing is forged without an item.
    forge->touchPTDZMenu(nullptr);
    // The handlers are called directly because hidden buttons cannot be tapped; each has to turn
    // back by itself when no item is chosen.
    forge->touchDSDZMenu(nullptr);
    EXPECT_FALSE(forge->isBlocked());
}

TEST_F(ForgeScreenTest, BackLeadsToTheHubOrToTheHall) {
    const struct {
        // The goods id the forge was opened with picks the way back: 0 leads to screen 10,
        // anything else to screen 11 with the hero's id as argument. 999 belongs to no item and
        // still leads to 11, so the id counts, not whether an item was found.
        int hero, goods, scene, a;
    } cases[] = {{0, 0, 10, 0}, {0, kItem, 11, 0}, {3, kItem, 11, 3}, {0, 999, 11, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hero << "," << c.goods);
        startWith({goods(kItem, kQ2Blade)});
        Scene_DZ* forge = openForge(c.hero, c.goods);
        ASSERT_TRUE(tapButton(named(forge, "menu_close"), 0.0f));
        frames(1);
        // nextSceneId leaves the argument alone when no transition runs, so -1 cannot be taken for
        // hero 0.
        int a = -1;
        EXPECT_EQ(nextSceneId(&a), c.scene);
        EXPECT_EQ(a, c.a);
        TearDown();
        harness.reset();
    }
}

// ---------------------------------------------------------------- waits that cannot end

TEST_F(ForgeScreenTest, AForgingWhoseMovementsCannotEndStillReleasesInput) {
    // A forging waits for these movements to finish. A missing one never starts and a looping one
    // never ends, so neither reports an end, and a forge that relied on that report alone would
    // stay blocked.
    const struct {
        const char* animation;
        const char* movement;
        bool loops;
    } cases[] = {{"TieJiang", "z_ptdz_b", false}, {"TieJiang", "z_ptdz_b", true},
                 {"DZ_SJ_1", "b", false},         {"DZ_SJ_1", "b", true},
                 {"DZ_SJ_2", "b", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.animation << " " << c.movement << (c.loops ? " loops" : " missing"));
        startWith({goods(kItem, kQ2Blade, 0, 0, 5), goods(kMaterial, kQ2Armour, 0, 2, 0)}, 5000);
        replaceAnimation(c.animation, c.loops ? looping(c.movement) : without(c.movement));
        // The harness fails a test on a movement it cannot find; the one taken away here on
        // purpose has to be excepted.
        harness->allowMissing(c.movement);
        Scene_DZ* forge = openForge(0, kItem);
        ASSERT_TRUE(openMaterials());
        ASSERT_TRUE(tapCell(forge->getMaterialList(), 0));
        ASSERT_TRUE(tapButton(forge->getPTButton()));
        ASSERT_TRUE(forgingEnds(forge));
        seconds(1.0f);
        // The wait is cut short, not the forging: the two levels are saved and their stars still
        // appear.
        EXPECT_EQ(savedGoods(kItem, "lvl"), 2);
        EXPECT_TRUE(visibleTag(forge, Scene_DZ::kStarTag + 1));
        TearDown();
        harness.reset();
    }
}

TEST_F(ForgeScreenTest, AMasterForgingWhoseEffectCannotEndStillReleasesInput) {
    for (bool loops : {false, true}) {
        SCOPED_TRACE(loops ? "b_1 loops" : "b_1 missing");
        startWith({goods(kItem, kQ2Blade, 0, 3, 0)}, 0, 100);
        // b_1 is the movement of DZ_SJ_1 that a master forging waits for; the normal forging above
        // waits for b.
        replaceAnimation("DZ_SJ_1", loops ? looping("b_1") : without("b_1"));
        harness->allowMissing("b_1");
        Scene_DZ* forge = openForge(0, kItem);
        ASSERT_TRUE(tapButton(forge->getDSButton(), 0.0f));
        ASSERT_TRUE(forgingEnds(forge));
        // The stars are counted again at the end of the sequence, so 4 shows that it ran to its
        // end and did not merely let go of the input.
        EXPECT_EQ(forge->getStarBaseLevel(), 4);
        TearDown();
        harness.reset();
    }
}

} // namespace
