/*
 * Brings process-wide state to a known start for each test and moves the scene forward by hand.
 * SetUp() resets the globals first and only then sets folders, settings, clock and scene, because
 * a later reset would undo them. TearDown() resets again so that nothing carries over. Frames
 * advance through step(), and stepUntil() repeats it for work that finishes on another thread or
 * over the network.
 */
#include "BridgeFixture.h"

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "sdk/AdjustRecorder.h"
#include "sdk/AdvertRecorder.h"
#include "sdk/AnalyticsRecorder.h"
#include "net/BridgeSeams.h"
#include "data/DBTool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "data/GameGlobal.h"
#include "android/GameJ2C.h"
#include "data/GameSettings.h"
#include "data/Game_Unpack.h"
#include "android/JavaVMHolder.h"
#include "engine/Rect.h"
#include "engine/Scene.h"
#include "sdk/ShareRecorder.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "tool/Tool.h"
#include "engine/UserDefault.h"

namespace bridgetest {

void resetBridgeState() {
    // Every global back to its start value; the test's folders stay.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Copied before the reset, which would otherwise lose the folders of the running test.
    const std::string writable = files->getWritablePath();
    const std::vector<std::string> searchPaths = files->getSearchPaths();
    testsupport::resetGlobals();
    files->setWritablePath(writable);
    files->setSearchPaths(searchPaths);
}

void BridgeTest::SetUp() {
    testsupport::resetGlobals();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(dir_.path());
    // The test's own texts folder is listed ahead of the package assets, so that a table from
    // writeTexts() comes first in the search order.
    files->setSearchPaths({dir_.file("texts"), testsupport::assetsDir()});
    engine::UserDefault::getInstance()->reload();
    ASSERT_TRUE(GameSettings::getInstance()->loadFile(testsupport::assetsDir() + "/settings.json"));
    // A fixed time lets tests compare texts built from the clock, such as order ids, exactly.
    Tool::setClockForTest([] { return static_cast<int64_t>(kNowMs); });
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    step();
}

void BridgeTest::TearDown() { testsupport::resetGlobals(); }

void BridgeTest::openUserDatabase() {
    // Set before the user data check, so that a fixed id is in place if the check asks for one.
    DBTool::setDeviceIdSource([] { return std::string("device-0001"); });
    Game_Unpack::checkUserData();
    ASSERT_NE(userDB, nullptr);
    ASSERT_NE(userDB->connection(), nullptr);
}

void BridgeTest::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(dt);
}

// Up to 2000 rounds with a 5 ms pause make at least 10 s. The condition is tested before each
// step, so one that already holds costs no frame, and once more after the last step.
bool BridgeTest::stepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 2000; ++i) {
        if (done()) return true;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

void BridgeTest::writeTexts(const std::vector<std::pair<std::string, std::string>>& texts) {
    std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    // Keys and texts go in unescaped, so callers must pass characters such as & and < already
    // escaped for XML.
    for (const auto& t : texts) body += "<key>" + t.first + "</key><string>" + t.second + "</string>\n";
    body += "</dict>\n</plist>\n";
    ::mkdir(dir_.file("texts").c_str(), 0755);
    ASSERT_TRUE(testsupport::writeFile(dir_.file("texts/strings.xml"), body));
    // Comes after the write, so that a table loaded earlier does not hide the new file.
    Tool::resetStringsForTest();
}

void BridgeTest::addFrame(const std::string& name) {
    engine::Texture2D* texture = engine::Texture2D::create();
    texture->initWithSize(engine::Size(400, 80));
    engine::SpriteFrame* frame = engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 400, 80));
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
}

} // namespace bridgetest
