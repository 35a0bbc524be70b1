// The guided tutorial: the checkHelp walk, the step rules that bend the
// cursor, the touch filter per touch mode, helpToNext's counting and saving.
#include "UiFixture.h"

#include "engine/Armature.h"
#include "data/DBTool.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "data/Game_Result_Data.h"
#include "data/Game_Unpack.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "tool/UI_Help.h"
#include "tool/UI_HelpTarget.h"
#include "tool/UI_TV.h"

namespace {

// A screen whose tutorial targets the test sets.
class FakeScreen : public engine::Layer, public UI_HelpTarget {
public:
    // The object is autoreleased, so it has to be added to a scene or retained before the pool is
    // drained, or it is destroyed.
    static FakeScreen* create() {
        auto* s = new FakeScreen();
        s->init();
        s->autorelease();
        return s;
    }
    // Each answer comes straight from a public field, so a test changes what the tutorial sees by
    // assigning the field before it calls checkHelp.
    bool helpAchNoticeOn() override { return achNotice; }
    bool helpPartnerNoticeOn() override { return partnerNotice; }
    engine::Node* helpMenuOpenButton() override { return menuButton; }
    engine::Node* helpAchMenuItem() override { return achItem; }
    engine::Node* helpAchMenuClip() override { return achClip; }
    engine::Node* helpHallEntrance() override { return entrance; }
    engine::Node* helpCloseButton() override { return closeButton; }
    engine::ScrollView* helpHallScrollView() override { return hallScroll; }
    engine::Node* helpSummonGate() override { return gate; }
    engine::Node* helpRandomSummonButton() override { return summonButton; }
    engine::Node* helpBackButton() override { return backButton; }
    // The two lists are handed out by address and are never null here; a screen without heroes is
    // an empty vector.
    std::vector<FIGHT_NPC_INFO>* helpHeroList() override { return &heroes; }
    std::vector<FIGHT_NPC_INFO>* helpPickList() override { return &pickList; }
    UI_TV* helpPickTV() override { return pickTV; }
    std::vector<Unit> helpOwnUnits() override { return own; }
    std::vector<Unit> helpEnemyUnits() override { return enemies; }
    int helpOwnedHeroCount() override { return ownedHeroes; }
    UI_Help* helpLayer() override { return layer; }

    // By default no notice is on and no target exists, so a rule finds nothing to point at until a
    // test supplies it.
    bool achNotice = false, partnerNotice = false;
    engine::Node *menuButton = nullptr, *achItem = nullptr, *achClip = nullptr, *entrance = nullptr;
    engine::Node *closeButton = nullptr, *gate = nullptr, *summonButton = nullptr, *backButton = nullptr;
    engine::ScrollView* hallScroll = nullptr;
    std::vector<FIGHT_NPC_INFO> heroes, pickList;
    UI_TV* pickTV = nullptr;
    std::vector<Unit> own, enemies;
    int ownedHeroes = 0;
    // Stays null until the fixture's layer() creates one, so checkHelp can also be tested without
    // a layer.
    UI_Help* layer = nullptr;
};

// Builds one step. ptype is the trigger checkHelp must be called with, and pttype is the trigger
// of the step chained after it, with -1 for none. The defaults give an unchained step of touch
// mode 1 that saves nothing. The id follows from the position: type 3, step 2 becomes 302.
HELP_INFO helpStep(int type, int lvl, int ptype, int pttype = -1, int tD = 1, int nedSave = 0, int actOt = 0) {
    HELP_INFO h;
    h.id = type * 100 + lvl;
    h.scale = 1.0f;
    h.cont = "step";
    h.type = type;
    h.lvl = lvl;
    h.ptype = ptype;
    h.pttype = pttype;
    h.t_d = tD;
    h.ned_save = nedSave;
    h.act_ot = actOt;
    return h;
}

// Runs the tutorial against a fake screen, real database files and the global step and record
// lists. A test fills helpInfoList, adds records with tutorial(), sets the screen's fields and
// then calls checkHelp.
class HelpTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(Game_Unpack::checkDBFileExist(DB_GAME, true));
        ASSERT_TRUE(Game_Unpack::checkDBFileExist(DB_USER, false));
        Game_Unpack::openDB();
        ASSERT_NE(userDB, nullptr);
        // A seventeenth record could move the vector's storage and leave those references
        // dangling.
        userHelpInfoList.reserve(16);  // the tests keep references to the records
        std::string hand = "JiaoXue";
        Tool::initXMLCache(hand, -1);
        screen_ = FakeScreen::create();
        scene_->addChild(screen_);
        // These positions come back as expected hand positions: the entrance at (300, 200), for
        // example, gives hand_x 300 in the tests of type 3.
        screen_->menuButton = node({100, 500});
        screen_->achItem = node({40, 300});
        screen_->achClip = node({800, 100});
        screen_->entrance = node({300, 200});
        screen_->closeButton = node({900, 600});
        screen_->summonButton = node({480, 120});
        screen_->backButton = node({60, 600});
    }
    void TearDown() override {
        // The level-up table is global, so entries set by one test have to go before the next. The
        // database is closed before the base class tears down.
        npcLUPConfList.clear();
        Game_Unpack::closeDB();
        UiTest::TearDown();
    }

    engine::Node* node(engine::Vec2 at) {
        engine::Node* n = engine::Node::create();
        n->setPosition(at);
        screen_->addChild(n);
        return n;
    }
    // One tutorial record per type, cursor at lvl, stored in user_help.
    USER_HELP_INFO& tutorial(int id, int lvl = 1, int tsNum = 0, int tsMax = 0) {
        USER_HELP_INFO u;
        u.id = id;
        u.lvl = lvl;
        u.ts_num = tsNum;
        u.ts_max = tsMax;
        // Deleting first leaves exactly one row for the id, whatever the database held before. The
        // cursor and the maximum exist only in memory; the row carries state and ts_num.
        userDB->deleteData("delete from user_help where id=" + std::to_string(id));
        userDB->insertData("insert into user_help(id,state,ts_num) values(" + std::to_string(id) + ",0," +
                           std::to_string(tsNum) + ")");
        userHelpInfoList.push_back(u);
        // The reference points into the global vector, so it ends when a test clears that list.
        return userHelpInfoList.back();
    }
    // Reads state and ts_num back from the database, which tells a saved change from one made only
    // in memory. A missing row gives -1, -1.
    static std::pair<int, int> saved(int id) {
        std::vector<Game_Result_Data> rows;
        userDB->getDataInfo("select state,ts_num from user_help where id=" + std::to_string(id), rows);
        if (rows.empty()) return {-1, -1};
        return {std::stoi(rows[0].value(0)), std::stoi(rows[0].value(1))};
    }
    // Made on first use and then reused, so showings within one test share the same hand and
    // panel. Storing it in the screen also makes it the layer that helpLayer() returns.
    UI_Help* layer() {
        if (!screen_->layer) {
            screen_->layer = UI_Help::createHelp();
            screen_->addChild(screen_->layer, UI_Help::LAYER_Z);
        }
        return screen_->layer;
    }

    FakeScreen* screen_ = nullptr;
};

// ---------------------------------------------------------------- the walk

TEST_F(HelpTest, TutorialPastItsLastStepEndsAndIsSavedAtAnyTrigger) {
    helpInfoList = {helpStep(3, 1, 0), helpStep(3, 2, 2)};
    // The cursor stands at 5 while the tutorial has two steps. Trigger 9 fits neither, so the end
    // has to be noticed before triggers are compared.
    USER_HELP_INFO& u = tutorial(3, 5, 1);
    EXPECT_EQ(UI_Help::checkHelp(9, screen_), nullptr);
    EXPECT_EQ(u.state, 1);
    EXPECT_EQ(saved(3), std::make_pair(1, 1));
}

TEST_F(HelpTest, OnlyStepsOfTheTriggerAreLookedAt) {
    helpInfoList = {helpStep(3, 1, 0)};
    USER_HELP_INFO& u = tutorial(3);
    // The notice is on before the first call, so the null result comes from trigger 2 not matching
    // and not from a missing target.
    screen_->partnerNotice = true;
    EXPECT_EQ(UI_Help::checkHelp(2, screen_), nullptr);
    EXPECT_EQ(u.help, nullptr);
    EXPECT_EQ(UI_Help::checkHelp(0, screen_), &u);
    // The record points at the entry inside helpInfoList, so that list must not be changed while a
    // step is in use.
    EXPECT_EQ(u.help, &helpInfoList[0]);
    EXPECT_FLOAT_EQ(u.hand_x, 300);
    // The panel stands 260 points to the right of the hand: 300 + 260 = 560.
    EXPECT_FLOAT_EQ(u.bg_x, 560);
    EXPECT_EQ(u.bg_dir, 1);
}

TEST_F(HelpTest, AReturningRuleWinsOverLaterRecords) {
    helpInfoList = {helpStep(1, 1, 0), helpStep(3, 1, 0)};
    USER_HELP_INFO& first = tutorial(1);
    tutorial(3);
    // Both records have a target now, so the order in userHelpInfoList decides.
    screen_->achNotice = true;
    screen_->partnerNotice = true;
    EXPECT_EQ(UI_Help::checkHelp(0, screen_), &first);
}

TEST_F(HelpTest, AContinuingRuleGivesWayToALaterTarget) {
    NPC_LVL_UP_CONFIG free;
    free.ptype = 0;
    free.lvl = 1;
    // A level-up entry for level 1 together with an owned hero gives the type 4 tutorial a target.
    npcLUPConfList[0] = {free};
    FIGHT_NPC_INFO hero;
    hero.id = 3;
    hero.owned = 1;
    screen_->heroes = {hero};
    helpInfoList = {helpStep(4, 1, 0), helpStep(3, 1, 0)};
    USER_HELP_INFO& levelling = tutorial(4);
    USER_HELP_INFO& summon = tutorial(3);
    EXPECT_EQ(UI_Help::checkHelp(0, screen_), &levelling);
    screen_->partnerNotice = true;
    // The levelling target is still there, but its rule keeps the walk going, so the later summon
    // record replaces it. Compare the test above, where the first record ends the walk.
    EXPECT_EQ(UI_Help::checkHelp(0, screen_), &summon);
    // With no owned hero and no notice neither record has a target, and the result of an earlier
    // call must not be returned again.
    screen_->heroes[0].owned = 0;
    screen_->partnerNotice = false;
    EXPECT_EQ(UI_Help::checkHelp(0, screen_), nullptr);
}

TEST_F(HelpTest, BattleStepPointsAtTheFirstActiveHero) {
    helpInfoList = {helpStep(12, 1, 9)};
    USER_HELP_INFO& u = tutorial(12);
    UI_HelpTarget::Unit resting, hero;
    resting.kind = 1;
    hero.kind = 1;
    hero.active = true;
    hero.position = {200, 150};
    hero.bodyHeight = 100;
    // The resting unit comes first, so the walk has to skip it instead of taking the first hero it
    // finds.
    screen_->own = {resting, hero};
    EXPECT_EQ(UI_Help::checkHelp(9, screen_), &u);
    EXPECT_FLOAT_EQ(u.hand_x, 200);
    // Half the body height is added: 150 + 100 / 2 = 200.
    EXPECT_FLOAT_EQ(u.hand_y, 200);  // body point
    EXPECT_FLOAT_EQ(u.bg_x, 460);
    screen_->own = {resting};
    EXPECT_EQ(UI_Help::checkHelp(9, screen_), nullptr);
}

TEST_F(HelpTest, SideMenuStateChoosesBetweenTheTwoFirstSteps) {
    // Steps 1 and 2 share trigger 0, and the state of the menu picks between them. The third step
    // waits for another trigger.
    helpInfoList = {helpStep(1, 1, 0), helpStep(1, 2, 0), helpStep(1, 3, 1)};
    USER_HELP_INFO& u = tutorial(1);
    screen_->achNotice = true;
    userSetting.menu_open = 1;
    ASSERT_EQ(UI_Help::checkHelp(0, screen_), &u);
    EXPECT_EQ(u.lvl, 2);
    // The item's position is relative to its clipping node, so the two are added: 40 + 800 = 840
    // and 300 + 100 = 400.
    EXPECT_FLOAT_EQ(u.hand_x, 840);  // item plus its clipping node
    EXPECT_FLOAT_EQ(u.hand_y, 400);
    userSetting.menu_open = 0;
    // The cursor can also go back. Closing the menu returns it from 2 to 1, and since no step was
    // ended, the count of showings stays 0.
    ASSERT_EQ(UI_Help::checkHelp(0, screen_), &u);
    EXPECT_EQ(u.lvl, 1);
    EXPECT_FLOAT_EQ(u.hand_x, 100);
    EXPECT_EQ(u.ts_num, 0);
    screen_->achNotice = false;
    EXPECT_EQ(UI_Help::checkHelp(0, screen_), nullptr);
}

TEST_F(HelpTest, SummonStepRepeatsWhileAnotherSummonIsAffordable) {
    helpInfoList = {helpStep(3, 3, 13), helpStep(3, 4, 13), helpStep(3, 5, 13), helpStep(3, 6, 2)};
    USER_HELP_INFO& u = tutorial(3, 4);
    randomUnlockGold = 100;
    // Gold equal to the price is enough for another summon.
    game_pc.gold = 100;
    ASSERT_EQ(UI_Help::checkHelp(13, screen_), &u);
    EXPECT_EQ(u.lvl, 3);  // ending the step brings it back to 4
    EXPECT_FLOAT_EQ(u.hand_x, 480);
    u.lvl = 4;
    // One coin short, the cursor leaves the repeated steps and stops at 6. That step belongs to
    // trigger 2, so this call has nothing to show.
    game_pc.gold = 99;
    EXPECT_EQ(UI_Help::checkHelp(13, screen_), nullptr);
    EXPECT_EQ(u.lvl, 6);
}

TEST_F(HelpTest, RewardStepWithoutTheBoxMovesOnToTheCloseButton) {
    helpInfoList = {helpStep(1, 4, 1), helpStep(1, 5, 1)};
    USER_HELP_INFO& u = tutorial(1, 4);
    // The fake screen offers no reward box, so step 4 has no target. The walk goes on to step 5
    // within the same call instead of returning null.
    ASSERT_EQ(UI_Help::checkHelp(1, screen_), &u);
    EXPECT_EQ(u.lvl, 5);
    EXPECT_FLOAT_EQ(u.hand_x, 900);
    // The close button is near the right edge, so the panel goes to its left: 900 - 210 = 690.
    EXPECT_FLOAT_EQ(u.bg_x, 690);
}

TEST_F(HelpTest, PickStepRevealsTheFirstHeroNotOnTheField) {
    addSheet("sthPlist", {"STH_BK.png"}, 100, 100);
    NPC_INFO type;
    // The pick records point at this local, so it has to outlive the list's use in this test.
    type.pic = "x";
    for (int i = 0; i < 7; ++i) {
        FIGHT_NPC_INFO f;
        f.id = 20 + i;
        f.npc = &type;
        screen_->pickList.push_back(f);
    }
    UI_TV* list = UI_TV::create({300, 200}, {100, 100});
    list->setPosition(50, 60);
    screen_->addChild(list);
    list->initChoNPC(screen_->pickList, [](int) { return true; });
    screen_->pickTV = list;
    helpInfoList = {helpStep(11, 1, 7)};
    USER_HELP_INFO& u = tutorial(11);
    // Four of the five places are taken by ids 20 to 23, so there is room for one more and id 24
    // in cell 4 is the first hero still free.
    maxFightNum = 5;
    screen_->ownedHeroes = 7;
    for (int id : {20, 21, 22, 23}) {
        UI_HelpTarget::Unit unit;
        unit.kind = 1;
        unit.typeId = id;
        screen_->own.push_back(unit);
    }
    ASSERT_EQ(UI_Help::checkHelp(7, screen_), &u);
    // Cell 4 (second row, content y 150): its top 200 is not below the view's 200.
    EXPECT_FLOAT_EQ(list->getScrollView()->getContentOffset().y, 0.0f);
    // Cell 4 has its centre at content (150, 150). With the offset at 0, only the list's own
    // position of (50, 60) is added.
    EXPECT_FLOAT_EQ(u.hand_x, 150 + 50);
    EXPECT_FLOAT_EQ(u.hand_y, 150 + 60);
    // With the team full the step is passed over and counted as done.
    UI_HelpTarget::Unit fifth;
    fifth.kind = 1;
    fifth.typeId = 24;
    screen_->own.push_back(fifth);
    EXPECT_EQ(UI_Help::checkHelp(7, screen_), nullptr);
    // Passing over the step moves the cursor for good, so the next call starts behind it.
    EXPECT_EQ(u.lvl, 2);
}

TEST_F(HelpTest, GiantStepAimsTheHandAndBecomesAnOrderStep) {
    helpInfoList = {helpStep(20, 1, 16)};
    USER_HELP_INFO& u = tutorial(20);
    UI_HelpTarget::Unit hero, giant;
    hero.kind = 1;
    hero.active = true;
    hero.rtype = 0;
    hero.position = {600, 200};
    giant.typeId = 535;
    giant.position = {700, 300};
    screen_->own = {hero};
    screen_->enemies = {giant};
    ASSERT_EQ(UI_Help::checkHelp(16, screen_), &u);
    // The giant is 100 to the right and 100 above the hero, which is 45 degrees upwards. Rotation
    // counts clockwise, so the sign is negative.
    EXPECT_NEAR(u.hand_rot, -45.0, 1e-4);
    EXPECT_FLOAT_EQ(u.hand_x, 600);
    EXPECT_FLOAT_EQ(u.hand_y, 260);  // head point
    // The panel moves by 295 to the left here: 600 - 295 = 305.
    EXPECT_FLOAT_EQ(u.bg_x, 305);    // right half: panel to the left
    EXPECT_FLOAT_EQ(u.bg_y, 180);    // hero in the lower half
    // After aiming, the step carries the type and trigger of the battle step tested above, so a
    // later walk with trigger 9 finds it.
    EXPECT_EQ(u.help->type, 12);
    EXPECT_EQ(u.help->ptype, 9);
}

// ---------------------------------------------------------------- touch filter

struct FilterCase {
    const char* name;
    int tD;
    bool insideBox;
    // Whether the layer below also receives the touch; endsStep is independent of it, as mode 2
    // ends the step and still swallows the touch.
    bool reachesScreen;
    bool endsStep;
};

TEST_F(HelpTest, TouchFilterPerTouchMode) {
    const FilterCase cases[] = {
        {"mode 0 outside", 0, false, true, true}, {"mode 1 inside", 1, true, true, true},
        {"mode 1 outside", 1, false, false, false}, {"mode 2 inside", 2, true, false, true},
        {"mode 2 outside", 2, false, false, true},
    };
    int below = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Counts the touches the help layer lets through. Answering false leaves the touch unclaimed,
    // so the probe does not take it from others.
    listener->onTouchBegan = [&below](engine::Touch*, engine::Event*) {
        ++below;
        return false;
    };
    engine::Layer* under = engine::Layer::create();
    // The order -1 puts the probe under the screen, so the help layer above is asked first.
    scene_->addChild(under, -1);
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, under);
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        below = 0;
        // The second step waits for trigger 2, so ending the first moves the cursor without
        // putting another step on screen.
        helpInfoList = {helpStep(3, 1, 0, -1, c.tD), helpStep(3, 2, 2)};
        userHelpInfoList.clear();
        USER_HELP_INFO& u = tutorial(3);
        screen_->partnerNotice = true;
        ASSERT_EQ(UI_Help::checkHelp(0, screen_), &u);
        layer()->showHelp(&u, 0, screen_, nullptr);
        // The box is 96 by 68 around the target, so it reaches 48 sideways and 34 up and down. An
        // offset of (47, -33) is just inside and 49 is just outside.
        tap(c.insideBox ? engine::Vec2(300 + 47, 200 - 33) : engine::Vec2(300 + 49, 200));
        EXPECT_EQ(below, c.reachesScreen ? 1 : 0);
        EXPECT_EQ(layer()->getIsShowing(), !c.endsStep);
        EXPECT_EQ(u.lvl, c.endsStep ? 2 : 1);
        EXPECT_FALSE(layer()->getIsTouchNext());
        // In the case that keeps its step up, the layer would ignore the next showHelp, so it is
        // hidden before the next round.
        layer()->hiddenHelp();
    }
}

TEST_F(HelpTest, CancelledTouchDoesNotEndTheStepLater) {
    helpInfoList = {helpStep(3, 1, 0, -1, 1), helpStep(3, 2, 2)};
    USER_HELP_INFO& u = tutorial(3);
    screen_->partnerNotice = true;
    ASSERT_EQ(UI_Help::checkHelp(0, screen_), &u);
    layer()->showHelp(&u, 0, screen_, nullptr);
    // A touch inside the box marks the step as ready to end on the lift. The cancel has to take
    // that mark back, or the next lift anywhere would end the step.
    press({300, 200});  // inside the hit box
    cancel({300, 200});
    EXPECT_FALSE(layer()->getIsTouchNext());
    EXPECT_TRUE(layer()->getIsShowing());
    // A touch outside the box is swallowed and the step stays.
    tap({300 + 49, 200});
    EXPECT_TRUE(layer()->getIsShowing());
    EXPECT_EQ(u.lvl, 1);
    tap({300, 200});
    EXPECT_FALSE(layer()->getIsShowing());
    EXPECT_EQ(u.lvl, 2);
}

TEST_F(HelpTest, HitBoxScalesWithTheStep) {
    helpInfoList = {helpStep(3, 1, 0)};
    // The scale multiplies the plain box of 96 by 68: 96 * 1.5 = 144 and 68 * 1.5 = 102. The box
    // stays centred on the target, and the ring grows by the same factor.
    helpInfoList[0].scale = 1.5f;
    USER_HELP_INFO& u = tutorial(3);
    screen_->partnerNotice = true;
    ASSERT_EQ(UI_Help::checkHelp(0, screen_), &u);
    layer()->showHelp(&u, 0, screen_, nullptr);
    const engine::Rect& box = layer()->getTouchRect();
    EXPECT_FLOAT_EQ(box.size.width, 144);
    EXPECT_FLOAT_EQ(box.size.height, 102);
    EXPECT_FLOAT_EQ(box.getMidX(), 300);
    EXPECT_FLOAT_EQ(box.getMidY(), 200);
    EXPECT_FLOAT_EQ(layer()->getRing()->getScale(), 1.5f);
}

TEST_F(HelpTest, ScreenEndedStepStaysUpAfterTouches) {
    // The last argument sets act_ot to 2, which leaves the end of the step to the screen. Touch
    // mode 0 would otherwise end it at the first tap.
    helpInfoList = {helpStep(3, 1, 0, -1, 0, 0, 2)};
    USER_HELP_INFO& u = tutorial(3);
    screen_->partnerNotice = true;
    ASSERT_EQ(UI_Help::checkHelp(0, screen_), &u);
    int shownCalls = 0, hiddenCalls = 0;
    layer()->showHelp(&u, 0, screen_, [&](bool shown) { (shown ? shownCalls : hiddenCalls)++; });
    tap({10, 10});
    tap({300, 200});
    EXPECT_TRUE(layer()->getIsShowing());
    EXPECT_EQ(u.lvl, 1);
    // The order a screen follows: hide the layer first, then move the cursor. Hiding calls the
    // callback with false and removes the touch listener.
    layer()->hiddenHelp();
    UI_Help::helpToNext(&u);
    EXPECT_EQ(shownCalls, 1);
    EXPECT_EQ(hiddenCalls, 1);
    EXPECT_FALSE(layer()->hasTouchListener());
}

TEST_F(HelpTest, ChainedStepShowsAtOnceWithTheSameCallback) {
    // Step 1 has pttype 0, which equals the trigger of step 2, so ending the first looks for the
    // second at once.
    helpInfoList = {helpStep(3, 1, 0, 0, 0), helpStep(3, 2, 0, -1, 1)};
    USER_HELP_INFO& u = tutorial(3);
    screen_->partnerNotice = true;
    ASSERT_EQ(UI_Help::checkHelp(0, screen_), &u);
    std::vector<bool> calls;
    layer()->showHelp(&u, 0, screen_, [&](bool shown) { calls.push_back(shown); });
    tap({10, 10});
    EXPECT_TRUE(layer()->getIsShowing());
    EXPECT_EQ(u.lvl, 2);
    EXPECT_EQ(layer()->getShowInfo()->help, &helpInfoList[1]);
    // The hide between the two showings is reported too, so a screen that pauses on true and
    // resumes on false stays in balance.
    EXPECT_EQ(calls, std::vector<bool>({true, false, true}));
}

TEST_F(HelpTest, ShowingPlacesPanelHeaderHandAndRing) {
    addSheet("helpPlist", {"help_bg.png"}, 320, 140);
    helpInfoList = {helpStep(3, 1, 0, -1, 2)};
    helpInfoList[0].s_cont = 1;
    USER_HELP_INFO& u = tutorial(3);
    screen_->partnerNotice = true;
    ASSERT_EQ(UI_Help::checkHelp(0, screen_), &u);
    layer()->showHelp(&u, 0, screen_, nullptr);
    EXPECT_FLOAT_EQ(layer()->getPanel()->getPositionX(), 560);
    // The panel picture is 320 wide, so its right edge is 160 from the centre, and the header
    // stands 10 beyond it.
    EXPECT_FLOAT_EQ(layer()->getHeader()->getPositionX(), 560 + 160 + 10);
    EXPECT_FLOAT_EQ(layer()->getHeader()->getPositionY(), 236);
    EXPECT_EQ(layer()->getText()->getString(), "step");
    EXPECT_FLOAT_EQ(layer()->getText()->getPositionX(), 30);
    EXPECT_EQ(layer()->getPanelLayer()->getPosition(), engine::Vec2(0, 0));
    ASSERT_NE(layer()->getHand(), nullptr);
    EXPECT_TRUE(layer()->getHand()->isVisible());
    EXPECT_EQ(layer()->getHand()->getPosition(), engine::Vec2(300, 200));
    EXPECT_FALSE(layer()->getRing()->isVisible());  // touch mode 2 has no ring
    // A second show while one is up is ignored.
    USER_HELP_INFO other;
    other.help = &helpInfoList[0];
    // The layer keeps the record it is showing. A caller has to hide the first step before another
    // can take its place.
    layer()->showHelp(&other, 0, screen_, nullptr);
    EXPECT_EQ(layer()->getShowInfo(), &u);
}

TEST_F(HelpTest, HandRotationOfAnEarlierStepDoesNotCarryOver) {
    helpInfoList = {helpStep(3, 1, 0, -1, 0), helpStep(3, 2, 0, -1, 0)};
    USER_HELP_INFO& u = tutorial(3);
    screen_->partnerNotice = true;
    ASSERT_EQ(UI_Help::checkHelp(0, screen_), &u);
    layer()->showHelp(&u, 0, screen_, nullptr);
    ASSERT_NE(layer()->getHand(), nullptr);
    layer()->getHand()->setRotation(-45.0f);  // as the battle does for the giant step
    // The tap ends step 1, and with no chained trigger the layer goes down. The second showing
    // uses the same layer, so a rotation left on the hand would still be there.
    tap({10, 10});
    ASSERT_EQ(UI_Help::checkHelp(0, screen_), &u);
    layer()->showHelp(&u, 0, screen_, nullptr);
    EXPECT_FLOAT_EQ(layer()->getHand()->getRotation(), 0.0f);
}

// ---------------------------------------------------------------- helpToNext

struct NextCase {
    const char* name;
    std::vector<int> nedSave;  // of steps 1..n
    int lvl, tsNum, tsMax;
    int wantLvl, wantTsNum, wantState;
    // What the row must hold afterwards. The test writes -1 into both columns first, so that pair
    // shows that no save took place.
    int savedState, savedTsNum;  // -1 -1: nothing written
};

TEST_F(HelpTest, HelpToNextCountsShowingsAndSaves) {
    // A step with ned_save 1 raises ts_num and writes it; reaching ts_max also sets state 1, as in
    // 2 + 1 = 3. With 2 this happens only when an earlier showing was counted: from 1 it becomes 2
    // and the cursor returns to 1, from 0 the cursor just moves on. Past the last step the cursor
    // restarts at 1 while ts_num is below ts_max; otherwise the tutorial ends.
    const NextCase cases[] = {
        {"plain step", {0, 0}, 1, 0, 2, 2, 0, 0, -1, -1},
        {"counted step", {1, 0}, 1, 0, 3, 2, 1, 0, 0, 1},
        {"last counted showing", {0, 1}, 2, 2, 3, 3, 3, 1, 1, 3},
        {"first-showing step, later showing", {1, 2}, 1, 1, 3, 1, 2, 0, 0, 2},
        {"first-showing step, first showing", {0, 2}, 1, 0, 3, 2, 0, 0, -1, -1},
        {"no further step, more showings", {0, 0}, 2, 1, 3, 1, 1, 0, -1, -1},
        {"no further step, showings done", {0, 0}, 2, 3, 3, 3, 3, 1, -1, -1},
    };
    for (const NextCase& c : cases) {
        SCOPED_TRACE(c.name);
        helpInfoList.clear();
        for (size_t i = 0; i < c.nedSave.size(); ++i)
            helpInfoList.push_back(helpStep(4, static_cast<int>(i) + 1, 3, -1, 1, c.nedSave[i]));
        userHelpInfoList.clear();
        USER_HELP_INFO& u = tutorial(4, c.lvl, c.tsNum, c.tsMax);
        // tutorial() has just stored state 0 and the starting count. Overwriting both makes a save
        // of state 0 distinguishable from no save.
        userDB->updateData("update user_help set state=-1,ts_num=-1 where id=4");
        // helpToNext works on the step the record points at. checkHelp normally sets that pointer,
        // so it is filled in by hand here.
        u.help = Game_Unpack::getHelpInfo(4, c.lvl);
        UI_Help::helpToNext(&u);
        EXPECT_EQ(u.lvl, c.wantLvl);
        EXPECT_EQ(u.ts_num, c.wantTsNum);
        EXPECT_EQ(u.state, c.wantState);
        EXPECT_EQ(saved(4), std::make_pair(c.savedState, c.savedTsNum));
    }
}

}  // namespace
