// The cave's spawn arrow: plays its first movement a fixed number of times.
#include "ToolFixture.h"

#include <sys/stat.h>

#include "engine/Armature.h"
#include "engine/ArmatureDataManager.h"
#include "engine/FileUtils.h"
#include "tool/MakeNumArmature.h"
#include "TestSupport.h"

namespace {

// Plays a small skeleton, written to a temporary folder, and follows the play counter of the
// arrow. SetUp loads the skeleton into the shared armature manager, where creation finds it by
// file name without extension, and TearDown empties that manager for the next test. appear() shows
// the node and starts the first movement, "chu", which lasts 0.5 s. Each finished play raises the
// counter until the count given at creation is reached, which hides the node.
class NumArmature : public ToolEngineTest {
protected:
    void SetUp() override {
        ToolEngineTest::SetUp();
        ASSERT_TRUE(testsupport::writeFile(dir_.file("ChuGuai_JT.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<skeleton width=\"40\" height=\"60\" originX=\"20\" originY=\"0\">"
            "<bone name=\"arrow\" x=\"0\" y=\"0\" z=\"1\"></bone>"
            "<movement name=\"chu\" duration=\"0.5\" loop=\"0\"/>"
            "<movement name=\"other\" duration=\"1.0\" loop=\"0\"/></skeleton>\n"));
        ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(dir_.file("ChuGuai_JT.xml")));
    }
    void TearDown() override {
        engine::ArmatureDataManager::getInstance()->removeAll();
        ToolEngineTest::TearDown();
    }
    testsupport::TempDir dir_;
};

TEST_F(NumArmature, MissingDataGivesNull) {
    EXPECT_EQ(MakeNumArmature::createMakeNumArmature("none", 2), nullptr);
}

TEST_F(NumArmature, PlaysTwiceThenHides) {
    MakeNumArmature* a = MakeNumArmature::createMakeNumArmature("ChuGuai_JT", 2);
    ASSERT_NE(a, nullptr);
    scene_->addChild(a);
    EXPECT_FALSE(a->isVisible());
    a->appear();
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->getArmature()->getAnimation()->getCurrentMovementID(), "chu");
    // One step of exactly the movement's duration completes one play.
    step(0.5f);
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->getPlayCount(), 1);
    step(0.5f);
    EXPECT_FALSE(a->isVisible());
    // The counter is back at 0 after the last play, so the next appear() has the full number of
    // plays again.
    EXPECT_EQ(a->getPlayCount(), 0);
}

TEST_F(NumArmature, AppearDuringAPlayExtendsTheRun) {
    MakeNumArmature* a = MakeNumArmature::createMakeNumArmature("ChuGuai_JT", 2);
    scene_->addChild(a);
    a->appear();
    step(0.5f);  // first play done
    step(0.25f);
    a->appear();  // count restarts, the play goes on
    EXPECT_EQ(a->getPlayCount(), 0);
    // The arrow plays three times in all here: the play ending at 0.5 s is forgotten by the
    // restart, and those ending at 1.0 s and 1.5 s count as 1 and 2.
    step(0.25f);  // that play finishes: count 1
    EXPECT_TRUE(a->isVisible());
    step(0.5f);  // one more play, then hidden
    EXPECT_FALSE(a->isVisible());
}

} // namespace
