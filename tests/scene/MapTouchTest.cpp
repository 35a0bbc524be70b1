// Touching the chapter map: taps and drags, what a tap hits, the stage-entry
// decision (stamina, the team's level, hard mode), the scroll limits and
// flings, the tutorial's hold and a cancelled touch.
#include "MapFixture.h"

#include "engine/TouchInput.h"

#include "tool/DragNode.h"

namespace scenetest {
namespace {

using engine::Vec2;

// Adds a full touch with one move between press and release, and a reading of the view's
// horizontal scroll, to the shared map fixture.
class MapTouchTest : public MapTest {
protected:
    // A press at from, one move to to, a release there.
    ::testing::AssertionResult touch(const Vec2& from, const Vec2& to) {
        ::testing::AssertionResult pressed = play.press(from);
        // The first step that fails is handed back, so the caller's assertion reports that step
        // and no later one runs.
        if (!pressed) return pressed;
        ::testing::AssertionResult moved = play.move(to);
        if (!moved) return moved;
        return play.release(to);
    }
    // 0 shows the left end of the strip; the value goes negative as the view moves right.
    float offsetX() const { return map->getScrollView()->getContentOffset().x; }
};

TEST_F(MapTouchTest, ATouchThatMovesLessThanTwentyPixelsIsATap) {
    struct Case {
        Vec2 move;
        bool entered;
    };
    // Each axis is measured alone: (19, 19) is about 27 px along the diagonal and still a tap,
    // while 20 px on one axis is already a drag.
    const Case cases[] = {
        {Vec2(19, 19), true}, {Vec2(-19, -19), true}, {Vec2(20, 0), false}, {Vec2(0, 20), false}, {Vec2(0, -25), false},
    };
    start({{1, 1}}, 1);
    game_pc.tlz = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.move.x) + ", " + std::to_string(c.move.y));
        // Taken anew for each case, because a drag in the case before may have scrolled the strip
        // under the stage.
        const Vec2 at = onScreen(1);
        ASSERT_TRUE(touch(at, at + c.move));
        EXPECT_EQ(host.take(), c.entered ? std::vector<std::string>{"enterStage 1"} : std::vector<std::string>{});
        // Both must be clear after the release, or the next touch would begin as a drag or with an
        // old stage.
        EXPECT_FALSE(map->isTouchMoved);
        EXPECT_EQ(map->touchCkInfo, nullptr);
        frames(30);
    }
}

TEST_F(MapTouchTest, ATapHitsAStageOnlyOnItsIconAndNearItsPointAndACharacterFirst) {
    start({{1, 1}}, 1);
    game_pc.tlz = 10;
    // The 96 px icon reaches 48 px to each side of this point, so an offset of 79 misses it and 40
    // hits it.
    const Vec2 stage = onScreen(1);
    // played() searches the whole record list, so sounds from building the map must go first.
    engine::AudioEngine::getInstance()->clearRecords();
    // 79 px to the right: near the point, but off the 96 px icon.
    ASSERT_TRUE(play.tap(stage + Vec2(79, 0)));
    EXPECT_TRUE(host.take().empty());
    EXPECT_FALSE(map->touchArm->isVisible());
    EXPECT_FALSE(played("a_TouchButton"));
    // On the icon: the feedback plays at the stage point and hides when it ends.
    ASSERT_TRUE(play.press(stage + Vec2(40, -40)));
    // The press alone brings the feedback and the sound; the host hears of the stage only after
    // the release.
    EXPECT_TRUE(map->touchArm->isVisible());
    EXPECT_EQ(map->touchArm->getPosition(), map->getCKPoint(Game_Unpack::getCKInfo(1)));
    EXPECT_TRUE(played("a_TouchButton"));
    ASSERT_TRUE(play.release());
    EXPECT_EQ(host.take(), std::vector<std::string>{"enterStage 1"});
    frames(20);
    EXPECT_FALSE(map->touchArm->isVisible());

    // A character that moves when tapped moves once; one that always moves does not react.
    engine::Node* tapped = map->npcBatchNode->getChildByTag(2);
    engine::Node* always = map->npcBatchNode->getChildByTag(1);
    ASSERT_TRUE(play.tap(map->getMapLayer()->convertToWorldSpace(tapped->getPosition())));
    EXPECT_EQ(tapped->getNumberOfRunningActions(), 1u);
    ASSERT_TRUE(play.tap(map->getMapLayer()->convertToWorldSpace(always->getPosition())));
    // It has had one action running since the map was built; a reaction to the tap would make it
    // two.
    EXPECT_EQ(always->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(host.take().empty());
    // Every touch on the map is the map's.
    EXPECT_TRUE(play.lastPressClaimed());
}

TEST_F(MapTouchTest, EntryNeedsAPlayableStageAndStaminaAndStoresTheChoice) {
    struct Case {
        const char* what;
        std::vector<Stage> stages;
        bool hard;
        int stage, stamina;
        std::vector<std::string> calls;
    };
    // Stamina 5 and 6 lie on either side of the entry cost. States 1 and 2 can be entered; state 0
    // or no record gives no call in normal mode, while hard mode answers an unreached stage with a
    // hint.
    const Case cases[] = {
        {"stamina 5", {{1, 1}}, false, 1, 5, {"showTLZNoFull"}},
        {"stamina 6", {{1, 1}}, false, 1, 6, {"enterStage 1"}},
        {"a cleared stage", clearedThen(1, 1), false, 1, 6, {"enterStage 1"}},
        {"a stage just opened", clearedThen(1, 0), false, 2, 6, {}},
        {"a locked stage", {{1, 1}}, false, 2, 6, {}},
        {"hard mode, a stage never reached", {{1, 1}}, true, 3, 6, {"menuTS 0 3"}},
        {"hard mode, a playable stage", {{1, 1}}, true, 1, 6, {"enterStage 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.stages, 1, c.hard);
        game_pc.tlz = c.stamina;
        // With both choices at 0, a refused tap must leave 0 and an entry must show the stage id.
        userSetting.touch_ck_id = userSetting.touch_kck_id = 0;
        // Music has to be running beforehand, since entering a stage is recognised by its
        // stopping.
        Tool::playBackGroundMusic("worldBG");
        ASSERT_TRUE(play.tap(onScreen(c.stage)));
        EXPECT_EQ(host.take(), c.calls);
        // rfind from position 0 is a "starts with" test, so "menuTS 0 3" and an empty list count
        // as not entered.
        const bool entered = !c.calls.empty() && c.calls.front().rfind("enterStage", 0) == 0;
        EXPECT_EQ(c.hard ? userSetting.touch_kck_id : userSetting.touch_ck_id, entered ? c.stage : 0);
        // The choice is checked in the user database too, not only in the settings in memory.
        EXPECT_EQ(stored(c.hard ? "select touch_kck_id from user_setting" : "select touch_ck_id from user_setting"),
                  entered ? c.stage : 0);
        EXPECT_EQ(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying(), !entered);
        EXPECT_TRUE(harness->tearDown());
        harness.reset();
    }
}

TEST_F(MapTouchTest, AWeakTeamIsWarnedOncePerMapAndNeverInHardMode) {
    // Stage 6 asks for two tiers; the player's heroes have none.
    start(clearedThen(5, 1), 2);
    game_pc.tlz = 20;
    userSetting.touch_ck_id = 0;
    ASSERT_TRUE(play.tap(onScreen(6)));
    EXPECT_EQ(host.take(), std::vector<std::string>{"tsTZCkNedLvlUp 2"});
    EXPECT_EQ(userSetting.touch_ck_id, 0);  // the warning stores nothing
    frames(30);
    ASSERT_TRUE(play.tap(onScreen(6)));
    // The same map lets the second tap through, although the team is as weak as before.
    EXPECT_EQ(host.take(), std::vector<std::string>{"enterStage 6"});
    // The warning is remembered by the map object, so a new map on the same progress warns again.
    build();
    ASSERT_TRUE(play.tap(onScreen(6)));
    EXPECT_EQ(host.take(), std::vector<std::string>{"tsTZCkNedLvlUp 2"});
    EXPECT_TRUE(harness->tearDown());
    harness.reset();

    start(clearedThen(5, 1), 2, true);
    game_pc.tlz = 20;
    ASSERT_TRUE(play.tap(onScreen(6)));
    EXPECT_EQ(host.take(), std::vector<std::string>{"enterStage 6"});
}

TEST_F(MapTouchTest, TheViewStaysBetweenTheStartAndTheLockChapterAndACorrectionStopsAFling) {
    // Chapter 3 current: the cloud at 2996, so the view goes no further than -1860.
    start(clearedThen(10, 1), 3);
    // Three chapters end at 2 * 998 + 1000 = 2996, and the window's width of 1136 is taken off,
    // which gives -1860.
    const float limit = 1136.0f - 2996.0f;
    map->getScrollView()->setContentOffset(Vec2(0, 0));
    // Four drags of 700 px ask for 2800 px, more than the 1860 px available, so the last ones push
    // against the limit.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(play.drag(Vec2(1000, 300), Vec2(300, 300), 20));
        frames(120);
        EXPECT_GE(offsetX(), limit);
        EXPECT_LE(offsetX(), 0.0f);
    }
    EXPECT_FLOAT_EQ(offsetX(), limit);
    // A quick drag flings; the limit stops the fling.
    map->getScrollView()->setContentOffset(Vec2(-1000, 0));
    ASSERT_TRUE(play.drag(Vec2(900, 300), Vec2(500, 300), 4));
    EXPECT_TRUE(map->dragNode->isAutoScrolling());
    const float released = offsetX();
    frames(2);
    EXPECT_LT(offsetX(), released);
    ASSERT_TRUE(harness->waitFor([&] { return !map->dragNode->isAutoScrolling(); }, 120, "the fling to stop"));
    // Resting exactly on the limit shows that the correction ended the fling, not that it ran out
    // earlier.
    EXPECT_FLOAT_EQ(offsetX(), limit);
    // Offsets above 0 on either axis come back to 0.
    struct Case {
        Vec2 asked, kept;
    } cases[] = {{Vec2(50, 30), Vec2(0, 0)}, {Vec2(-20, 10), Vec2(-20, 0)}, {Vec2(-5000, 0), Vec2(limit, 0)}};
    // Each axis is corrected by itself and at once, with no frame in between: (-20, 10) keeps its
    // x and loses only its y.
    for (const Case& c : cases) {
        map->getScrollView()->setContentOffset(c.asked);
        EXPECT_EQ(map->getScrollView()->getContentOffset(), c.kept);
    }
    // The drag node's steps move the view.
    map->getScrollView()->setContentOffset(Vec2(-100, 0));
    map->scrollViewMove(-30, 0);
    EXPECT_FLOAT_EQ(offsetX(), -130.0f);
}

TEST_F(MapTouchTest, WhileTheTutorialHoldsTheMapItNeitherScrollsNorFlings) {
    start(clearedThen(10, 1), 3);
    // Well inside the range from -1860 to 0, so a view that stands still is due to the hold and
    // not to a limit.
    map->getScrollView()->setContentOffset(Vec2(-500, 0));
    map->updateHelpStateTouch(true);
    EXPECT_TRUE(map->isHeldByHelp());
    ASSERT_TRUE(play.drag(Vec2(900, 300), Vec2(500, 300), 4));
    EXPECT_FLOAT_EQ(offsetX(), -500.0f);
    EXPECT_FALSE(map->dragNode->isAutoScrolling());
    map->updateHelpStateTouch(false);
    // The same drag as under the hold now moves the view, so the hold alone had stopped it.
    ASSERT_TRUE(play.drag(Vec2(900, 300), Vec2(500, 300), 4));
    EXPECT_LT(offsetX(), -500.0f);
}

TEST_F(MapTouchTest, ACancelledTouchForgetsItsStageAndItsMove) {
    start({{1, 1}}, 1);
    game_pc.tlz = 10;
    // TouchInput is called directly to send a cancel, and it takes window points, so the design
    // point is converted first.
    const Vec2 at = engine::TouchInput::windowPoint(onScreen(1));
    ASSERT_TRUE(engine::TouchInput::began(0, at.x, at.y));
    EXPECT_NE(map->touchCkInfo, nullptr);
    engine::TouchInput::moved(0, at.x + 30, at.y);
    // Stage and move are both set by now, so the cancel has both to clear.
    EXPECT_TRUE(map->isTouchMoved);
    engine::TouchInput::cancelled(0, at.x + 30, at.y);
    EXPECT_EQ(map->touchCkInfo, nullptr);
    EXPECT_FALSE(map->isTouchMoved);
    EXPECT_FALSE(map->dragNode->isAutoScrolling());
    EXPECT_TRUE(host.take().empty());
    frames(30);
    // A stage or move left over from the cancelled touch would spoil this plain tap.
    ASSERT_TRUE(play.tap(onScreen(1)));
    EXPECT_EQ(host.take(), std::vector<std::string>{"enterStage 1"});
}

} // namespace
} // namespace scenetest
