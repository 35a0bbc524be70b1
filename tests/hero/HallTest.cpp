// The partner hall: the strip of heroes, opening a hero's page, the door, the
// entry notices, the rating reward, scrolling and the transition table.
#include "HallFixture.h"

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/TouchInput.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "hero/Scene_HuoBan.h"
#include "hero/UI_HuoBan_Pro.h"
#include "hero/UI_JiBanDetails.h"
#include "hero/UI_Limit_FPro_Lvl.h"
#include "hero/UI_Unlock_NPC.h"
#include "net/NetPayload.h"
#include "scene/SceneIds.h"
#include "scene/Scene_Loading.h"
#include "tool/DragNode.h"
#include "tool/Tool.h"
#include "tool/UI_MsgBox.h"
#include "tool/UI_Show_Help.h"
#include "tool/UiKitSeams.h"

namespace {

// Looks only at direct children, in child order, and returns the first one that casts to T. Null
// means there is none, which the tests read as "this dialog is not up", so a dialog nested deeper
// would count as absent. The node itself must not be null.
template <typename T>
T* childOf(engine::Node* node) {
    for (engine::Node* n : node->getChildren())
        if (auto* found = dynamic_cast<T*>(n)) return found;
    return nullptr;
}

// Where a hero stands on the screen with the strip at its starting offset.
engine::Vec2 heroPoint(Scene_HuoBan* hall, int id) {
    // Figures carry the hero id as their tag, so an id without a figure gives null here and the
    // next line would crash. The conversion follows the strip as it stands now: after a scroll the
    // point has to be computed again.
    engine::Node* figure = hall->getStrip()->getChildByTag(id);
    return hall->getStrip()->convertToWorldSpace(figure->getPosition() + engine::Vec2(0, 60));
}

// Same idea as heroPoint: 60 points above the door's position, converted through the strip because
// the door scrolls with it.
engine::Vec2 doorPoint(Scene_HuoBan* hall) {
    return hall->getStrip()->convertToWorldSpace(hall->getDoor()->getPosition() + engine::Vec2(0, 60));
}

// ---------------------------------------------------------------- the strip

TEST_F(HallTest, EveryHeroStandsAtItsPoseAndTheWalletDecidesTheHints) {
    Options o;
    // Both sums equal a price exactly, so the hints expected below also prove that having just
    // enough counts as affordable. The 300 gold falls short of hero 22's 500, which covers the
    // other side.
    o.money = 30000;  // hero 7's price
    o.gold = 300;     // hero 12's price; hero 22 asks for 500
    o.owned = {4};
    start(o);
    Scene_HuoBan* hall = openHall();
    ASSERT_NE(hall, nullptr);
    // Asserted before the loop, since an empty list would let every check inside it pass without
    // running.
    ASSERT_EQ(hall->getHeroList().size(), 15u);
    EXPECT_EQ(hall->getFigures().size(), 15u);
    for (const FIGHT_NPC_INFO& hero : hall->getHeroList()) {
        SCOPED_TRACE(hero.id);
        auto* figure = dynamic_cast<engine::Armature*>(hall->getStrip()->getChildByTag(hero.id));
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->getArmatureName(), hero.npc->pic + "_HB");
        EXPECT_FLOAT_EQ(figure->getPositionX(), hero.npc->hb_posx);
        EXPECT_FLOAT_EQ(figure->getPositionY(), hero.npc->hb_posy);
        // A hero with hb_dir set is mirrored by a negative x scale, so the size stays 0.81 and
        // only the sign differs.
        EXPECT_FLOAT_EQ(figure->getScaleX(), hero.npc->hb_dir ? -0.81f : 0.81f);
        EXPECT_EQ(figure->getLocalZOrder(), hero.npc->hb_zorder + 1);
        // Plates and hints are children of the same strip as the figures. Each is found by the
        // hero id plus a fixed tag offset, so a missing child means that mark is not drawn.
        auto* plate = dynamic_cast<engine::Sprite*>(hall->getStrip()->getChildByTag(hero.id + Scene_HuoBan::kPlateTag));
        const bool hint = hall->getStrip()->getChildByTag(hero.id + Scene_HuoBan::kHintTag) != nullptr;
        if (hero.owned) {
            // Hero 4 is owned through the options. Hero 3 is not named there and is owned all the
            // same, which later tests rely on as the default state.
            EXPECT_TRUE(hero.id == 3 || hero.id == 4);
            EXPECT_EQ(figure->getOpacity(), 255);
            EXPECT_EQ(figure->getAnimation()->getCurrentMovementID(), "daiji");
            EXPECT_EQ(plate, nullptr);
            EXPECT_FALSE(hint);
            // The checks below describe heroes not owned, so an owned hero must leave the loop
            // body here.
            continue;
        }
        EXPECT_EQ(figure->getOpacity(), 140);
        ASSERT_NE(plate, nullptr);
        const bool marked = hero.id == 34 || hero.id == 39;
        EXPECT_EQ(plate->getResourceName(), marked ? "huoban_dzm_ts.png" : "huoban_dzm.png");
        // Hero 7 can be paid from the 30000 money and hero 12 from the 300 gold. A hint on any
        // other hero not owned, such as 22, fails here.
        EXPECT_EQ(hint, hero.id == 7 || hero.id == 12);
    }
    // The heroes not owned pulse together; the owned ones stay opaque.
    frames(90);
    // Opacity is a whole number while the pulse is fractional, so the pulse is cut down the same
    // way before the two are compared.
    const int pulse = static_cast<int>(hall->getPulse());
    EXPECT_LT(pulse, 140);
    EXPECT_EQ(hall->getStrip()->getChildByTag(7)->getOpacity(), pulse);
    EXPECT_EQ(hall->getStrip()->getChildByTag(4)->getOpacity(), 255);
    // Hints are not redrawn when the wallet changes.
    setPurse(0, 0);
    frames(2);
    // The hint outlives the empty purse, so it reflects the wallet at the time the strip was drawn
    // and not the present one.
    EXPECT_NE(hall->getStrip()->getChildByTag(7 + Scene_HuoBan::kHintTag), nullptr);
}

TEST_F(HallTest, TheStripStartsCentredAndScrollsOnlyWithinItsEnds) {
    start();
    Scene_HuoBan* hall = openHall();
    ASSERT_NE(hall, nullptr);
    engine::ScrollView* view = hall->getScrollView();
    EXPECT_FLOAT_EQ(hall->getStrip()->getContentSize().width, 2640);
    EXPECT_FLOAT_EQ(hall->getMinOffset(), 1136 - 2640);
    // With a view of 1136 and a strip of 2640 the lowest offset is -1504, and the centred start is
    // half of that, -752.
    EXPECT_FLOAT_EQ(view->getContentOffset().x, (1136 - 2640) / 2.0f);
    // From -752 this would reach -5752, so it must be held at -1504. The 40 points of vertical
    // movement must be dropped, because the strip moves sideways only.
    hall->scrollViewMove(-5000, 40);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, hall->getMinOffset());
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0);
    hall->scrollViewMove(9000, 0);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0);
    // A fling past the end stops there.
    ASSERT_TRUE(play.drag(engine::Vec2(300, 300), engine::Vec2(900, 300), 4));
    // The strip already stands at offset 0 when the drag to the right begins. The 30 frames give
    // any automatic scrolling time to run, so the last check shows that it has stopped and not
    // merely not begun.
    frames(30);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0);
    EXPECT_FALSE(hall->getDragNode()->isAutoScrolling());
}

TEST_F(HallTest, ATapOnAHeroOpensItsPageAndADragDoesNot) {
    start();
    Scene_HuoBan* hall = openHall();
    ASSERT_NE(hall, nullptr);
    UI_HuoBan_Pro* page = hall->getProPage();
    // The finger comes up only 25 points from where it went down, still close to the figure. That
    // movement alone must turn the tap into a drag.
    ASSERT_TRUE(play.drag(heroPoint(hall, 7), heroPoint(hall, 7) + engine::Vec2(25, 0), 3));
    EXPECT_FALSE(page->isVisible());
    // -1 stands for no current hero.
    EXPECT_EQ(hall->getCurrentHero(), -1);
    ASSERT_TRUE(play.tap(heroPoint(hall, 7)));
    EXPECT_TRUE(page->isVisible());
    ASSERT_NE(page->getShownHero(), nullptr);
    EXPECT_EQ(page->getShownHero()->id, 7);
    EXPECT_EQ(hall->getCurrentHero(), 7);
    // Closing the page forgets the current hero.
    seconds(0.5f);
    // The half seconds before and after let the page finish opening and then closing. The page is
    // hidden and reused, not destroyed, so the pointer taken at the start stays usable.
    ASSERT_TRUE(tapNode(page->getCloseButton()));
    seconds(0.5f);
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(page->getShownHero(), nullptr);
    EXPECT_EQ(hall->getCurrentHero(), -1);
}

TEST_F(HallTest, TheDoorOpensTheSummonDialogUnlessTheTouchMovesOrIsTakenBack) {
    start();
    Scene_HuoBan* hall = openHall();
    ASSERT_NE(hall, nullptr);
    UI_Unlock_NPC* dialog = hall->getSummonDialog();
    ASSERT_TRUE(play.press(doorPoint(hall)));
    EXPECT_TRUE(hall->isDoorPressed());
    EXPECT_EQ(hall->getDoor()->getAnimation()->getCurrentMovementID(), "anxia");
    // Moving 20 points drops the pressed state at once, and the release that follows must not
    // bring the tap back.
    ASSERT_TRUE(play.move(doorPoint(hall) + engine::Vec2(0, 20)));
    EXPECT_FALSE(hall->isDoorPressed());
    EXPECT_EQ(hall->getDoor()->getAnimation()->getCurrentMovementID(), "daiji");
    ASSERT_TRUE(play.release());
    EXPECT_FALSE(dialog->isVisible());

    ASSERT_TRUE(play.press(doorPoint(hall)));
    // The cancel goes straight to the engine's touch input, which takes window coordinates, so the
    // point is converted first.
    const engine::Vec2 w = engine::TouchInput::windowPoint(doorPoint(hall));
    engine::TouchInput::cancelled(0, w.x, w.y);
    EXPECT_FALSE(hall->isDoorPressed());
    // The release after the cancel ends the simulated press, and it must not open the dialog
    // either.
    ASSERT_TRUE(play.release());
    EXPECT_FALSE(dialog->isVisible());

    // A press and release without movement is the one case of the three that opens the dialog, and
    // it opens in random mode.
    ASSERT_TRUE(play.tap(doorPoint(hall)));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isRandomMode());
}

// ---------------------------------------------------------------- opening on a hero

TEST_F(HallTest, AHeroIdOpensItsPageAtOnceAndSkipsTheNotices) {
    Options o;
    // Two chapters plus the switch below are what bring up the new unlock box on a plain entry.
    // Setting them here shows that the hero id is what holds it back.
    o.chapters = 2;
    start(o);
    userSetting.s_h_gn = 1;
    // The second argument asks for the advice picture as well, so all three notices have a reason
    // to appear and none may.
    Scene_HuoBan* hall = openHall(7, 1);
    ASSERT_NE(hall, nullptr);
    ASSERT_NE(hall->getProPage()->getShownHero(), nullptr);
    EXPECT_EQ(hall->getProPage()->getShownHero()->id, 7);
    EXPECT_TRUE(hall->getProPage()->isVisible());
    EXPECT_EQ(hall->getCurrentHero(), 7);
    // Gives a notice that might be added some frames after entry time to show up before its
    // absence is checked.
    frames(30);
    EXPECT_EQ(childOf<UI_Show_Help>(hall), nullptr);
    EXPECT_EQ(childOf<UI_Limit_FPro_Lvl>(hall), nullptr);
    EXPECT_EQ(childOf<UI_MsgBox>(hall), nullptr);
    // Skipping the box must not use up its single showing: the mark stays 0, so a later plain
    // visit can still show it.
    EXPECT_EQ(userSetting.fx_ts, 0);
}

TEST_F(HallTest, TheTransitionSceneBuildsTheHallForScreenEleven) {
    start();
    Scene_Loading::TargetFactory factory = Scene_Loading::targetFactory(SceneId::kPartnerHall);
    // An unknown screen would give an empty factory, and calling that would throw, so it is
    // checked first.
    ASSERT_TRUE(static_cast<bool>(factory));
    engine::Scene* scene = factory(7, 0);
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->runWithScene(scene);
    frames(1);
    Scene_HuoBan* hall = Scene_HuoBan::getRunningInstance();
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->getProPage()->getShownHero()->id, 7);
    // Once the hall is gone there is no instance.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    // The replaced scene is let go once a frame has run. Both the hall's own instance and the one
    // seen through UiKitSeams must be cleared by then, or callers would reach a destroyed hall.
    frames(1);
    EXPECT_EQ(Scene_HuoBan::getInstance(), nullptr);
    EXPECT_EQ(UiKitSeams::partnerHall(), nullptr);
}

TEST_F(HallTest, ButtonsLeadToTheWorldAndTheCodex) {
    start();
    Scene_HuoBan* hall = openHall();
    ASSERT_NE(hall, nullptr);
    ASSERT_TRUE(tapNode(named(hall, "huoban_menu_shj")));
    frames(1);
    // Starting from -1 shows that nextSceneId really filled the value: the codex is asked for with
    // 0, meaning no particular hero.
    int a = -1, b = -1;
    EXPECT_EQ(nextSceneId(&a, &b), 12);
    EXPECT_EQ(a, 0);
    // The first button has already left the hall, so a new one is opened for the second button.
    hall = openHall();
    ASSERT_TRUE(tapNode(named(hall, "menu_close")));
    frames(1);
    EXPECT_EQ(nextSceneId(), 10);
}

// ---------------------------------------------------------------- entry notices

TEST_F(HallTest, TheAdviceFlagShowsItsPicture) {
    start();
    // A hero id of 0 opens no page, which leaves the entry free to act on the advice flag.
    Scene_HuoBan* hall = openHall(0, 1);
    ASSERT_NE(hall, nullptr);
    UI_Show_Help* advice = childOf<UI_Show_Help>(hall);
    ASSERT_NE(advice, nullptr);
    EXPECT_FLOAT_EQ(advice->getPicture()->getContentSize().width, 800);
    seconds(0.3f);
    // After 0.3 seconds the picture must have come to rest at full size.
    EXPECT_FLOAT_EQ(advice->getPicture()->getScale(), 1.0f);
    // The advice takes the place of the level limit notice, which a plain entry would show.
    EXPECT_EQ(childOf<UI_Limit_FPro_Lvl>(hall), nullptr);
}

TEST_F(HallTest, TheNewUnlockKindBoxShowsOnceWithTwoChaptersAndTheSwitchOn) {
    Options o;
    o.chapters = 2;
    start(o);
    userSetting.s_h_gn = 1;
    Scene_HuoBan* hall = openHall();
    ASSERT_NE(hall, nullptr);
    UI_MsgBox* box = childOf<UI_MsgBox>(hall);
    ASSERT_NE(box, nullptr);
    // Far above the level limit notice at 310 and the bonds picture at 100, so the box covers
    // both.
    EXPECT_EQ(box->getLocalZOrder(), 1000000);
    EXPECT_EQ(childOf<UI_Limit_FPro_Lvl>(hall), nullptr);
    // The mark is checked in memory and in the database. If only the memory copy changed, the box
    // would come back after a restart.
    EXPECT_EQ(userSetting.fx_ts, 1);
    EXPECT_EQ(rows("select fx_ts from user_setting")[0].value(0), "1");
    // OK opens hero 39's page.
    seconds(0.3f);
    ASSERT_TRUE(tapNode(box->getOkItem()));
    seconds(0.5f);
    ASSERT_NE(hall->getProPage()->getShownHero(), nullptr);
    EXPECT_EQ(hall->getProPage()->getShownHero()->id, NPC_YUDI_ID);
    // The next visit shows the level-limit notice instead.
    hall = openHall();
    // The settings carry over from the first visit, so fx_ts is still 1. That alone keeps the box
    // away now, and the level limit notice gets its turn.
    EXPECT_EQ(childOf<UI_MsgBox>(hall), nullptr);
    EXPECT_NE(childOf<UI_Limit_FPro_Lvl>(hall), nullptr);
}

TEST_F(HallTest, TheBoxIsSkippedButRememberedWhenHeroThirtyNineIsOwned) {
    Options o;
    o.chapters = 2;
    o.owned = {NPC_YUDI_ID};
    start(o);
    userSetting.s_h_gn = 1;
    Scene_HuoBan* hall = openHall();
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(childOf<UI_MsgBox>(hall), nullptr);
    // Marking the box as seen uses up this entry's notice even though no box appears, so the level
    // limit notice does not step in on the same visit.
    EXPECT_EQ(childOf<UI_Limit_FPro_Lvl>(hall), nullptr);
    EXPECT_EQ(userSetting.fx_ts, 1);
}

TEST_F(HallTest, TheLevelLimitStripLetsTouchesThroughAndLeavesAfterTwoAndAHalfSeconds) {
    start();
    Scene_HuoBan* hall = openHall();
    ASSERT_NE(hall, nullptr);
    UI_Limit_FPro_Lvl* notice = childOf<UI_Limit_FPro_Lvl>(hall);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getLocalZOrder(), 310);
    EXPECT_EQ(notice->getState(), UI_Limit_FPro_Lvl::BUILT);
    // By now the notice has slid in and rests 60 points below its starting line, which is the
    // closed strip.
    seconds(0.45f);
    EXPECT_EQ(notice->getState(), UI_Limit_FPro_Lvl::STRIP);
    EXPECT_FLOAT_EQ(notice->getPositionY(), -60);
    // A touch on the hall below goes through.
    ASSERT_TRUE(play.press(doorPoint(hall)));
    EXPECT_TRUE(hall->isDoorPressed());
    // Moving off the door by 30 points cancels its press, so the release opens no summon dialog
    // over the notice being timed.
    ASSERT_TRUE(play.move(doorPoint(hall) + engine::Vec2(30, 0)));
    ASSERT_TRUE(play.release());
    seconds(2.5f);
    EXPECT_EQ(notice->getState(), UI_Limit_FPro_Lvl::CLOSING);
    seconds(0.25f);
    // The notice removes itself when its closing movement ends, so its old pointer must not be
    // used from here on. The hall is searched afresh instead.
    EXPECT_EQ(childOf<UI_Limit_FPro_Lvl>(hall), nullptr);
}

TEST_F(HallTest, TheOpenPanelSwallowsTouchesAndLeavesAfterTenSeconds) {
    start();
    Scene_HuoBan* hall = openHall();
    ASSERT_NE(hall, nullptr);
    UI_Limit_FPro_Lvl* notice = childOf<UI_Limit_FPro_Lvl>(hall);
    ASSERT_NE(notice, nullptr);
    // The notice has to be in its strip state before a tap can open it, hence the wait.
    seconds(0.45f);
    // A touch on the strip opens the panel; its explanation lines show.
    ASSERT_TRUE(play.tap(engine::Vec2(568, 620)));
    EXPECT_EQ(notice->getState(), UI_Limit_FPro_Lvl::OPEN);
    EXPECT_FALSE(notice->getLine(0)->isVisible());
    EXPECT_TRUE(notice->getLine(4)->isVisible());
    seconds(0.25f);
    // Fully open, the panel has moved by its own height, where the closed strip had moved by only
    // 60.
    EXPECT_FLOAT_EQ(notice->getPositionY(), -notice->getPanel()->getContentSize().height);
    // The panel has been open for 9.25 seconds after this wait, still short of ten. The further
    // 1.1 seconds bring it to 10.35, past the limit.
    seconds(9.0f);
    EXPECT_EQ(notice->getState(), UI_Limit_FPro_Lvl::OPEN);
    seconds(1.1f);
    EXPECT_EQ(notice->getState(), UI_Limit_FPro_Lvl::CLOSING);
    seconds(0.25f);
    EXPECT_EQ(childOf<UI_Limit_FPro_Lvl>(hall), nullptr);

    // Another visit: a touch outside the open panel closes it and goes no further.
    hall = openHall();
    notice = childOf<UI_Limit_FPro_Lvl>(hall);
    ASSERT_NE(notice, nullptr);
    seconds(0.45f);
    ASSERT_TRUE(play.tap(engine::Vec2(568, 620)));
    seconds(0.25f);
    ASSERT_TRUE(play.press(doorPoint(hall)));
    // The press lands on the door but is swallowed by the open panel. Closing starts on the press
    // itself, before the finger is lifted.
    EXPECT_FALSE(hall->isDoorPressed());
    EXPECT_EQ(notice->getState(), UI_Limit_FPro_Lvl::CLOSING);
    ASSERT_TRUE(play.release());
}

TEST_F(HallTest, TheLimitTextsShowTheCapUpToFive) {
    Options o;
    o.chapters = 6;
    start(o);
    // Built directly, without a hall, because only its texts matter here.
    UI_Limit_FPro_Lvl* notice = UI_Limit_FPro_Lvl::createLimit(6);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getLine(0)->getString(), Tool::getStringFormat("TS_LIMIT_NPC_PRO_LVL_J", {5}));
    EXPECT_EQ(notice->getLine(1)->getString(), Tool::getStringFormat("TS_LIMIT_NPC_PRO_LVL_1", {6, 6}));
    EXPECT_EQ(notice->getLine(2)->getString(), Tool::getStringFormat("TS_LIMIT_NPC_PRO_LVL_2", {5}));
    // A percent sign left in a line means a placeholder that got no argument.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(notice->getLine(i)->getString().find('%'), std::string::npos) << i;
}

// ---------------------------------------------------------------- rating reward

TEST_F(HallTest, TheRatingRewardIsGrantedOnceOnEntry) {
    start();
    // State 1 means the reward is due and 2 that it has been given. It is saved as well, so that
    // memory and database agree before the hall opens.
    userSetting.pj_state = 1;
    saveSettings();
    Scene_HuoBan* hall = openHall();
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(userSetting.pj_state, 2);
    EXPECT_EQ(rows("select pj_state from user_setting")[0].value(0), "2");
    EXPECT_EQ(ownedInDatabase(NPC_CHANGE_ID), 1);
    FIGHT_NPC_INFO* hero = heroOf(hall, NPC_CHANGE_ID);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->owned, 1);
    // A hero given as a reward starts at the initial star of its type.
    EXPECT_EQ(hero->star, hero->npc->init_star);
    // The strip must already show the hero as owned: opaque, without a plate and without the
    // rating badge.
    EXPECT_EQ(hall->getStrip()->getChildByTag(NPC_CHANGE_ID)->getOpacity(), 255);
    EXPECT_EQ(hall->getStrip()->getChildByTag(NPC_CHANGE_ID + Scene_HuoBan::kPlateTag), nullptr);
    EXPECT_EQ(hall->getRatingBadge(), nullptr);
    // A later return to the foreground gives nothing more.
    UI_MsgBox::checkTCAutoPJCallBackMsgBox();
    // With the state at 2 the check finds nothing due, so it neither opens a box nor adds a second
    // row for the hero.
    EXPECT_EQ(childOf<UI_MsgBox>(hall), nullptr);
    EXPECT_EQ(ownedInDatabase(NPC_CHANGE_ID), 1);
}

TEST_F(HallTest, TheForegroundCheckRewardsOnTheRunningHall) {
    start();
    Scene_HuoBan* hall = openHall();
    ASSERT_NE(hall, nullptr);
    // Set only after the hall is open, so that the entry itself cannot pay out the reward and the
    // foreground check has to.
    userSetting.pj_state = 1;
    saveSettings();
    UI_MsgBox::checkTCAutoPJCallBackMsgBox();
    EXPECT_EQ(userSetting.pj_state, 2);
    EXPECT_EQ(heroOf(hall, NPC_CHANGE_ID)->owned, 1);
    // The check also makes the rewarded hero the current one, which a reward on entry is not asked
    // to do.
    EXPECT_EQ(hall->getCurrentHero(), NPC_CHANGE_ID);
    UI_MsgBox* box = childOf<UI_MsgBox>(hall);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getKind(), UI_MsgBox::KIND_PJ);
}

TEST_F(HallTest, ARewardThatCannotBeSavedChangesNothing) {
    start();
    userSetting.pj_state = 1;
    saveSettings();
    // Makes the database refuse the row for the new hero, which is the step that the state change
    // depends on.
    refuseWrites("my_fight_npc", "insert");
    Scene_HuoBan* hall = openHall();
    ASSERT_NE(hall, nullptr);
    // The state must stay at 1 in memory and on disk. If it moved to 2 without the hero being
    // stored, the reward would be lost, since state 2 gives nothing more.
    EXPECT_EQ(userSetting.pj_state, 1);
    EXPECT_EQ(rows("select pj_state from user_setting")[0].value(0), "1");
    EXPECT_EQ(ownedInDatabase(NPC_CHANGE_ID), 0);
    EXPECT_EQ(heroOf(hall, NPC_CHANGE_ID)->owned, 0);
}

TEST_F(HallTest, WithTheSwitchOnHeroThirtyFourAsksForARatingFirst) {
    start();
    userSetting.s_h_gn = 1;
    Scene_HuoBan* hall = openHall();
    ASSERT_NE(hall, nullptr);
    ASSERT_NE(hall->getRatingBadge(), nullptr);
    EXPECT_TRUE(hall->getRatingBadge()->isVisible());
    // From -752 this is held at -1504, the right end of the strip. The tap point below is computed
    // after the scroll and so matches the new offset.
    hall->scrollViewMove(-2000, 0);
    ASSERT_TRUE(play.tap(heroPoint(hall, NPC_CHANGE_ID)));
    UI_MsgBox* box = childOf<UI_MsgBox>(hall);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getKind(), UI_MsgBox::KIND_PJ);
    EXPECT_FALSE(hall->getProPage()->isVisible());
    // The box has to go first, or it would be in the way of the next tap on the same hero.
    box->removeFromParent();
    // With the reward due, the same tap no longer asks for a rating and opens the page.
    userSetting.pj_state = 1;
    ASSERT_TRUE(play.tap(heroPoint(hall, NPC_CHANGE_ID)));
    EXPECT_TRUE(hall->getProPage()->isVisible());
    // The server switch turned off hides the badge.
    userSetting.s_h_gn = 0;
    // Message 4 makes the hall look at the switch again. Changing the setting alone does not touch
    // a badge already drawn.
    hall->autoNetThreadCallBack(4, NetPayload());
    EXPECT_FALSE(hall->getRatingBadge()->isVisible());
}

// ---------------------------------------------------------------- bonds picture

TEST_F(HallTest, TheBondsPictureClosesOnATapOutsideButNotOnADragFromInside) {
    Options o;
    // The bonds button exists only with this language type, as the next test shows for the default
    // one.
    o.languageType = 1;
    start(o);
    Scene_HuoBan* hall = openHall();
    ASSERT_NE(hall, nullptr);
    ASSERT_TRUE(tapNode(named(hall, "menu_bonds")));
    UI_JiBanDetails* bonds = childOf<UI_JiBanDetails>(hall);
    ASSERT_NE(bonds, nullptr);
    EXPECT_EQ(bonds->getLocalZOrder(), 100);
    seconds(0.3f);
    EXPECT_FLOAT_EQ(bonds->getContentLayer()->getPositionY(), 0);
    // The picture starts with its top at the top of the frame.
    const engine::Vec2 offset = bonds->getScrollView()->getContentOffset();
    // Offsets count from the bottom of the content, so a picture taller than the frame needs a
    // negative start. A picture of 1000 in a frame of 500 would start at -500.
    EXPECT_FLOAT_EQ(offset.y, UI_JiBanDetails::kViewHeight - bonds->getPicture()->getContentSize().height);
    ASSERT_TRUE(play.drag(engine::Vec2(568, 320), engine::Vec2(568, 630), 6));
    seconds(0.3f);
    // Comparing with the same pointer shows that the picture stayed open, and was not closed and
    // opened again.
    ASSERT_EQ(childOf<UI_JiBanDetails>(hall), bonds);
    ASSERT_TRUE(play.tap(engine::Vec2(20, 20)));
    seconds(0.3f);
    EXPECT_EQ(childOf<UI_JiBanDetails>(hall), nullptr);
}

TEST_F(HallTest, OnlyTheInternationalEditionHasTheBondsButton) {
    start();
    Scene_HuoBan* hall = openHall();
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(named(hall, "menu_bonds"), nullptr);
}

// ---------------------------------------------------------------- the page in the hall

engine::Vec2 arrowPoint(UI_HuoBan_Pro* page, bool forward) {
    // The arrow's rectangle is in the content layer's coordinates, so its middle is converted from
    // there. This works for a hidden arrow too, which the test of a lone hero uses.
    const engine::Rect r = page->getArrowRect(forward);
    return page->getContentLayer()->convertToWorldSpace(engine::Vec2(r.getMidX(), r.getMidY()));
}

TEST_F(HallTest, ThePageFlipsOnlyAmongHeroesOfTheSameOwnedState) {
    start();
    Scene_HuoBan* hall = openHall(7, 0);
    ASSERT_NE(hall, nullptr);
    UI_HuoBan_Pro* page = hall->getProPage();
    // Lets the page finish opening, so the arrow points computed below are at their final places.
    seconds(0.3f);
    EXPECT_TRUE(page->getArrowsInUse());
    EXPECT_TRUE(page->getArrow(true)->isVisible());
    // Not owned after 7 in list order: 9; before it: 6, then 5 (3 is owned).
    ASSERT_TRUE(play.tap(arrowPoint(page, true)));
    EXPECT_EQ(page->getShownHero()->id, 9);
    // The hall's current hero has to follow each flip, since the hall acts on it later.
    EXPECT_EQ(hall->getCurrentHero(), 9);
    ASSERT_TRUE(play.tap(arrowPoint(page, false)));
    ASSERT_TRUE(play.tap(arrowPoint(page, false)));
    // The two taps go from 9 to 7 and on to 6. Three more then end on 1 without stopping at hero
    // 3, who is owned.
    EXPECT_EQ(page->getShownHero()->id, 6);
    ASSERT_TRUE(play.tap(arrowPoint(page, false)));
    ASSERT_TRUE(play.tap(arrowPoint(page, false)));
    ASSERT_TRUE(play.tap(arrowPoint(page, false)));
    EXPECT_EQ(page->getShownHero()->id, 1);
    // From the first, backward goes round to the last.
    ASSERT_TRUE(play.tap(arrowPoint(page, false)));
    EXPECT_EQ(page->getShownHero()->id, 39);
}

TEST_F(HallTest, AHeroAloneInItsStateHasNoArrowsAndTapsThereDoNothing) {
    start();
    // Hero 3 is the only one owned by default, so there is nobody to flip to.
    Scene_HuoBan* hall = openHall(3, 0);
    ASSERT_NE(hall, nullptr);
    UI_HuoBan_Pro* page = hall->getProPage();
    seconds(0.3f);
    EXPECT_FALSE(page->getArrowsInUse());
    EXPECT_FALSE(page->getArrow(true)->isVisible());
    EXPECT_FALSE(page->getArrow(false)->isVisible());
    // The arrows are hidden but their places still exist. The taps aim there to show that hiding
    // them also switches them off.
    ASSERT_TRUE(play.tap(arrowPoint(page, true)));
    ASSERT_TRUE(play.tap(arrowPoint(page, false)));
    EXPECT_EQ(page->getShownHero()->id, 3);
}

TEST_F(HallTest, TheInviteKindNeedsTwoChaptersAndTheSwitch) {
    struct {
        int chapters;
        int sw;
        bool button;
    } cases[] = {{1, 1, false}, {2, 0, false}, {2, 1, true}};
    for (const auto& c : cases) {
        // Puts both settings into one number for the failure message: 21 is two chapters with the
        // switch on.
        SCOPED_TRACE(c.chapters * 10 + c.sw);
        Options o;
        o.chapters = c.chapters;
        start(o);
        userSetting.s_h_gn = c.sw;
        // The number of invites so far, which the text shows as 2 out of 5.
        userSetting.fx_num = 2;
        Scene_HuoBan* hall = openHall(NPC_YUDI_ID, 0);
        ASSERT_NE(hall, nullptr);
        UI_HuoBan_Pro* page = hall->getProPage();
        seconds(0.3f);
        const std::string text = c.button ? Tool::getStringFormat("STR_QOV_UNLOCK_TYPE_6", {2, 5})
                                          : Tool::getString("STR_QOV_UNLOCK_TYPE_6_1");
        EXPECT_EQ(page->getLockText()->getString(), text);
        EXPECT_EQ(page->getUnlockButton()->isVisible(), c.button);
        if (c.button) {
            ASSERT_TRUE(tapNode(page->getUnlockButton()));
            frames(1);
            int a = -1;
            EXPECT_EQ(nextSceneId(&a), 10);
            // The world map receives 2 as its first argument here, so it can tell this visit from
            // a plain return.
            EXPECT_EQ(a, 2);
        }
        // Each case needs a fresh start, so the environment is taken down by hand. The framework
        // calls TearDown once more after the test, so it must bear a second call.
        TearDown();
        harness.reset();
    }
}

TEST_F(HallTest, TheCodexButtonGoesToTheCodexOnTheShownHero) {
    start();
    Scene_HuoBan* hall = openHall(3, 0);
    ASSERT_NE(hall, nullptr);
    seconds(0.3f);
    ASSERT_TRUE(tapNode(hall->getProPage()->getCodexButton()));
    frames(1);
    int a = -1, b = -1;
    EXPECT_EQ(nextSceneId(&a, &b), 12);
    // The page passes on its shown hero, where the hall's own codex button passes 0.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 0);
}

TEST_F(HallTest, AServerSwitchOnClosesThePageOfTheRatingHero) {
    start();
    // With the switch off, hero 34 opens like any other, which gives the later message a page to
    // close.
    userSetting.s_h_gn = 0;
    Scene_HuoBan* hall = openHall(NPC_CHANGE_ID, 0);
    ASSERT_NE(hall, nullptr);
    seconds(0.3f);
    userSetting.s_h_gn = 1;
    hall->autoNetThreadCallBack(4, NetPayload());
    seconds(0.5f);
    EXPECT_FALSE(hall->getProPage()->isVisible());
    EXPECT_EQ(hall->getCurrentHero(), -1);
}

// From the close on, the page buys no tier and unlocks no hero: touches on
// its rows and its unlock button while it shrinks away do nothing.
TEST_F(HallTest, AClosingPageSellsNoTierAndUnlocksNoHero) {
    Options o;
    // Enough for a tier and for hero 7's price of 30000, so a purchase that does not happen cannot
    // be put down to lack of money.
    o.money = 100000;
    start(o);
    Scene_HuoBan* hall = openHall(3, 0);
    ASSERT_NE(hall, nullptr);
    seconds(0.5f);
    UI_HuoBan_Pro* page = hall->getProPage();
    const engine::Rect r = page->getRowRect(0);
    const engine::Vec2 row = page->getContentLayer()->convertToWorldSpace(engine::Vec2(r.getMidX(), r.getMidY()));
    ASSERT_TRUE(play.tap(row));
    // The first tap only selects the row. The tap after the close therefore meets a row already
    // selected.
    ASSERT_EQ(page->getSelectedRow(), 0);
    seconds(0.3f);
    ASSERT_TRUE(tapNode(page->getCloseButton()));
    // No time passes between the close and this tap, so it arrives while the page is still
    // shrinking.
    ASSERT_TRUE(play.tap(row));
    seconds(0.5f);
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(heroOf(hall, 3)->hp_lvl, 0);
    EXPECT_EQ(Game_Unpack::getMoney(), 100000);
    // The purse is checked in memory and as saved, because a purchase would touch both.
    EXPECT_EQ(savedMoney(), 100000);

    ASSERT_TRUE(play.tap(heroPoint(hall, 7)));
    seconds(0.5f);
    // Equal pointers show that the page works on the hall's own record of the hero, so a change
    // made by one is seen by the other.
    ASSERT_EQ(page->getShownHero(), heroOf(hall, 7));
    ASSERT_TRUE(page->getUnlockButton()->isVisible());
    ASSERT_TRUE(tapNode(page->getCloseButton()));
    ASSERT_TRUE(tapNode(page->getUnlockButton()));
    seconds(0.5f);
    EXPECT_FALSE(heroOf(hall, 7)->owned);
    EXPECT_EQ(ownedInDatabase(7), 0);
    EXPECT_EQ(Game_Unpack::getMoney(), 100000);
    EXPECT_FALSE(hall->getSummonDialog()->isVisible());
}

// An unlock whose presentation ends after the page has gone still shows the
// bought hero owned on the strip.
TEST_F(HallTest, AnUnlockPresentedAfterThePageClosedShowsTheHeroOwned) {
    Options o;
    o.money = 30000;
    start(o);
    Scene_HuoBan* hall = openHall(7, 0);
    ASSERT_NE(hall, nullptr);
    seconds(0.5f);
    UI_HuoBan_Pro* page = hall->getProPage();
    // Called directly, without a tap. The hero counts as owned at once, while the summon dialog is
    // still presenting it.
    page->unlockNPC(nullptr);
    ASSERT_TRUE(heroOf(hall, 7)->owned);
    ASSERT_TRUE(hall->getSummonDialog()->isVisible());
    page->closeUI(nullptr);
    seconds(0.5f);
    // With no current hero left, the end of the presentation cannot rely on it to find the figure
    // to redraw.
    ASSERT_EQ(hall->getCurrentHero(), -1);
    hall->getSummonDialog()->removeThis(nullptr);
    frames(2);
    EXPECT_EQ(hall->getStrip()->getChildByTag(7 + Scene_HuoBan::kPlateTag), nullptr);
    EXPECT_EQ(hall->getStrip()->getChildByTag(7 + Scene_HuoBan::kHintTag), nullptr);
    EXPECT_EQ(hall->getStrip()->getChildByTag(7)->getOpacity(), 255);
    EXPECT_FALSE(page->isVisible());
    // Ending the presentation must not bring the closed page back.
    EXPECT_EQ(page->getShownHero(), nullptr);
}

TEST_F(HallTest, DeliveredGiftPackHeroesAppearOwnedInPlace) {
    start();
    Scene_HuoBan* hall = openHall(CZLB_SEND_NPC_ID, 0);
    ASSERT_NE(hall, nullptr);
    seconds(0.3f);
    // Remembers where the list's storage begins. The page keeps a pointer to one of its entries,
    // so rebuilding the list elsewhere would leave that pointer dangling.
    const FIGHT_NPC_INFO* before = hall->getHeroList().data();
    FIGHT_NPC_INFO* shown = hall->getProPage()->getShownHero();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->owned);
    // The purchase delivery wrote the hero; the worker reports it.
    Game_Unpack::insertUserFightNPC(CZLB_SEND_NPC_ID);
    // Message 1 makes the hall look for newly delivered heroes, whose rows are already in the
    // database by then.
    hall->autoNetThreadCallBack(1, NetPayload());
    EXPECT_EQ(hall->getHeroList().data(), before);
    EXPECT_EQ(hall->getProPage()->getShownHero(), shown);
    // Read through the pointer taken before the delivery, so the record was updated where it
    // stands.
    EXPECT_TRUE(shown->owned);
    // The open page refreshes too: its button for owned heroes appears without the page being
    // reopened.
    EXPECT_TRUE(hall->getProPage()->getMaxButton()->isVisible());
    EXPECT_EQ(hall->getStrip()->getChildByTag(CZLB_SEND_NPC_ID)->getOpacity(), 255);
    EXPECT_EQ(hall->getStrip()->getChildByTag(CZLB_SEND_NPC_ID + Scene_HuoBan::kPlateTag), nullptr);
    // Nothing new: nothing changes.
    hall->autoNetThreadCallBack(1, NetPayload());
    EXPECT_EQ(hall->getHeroList().data(), before);
}

}  // namespace
