// What the chapter map presents after a won battle: a stage's opening and
// the figure's walk, a boss waking, a chapter behind the cloud, the hints of
// some stages and chapter counts, and sequences whose movements are missing
// or loop, which still end with the blocker down.
#include "MapFixture.h"

#include <filesystem>
#include <fstream>

#include "engine/ArmatureDataManager.h"
#include "log/PlatformLog.h"
#include "engine/ScrollView.h"

#include "TestSupport.h"

namespace scenetest {
namespace {

using engine::Vec2;

class MapUnlockTest : public MapTest {
protected:
    // Replaces an animation by a file of the test's own for the maps built from now on.
    void replaceAnimation(const std::string& name, const std::string& movements) {
        const std::string file = harness->folder() + "/" + name + ".xml";
        std::ofstream(file) << "<skeleton width=\"80\" height=\"80\">" << movements << "</skeleton>";
        ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(file));
        replaced_.push_back(file);
    }

    void TearDown() override {
        for (const std::string& file : replaced_) engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(file);
        MapTest::TearDown();
    }

    // The calls of the host without the blocker's.
    std::vector<std::string> hints() {
        std::vector<std::string> out;
        for (const std::string& c : host.take())
            if (c.rfind("blocker", 0) != 0) out.push_back(c);
        return out;
    }

    std::vector<std::string> replaced_;
};

TEST_F(MapUnlockTest, AStageOpensWithItsEffectThenTheFigureWalksThereAndItBecomesCurrent) {
    struct Case {
        const char* what;
        std::vector<Stage> stages;
        std::vector<std::string> gameSql;
        int stage;
        const char* movement;  // the effect's second movement
        const char* frame;     // the icon after it
        float facing;          // while walking
    };
    const Case cases[] = {
        {"a plain stage", clearedThen(1, 0), {}, 2, "e_2", "m_ck_nor_tb.png", 1.0f},
        {"a rescue stage", clearedThen(2, 0), {}, 3, "e", "m_ck_ts_tb.png", 1.0f},
        {"an escort stage", clearedThen(3, 0), {}, 4, "e_1", "m_ck_w_tb.png", 1.0f},
        {"a stage to the left", {{94, 2}, {93, 0}},
         {"insert into ck(id,map_id,name,max_star,posx,posy,type,next_ck) values"
          "(93,1,'left',3,50,400,0,0),(94,1,'right',3,600,400,0,93)"},
         93, "e_2", "m_ck_nor_tb.png", -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.stages, 1, false, 0, c.gameSql);
        const Vec2 from = map->headArm->getPosition();
        const Vec2 point = map->getCKPoint(Game_Unpack::getCKInfo(c.stage));
        engine::AudioEngine::getInstance()->clearRecords();
        map->updatePassCk(0.1f);
        EXPECT_EQ(host.take(), std::vector<std::string>{"blocker up"});
        EXPECT_FALSE(icon(c.stage)->isVisible());
        EXPECT_TRUE(played("w_CKUnlock"));
        EXPECT_TRUE(map->judianArm->isVisible());
        EXPECT_EQ(map->judianArm->getPosition(), point);
        EXPECT_EQ(movementOf(map->judianArm), "b");
        frames(31);  // "b" is half a second
        EXPECT_EQ(movementOf(map->judianArm), c.movement);
        EXPECT_FALSE(map->isWalking());
        frames(25);
        EXPECT_TRUE(map->isWalking());
        EXPECT_FALSE(map->judianArm->isVisible());
        EXPECT_TRUE(icon(c.stage)->isVisible());
        EXPECT_EQ(frameOf(icon(c.stage)), c.frame);
        EXPECT_EQ(movementOf(map->headArm), "TS_YiDong_zou");
        EXPECT_EQ(map->headArm->getScaleX(), c.facing);
        EXPECT_NE(map->headArm->getPosition(), from);
        EXPECT_EQ(stateOf(c.stage), 0);
        frames(61);  // the walk takes a second
        EXPECT_EQ(map->headArm->getPosition(), point);
        EXPECT_EQ(map->headArm->getScaleX(), 1.0f);
        EXPECT_EQ(movementOf(map->headArm), "TS_YiDong_1");
        EXPECT_EQ(stateOf(c.stage), 1);
        EXPECT_EQ(stored("select state from user_ck where id=" + std::to_string(c.stage)), 1);
        const std::vector<std::string> calls = host.take();
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[0], "blocker down");
        EXPECT_EQ(calls[1], "checkHelp");
        EXPECT_EQ(map->jhCkInfo, nullptr);
        // Its stars dropped in, empty.
        EXPECT_EQ(map->starBatchNode->getChildrenCount(), 3u * (c.stages.size() - 1) + 3u);
        // Nothing more to present.
        pass();
        EXPECT_TRUE(host.take().empty());
        EXPECT_TRUE(harness->tearDown());
        harness.reset();
    }
}

TEST_F(MapUnlockTest, ABossWakesBeforeTheWalkAndThenStandsAwake) {
    start(clearedThen(4, 0), 1);
    engine::AudioEngine::getInstance()->clearRecords();
    const size_t stars = map->starBatchNode->getChildrenCount();
    map->updatePassCk(0.1f);
    EXPECT_EQ(host.take(), std::vector<std::string>{"blocker up"});
    EXPECT_TRUE(played("w_BossCKUnlock"));
    EXPECT_EQ(movementOf(boss(5)), "b");
    frames(40);
    EXPECT_FALSE(map->isWalking());
    frames(10);  // "b" ends after 48 frames
    EXPECT_TRUE(map->isWalking());
    EXPECT_EQ(movementOf(boss(5)), "e");
    EXPECT_EQ(map->starBatchNode->getChildrenCount(), stars + 3);
    frames(61);
    EXPECT_EQ(stateOf(5), 1);
    EXPECT_EQ(host.take(), (std::vector<std::string>{"blocker down", "checkHelp"}));
    EXPECT_EQ(map->headArm->getPosition(), Vec2(830, 220));
}

TEST_F(MapUnlockTest, ANewChapterComesFromBehindTheCloudThenItsStageThenTheChapterHint) {
    start(clearedThen(5, 0), 1);
    engine::AudioEngine::getInstance()->clearRecords();
    map->updatePassCk(0.1f);
    EXPECT_EQ(host.take(), std::vector<std::string>{"blocker up"});
    ASSERT_NE(Game_Unpack::getUserMapInfo(2), nullptr);
    EXPECT_EQ(Game_Unpack::getUserMapInfo(2)->state, 0);
    EXPECT_EQ(stored("select state from user_map where id=2"), 0);
    EXPECT_TRUE(played("w_MapUnlock"));
    EXPECT_EQ(movementOf(map->cloudLockArm), "b_2");
    frames(61);  // the cloud leaves in a second; then it stands at the new chapter's right edge
    EXPECT_TRUE(map->cloudLockArm->isVisible());
    EXPECT_EQ(map->cloudLockArm->getPosition(), Vec2(1998, 320));
    EXPECT_EQ(map->lockMapId, 2);
    EXPECT_FLOAT_EQ(map->getMinScrollX(), 1136.0f - 1998.0f);
    EXPECT_TRUE(map->isMapJH);
    frames(60);  // half way through the 2.0 s move
    const float halfway = map->getScrollView()->getContentOffset().x;
    EXPECT_LT(halfway, 0.0f);
    EXPECT_GT(halfway, 1136.0f - 1998.0f);
    EXPECT_TRUE(host.blocker);
    frames(61);
    // The new chapter's left edge would pass the limit: the view stops at it.
    EXPECT_FLOAT_EQ(map->getScrollView()->getContentOffset().x, 1136.0f - 1998.0f);
    EXPECT_EQ(movementOf(map->cloudLockArm), "b");
    EXPECT_EQ(Game_Unpack::getUserMapInfo(2)->state, 1);
    EXPECT_EQ(Game_Unpack::getUserMapInfo(1)->state, 2);
    EXPECT_EQ(stored("select state from user_map where id=1"), 2);
    EXPECT_EQ(host.take(), std::vector<std::string>{"blocker down"});
    frames(31);
    EXPECT_EQ(movementOf(map->cloudLockArm), "b_1");

    // The next scans: stage 6's opening first, the chapter's hint once the blocker is down.
    ASSERT_TRUE(passUntil([] { return stateOf(6) == 1; }));
    EXPECT_EQ(hints(), (std::vector<std::string>{"checkHelp", "menuPayBLB"}));
    EXPECT_TRUE(map->isMapJH);
    pass();
    EXPECT_EQ(hints(), (std::vector<std::string>{"setMaxProLvl 2", "menuTS 1 1", "checkFDMenuPos 0"}));
    EXPECT_FALSE(map->isMapJH);
    pass();
    EXPECT_TRUE(host.take().empty());
}

TEST_F(MapUnlockTest, SomeStagesBringTheirHintsOrOffersWhenTheyBecomeCurrent) {
    struct Case {
        int stage, chapter;
        int payB, payS;
        bool hard;
        std::vector<std::string> after;  // the calls after the walk, the blocker's left out
    };
    const Case cases[] = {
        {8, 2, 0, 0, false, {"checkHelp", "pvp 1", "updateTCMenuRedTS", "menuTS 1 4"}},
        {7, 2, 0, 0, false, {"checkHelp", "menuTS 1 7"}},
        {4, 1, 0, 0, false, {"checkHelp", "nextGN 1"}},
        {9, 2, 0, 0, false, {"checkHelp", "nextGN 3"}},
        {11, 3, 0, 0, false, {"checkHelp", "nextGN 4"}},
        {6, 2, 0, 0, false, {"checkHelp", "menuPayBLB"}},
        {6, 2, 1, 0, false, {"checkHelp", "menuPaySLB"}},
        {6, 2, 1, 1, false, {"checkHelp"}},
        {3, 1, 0, 0, false, {"checkHelp"}},
        // Hard mode: the stage becomes current, nothing else.
        {8, 2, 0, 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + (c.hard ? " hard" : ""));
        start(clearedThen(c.stage - 1, 0), c.chapter, c.hard);
        userSetting.pay_b_lb = c.payB;
        userSetting.pay_s_lb = c.payS;
        fightLoseTSGetLBNum = 2;
        ASSERT_TRUE(passUntil([&] { return stateOf(c.stage, c.hard) == 1; }));
        EXPECT_EQ(hints(), c.after);
        if (c.stage == 6) {
            EXPECT_EQ(fightLoseTSGetLBNum, 0);
        }
        if (c.hard) {
            EXPECT_EQ(stateOf(c.stage), 2);  // the normal state is left as it was
        }
        EXPECT_TRUE(harness->tearDown());
        harness.reset();
    }
}

TEST_F(MapUnlockTest, TheChapterCountBringsItsHintsOnceAfterAnActivation) {
    struct Case {
        int chapters;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {2, {"setMaxProLvl 2", "menuTS 1 1", "checkFDMenuPos 0"}},
        {3, {"setMaxProLvl 3", "endless 1", "updateTCMenuRedTS", "menuTS 1 5", "checkFDMenuPos 0"}},
        {4, {"setMaxProLvl 4"}},
        {5, {"setMaxProLvl 5", "menuTS 1 2"}},
        {6, {"setMaxProLvl 6", "menuTS 1 6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chapters) + " chapters");
        start(clearedThen(5 * (c.chapters - 1), 1), c.chapters);
        map->updateWorldUnlockMenu();
        EXPECT_EQ(host.take(), c.calls);
        EXPECT_TRUE(harness->tearDown());
        harness.reset();
    }
    start(clearedThen(5, 1), 2, true);
    map->updateWorldUnlockMenu();
    EXPECT_TRUE(host.take().empty());
}

// A stage of a kind the map cannot present would keep the blocker up for
// good: it is made current at once and the scan goes on with the next one.
TEST_F(MapUnlockTest, AStageOfAnotherKindBecomesCurrentWithoutAPresentation) {
    start({{1, 2}, {91, 0}, {95, 0}}, 1, false, 0,
          {"insert into ck(id,map_id,name,max_star,posx,posy,type,next_ck) values"
           "(91,1,'odd',3,400,500,7,0),(95,1,'plain',3,700,500,0,0)"});
    platform::LogCapture log;
    pass();
    EXPECT_FALSE(host.blocker);
    EXPECT_TRUE(host.take().empty());
    EXPECT_EQ(stateOf(91), 1);
    EXPECT_EQ(stored("select state from user_ck where id=91"), 1);
    EXPECT_TRUE(log.contains("has no presentation"));
    pass();
    EXPECT_EQ(map->jhCkInfo, Game_Unpack::getCKInfo(95));
    EXPECT_TRUE(host.blocker);
}

// A stage opened in a chapter the strip has no picture for (no such chapter)
// cannot be presented: the scans skip it with one log line, write nothing for
// it and go on to the next stage.
TEST_F(MapUnlockTest, AStageOfAChapterNotOnTheStripIsSkippedForGood) {
    start({{1, 2}, {91, 0}, {95, 0}}, 1, false, 0,
          {"insert into ck(id,map_id,name,max_star,posx,posy,type,next_ck) values"
           "(91,99,'elsewhere',3,400,500,0,0),(95,1,'plain',3,700,500,0,0)"});
    platform::LogCapture log;
    pass();
    EXPECT_EQ(map->jhCkInfo, Game_Unpack::getCKInfo(95));
    EXPECT_EQ(Game_Unpack::getUserMapInfo(99), nullptr);
    EXPECT_EQ(stored("select count(*) from user_map where id=99"), 0);
    EXPECT_EQ(movementOf(map->cloudLockArm), "b_1");
    ASSERT_TRUE(passUntil([] { return stateOf(95) == 1; }));
    for (int i = 0; i < 20; ++i) pass();
    EXPECT_FALSE(host.blocker);
    EXPECT_EQ(stateOf(91), 0);
    EXPECT_EQ(stored("select state from user_ck where id=91"), 0);
    EXPECT_EQ(stored("select count(*) from user_map where id=99"), 0);
    EXPECT_EQ(log.count("stage 91"), 1u);
}

// A figure whose walk (its movement at index 1) is "TS_YiDong_2" plays its
// guide on the way: at the end of "TS_YiDong_3_b" the stage being presented
// is cleared in normal mode (the next one opens), the blocker goes down and
// a boss figure fades away in 0.2 s. The walk still ends as a walk, and the
// next presentation waits for it.
TEST_F(MapUnlockTest, TheArrivalBonusClearsTheStageAndItsBossFigureFades) {
    struct Case {
        const char* what;
        int cleared;  // stages 1..cleared cleared, the next one opened
        bool boss;
    } cases[] = {{"an icon stage", 1, false}, {"a boss stage", 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int stage = c.cleared + 1;
        host.blocker = false;  // a new hub
        start(clearedThen(c.cleared, 0), 1);
        replaceAnimation("TS_YiDong", "<movement name=\"TS_YiDong_1\" duration=\"1\" loop=\"1\"/>"
                                      "<movement name=\"TS_YiDong_2\" duration=\"0.2\" loop=\"0\"/>"
                                      "<movement name=\"TS_YiDong_3_b\" duration=\"0.2\" loop=\"0\"/>"
                                      "<movement name=\"TS_YiDong_3_e\" duration=\"0.2\" loop=\"0\"/>");
        build();
        ASSERT_TRUE(passUntil([&] { return map->isWalking(); }, 30));
        EXPECT_EQ(movementOf(map->headArm), "TS_YiDong_2");
        ASSERT_TRUE(harness->waitFor([&] { return movementOf(map->headArm) == "TS_YiDong_3_b"; }, 20, "the guide"));
        EXPECT_EQ(stateOf(stage), 0);
        EXPECT_TRUE(host.blocker);
        ASSERT_TRUE(harness->waitFor([&] { return movementOf(map->headArm) == "TS_YiDong_3_e"; }, 20, "the bonus"));
        EXPECT_EQ(stateOf(stage), 2);
        EXPECT_EQ(stored("select state from user_ck where id=" + std::to_string(stage)), 2);
        EXPECT_EQ(stateOf(stage + 1), 0) << "the stage after it opens";
        EXPECT_EQ(stored("select state from user_ck where id=" + std::to_string(stage + 1)), 0);
        EXPECT_FALSE(host.blocker);
        EXPECT_EQ(map->jhCkInfo, nullptr);
        EXPECT_TRUE(map->isWalking());
        if (c.boss) {
            ASSERT_NE(boss(stage), nullptr);
            frames(6);
            EXPECT_GT(boss(stage)->getOpacity(), 0);
            EXPECT_LT(boss(stage)->getOpacity(), 255) << "it fades";
            frames(8);
            EXPECT_EQ(boss(stage), nullptr) << "and is removed after 0.2 s";
        } else {
            EXPECT_TRUE(icon(stage)->isVisible()) << "an icon stage keeps its icon";
        }
        host.take();
        // The scan leaves the stage it opened alone while the figure walks.
        map->updatePassCk(0.1f);
        EXPECT_TRUE(host.take().empty());
        ASSERT_TRUE(harness->waitFor([&] { return !map->isWalking(); }, 60, "the walk's end"));
        EXPECT_EQ(map->headArm->getPosition(), map->getCKPoint(Game_Unpack::getCKInfo(stage)));
        EXPECT_EQ(movementOf(map->headArm), "TS_YiDong_1");
        EXPECT_EQ(stateOf(stage), 2) << "the cleared stage is not made current";
        EXPECT_FALSE(host.blocker);
        // Then the opened stage (or its chapter) is presented.
        pass();
        EXPECT_TRUE(host.blocker);
        for (const std::string& file : replaced_) engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(file);
        replaced_.clear();
        EXPECT_TRUE(harness->tearDown());
        harness.reset();
    }
}

TEST_F(MapUnlockTest, SequencesWhoseMovementsAreMissingOrLoopStillEnd) {
    struct Case {
        const char* animation;
        const char* movements;
        std::vector<Stage> stages;
        int chapters;
        int stage;  // becomes current at the end
        const char* logged;
    };
    const Case cases[] = {
        {"JuDian", "<movement name=\"b\" duration=\"0.3\" loop=\"1\"/>", clearedThen(1, 0), 1, 2, "loops"},
        {"JuDian", "<movement name=\"b\" duration=\"0.3\" loop=\"0\"/>", clearedThen(1, 0), 1, 2, "no movement e_2"},
        {"JD_Boss", "<movement name=\"e\" duration=\"1\" loop=\"1\"/>", clearedThen(4, 0), 1, 5, "no movement b"},
        {"C_Lock_Cloud", "<movement name=\"b_1\" duration=\"1\" loop=\"1\"/>", clearedThen(5, 0), 1, 6,
         "no movement b_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.animation) + " " + c.logged);
        start(c.stages, c.chapters);
        replaceAnimation(c.animation, c.movements);
        build();
        platform::LogCapture log;
        ASSERT_TRUE(passUntil([&] { return stateOf(c.stage) == 1 && !host.blocker; }, 60));
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_GE(Game_Unpack::getUserFightMaxProLvl(), c.chapters);
        for (const std::string& file : replaced_) engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(file);
        replaced_.clear();
        EXPECT_TRUE(harness->tearDown());
        harness.reset();
    }
}

} // namespace
} // namespace scenetest
