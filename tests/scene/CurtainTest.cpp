// The door curtain of the world scene: doors in, dust, the old layer out and
// the new one in, doors out; touches held off meanwhile; and what it does
// when its dust is missing or would never end.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "Armature.h"
#include "ArmatureAnimation.h"
#include "ArmatureDataManager.h"
#include "AudioEngine.h"
#include "Director.h"
#include "PlatformLog.h"
#include "Scene.h"
#include "Sprite.h"
#include "TouchInput.h"

#include "BattleHarness.h"
#include "copy/UI_Copy.h"
#include "data/Game_Unpack.h"
#include "scene/Scene_World.h"
#include "scene/UI_Loading.h"
#include "scene/UI_World.h"

namespace {

using engine::Vec2;
using testsupport::BattleHarness;

class CurtainTest : public ::testing::Test {
protected:
    void SetUp() override { harness.reset(new BattleHarness()); }
    void TearDown() override { EXPECT_TRUE(harness->tearDown()); }

    UI_Loading* curtain() const { return harness->curtain(); }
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
    EXPECT_EQ(c->removeTag, 0);
    EXPECT_FLOAT_EQ(c->doorSpeed, 2500.0f);
    const float w = c->leftDoor->getContentSize().width;
    const float h = c->leftDoor->getContentSize().height;
    const float e = c->leftEdge->getContentSize().width;
    EXPECT_EQ(c->leftDoor->getPosition(), Vec2(-w, 320));
    EXPECT_EQ(c->rightDoor->getPosition(), Vec2(1136, 320));
    EXPECT_TRUE(c->rightDoor->isFlippedX());
    EXPECT_TRUE(c->rightEdge->isFlippedX());
    EXPECT_EQ(c->leftEdge->getPosition(), Vec2(-w + w + e / 2, h / 2));
    EXPECT_EQ(c->rightEdge->getPosition(), Vec2(1136 - e / 2, h / 2));
    EXPECT_FALSE(c->dust->isVisible());
    ASSERT_NE(UI_World::getInstance(), nullptr);
    EXPECT_EQ(host->getChildByTag(Scene_World::kWorldTag), UI_World::getInstance());
}

TEST_F(CurtainTest, IntoABattleAndOutAgain) {
    UI_Loading* c = curtain();
    Scene_World* host = harness->world();
    UI_World* hub = UI_World::getInstance();
    host->nextCK = Game_Unpack::getCKInfo(2);
    engine::AudioEngine::getInstance()->clearRecords();
    c->loading(2, 1, true);
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(engine::AudioEngine::getInstance()->records().front().path, "DUV_QOV_RPG/SE/a_DoorClose.mp3");
    EXPECT_TRUE(touchClaimed());
    const float w = c->leftDoor->getContentSize().width;
    const float e = c->leftEdge->getContentSize().width;
    harness->frames(1);
    EXPECT_FLOAT_EQ(c->leftDoor->getPositionX(), -w + 2500.0f / 60);
    EXPECT_FLOAT_EQ(c->rightDoor->getPositionX(), 1136 - 2500.0f / 60);
    EXPECT_FLOAT_EQ(c->leftEdge->getPositionX(), c->leftDoor->getPositionX() + w + e / 2);
    EXPECT_FLOAT_EQ(c->rightEdge->getPositionX(), c->rightDoor->getPositionX() - e / 2);
    // The doors meet (568 px each at 41.7 px a frame), then the dust plays over them.
    ASSERT_TRUE(harness->waitFor([&] { return c->dust->isVisible(); }, 20, "the doors to close"));
    EXPECT_EQ(harness->framesRun(), 1 + 14);  // the set-up frame, then 14 of closing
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
    EXPECT_FALSE(touchClaimed());  // the battle's own listener takes no touch before the fight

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
    engine::RefPtr<UI_World> old(UI_World::getInstance());
    c->loading(1, 1, false);
    ASSERT_TRUE(harness->waitCurtain("the rebuilt hub"));
    EXPECT_EQ(harness->world(), host);
    EXPECT_EQ(host->getLoading(), c);
    ASSERT_NE(UI_World::getInstance(), nullptr);
    EXPECT_NE(UI_World::getInstance(), old.get());
    EXPECT_EQ(old->getParent(), nullptr);
    old.reset();
    EXPECT_NE(UI_World::getInstance(), nullptr);
    EXPECT_EQ(UI_Copy::getInstance(), nullptr);
    // The curtain can be used again at once.
    c->loading(1, 1, false);
    EXPECT_TRUE(harness->waitCurtain("the hub once more"));
}

TEST_F(CurtainTest, LeavingABattleBuildsAPlainHub) {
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
    engine::Director::getInstance()->getRunningScene()->pauseRecursive();
    c->loading(1, 1, false);
    harness->frames(1);
    EXPECT_GT(c->leftDoor->getPositionX(), -c->leftDoor->getContentSize().width);
    EXPECT_TRUE(harness->waitCurtain("the curtain in a paused scene"));
}

TEST_F(CurtainTest, GoesOnWithoutItsDust) {
    UI_Loading* c = curtain();
    c->dust->removeFromParent();
    c->dust = nullptr;
    platform::LogCapture log;
    c->loading(1, 1, false);
    EXPECT_TRUE(harness->waitCurtain("the curtain without dust"));
    EXPECT_TRUE(log.contains("no movement 0 to wait for"));
    EXPECT_NE(UI_World::getInstance(), nullptr);
}

TEST_F(CurtainTest, GoesOnWhenItsDustWouldLoop) {
    const std::string file = harness->folder() + "/HuiChen.xml";
    std::ofstream(file) << "<skeleton width=\"10\" height=\"10\"><movement name=\"b\" duration=\"0.3\" loop=\"1\"/>"
                           "</skeleton>";
    ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(file));
    UI_Loading* looping = UI_Loading::create();
    ASSERT_NE(looping, nullptr);
    harness->world()->addChild(looping, 11);
    platform::LogCapture log;
    looping->loading(1, 1, false);
    EXPECT_TRUE(harness->waitFor([&] { return looping->target == 0; }, 120, "the curtain past a looping dust"));
    EXPECT_TRUE(log.contains("loops and would never end"));
    EXPECT_FALSE(looping->isVisible());
    EXPECT_NE(UI_World::getInstance(), nullptr);
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(file);
}

TEST_F(CurtainTest, ABattleThatCannotBeBuiltLeadsBackToTheHub) {
    Scene_World* host = harness->world();
    host->nextCK = nullptr;
    platform::LogCapture log;
    host->getLoading()->loading(2, 1, false);
    EXPECT_TRUE(harness->waitCurtain("the hub instead of the battle"));
    EXPECT_TRUE(log.contains("the battle could not be built"));
    EXPECT_EQ(UI_Copy::getInstance(), nullptr);
    EXPECT_NE(UI_World::getInstance(), nullptr);
}

}  // namespace
