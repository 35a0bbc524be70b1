// The battle harness fails a test for what a battle must not do: ask for a
// movement or an animation that is not there, leave objects, tints or a time
// scale behind, or wait for something that never comes.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"

#include "BattleHarness.h"
#include "copy/UI_Copy.h"
#include "scene/Scene_World.h"
#include "tool/Tool.h"

namespace {

using testsupport::BattleHarness;

// The tests provoke the faults the harness watches for and check how it reports them. A missing
// movement or animation is a nonfatal failure at the moment of the call, which
// EXPECT_NONFATAL_FAILURE catches, unless allowMissing() named it before. Leaks and leftovers come
// back as the result of tearDown(), with a message that names them.
TEST(BattleHarnessTest, AMissingMovementFailsTheTest) {
    BattleHarness h;
    ASSERT_TRUE(h.enterStage(2, true));
    std::string name = "KaiShi";
    Tool::initXMLCache(name, -1);
    engine::Armature* a = engine::Armature::create("KaiShi");
    ASSERT_NE(a, nullptr);
    EXPECT_NONFATAL_FAILURE(a->getAnimation()->play("nothing"), "missing movement nothing of animation KaiShi");
    h.allowMissing("nothing");
    a->getAnimation()->play("nothing");
    // An allowed name no longer fails the test but is still recorded, so both calls count.
    EXPECT_EQ(h.missing().size(), 2u);
    EXPECT_TRUE(h.tearDown());
}

TEST(BattleHarnessTest, AMissingAnimationFailsTheTest) {
    BattleHarness h;
    EXPECT_NONFATAL_FAILURE(engine::Armature::create("NPC_nobody"), "missing animation NPC_nobody");
    h.allowMissing("NPC_nobody");
    EXPECT_EQ(engine::Armature::create("NPC_nobody"), nullptr);
    EXPECT_TRUE(h.tearDown());
}

TEST(BattleHarnessTest, ALeakedNodeFailsTheTearDown) {
    BattleHarness h;
    ASSERT_TRUE(h.enterStage(2, true));
    engine::Node* kept = engine::Node::create();
    // This extra reference keeps the node alive past the tear-down, which then counts one leaked
    // object. After the release a second tearDown() succeeds.
    kept->retain();
    ::testing::AssertionResult result = h.tearDown();
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("engine objects leaked: 1"), std::string::npos) << result.message();
    kept->release();
    EXPECT_TRUE(h.tearDown());
}

TEST(BattleHarnessTest, LeftoversOfTheScreensAreNamed) {
    BattleHarness h;
    engine::Director::getInstance()->getScheduler()->setTimeScale(1.5f);
    engine::Node* tinted = engine::Node::create();
    h.world()->addChild(tinted);
    // The node has to outlive the world for its tint entry to be found as a leftover.
    tinted->retain();
    Tool::addColor3B(tinted, engine::Color3B(10, 20, 30));
    ::testing::AssertionResult result = h.tearDown();
    EXPECT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("time scale 1.5"), std::string::npos) << message;
    EXPECT_NE(message.find("tints left on 1 nodes"), std::string::npos) << message;
    tinted->release();
}

TEST(BattleHarnessTest, AWaitSaysWhatItWaitedFor) {
    BattleHarness h;
    const int before = h.framesRun();
    ::testing::AssertionResult waited = h.waitFor([] { return false; }, 5, "the moon to rise");
    EXPECT_FALSE(waited);
    EXPECT_STREQ(waited.message(), "waited 5 frames for the moon to rise");
    // A wait that fails has run exactly its limit of frames.
    EXPECT_EQ(h.framesRun(), before + 5);
    int n = 0;
    // The condition is asked again and again and holds at the third look, within the limit of 5.
    EXPECT_TRUE(h.waitFor([&] { return ++n > 2; }, 5, "three looks"));
    EXPECT_TRUE(h.tearDown());
}

}  // namespace
