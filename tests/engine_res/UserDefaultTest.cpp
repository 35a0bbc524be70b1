/*
 * Checks that settings survive a restart, that unusable values give way to the caller's defaults
 * and that damaged files are set aside without losing what can still be read. Each test points
 * FileUtils at a temporary folder of its own, and a restart is imitated by reload() on the
 * singleton. Loading happens at the first access after a reload, not in reload() itself, which
 * lets tests write a settings file after SetUp and still have it read. Setters store to disk at
 * once, so there is no separate save step.
 */
#include "engine/FileUtils.h"
#include "TestSupport.h"
#include "engine/UserDefault.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using engine::FileUtils;
using engine::UserDefault;
using testsupport::TempDir;

namespace {

// The order in SetUp matters: the writable path has to be in place before the singleton is used,
// or it would work on a file outside this test's folder.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->reset();
        FileUtils::getInstance()->setWritablePath(dir.path());
        ud = UserDefault::getInstance();
        ud->reload();
    }
    void TearDown() override {
        // Drops this test's values from the singleton so that the next test does not inherit them.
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
    // Exact equality is meant: 0.1f has no short binary form, so the stored text must carry enough
    // digits to give back the same float.
    EXPECT_EQ(ud->getFloatForKey("f"), 0.1f);
    EXPECT_EQ(ud->getStringForKey("uniKey"), "a \"quoted\"\nline \xe4\xbd\xa0");
    ud->deleteValueForKey("n");
    restart();
    // Getting the default 7 after a restart shows that the deletion reached the file and not just
    // the values in memory.
    EXPECT_EQ(ud->getIntegerForKey("n", 7), 7);
}

TEST_F(UserDefaultTest, MissingKeysAndWrongKindsGiveDefaults) {
    ud->setStringForKey("s", "abc");
    // Text that is no number gives the caller's default, here 5, and not a 0 from a failed
    // conversion.
    EXPECT_EQ(ud->getIntegerForKey("s", 5), 5);
    EXPECT_EQ(ud->getFloatForKey("s", 1.5f), 1.5f);
    EXPECT_TRUE(ud->getBoolForKey("s", true));
    EXPECT_EQ(ud->getStringForKey("none", "d"), "d");
    EXPECT_EQ(ud->getIntegerForKey(nullptr, 3), 3);
    ud->setIntegerForKey(nullptr, 1);  // ignored, no crash
}

TEST_F(UserDefaultTest, EveryWriteIsOnDiskWithoutTempLeftOver) {
    ud->setIntegerForKey("k", 1);
    // Read straight after the setter, with no flush in between, so the setter itself must have
    // written the file.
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
    // This first access triggers the load, so the log capture has to exist before it.
    EXPECT_EQ(ud->getIntegerForKey("k", 9), 9);
    EXPECT_TRUE(log.contains("corrupt"));
    // The bad file is kept aside, a sound one replaces it.
    EXPECT_EQ(testsupport::readFile(path + ".corrupt.1"), GetParam().content);
    ud->setIntegerForKey("k", 2);
    restart();
    EXPECT_EQ(ud->getIntegerForKey("k", 9), 2);
}

// NonStringValue is legal JSON, but values are stored as strings, so the bare 1 counts as damage
// and k gives the default 9.
INSTANTIATE_TEST_SUITE_P(Files, UserDefaultCorrupt,
                         ::testing::Values(CorruptCase{"Truncated", "{\"k\":\"1"},
                                           CorruptCase{"Garbage", "\x01\x02garbage"},
                                           CorruptCase{"Empty", ""},
                                           CorruptCase{"NotObject", "[1,2]"},
                                           CorruptCase{"NonStringValue", "{\"k\":1}"}),
                         [](const auto& info) { return std::string(info.param.name); });

// What a damaged file still holds is kept: only the damaged values are lost.
struct DamageCase {
    const char* name;
    // A std::string because the NulByte case contains a zero byte, at which a C string would end.
    std::string content;
    std::vector<std::string> kept;  // keys whose value "v" survives
};

class UserDefaultDamage : public UserDefaultTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(UserDefaultDamage, LosesOnlyTheDamagedValues) {
    const std::string path = dir.path() + "/" + UserDefault::kFileName;
    testsupport::writeFile(path, GetParam().content);
    for (const std::string& key : GetParam().kept) EXPECT_EQ(ud->getStringForKey(key.c_str()), "v") << key;
    EXPECT_EQ(ud->getStringForKey("bad", "none"), "none");
    restart();  // the file was rewritten with what was kept
    for (const std::string& key : GetParam().kept) EXPECT_EQ(ud->getStringForKey(key.c_str()), "v") << key;
}

// In Truncated the value of bad has no closing quote, so it is dropped although its text looks
// complete. DeepNesting opens 300000 arrays, which the reader must give up on without exhausting
// the stack. TopArray has no keys, so nothing is kept.
INSTANTIATE_TEST_SUITE_P(
    Files, UserDefaultDamage,
    ::testing::Values(DamageCase{"WrongKind", R"({"a":"v","bad":5,"b":"v"})", {"a", "b"}},
                      DamageCase{"NestedValue", R"({"a":"v","bad":{"x":"v"},"b":"v"})", {"a", "b"}},
                      DamageCase{"ArrayValue", R"({"a":"v","bad":["v"],"b":"v"})", {"a", "b"}},
                      DamageCase{"Truncated", R"({"a":"v","b":"v","bad":"v)", {"a", "b"}},
                      DamageCase{"TrailingGarbage", R"({"a":"v","b":"v"}xx)", {"a", "b"}},
                      DamageCase{"NulByte", std::string(R"({"a":"v","b":"v",)") + '\0' + R"("bad":"v"})", {"a", "b"}},
                      DamageCase{"DeepNesting", R"({"a":"v","bad":)" + std::string(300000, '['), {"a"}},
                      DamageCase{"TopArray", R"(["v","v"])", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each damaged file is kept under a number of its own; the values of the
// copies stay readable.
TEST_F(UserDefaultTest, DamagedCopiesAreNumberedAndNeverReplaced) {
    const std::string path = dir.path() + "/" + UserDefault::kFileName;
    testsupport::writeFile(path + ".corrupt", R"({"id":"first"})");  // an earlier build's copy
    // The number under x makes the file count as damaged while id can still be read, so the
    // original goes to .corrupt.1 and id survives.
    testsupport::writeFile(path, R"({"id":"second","x":1})");
    EXPECT_EQ(ud->getStringForKey("id"), "second");
    ud->setStringForKey("id", "third");
    testsupport::writeFile(path, R"({"id":"third",)");
    restart();
    EXPECT_EQ(ud->getStringForKey("id"), "third");
    EXPECT_EQ(testsupport::readFile(path + ".corrupt.1"), R"({"id":"second","x":1})");
    EXPECT_EQ(testsupport::readFile(path + ".corrupt.2"), R"({"id":"third",)");
    // Newest copy first: number 2, then number 1, then the unnumbered one.
    EXPECT_EQ(ud->valuesInDamagedCopies("id"), (std::vector<std::string>{"third", "second", "first"}));
}

// A relative writable folder: the settings are found again after a restart.
TEST_F(UserDefaultTest, RelativeWritableFolderKeepsValuesAcrossRestart) {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    // "." is set while the process stands in the temporary folder, and the process then moves
    // back, so the path is set and used from different working directories.
    FileUtils::getInstance()->setWritablePath(".");
    ASSERT_EQ(chdir(here), 0);
    restart();
    ud->setStringForKey("udid", "kept-id");
    restart();
    EXPECT_EQ(ud->getStringForKey("udid"), "kept-id");
}

// A link planted where the game writes its settings is never followed.
TEST_F(UserDefaultTest, APlantedLinkIsNeverWrittenThrough) {
    TempDir outside;
    const std::string victim = outside.file("victim");
    testsupport::writeFile(victim, "untouched");
    const std::string path = ud->filePath();
    // Each link has a name that a temporary file beside the settings might use, and each leads to
    // victim, so a write that followed one would change its text.
    for (const char* name : {".tmp", ".part", ".new"}) ASSERT_EQ(symlink(victim.c_str(), (path + name).c_str()), 0);
    ud->setStringForKey("k", "v");
    EXPECT_EQ(testsupport::readFile(victim), "untouched");
    struct stat st;
    // lstat describes the path itself, where stat would follow a link and report a regular file
    // for its target.
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    restart();
    EXPECT_EQ(ud->getStringForKey("k"), "v");
}

TEST_F(UserDefaultTest, MissingFileIsCreated) {
    // Merely reading a key is enough to create the file.
    EXPECT_FALSE(ud->getBoolForKey("x"));
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(ud->filePath()));
}

TEST_F(UserDefaultTest, UnwritableFolderKeepsValueInMemoryAndReports) {
    // The folder is not created, so storing must fail, yet the value has to stay readable for the
    // rest of the run.
    FileUtils::getInstance()->setWritablePath(dir.path() + "/missing-folder");
    ud->reload();
    platform::LogCapture log;
    ud->setIntegerForKey("k", 3);
    EXPECT_FALSE(ud->lastFlushOk());
    EXPECT_EQ(ud->getIntegerForKey("k"), 3);
    EXPECT_TRUE(log.contains("cannot store"));
}

} // namespace
