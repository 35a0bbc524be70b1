// The equipment slot page: what a slot lists and in which order, choosing,
// equipping and taking off (memory and file together, or nothing when the
// write fails), closing after a change, the find list and travelling to a
// stage, the ring and pet hints, and the tutorial's item steps.
#include "EquipFixture.h"

#include <memory>

#include "engine/Armature.h"
#include "engine/Label.h"
#include "engine/Scene.h"

#include "FakeHallHost.h"
#include "FakeProHost.h"
#include "tool/Tool.h"
#include "tool/UI_Help.h"

namespace {

// Hero 3 fights with a blade (kind 1) in plate (kind 1).
constexpr int kUnique = 101;  // item 68, hero 3's unique plate; needs tier 1 in hp, atk and def
constexpr int kWornPlate = 31;
constexpr int kPlateForHp = 32;   // template 22: needs hp tier 1
constexpr int kPlateLocked = 33;  // template 23: needs hp and atk tier 1
constexpr int kLeather = 34;      // template 27: another kind
constexpr int kWornBlade = 11;    // template 1
constexpr int kBladeForHp = 12;   // template 2
constexpr int kBladeLocked = 13;  // template 3
constexpr int kBow = 14;          // template 7
constexpr int kOthersUnique = 15; // template 69, hero 13's
constexpr int kOthersBlade = 16;  // template 1, worn by hero 1

// The three pointers reach into the hall that startWithBag opens and are null before it runs. A
// test that tears the harness down and starts again must call startWithBag again before it uses
// them, since the old hall is gone.
class SlotPage : public EquipTest {
protected:
    // Opens the hall with a bag that gives each rule of the list something to act on. The ASSERTs
    // in here only leave this helper, not the calling test, so a test still goes on after a failed
    // start. Chapters defaults to 2, the lowest count at which the forge button shows.
    void startWithBag(int chapters = 2) {
        Options o;
        o.chapters = chapters;
        // The default row is hero 3. With hp 10 and no attack levels it meets tier 1 in hp only,
        // which makes items 12 and 32 wearable and leaves 13 and 33 locked.
        Hero h;
        h.hp = 10;
        h.atkArm = kWornBlade;
        h.defArm = kWornPlate;
        // Hero 1 wears a second blade of template 1. Its template fits hero 3 as well as the worn
        // blade's does, so only its being worn by someone else can keep it off the list.
        Hero other;
        other.id = 1;
        other.atkArm = kOthersBlade;
        o.userSql = {hero(h), hero(other),
                     item(kWornBlade, 1, 1), item(kBladeForHp, 2), item(kBladeLocked, 3), item(kBow, 7),
                     item(kOthersUnique, 69), item(kOthersBlade, 1, 1),
                     item(kWornPlate, 21, 1), item(kPlateForHp, 22), item(kPlateLocked, 23), item(kLeather, 27),
                     item(kUnique, 68)};
        start(o);
        // Has to come before the hall and its slots open, because a tutorial step that is due puts
        // its overlay up as soon as a slot is shown.
        noTutorials();
        hall = openOnHero();
        ASSERT_NE(hall, nullptr);
        page = slotPage(hall);
        ASSERT_NE(page, nullptr);
        hero3 = heroOf(hall, 3);
        ASSERT_NE(hero3, nullptr);
    }
    // Row of an item in the open slot, or -1 when it is not listed. The index into getItems is
    // also the row number that the grid and touchIdx take.
    int rowOf(int id) const {
        const std::vector<int> ids = idsOf(page->getItems());
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id) return static_cast<int>(i);
        return -1;
    }

    Scene_HuoBan* hall = nullptr;
    UI_HuoBan_Goods* page = nullptr;
    // The hall's own record of the hero, not a copy, so what the page equips or takes off can be
    // read through it straight after the tap.
    FIGHT_NPC_INFO* hero3 = nullptr;
};

TEST_F(SlotPage, ASlotListsTheUniqueItemTheWornOneThenWearableThenTheRest) {
    startWithBag();
    ASSERT_TRUE(openSlot(hall, 1));
    ASSERT_TRUE(page->isVisible());
    // Traced by rule: 101 is the hero's unique plate, 31 is worn, 32 needs only hp, and 33 also
    // needs attack, which is still 0. Leather 34 is of another kind and stays out.
    EXPECT_EQ(idsOf(page->getItems()), (std::vector<int>{kUnique, kWornPlate, kPlateForHp, kPlateLocked}));
    // The worn row is counted in the whole list, so the unique plate in row 0 pushes the worn one
    // to row 1.
    EXPECT_EQ(page->getWornRow(), 1);
    EXPECT_TRUE(hasMark(page->getGrid(), 1, UI_TV::CHILD_MARK));
    EXPECT_FALSE(hasMark(page->getGrid(), 0, UI_TV::CHILD_MARK));
    // The worn plate is chosen when no item is asked for.
    EXPECT_EQ(page->getSelectedRow(), 1);
    EXPECT_TRUE(page->isPanelIn(UI_HuoBan_Goods::INFO));
    EXPECT_TRUE(page->getUnequipButton()->isVisible());
    EXPECT_FALSE(page->getEquipButton()->isVisible());
    EXPECT_TRUE(page->getWornBadge()->isVisible());
    EXPECT_TRUE(page->getCanWearLabel()->isVisible());

    // An item the hero cannot wear yet: red numbers for the tiers it misses.
    ASSERT_TRUE(tapCell(page->getGrid(), 3));
    EXPECT_EQ(page->getSelected()->id, kPlateLocked);
    const engine::Color3B red(255, 72, 72), white(255, 255, 255);
    EXPECT_EQ(page->getInfo().getTier(0)->getColor(), white);  // hp 10 meets tier 1
    EXPECT_EQ(page->getInfo().getTier(1)->getColor(), red);    // atk 0 misses tier 1
    // The labels run hp, atk, def from index 0. The text is the tier the item asks for, not the
    // one the hero has reached.
    EXPECT_EQ(page->getInfo().getTier(1)->getString(), "1");
    EXPECT_TRUE(page->getCannotWearLabel()->isVisible());
    EXPECT_EQ(page->getCannotWearLabel()->getString(), Tool::getString("NPC_NCANT_ZB"));
    EXPECT_TRUE(page->getGreyedPicture()->isVisible());
    EXPECT_FALSE(page->getEquipButton()->isVisible());
    EXPECT_FALSE(page->getUnequipButton()->isVisible());
    EXPECT_FALSE(page->getWornBadge()->isVisible());

    // The unique item comes first even though its tiers are not met.
    ASSERT_TRUE(tapCell(page->getGrid(), 0));
    EXPECT_TRUE(page->getInfo().getUniqueBadge()->isVisible());
    EXPECT_TRUE(page->getInfo().getContent()->getNoteLabel()->isVisible());
    EXPECT_TRUE(page->getCannotWearLabel()->isVisible());
    // Touching the chosen row again changes nothing.
    EXPECT_FALSE(page->touchIdx(0));
}

TEST_F(SlotPage, EquippingAFreeBladeSwapsItWithTheWornOneInMemoryAndFile) {
    startWithBag();
    ASSERT_TRUE(openSlot(hall, 0));
    EXPECT_EQ(idsOf(page->getItems()), (std::vector<int>{kWornBlade, kBladeForHp, kBladeLocked}));
    // Read before the tap, because hero3 is the live record and its attack is recalculated by the
    // swap.
    const int attack = hero3->ap;
    ASSERT_TRUE(tapCell(page->getGrid(), 1));
    ASSERT_TRUE(page->getEquipButton()->isVisible());
    ASSERT_TRUE(tapButton(page->getEquipButton(), 0.1f));

    EXPECT_EQ(hero3->atk_arm, kBladeForHp);
    // The hero must point at the bag's own record of the blade, not just carry its id. The two
    // change together: taking the blade off sets the id to 0 and the pointer to null.
    EXPECT_EQ(hero3->atk_goods, Game_Unpack::getUserGoodsInfo(kBladeForHp));
    EXPECT_EQ(savedArm(3, "atk_arm"), kBladeForHp);
    // One swap touches three records: the hero's arm goes from 11 to 12, item 11 drops to state 0
    // (free) and item 12 rises to state 1 (worn). Each is checked in memory and in the file.
    EXPECT_EQ(itemState(kWornBlade), 0);
    EXPECT_EQ(savedState(kWornBlade), 0);
    EXPECT_EQ(itemState(kBladeForHp), 1);
    EXPECT_EQ(savedState(kBladeForHp), 1);
    EXPECT_GT(hero3->ap, attack);  // template 2 gives 25 attack, template 1 gave 12
    // The rows are not sorted again after a swap. Only the mark moves, from row 0 to row 1,
    // although a newly opened slot would list the worn blade first. The chosen row therefore stays
    // valid.
    EXPECT_FALSE(hasMark(page->getGrid(), 0, UI_TV::CHILD_MARK));
    EXPECT_TRUE(hasMark(page->getGrid(), 1, UI_TV::CHILD_MARK));
    EXPECT_EQ(page->getWornRow(), 1);
    EXPECT_TRUE(page->getFeedback(true)->isVisible());
    EXPECT_TRUE(page->getUnequipButton()->isVisible());
    EXPECT_TRUE(page->isChanged());

    // Taking it off: the slot is empty, the blade stays listed as free.
    seconds(1.0f);
    ASSERT_TRUE(tapButton(page->getUnequipButton(), 0.1f));
    EXPECT_EQ(hero3->atk_arm, 0);
    EXPECT_EQ(hero3->atk_goods, nullptr);
    EXPECT_EQ(savedArm(3, "atk_arm"), 0);
    EXPECT_EQ(itemState(kBladeForHp), 0);
    EXPECT_EQ(savedState(kBladeForHp), 0);
    // -1 stands for an empty slot. The blade keeps its row and stays chosen, which is why the
    // equip button comes back below.
    EXPECT_EQ(page->getWornRow(), -1);
    EXPECT_FALSE(hasMark(page->getGrid(), 1, UI_TV::CHILD_MARK));
    EXPECT_TRUE(page->getFeedback(false)->isVisible());
    EXPECT_EQ(page->getItems().size(), 3u);
    EXPECT_TRUE(page->getEquipButton()->isVisible());

    // Closing redraws the hero's figure on the strip and on the page.
    const uint64_t stripFigure = hall->getStrip()->getChildByTag(3)->getObjectSerial();
    // Serials are compared instead of pointers, because a new figure could be allocated at the
    // address of the old one and look unchanged.
    const uint64_t pageFigure = hall->getProPage()->getHeroFigure()->getObjectSerial();
    ASSERT_TRUE(tapButton(page->getCloseButton()));
    EXPECT_FALSE(page->isVisible());
    // A closed page lets go of its hero and its grid, so neither may be used until the slot is
    // opened again.
    EXPECT_EQ(page->getHero(), nullptr);
    EXPECT_EQ(page->getGrid(), nullptr);
    ASSERT_NE(hall->getStrip()->getChildByTag(3), nullptr);
    ASSERT_NE(hall->getProPage()->getHeroFigure(), nullptr);
    EXPECT_NE(hall->getStrip()->getChildByTag(3)->getObjectSerial(), stripFigure);
    EXPECT_NE(hall->getProPage()->getHeroFigure()->getObjectSerial(), pageFigure);
}

TEST_F(SlotPage, AnEquipWhoseWriteFailsChangesNothing) {
    startWithBag();
    ASSERT_TRUE(openSlot(hall, 0));
    ASSERT_TRUE(tapCell(page->getGrid(), 1));
    // Only updates of the hero table are refused; the item table still accepts writes. The
    // unchanged item states in the file below therefore show that the item changes do not stay
    // behind when the hero's row fails.
    refuseWrites("my_fight_npc", "update");
    ASSERT_TRUE(tapButton(page->getEquipButton(), 0.1f));
    EXPECT_EQ(hero3->atk_arm, kWornBlade);
    EXPECT_EQ(savedArm(3, "atk_arm"), kWornBlade);
    EXPECT_EQ(itemState(kWornBlade), 1);
    EXPECT_EQ(savedState(kWornBlade), 1);
    EXPECT_EQ(itemState(kBladeForHp), 0);
    EXPECT_EQ(savedState(kBladeForHp), 0);
    EXPECT_TRUE(hasMark(page->getGrid(), 0, UI_TV::CHILD_MARK));
    EXPECT_FALSE(hasMark(page->getGrid(), 1, UI_TV::CHILD_MARK));
    EXPECT_FALSE(page->getFeedback(true)->isVisible());
    EXPECT_FALSE(page->isChanged());
    EXPECT_TRUE(page->getEquipButton()->isVisible());
}

TEST_F(SlotPage, ItemsOfOtherHeroesAndKindsNeverShow) {
    startWithBag();
    ASSERT_TRUE(openSlot(hall, 0));
    // Each one is left out for its own reason: the bow is another kind of weapon, 15 is the unique
    // item of hero 13, and 16 is in use by hero 1.
    for (int id : {kBow, kOthersUnique, kOthersBlade}) EXPECT_EQ(rowOf(id), -1) << id;
    ASSERT_TRUE(tapButton(page->getCloseButton()));
    ASSERT_TRUE(openSlot(hall, 1));
    EXPECT_EQ(rowOf(kLeather), -1);
}

TEST_F(SlotPage, AnItemAskedForIsChosenAndOneNotListedChoosesNothing) {
    startWithBag();
    UI_HuoBan_Goods* goods = page;
    // showUI is called directly because its third argument names the item to choose, with 0 for
    // none. The waits after each call let the page finish sliding, since a call made in the middle
    // of a slide may be ignored.
    goods->showUI(hero3, 1, kPlateLocked);
    seconds(0.3f);
    // A missing selection is turned into 0, so the test fails with a readable value instead of
    // reading through null.
    EXPECT_EQ(goods->getSelected() ? goods->getSelected()->id : 0, kPlateLocked);
    goods->closeUI();
    seconds(0.3f);
    // The bow can never be in the plate slot. An id that is not listed must not fall back to the
    // worn plate, as asking for 0 does; both panels stay out.
    goods->showUI(hero3, 1, kBow);
    seconds(0.3f);
    EXPECT_EQ(goods->getSelected(), nullptr);
    EXPECT_FALSE(goods->isPanelIn(UI_HuoBan_Goods::INFO));
    EXPECT_FALSE(goods->isPanelIn(UI_HuoBan_Goods::FIND));
    goods->closeUI();
    seconds(0.3f);
    // Nothing worn in the ring slot and nothing asked for: nothing chosen.
    goods->showUI(hero3, 2, 0);
    seconds(0.3f);
    EXPECT_EQ(goods->getSelected(), nullptr);
    EXPECT_FALSE(goods->isPanelIn(UI_HuoBan_Goods::INFO));
}

// ---------------------------------------------------------------- finding

TEST_F(SlotPage, TheFindListNamesEachFittingItemOnceNormalStagesFirst) {
    // Five chapters are the fewest that open hard stages, which the check of the last entry's
    // state relies on.
    startWithBag(5);
    ASSERT_TRUE(openSlot(hall, 1));
    ASSERT_TRUE(tapButton(page->getFindButton()));
    EXPECT_TRUE(page->isPanelIn(UI_HuoBan_Goods::FIND));
    EXPECT_FALSE(page->isPanelIn(UI_HuoBan_Goods::INFO));
    EXPECT_EQ(page->getSelected(), nullptr);
    ASSERT_NE(page->getFindList(), nullptr);
    const std::vector<USER_CAN_EDIT_GOODS>& entries = page->getFindEntries();
    // Plate 22 drops on stage 1 in hard mode and on stage 6 in normal mode:
    // listed once, as a normal drop; item 68 drops only in hard mode.
    struct Expected {
        int gid, stage, hard;
    };
    // The order is not plain stage order: item 68 drops on stage 5 but follows item 26 from stage
    // 26, because hard drops come after all normal ones. Template 27 is missing as it is another
    // kind.
    const Expected expected[] = {{21, 1, 0}, {22, 6, 0}, {23, 11, 0}, {24, 16, 0}, {25, 21, 0}, {26, 26, 0},
                                 {68, 5, 1}};
    // Must stop the test on a mismatch, since the loop below indexes expected by the size of
    // entries.
    ASSERT_EQ(entries.size(), sizeof(expected) / sizeof(expected[0]));
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].goods_info->id, expected[i].gid);
        EXPECT_EQ(entries[i].ck_info->id, expected[i].stage);
        EXPECT_EQ(entries[i].is_hard, expected[i].hard);
    }
    // Five chapters open: the hard stage may be visited.
    EXPECT_EQ(entries.back().state, 1);
    // Built once per showing.
    UI_TV* list = page->getFindList();
    ASSERT_TRUE(tapCell(page->getGrid(), 0));
    ASSERT_TRUE(tapButton(page->getFindButton()));
    EXPECT_EQ(page->getFindList(), list);
}

TEST_F(SlotPage, AHardDropStaysLockedUntilFiveChaptersAreOpen) {
    // The two sides of the limit: 4 chapters is the last count that keeps the hard stage locked, 5
    // the first that opens it.
    for (int chapters : {4, 5}) {
        SCOPED_TRACE(chapters);
        startWithBag(chapters);
        ASSERT_TRUE(openSlot(hall, 1));
        ASSERT_TRUE(tapButton(page->getFindButton()));
        ASSERT_FALSE(page->getFindEntries().empty());
        // The last entry is the hard drop. State 1 means its stage may be visited and 2 that it is
        // locked, so 4 chapters give 2 and 5 give 1.
        EXPECT_EQ(page->getFindEntries().back().state, chapters > 4 ? 1 : 2);
        // An index equal to the size is one past the last row and has to be refused.
        EXPECT_FALSE(page->touchFindIdx(static_cast<int>(page->getFindEntries().size())));
        // Each pass needs a new game, so the harness is taken down by hand. The test framework
        // calls TearDown once more after the body, when harness is already empty, so TearDown has
        // to cope with that.
        TearDown();
        harness.reset();
    }
}

TEST_F(SlotPage, TravellingOpensTheHubOnTheStageAndSavesTheMapMode) {
    startWithBag(5);
    ASSERT_TRUE(openSlot(hall, 1));
    ASSERT_TRUE(tapButton(page->getFindButton()));
    // The first row's travel button, as the player taps it.
    engine::Sprite* cell = page->getFindList()->getCell(0);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(tapButton(cell->getChildByTag(UI_TV::CHILD_BUTTON), 0.0f));
    frames(2);
    int a = 0, b = 0;
    EXPECT_EQ(nextSceneId(&a, &b), 10);
    // The first row is plate 21 from stage 1. The second value is the stage, as the hard trip
    // below shows with 5.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(userSetting.touch_k, 0);
}

TEST_F(SlotPage, TravellingToAHardStageSwitchesTheMapMode) {
    startWithBag(5);
    ASSERT_TRUE(openSlot(hall, 1));
    ASSERT_TRUE(tapButton(page->getFindButton()));
    // Normal mode is saved first, so the 1 found afterwards in memory and in the file can only
    // come from the trip.
    userSetting.touch_k = 0;
    saveSettings();
    EXPECT_TRUE(page->touchFindIdx(static_cast<int>(page->getFindEntries().size()) - 1));
    frames(2);
    int a = 0, b = 0;
    EXPECT_EQ(nextSceneId(&a, &b), 10);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(userSetting.touch_k, 1);
    EXPECT_EQ(savedInt("select touch_k from user_setting"), 1);
}

TEST_F(SlotPage, RingsAndPetsAnswerWithAHintAndPetsHaveNoForge) {
    startWithBag(3);
    // Added while the hall is already open. The slot collects its items when it is shown, so both
    // still turn up without a restart.
    Game_Unpack::insertUserGoods(41, 0);  // a ring
    Game_Unpack::insertUserGoods(51, 0);  // a pet
    const struct {
        int slot;
        const char* hint;
        bool forge;
    } cases[] = {{2, "STR_TS_FIND_JZ", true}, {3, "STR_TS_FIND_BB", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        ASSERT_TRUE(openSlot(hall, c.slot));
        ASSERT_EQ(page->getItems().size(), 1u);
        ASSERT_TRUE(tapCell(page->getGrid(), 0));
        // With three chapters open the forge is available in general, so a hidden button for the
        // pet can only be due to the slot itself.
        EXPECT_EQ(page->getForgeButton()->isVisible(), c.forge);
        ASSERT_TRUE(tapButton(page->getFindButton()));
        EXPECT_TRUE(page->getFindHint()->isVisible());
        EXPECT_EQ(page->getFindHint()->getString(), Tool::getStringFormat(c.hint, {"\n\n"}));
        EXPECT_EQ(page->getFindList(), nullptr);
        ASSERT_TRUE(tapButton(page->getCloseButton()));
    }
}

TEST_F(SlotPage, TheForgeButtonWaitsForTheSecondChapterAndOpensTheForgeOnTheItem) {
    startWithBag(1);
    ASSERT_TRUE(openSlot(hall, 0));
    EXPECT_FALSE(page->getForgeButton()->isVisible());
    ASSERT_TRUE(tapButton(page->getCloseButton()));
    TearDown();
    harness.reset();

    startWithBag(2);
    ASSERT_TRUE(openSlot(hall, 0));
    ASSERT_TRUE(page->getForgeButton()->isVisible());
    ASSERT_TRUE(tapButton(page->getForgeButton(), 0.0f));
    frames(2);
    int a = 0, b = 0;
    EXPECT_EQ(nextSceneId(&a, &b), 17);
    EXPECT_EQ(a, 3);
    // No item was asked for, so the slot opened with the worn blade chosen, and the forge receives
    // hero 3 and that blade.
    EXPECT_EQ(b, kWornBlade);
}

// ---------------------------------------------------------------- tutorial (trigger 4)

TEST_F(SlotPage, TheItemTutorialPointsAtAWearableItemThenTheEquipButton) {
    // startWithBag does not fit here: it switches the tutorials off and gives the hero a worn
    // blade, while this step needs an empty slot with nothing chosen.
    Options o;
    o.chapters = 2;
    Hero h;
    h.hp = 10;
    // The locked blade is put in first, so finding the wearable one in row 0 shows the sorting and
    // not the order of insertion.
    o.userSql = {hero(h), item(kBladeLocked, 3), item(kBladeForHp, 2)};
    start(o);
    // Points into the global list, which is why the loop goes by reference: the level set here
    // must reach the game, and the overlay is compared by address.
    USER_HELP_INFO* equipping = nullptr;
    for (USER_HELP_INFO& u : userHelpInfoList)
        if (u.id == 2) equipping = &u;
    ASSERT_NE(equipping, nullptr);
    equipping->lvl = 4;
    hall = openOnHero();
    page = slotPage(hall);
    hero3 = heroOf(hall, 3);
    ASSERT_TRUE(openSlot(hall, 0));
    UI_Help* overlay = hall->getTutorialLayer();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->getIsShowing());
    EXPECT_EQ(overlay->getShowInfo(), equipping);
    ASSERT_EQ(idsOf(page->getItems()), (std::vector<int>{kBladeForHp, kBladeLocked}));
    const engine::Sprite* cell = page->getGrid()->getCell(0);
    // A cell's position is relative to the scrolling content layer, while the hand is placed on
    // the screen, so the point has to be converted before the two are compared.
    const engine::Vec2 onScreen = page->getGrid()->getContentLayer()->convertToWorldSpace(cell->getPosition());
    EXPECT_NEAR(equipping->hand_x, onScreen.x, 0.5f);
    EXPECT_NEAR(equipping->hand_y, onScreen.y, 0.5f);

    // Hidden first, so that the overlay seen below belongs to step 5 and is not left over from
    // step 4. Row 0 is not chosen yet, so touching it counts as a new choice.
    overlay->hiddenHelp();
    equipping->lvl = 5;
    page->touchIdx(0);
    seconds(0.3f);
    EXPECT_TRUE(overlay->getIsShowing());
    const engine::Vec2 button = page->getEquipButton()->getPosition();
    EXPECT_NEAR(equipping->hand_x, button.x, 0.5f);
    EXPECT_NEAR(equipping->hand_y, button.y, 0.5f);
}

// ---------------------------------------------------------------- closing, through stand-ins

TEST_F(EquipTest, ClosingAfterAChangeRedrawsTheHallAndThePageOnceAndWithoutOneNothing) {
    Options o;
    Hero h;
    o.userSql = {hero(h), item(21, 1)};
    start(o);
    FakeHallHost hallHost(1);
    FakeProHost pageHost;
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    UI_HuoBan_Goods* page = UI_HuoBan_Goods::createHuoBanGoods(&pageHost, &hallHost);
    ASSERT_NE(page, nullptr);
    scene->addChild(page);
    FIGHT_NPC_INFO* hero3 = hallHost.hero(3);
    ASSERT_NE(hero3, nullptr);

    // Nothing is worn and nothing is changed in this round. Closing must still ask the page for
    // its tutorial check, but must not redraw any figure.
    page->showUI(hero3, 0, 0);
    seconds(0.3f);
    page->closeUI();
    seconds(0.3f);
    EXPECT_EQ(hallHost.figureUpdates, 0);
    EXPECT_EQ(pageHost.redraws, 0);
    EXPECT_EQ(pageHost.helpChecks, 1);

    page->showUI(hero3, 0, 21);
    seconds(0.3f);
    // The blade goes on and comes off, so the hero ends as it began. The page remembers that
    // something changed rather than comparing the ends, so closing still redraws once.
    page->changeZB(nullptr);
    page->changeZB(nullptr);  // on and off again: still one change
    page->closeUI();
    page->closeUI();  // a second close while sliding out is ignored
    seconds(0.3f);
    EXPECT_EQ(hallHost.figureUpdates, 1);
    EXPECT_EQ(pageHost.redraws, 1);
    EXPECT_EQ(pageHost.helpChecks, 2);
}

}  // namespace
