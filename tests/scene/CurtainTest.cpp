// The door curtain of the world scene: doors in, dust, the old layer out and
// the new one in, doors out; touches held off meanwhile; and what it does
// when its dust is missing or would never end.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <memory>

#include "engine/Armature.h"
#include "engine/AutoreleasePool.h"
#include "engine/ArmatureAnimation.h"
#include "engine/ArmatureDataManager.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "log/PlatformLog.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TouchInput.h"

#include "BattleHarness.h"
#include "copy/UI_Copy.h"
#include "copy/UI_Dialog.h"
#include "copy/UI_Fight_Cho.h"
#include "engine/NodeDump.h"
#include "data/Game_Unpack.h"
#include "scene/Scene_World.h"
#include "scene/UI_Loading.h"
#include "scene/UI_Map.h"
#include "scene/UI_World.h"
#include "copy/CopyWorldSeam.h"
#include "data/GameGlobal.h"
#include "tool/ReadyLayer.h"

namespace {

using engine::Vec2;
using testsupport::BattleHarness;

// A battle the test builds in place of the real one and makes ready when it likes.
class BattleDouble : public ReadyLayer {
public:
    // The flag is written from the destructor, so it must outlive the last reference to the
    // double; null is allowed and means nobody is told.
    explicit BattleDouble(bool* gone) : gone_(gone) {}
    ~BattleDouble() override {
        if (gone_) *gone_ = true;
    }
    const char* typeName() const override { return "BattleDouble"; }
    // Stays false until a test sets the field, which keeps the battle built but not ready for as
    // many frames as the test wants.
    bool isReady() const override { return ready; }
    bool ready = false;

private:
    bool* gone_;
};

// Each test gets its own harness, which starts with the hub on the world scene and the curtain
// idle above it, as the first test below checks.
class CurtainTest : public ::testing::Test {
protected:
    void SetUp() override { harness.reset(new BattleHarness()); }
    // The factory goes first: it is static, while the lambdas the tests install capture their
    // locals by reference, and those are gone once the test body has returned.
    void TearDown() override {
        Scene_World::setBattleFactory(nullptr);
        EXPECT_TRUE(harness->tearDown());
    }

    UI_Loading* curtain() const { return harness->curtain(); }
    // Sends a whole press at the middle of the screen and tells whether a listener took it. The
    // end is sent in either case, so touch 0 is free for the next call; whatever claims the press
    // also receives its release.
    static bool touchClaimed() {
        const Vec2 w = engine::TouchInput::windowPoint(Vec2(568, 320));
        const bool claimed = engine::TouchInput::began(0, w.x, w.y);
        engine::TouchInput::ended(0, w.x, w.y);
        return claimed;
    }

    std::unique_ptr<BattleHarness> harness;
};

TEST_F(CurtainTest, IdleLayoutOnTheHost) {
    UI_Loading* c = curtain();
    ASSERT_NE(c, nullptr);
    Scene_World* host = harness->world();
    EXPECT_EQ(host->getChildByTag(Scene_World::kCurtainTag), c);
    EXPECT_EQ(c->getLocalZOrder(), 10);
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(c->target, 0);
    // Target 0 is the resting state; some waits below use it as the sign that a transition is
    // over.
    EXPECT_EQ(c->removeTag, 0);
    EXPECT_FLOAT_EQ(c->doorSpeed, 2500.0f);
    const float w = c->leftDoor->getContentSize().width;
    const float h = c->leftDoor->getContentSize().height;
    const float e = c->leftEdge->getContentSize().width;
    // Open doors stand just outside the window: the left one a full width to the left of 0, the
    // right one starting at 1136.
    EXPECT_EQ(c->leftDoor->getPosition(), Vec2(-w, 320));
    EXPECT_EQ(c->rightDoor->getPosition(), Vec2(1136, 320));
    EXPECT_TRUE(c->rightDoor->isFlippedX());
    EXPECT_TRUE(c->rightEdge->isFlippedX());
    EXPECT_EQ(h, 640);
    // An edge is placed by its centre, half its width beyond the door's inner side. With the door
    // at -w that gives e / 2, which lies inside the window, so an open curtain has to be invisible
    // as well.
    EXPECT_EQ(c->leftEdge->getPosition(), Vec2(-w + w + e / 2, 320));
    EXPECT_EQ(c->rightEdge->getPosition(), Vec2(1136 - e / 2, 320));
    EXPECT_FALSE(c->dust->isVisible());
    ASSERT_NE(UI_World::getInstance(), nullptr);
    EXPECT_EQ(host->getChildByTag(Scene_World::kWorldTag), UI_World::getInstance());
}

TEST_F(CurtainTest, IntoABattleAndOutAgain) {
    UI_Loading* c = curtain();
    Scene_World* host = harness->world();
    UI_World* hub = UI_World::getInstance();
    // The stage has to be set before the call, since the battle is built from it later, behind the
    // closed doors. With null here the curtain would end at a hub again.
    host->nextCK = Game_Unpack::getCKInfo(2);
    // Emptied right before the call, so the first record can only be a sound the curtain itself
    // started.
    engine::AudioEngine::getInstance()->clearRecords();
    // The first argument is the target, 1 for the hub and 2 for a battle; the second names the
    // layer to take out; the third makes the battle open with the team pick instead of the story.
    c->loading(2, 1, true);
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(engine::AudioEngine::getInstance()->records().front().path, "DUV_QOV_RPG/SE/a_DoorClose.mp3");
    EXPECT_TRUE(touchClaimed());
    const float w = c->leftDoor->getContentSize().width;
    const float e = c->leftEdge->getContentSize().width;
    harness->frames(1);
    // One frame is 1/60 s, so at 2500 px/s each door moves 41.67 px, and the edges are placed
    // again from the new door positions.
    EXPECT_FLOAT_EQ(c->leftDoor->getPositionX(), -w + 2500.0f / 60);
    EXPECT_FLOAT_EQ(c->rightDoor->getPositionX(), 1136 - 2500.0f / 60);
    EXPECT_FLOAT_EQ(c->leftEdge->getPositionX(), c->leftDoor->getPositionX() + w + e / 2);
    EXPECT_FLOAT_EQ(c->rightEdge->getPositionX(), c->rightDoor->getPositionX() - e / 2);
    // The doors meet (568 px each at 41.7 px a frame), then the dust plays over them.
    ASSERT_TRUE(harness->waitFor([&] { return c->dust->isVisible(); }, 20, "the doors to close"));
    EXPECT_EQ(harness->framesRun(), 1 + 14);  // the set-up frame, then 14 of closing
    // 568 / 41.67 is 13.6, so a full 14th step would carry each door about 15 px past the middle.
    // The exact values show that the last step is cut short where the doors meet.
    EXPECT_FLOAT_EQ(c->leftDoor->getPositionX(), 568 - w);
    EXPECT_FLOAT_EQ(c->rightDoor->getPositionX(), 568);
    EXPECT_EQ(host->getChildByTag(Scene_World::kWorldTag), hub);  // not yet removed
    ASSERT_TRUE(harness->waitFor([&] { return host->getChildByTag(Scene_World::kBattleTag) != nullptr; }, 30,
                                 "the battle on the host"));
    EXPECT_EQ(host->getChildByTag(Scene_World::kWorldTag), nullptr);
    EXPECT_EQ(UI_World::getInstance(), nullptr);
    UI_Copy* battle = UI_Copy::getInstance();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->getLocalZOrder(), 3);
    EXPECT_TRUE(battle->isInitOver);
    EXPECT_TRUE(c->isVisible());
    EXPECT_TRUE(touchClaimed());
    ASSERT_TRUE(harness->waitCurtain("the doors to open"));
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(c->leftDoor->getPositionX(), -w);
    EXPECT_EQ(c->rightDoor->getPositionX(), 1136);
    EXPECT_TRUE(touchClaimed());  // the team pick takes it (the field takes none before the fight)
    // Asked directly, because through the touch input the team pick would answer before the field
    // does.
    EXPECT_FALSE(battle->onTouchBegan(nullptr, nullptr));

    // The battle's back button: battle out, a fresh hub in.
    battle->backToWorld(nullptr);
    ASSERT_TRUE(harness->waitCurtain("the hub"));
    EXPECT_EQ(UI_Copy::getInstance(), nullptr);
    ASSERT_NE(UI_World::getInstance(), nullptr);
    EXPECT_EQ(host->getChildByTag(Scene_World::kWorldTag), UI_World::getInstance());
    EXPECT_EQ(host->getChildByTag(Scene_World::kBattleTag), nullptr);
    EXPECT_EQ(host->getLoading(), c);
}

TEST_F(CurtainTest, AModeSwitchRebuildsOnlyTheHub) {
    UI_Loading* c = curtain();
    Scene_World* host = harness->world();
    // Held across the switch so that the old hub stays a live object: the new one cannot be given
    // its address, and the moment of its destruction is chosen below.
    engine::RefPtr<UI_World> old(UI_World::getInstance());
    ASSERT_FALSE(old->getMap()->getIsHard());
    // Read when the hub is built, so the hub already standing stays in normal mode and only the
    // rebuilt one turns hard.
    userSetting.touch_k = 1;
    c->loading(1, 1, false);
    ASSERT_TRUE(harness->waitCurtain("the rebuilt hub"));
    EXPECT_EQ(harness->world(), host);
    EXPECT_EQ(host->getLoading(), c);
    ASSERT_NE(UI_World::getInstance(), nullptr);
    EXPECT_NE(UI_World::getInstance(), old.get());
    EXPECT_EQ(old->getParent(), nullptr);
    old.reset();
    // The old hub is destroyed after the new one has registered itself. Its destructor must not
    // clear the instance pointer, which by now belongs to its successor.
    EXPECT_NE(UI_World::getInstance(), nullptr);
    EXPECT_EQ(UI_Copy::getInstance(), nullptr);
    // The new hub is in hard mode, under rain or snow.
    UI_Map* map = UI_World::getInstance()->getMap();
    EXPECT_TRUE(map->getIsHard());
    EXPECT_TRUE(map->weatherType == 1 || map->weatherType == 2);
    // The curtain can be used again at once.
    c->loading(1, 1, false);
    EXPECT_TRUE(harness->waitCurtain("the hub once more"));
}

TEST_F(CurtainTest, LeavingABattleBuildsAPlainHub) {
    // The world is opened in a special way first, as kind 1 on stage 7, so that the zeros at the
    // end prove a reset and not just the default. The scene change takes effect with the next
    // frame.
    engine::Director::getInstance()->replaceScene(Scene_World::createSceneWorld(1, 7));
    harness->frames(1);
    ASSERT_EQ(UI_World::getInstance()->worldKind, 1);
    ASSERT_TRUE(harness->enterStage(4, true));
    UI_Copy::getInstance()->backToWorld(nullptr);
    ASSERT_TRUE(harness->waitCurtain("the hub"));
    EXPECT_EQ(UI_World::getInstance()->worldKind, 0);
    EXPECT_EQ(UI_World::getInstance()->stageId, 0);
}

TEST_F(CurtainTest, RunsWhileTheSceneIsPaused) {
    UI_Loading* c = curtain();
    // Nothing in the test lifts this pause, so the doors can only move if the curtain's own
    // stepping is not stopped by it.
    engine::Director::getInstance()->getRunningScene()->pauseRecursive();
    c->loading(1, 1, false);
    harness->frames(1);
    EXPECT_GT(c->leftDoor->getPositionX(), -c->leftDoor->getContentSize().width);
    EXPECT_TRUE(harness->waitCurtain("the curtain in a paused scene"));
}

TEST_F(CurtainTest, GoesOnWithoutItsDust) {
    UI_Loading* c = curtain();
    // Both steps are needed: the node leaves the curtain, and the pointer is cleared so that the
    // curtain meets a null dust and not a removed one. It then has no animation whose end it could
    // wait for, and must go on by itself.
    c->dust->removeFromParent();
    c->dust = nullptr;
    platform::LogCapture log;
    c->loading(1, 1, false);
    EXPECT_TRUE(harness->waitCurtain("the curtain without dust"));
    EXPECT_TRUE(log.contains("no animation for movement 0"));
    EXPECT_NE(UI_World::getInstance(), nullptr);
}

TEST_F(CurtainTest, GoesOnWhenItsDustWouldLoop) {
    const std::string file = harness->folder() + "/HuiChen.xml";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the manager reads it on the next line.
    std::ofstream(file) << "<skeleton width=\"10\" height=\"10\"><movement name=\"b\" duration=\"0.3\" loop=\"1\"/>"
                           "</skeleton>";
    ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(file));
    // A second curtain is needed because the harness's own was created before this file was
    // registered. The new one takes its dust from the looping movement.
    UI_Loading* looping = UI_Loading::create();
    ASSERT_NE(looping, nullptr);
    harness->world()->addChild(looping, 11);
    platform::LogCapture log;
    looping->loading(1, 1, false);
    // Waits on this curtain's own target, since the host's curtain stays idle throughout. The
    // limit of 120 frames is what would catch a curtain that waits for the loop to end.
    EXPECT_TRUE(harness->waitFor([&] { return looping->target == 0; }, 120, "the curtain past a looping dust"));
    EXPECT_TRUE(log.contains("loops and would never end"));
    EXPECT_FALSE(looping->isVisible());
    EXPECT_NE(UI_World::getInstance(), nullptr);
    // The manager is shared by all tests, so the looping dust must not stay registered for the
    // curtains created after this one.
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(file);
}

TEST_F(CurtainTest, ABattleThatCannotBeBuiltLeadsBackToTheHub) {
    Scene_World* host = harness->world();
    // No stage means no battle can be built. By then the doors are closed, so the curtain has to
    // put some layer behind them before it opens.
    host->nextCK = nullptr;
    platform::LogCapture log;
    host->getLoading()->loading(2, 1, false);
    EXPECT_TRUE(harness->waitCurtain("the hub instead of the battle"));
    EXPECT_TRUE(log.contains("the battle could not be built"));
    EXPECT_EQ(UI_Copy::getInstance(), nullptr);
    EXPECT_NE(UI_World::getInstance(), nullptr);
}

TEST_F(CurtainTest, TheEdgesStandLevelWithTheDoorsInAnyWindow) {
    // Ended by hand first: in the reset below the new harness is constructed before the old one is
    // destroyed, and the two would otherwise overlap.
    EXPECT_TRUE(harness->tearDown());
    BattleHarness::Options tall;
    tall.window = engine::Size(1024, 768);
    harness.reset(new BattleHarness(tall));
    UI_Loading* c = curtain();
    // Half of the window's 768, where the other tests have 320; an edge with a fixed height would
    // stand 64 px off its door.
    EXPECT_EQ(c->leftDoor->getPositionY(), 384);
    EXPECT_EQ(c->leftEdge->getPositionY(), 384);
    EXPECT_EQ(c->rightEdge->getPositionY(), 384);
    c->loading(1, 1, false);
    harness->frames(5);
    EXPECT_EQ(c->leftEdge->getPositionY(), c->leftDoor->getPositionY());
    EXPECT_TRUE(harness->waitCurtain("the hub"));
}

// A second call while the doors move would add a second swallowing listener,
// and only one would go: the world would never take a touch again.
TEST_F(CurtainTest, ACallDuringATransitionIsIgnored) {
    UI_Loading* c = curtain();
    harness->world()->nextCK = Game_Unpack::getCKInfo(2);
    int built = 0;
    // Builds the real battle and only counts, so a second transition that slipped through would
    // show as a count of 2.
    Scene_World::setBattleFactory([&](CK_INFO* stage, bool pickFirst) -> ReadyLayer* {
        ++built;
        return UI_Copy::create(stage, pickFirst);
    });
    c->loading(2, 1, true);
    // Captured after the first call, so the message looked for below can only come from one of the
    // two later ones.
    platform::LogCapture log;
    harness->frames(5);
    // Five of the 14 closing frames have run, so the doors are still moving. Were this call
    // obeyed, the hub would be the target and no battle would appear.
    c->loading(1, 2, false);
    ASSERT_TRUE(harness->waitFor([&] { return harness->world()->getChildByTag(Scene_World::kBattleTag); }, 60,
                                 "the battle"));
    // The other half of the transition: the battle is on the host, but the doors have not finished
    // opening.
    c->loading(2, 1, false);
    ASSERT_TRUE(harness->waitCurtain("the doors to open"));
    EXPECT_TRUE(log.contains("is ignored"));
    EXPECT_EQ(built, 1);
    ASSERT_NE(UI_Copy::getInstance(), nullptr);
    // Still the true of the first call; the false passed by the later ones has not replaced it.
    EXPECT_TRUE(UI_Copy::getInstance()->isShowCho);
    // The curtain's own listener went with the doors.
    EXPECT_EQ(c->touchListener, nullptr);
    // And the curtain works again.
    UI_Copy::getInstance()->backToWorld(nullptr);
    ASSERT_TRUE(harness->waitCurtain("the hub"));
    EXPECT_NE(UI_World::getInstance(), nullptr);
}

TEST_F(CurtainTest, ATargetWithoutALayerOrAFactoryWithoutOneLeadsToANewHub) {
    // Two ways to end without a new layer: a target that stands for none, among them 0, the
    // curtain's resting value, and a valid target whose factory returns null.
    struct Case {
        int target;
        bool factoryFails;
        const char* logged;
    } cases[] = {{3, false, "no layer for target 3"}, {0, false, "no layer for target 0"},
                 {2, true, "the battle could not be built"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // The lambda is wrapped in the factory type so that both branches of the conditional share
        // a type; null puts the real battle back.
        Scene_World::setBattleFactory(c.factoryFails ? Scene_World::BattleFactory([](CK_INFO*, bool) -> ReadyLayer* {
            return nullptr;
        })
                                                     : nullptr);
        // A valid stage, so that in the last case the factory alone is the reason for the failure.
        harness->world()->nextCK = Game_Unpack::getCKInfo(2);
        // The serial is compared and not the address, because a new hub may be allocated where the
        // old one was freed.
        const uint64_t before = UI_World::getInstance()->getObjectSerial();
        platform::LogCapture log;
        curtain()->loading(c.target, 1, false);
        EXPECT_TRUE(curtain()->isVisible());
        ASSERT_TRUE(harness->waitCurtain("the doors to open again"));
        EXPECT_TRUE(log.contains(c.logged));
        ASSERT_NE(UI_World::getInstance(), nullptr);
        EXPECT_NE(UI_World::getInstance()->getObjectSerial(), before);
        EXPECT_EQ(harness->world()->getChildByTag(Scene_World::kWorldTag), UI_World::getInstance());
        EXPECT_EQ(harness->world()->getChildByTag(Scene_World::kBattleTag), nullptr);
    }
}

TEST_F(CurtainTest, TheDoorsStayClosedUntilTheNewLayerIsReadyAndARemovedOneIsGone) {
    Scene_World* host = harness->world();
    UI_Loading* c = curtain();
    host->nextCK = Game_Unpack::getCKInfo(4);
    // Declared before the reference below and therefore destroyed after it, so the double's
    // destructor always finds the flag alive.
    bool gone = false;
    engine::RefPtr<BattleDouble> battle;
    CK_INFO* builtOn = nullptr;
    bool pickFirst = false;
    Scene_World::setBattleFactory([&](CK_INFO* stage, bool pick) -> ReadyLayer* {
        builtOn = stage;
        pickFirst = pick;
        // Autoreleased, like a layer from create(); the test takes a reference of its own, so it
        // can still look at the double after the host has let it go.
        battle.reset(engine::createAutoreleased<BattleDouble>(&gone));
        return battle.get();
    });
    CopyWorldSeam::replayStage(Game_Unpack::getCKInfo(4), true);  // from a battle that is not there
    ASSERT_TRUE(harness->waitFor([&] { return static_cast<bool>(battle); }, 60, "the battle to be built"));
    EXPECT_EQ(builtOn, Game_Unpack::getCKInfo(4));
    EXPECT_TRUE(pickFirst);
    // Far longer than a transition needs between building a battle and showing it, so only the
    // missing readiness can be holding the doors.
    harness->frames(30);
    // Built, held by the host, not yet added: the doors stay closed.
    EXPECT_EQ(battle->getParent(), nullptr);
    EXPECT_EQ(host->copyLayer.get(), battle.get());
    EXPECT_EQ(c->target, 2);
    EXPECT_EQ(c->leftDoor->getPositionX(), 568 - c->leftDoor->getContentSize().width);
    battle->ready = true;
    // One frame is enough: the curtain asks for readiness frame by frame and adds the layer as
    // soon as the answer is yes.
    harness->frames(1);
    EXPECT_EQ(host->getChildByTag(Scene_World::kBattleTag), battle.get());
    EXPECT_EQ(battle->getLocalZOrder(), Scene_World::kBattleZ);
    ASSERT_TRUE(harness->waitCurtain("the doors to open"));

    // Leaving removes it; nothing holds it any more.
    CopyWorldSeam::leaveToWorld();
    ASSERT_TRUE(harness->waitCurtain("the hub"));
    EXPECT_EQ(host->copyLayer.get(), nullptr);
    EXPECT_EQ(battle->getParent(), nullptr);
    // The test's reference must be the last one. If the host, the curtain or a release pool still
    // held the double, the flag would stay false.
    battle.reset();
    EXPECT_TRUE(gone);
    EXPECT_EQ(host->ui_World.get(), UI_World::getInstance());
}

TEST_F(CurtainTest, AReplayBuildsANewBattleOnTheSameStageWithThePickOrTheStoryFirst) {
    ASSERT_TRUE(harness->enterStage(3, true));
    // With false the new battle opens on the storyteller, one dialogue and no pick shown; with
    // true it opens on the pick with no dialogue.
    for (bool pickFirst : {false, true}) {
        SCOPED_TRACE(pickFirst ? "the result's replay" : "the pause menu's replay");
        const uint64_t before = UI_Copy::getInstance()->getObjectSerial();
        // The stage pointer is read from a battle that is about to be removed. It stays good
        // because it points into the stage table, as the comparison with getCKInfo(3) below
        // confirms.
        CopyWorldSeam::replayStage(UI_Copy::getInstance()->ckInfo, pickFirst);
        ASSERT_TRUE(harness->waitCurtain("the replayed stage"));
        UI_Copy* again = UI_Copy::getInstance();
        ASSERT_NE(again, nullptr);
        EXPECT_NE(again->getObjectSerial(), before);
        EXPECT_EQ(again->ckInfo, Game_Unpack::getCKInfo(3));
        EXPECT_EQ(engine::NodeDump::findAll<UI_Dialog>(again).size(), pickFirst ? 0u : 1u);
        EXPECT_EQ(again->fightCho->isShown(), pickFirst);
        EXPECT_EQ(harness->world()->getChildByTag(Scene_World::kWorldTag), nullptr);
    }
}

TEST_F(CurtainTest, RoundsToABattleAndBackLeaveNothingBehind) {
    // Requests the screens sent are objects too until their answers are in;
    // an answer can send the next request, so settle once none has been
    // pending for a while (however slowly the machine delivers them).
    auto settle = [&] {
        // Counts frames in a row without a pending request; a single pending one sets it back to
        // 0, so a request sent after 29 quiet frames starts the wait anew. The bound of 6000 ends
        // the loop if answers never come.
        int quiet = 0;
        for (int i = 0; i < 6000 && quiet < 30; ++i) {
            quiet = engine::HttpClient::getInstance()->pendingCount() > 0 ? 0 : quiet + 1;
            harness->frames(1);
            // Frames here can run much faster than answers arrive, so each pass also gives the
            // network a millisecond of real time.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        harness->frames(2);
    };
    auto round = [&] {
        EXPECT_TRUE(harness->enterStage(2, false));
        UI_Copy::getInstance()->backToWorld(nullptr);
        EXPECT_TRUE(harness->waitCurtain("the hub"));
        settle();
    };
    round();
    // The first round is a warm-up: what is created once and then kept, such as cached data, is
    // already in this number and does not count as growth.
    const long afterOne = engine::Ref::liveCount();
    round();
    // Equality and not an upper bound, so a round that releases too much shows as well as one that
    // leaves something behind.
    EXPECT_EQ(engine::Ref::liveCount(), afterOne);
}

TEST_F(CurtainTest, TheWorldSceneTakesItsBattleExitsWithItButLeavesANewersOnes) {
    EXPECT_TRUE(CopyWorldSeam::installed());
    // A new world scene is built before the old one goes (the transition scene does so).
    engine::Scene* next = Scene_World::createSceneWorld(0, 0);
    engine::Director::getInstance()->replaceScene(next);
    harness->frames(2);
    EXPECT_TRUE(CopyWorldSeam::installed());
    // An empty scene follows this time, so no newer world has taken over the exits, and the last
    // world has to remove them and clear its instance.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    harness->frames(2);
    EXPECT_FALSE(CopyWorldSeam::installed());
    EXPECT_EQ(Scene_World::getInstance(), nullptr);
}

}  // namespace
