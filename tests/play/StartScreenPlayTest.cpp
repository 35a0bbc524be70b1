// The game in-process, played the way a touch script plays it.
#include "GameDataEnv.h"
#include "PlayDriver.h"
#include "TestSupport.h"

#include "data/GameGlobal.h"
#include "data/Game_App.h"
#include "scene/Scene_Logo.h"
#include "tool/Tool.h"

#include <gtest/gtest.h>

namespace {

// Members are destroyed in reverse order, so app_ goes before dir_ and its folder still exists
// while the game shuts down.
class StartScreenPlay : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetGlobals();
        testsupport::GameDataEnv::useFolders(dir_.path(), testsupport::assetsDir());
        // Seeded before launch so that random draws made during start-up repeat from run to run as
        // well.
        Tool::seedRandom(4);
        ASSERT_TRUE(app_.launch());
    }
    void TearDown() override { testsupport::resetGlobals(); }

    testsupport::TempDir dir_;
    Game_App app_;
    testsupport::PlayDriver play_;
};

TEST_F(StartScreenPlay, TheStartScreenLoadsAndTakesATap) {
    ASSERT_TRUE(play_.runScript("wait-for type=Scene_Logo within 120\n"
                                "wait 220\n"
                                "tap type=Scene_Logo\n"
                                "report\n"));
    ASSERT_NE(Scene_Logo::getInstance(), nullptr);
    EXPECT_EQ(Scene_Logo::getInstance()->loaderStage(), 9);
    EXPECT_TRUE(initCheckData);
    EXPECT_NE(play_.output().find("\"tag\":2,\"children\":1,\"top\":\"Scene_Logo\""), std::string::npos)
        << play_.output();
    // The script's own wait of 220 accounts for all but one of these frames, so the scene must
    // appear almost at once, far inside the limit of 120.
    EXPECT_EQ(play_.framesRun(), 221);
}

} // namespace
