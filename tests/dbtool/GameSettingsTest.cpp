// The settings file: the package copy, another file for tests, bad files.
#include "engine/FileUtils.h"
#include "data/GameSettings.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Loads settings through the GameSettings singleton, first from the package assets and then from
// broken files written to a temporary directory. The package test points the shared search paths
// at the assets and clears them at the end. The parameterized test runs once per BadFile row and
// checks the load result, the log and the emptied password.
TEST(GameSettingsTest, ThePackageSettingsHoldValidKeyTexts) {
    engine::FileUtils::getInstance()->setSearchPaths({testsupport::assetsDir()});
    GameSettings* settings = GameSettings::getInstance();
    ASSERT_TRUE(settings->load());
    EXPECT_TRUE(GameSettings::isValidPassword(settings->dbPassword()));
    EXPECT_TRUE(GameSettings::isValidKeyPiece(settings->keyPiece()));
    for (const char* key : {"serverURL", "internationURL", "signSalt", "checksumSalt"})
        EXPECT_FALSE(settings->getString(key).empty()) << key;
    EXPECT_EQ(settings->getString("noSuchSetting"), "");
    engine::FileUtils::getInstance()->setSearchPaths({});
}

struct BadFile {
    const char* name;
    std::string text;
    // The expected result of loadFile. It is true for ShortPassword, whose JSON is a proper object
    // even though its values are unusable.
    bool parses;
};

class GameSettingsBadFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(GameSettingsBadFileTest, BadFilesGiveEmptyValuesAndNeverLogThem) {
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::writeFile(dir.file("s.json"), GetParam().text));
    platform::LogCapture log;
    GameSettings* settings = GameSettings::getInstance();
    EXPECT_EQ(settings->loadFile(dir.file("s.json")), GetParam().parses);
    EXPECT_TRUE(log.contains(GetParam().parses ? "dbPassword is not" : "not a JSON object"));
    for (const auto& line : log.lines())
        EXPECT_EQ(line.text.find("short"), std::string::npos) << line.text;
    // The singleton outlives each test, so a failed load must not leave an earlier password
    // behind.
    EXPECT_FALSE(settings->loadFile(dir.file("missing.json")));
    EXPECT_EQ(settings->dbPassword(), "");
}

// DeeplyNestedAndClosed has 100000 balanced brackets, so it is refused for its depth, not for its
// syntax.
INSTANTIATE_TEST_SUITE_P(
    Files, GameSettingsBadFileTest,
    ::testing::Values(BadFile{"NotJson", "{\"dbPassword\": \"short", false},
                      BadFile{"Array", "[1, 2]", false},
                      BadFile{"DeeplyNested", "{\"dbPassword\": " + std::string(300000, '[') , false},
                      BadFile{"DeeplyNestedAndClosed",
                              "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}", false},
                      BadFile{"ShortPassword", "{\"dbPassword\": \"short\", \"keyPiece\": 5}", true}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

} // namespace
