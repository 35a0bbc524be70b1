#include "FileUtils.h"
#include "TestSupport.h"
#include "UserDefault.h"

#include <gtest/gtest.h>

using engine::FileUtils;
using engine::UserDefault;
using testsupport::TempDir;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->reset();
        FileUtils::getInstance()->setWritablePath(dir.path());
        ud = UserDefault::getInstance();
        ud->reload();
    }
    void TearDown() override {
        ud->reload();
        FileUtils::getInstance()->reset();
    }
    // What a fresh process would see.
    void restart() { ud->reload(); }

    TempDir dir;
    UserDefault* ud = nullptr;
};

TEST_F(UserDefaultTest, EveryKindSurvivesRestart) {
    ud->setBoolForKey("isShowPt", true);
    ud->setIntegerForKey("n", -42);
    ud->setFloatForKey("f", 0.1f);
    ud->setStringForKey("uniKey", "a \"quoted\"\nline \xe4\xbd\xa0");
    restart();
    EXPECT_TRUE(ud->getBoolForKey("isShowPt"));
    EXPECT_EQ(ud->getIntegerForKey("n"), -42);
    EXPECT_EQ(ud->getFloatForKey("f"), 0.1f);
    EXPECT_EQ(ud->getStringForKey("uniKey"), "a \"quoted\"\nline \xe4\xbd\xa0");
    ud->deleteValueForKey("n");
    restart();
    EXPECT_EQ(ud->getIntegerForKey("n", 7), 7);
}

TEST_F(UserDefaultTest, MissingKeysAndWrongKindsGiveDefaults) {
    ud->setStringForKey("s", "abc");
    EXPECT_EQ(ud->getIntegerForKey("s", 5), 5);
    EXPECT_EQ(ud->getFloatForKey("s", 1.5f), 1.5f);
    EXPECT_TRUE(ud->getBoolForKey("s", true));
    EXPECT_EQ(ud->getStringForKey("none", "d"), "d");
    EXPECT_EQ(ud->getIntegerForKey(nullptr, 3), 3);
    ud->setIntegerForKey(nullptr, 1);  // ignored, no crash
}

TEST_F(UserDefaultTest, EveryWriteIsOnDiskWithoutTempLeftOver) {
    ud->setIntegerForKey("k", 1);
    std::string text = testsupport::readFile(ud->filePath());
    EXPECT_NE(text.find("\"k\""), std::string::npos);
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(ud->filePath() + ".tmp"));
    EXPECT_TRUE(ud->lastFlushOk());
}

struct CorruptCase {
    const char* name;
    const char* content;
};

class UserDefaultCorrupt : public UserDefaultTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(UserDefaultCorrupt, GivesDefaultsAndIsRewritten) {
    std::string path = dir.path() + "/" + UserDefault::kFileName;
    testsupport::writeFile(path, GetParam().content);
    platform::LogCapture log;
    EXPECT_EQ(ud->getIntegerForKey("k", 9), 9);
    EXPECT_TRUE(log.contains("corrupt"));
    // The bad file is kept aside, a sound one replaces it.
    EXPECT_EQ(testsupport::readFile(path + ".corrupt"), GetParam().content);
    ud->setIntegerForKey("k", 2);
    restart();
    EXPECT_EQ(ud->getIntegerForKey("k", 9), 2);
}

INSTANTIATE_TEST_SUITE_P(Files, UserDefaultCorrupt,
                         ::testing::Values(CorruptCase{"Truncated", "{\"k\":\"1"},
                                           CorruptCase{"Garbage", "\x01\x02garbage"},
                                           CorruptCase{"Empty", ""},
                                           CorruptCase{"NotObject", "[1,2]"},
                                           CorruptCase{"NonStringValue", "{\"k\":1}"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserDefaultTest, MissingFileIsCreated) {
    EXPECT_FALSE(ud->getBoolForKey("x"));
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(ud->filePath()));
}

TEST_F(UserDefaultTest, UnwritableFolderKeepsValueInMemoryAndReports) {
    FileUtils::getInstance()->setWritablePath(dir.path() + "/missing-folder");
    ud->reload();
    platform::LogCapture log;
    ud->setIntegerForKey("k", 3);
    EXPECT_FALSE(ud->lastFlushOk());
    EXPECT_EQ(ud->getIntegerForKey("k"), 3);
    EXPECT_TRUE(log.contains("cannot store"));
}

} // namespace
