// Two fixtures that fill many globals give the same results in either
// order: the reset between them leaves nothing of the first for the second.
#include "GameDataEnv.h"
#include "PlayDriver.h"
#include "TestSupport.h"

#include "engine/Director.h"
#include "data/GameReport.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "data/GameGlobal.h"
#include "data/GameSettings.h"
#include "data/Game_App.h"
#include "data/Game_Unpack.h"
#include "net/NetCallBack.h"
#include "net/NetListenerRegistry.h"
#include "net/NetPayload.h"
#include "tool/TextTable.h"
#include "tool/Tool.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

constexpr int kAct = 1001;

// What the globals hold after a fixture's body.
std::string fingerprint() {
    std::ostringstream out;
    out << GameReport::gameReportJsonMembers() << "\n" << play::TouchDriver::sceneDump();
    out << "plists=" << mainPlistCache.size() << " listeners=" << NetListenerRegistry::count(gameNetListener, kAct)
        << " texts=" << TextTable::shared().isLoaded() << " userDB=" << (userDB != nullptr)
        << " gameDB=" << (gameDB != nullptr) << " frames=" << engine::SpriteFrameCache::getInstance()->frameCount()
        << " totalFrames=" << engine::Director::getInstance()->getTotalFrames()
        << " stored=" << engine::UserDefault::getInstance()->getStringForKey("fixtureOrder", "-")
        << " random=" << Tool::random(1000000) << "\n";
    return out.str();
}

// A fixture: its own folder over the package assets, a seed, the body, and
// the reset around it.
std::string runFixture(const std::function<void(const std::string& folder)>& body) {
    testsupport::TempDir dir;
    testsupport::resetGlobals();
    testsupport::GameDataEnv::useFolders(dir.path(), testsupport::assetsDir());
    Tool::seedRandom(5);
    body(dir.path());
    const std::string result = fingerprint();
    testsupport::resetGlobals();
    return result;
}

// The game launches, its start screen loads everything, and a finger taps it.
void startScreen(const std::string&) {
    Game_App app;
    ASSERT_TRUE(app.launch());
    testsupport::PlayDriver play;
    ASSERT_TRUE(play.waitForNode("type=Scene_Logo", 60));
    // The staged loader takes about a hundred ticks of 0.025 s.
    ASSERT_TRUE(play.waitFrames(220));
    ASSERT_TRUE(play.tap("type=Scene_Logo"));
    EXPECT_TRUE(initCheckData);
}

// The databases, a sheet in the frame cache, a reply listener, the text
// table and a stored setting.
void toolsAndListeners(const std::string& folder) {
    ASSERT_TRUE(testsupport::GameDataEnv::openPackageDatabases(folder));
    Game_Unpack::unpackUser();
    std::string sheet = "netPlist";
    Tool::initPlistCache(sheet, 1);
    NetListenerRegistry::add(gameNetListener, kAct, NetCallBack::create([](const NetPayload&) {}));
    EXPECT_FALSE(Tool::getString("PHONE_SYSTEM_FONT_TTF").empty());
    EXPECT_FALSE(GameSettings::getInstance()->getString("signSalt").empty());
    engine::UserDefault::getInstance()->setStringForKey("fixtureOrder", "set");
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
}

TEST(FixtureOrder, TwoFixturesGiveTheSameResultsInEitherOrder) {
    const std::string startFirst = runFixture(startScreen);
    const std::string toolsSecond = runFixture(toolsAndListeners);
    const std::string toolsFirst = runFixture(toolsAndListeners);
    const std::string startSecond = runFixture(startScreen);
    EXPECT_EQ(startFirst, startSecond);
    EXPECT_EQ(toolsFirst, toolsSecond);
    // Each fixture did leave something behind for the reset to clear.
    EXPECT_NE(startFirst, toolsFirst);
    EXPECT_NE(toolsFirst.find("plists=1 listeners=1 texts=1 userDB=1"), std::string::npos) << toolsFirst;
}

} // namespace
