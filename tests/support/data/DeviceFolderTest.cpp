/*
 * Points the game's data layer at the fixture's temporary folder and its device id, and builds the
 * expected keys from the loaded settings.
 */
#include "DeviceFolderTest.h"

#include "GameDataEnv.h"
#include "data/DBTool.h"
#include "data/GameSettings.h"
#include "engine/UserDefault.h"

namespace testsupport {

void DeviceFolderTest::SetUp() {
    GameDataEnv::useFolders(dir.path() + "/", assetsDir());
    ASSERT_TRUE(GameSettings::getInstance()->loadFile(assetsDir() + "/settings.json"));
    DBTool::setDeviceIdSource([this] { return deviceId; });
}

void DeviceFolderTest::TearDown() {
    // The source captures this fixture, so it is taken out before the fixture is destroyed.
    DBTool::setDeviceIdSource(nullptr);
    engine::UserDefault::getInstance()->reload();
}

std::string DeviceFolderTest::password() const { return GameSettings::getInstance()->dbPassword(); }

std::string DeviceFolderTest::builtKey(const std::string& code) const {
    return code + "+" + GameSettings::getInstance()->keyPiece();
}

} // namespace testsupport
