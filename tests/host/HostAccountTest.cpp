// Two starts of the host on one writable folder keep the player's account,
// also when the folder is given relative to the current folder and when its
// files were damaged in between.
#include "AccountFiles.h"
#include "TestSupport.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testsupport::AccountFiles;
using testsupport::AccountRows;

// The limit holds for one run of the host, not for a whole test.
constexpr int kRunLimitSeconds = 120;

// When the report cannot be read, reported and newUser keep their defaults. A false newUser
// therefore means something only together with the exit code and the account.
struct Start {
    testsupport::CommandResult result;
    AccountRows reported;
    bool newUser = false;
};

// One start of the host: 60 frames, then the report.
Start start(const std::string& writable, const std::string& folder = "") {
    testsupport::RunOptions options;
    // This is the folder the program is started in, and a relative writable path is resolved
    // against it.
    options.folder = folder;
    options.timeoutSeconds = kRunLimitSeconds;
    Start s;
    s.result = testsupport::runCommand(testsupport::hostProgram(),
                                       {"--writable", writable, "--frames", "60", "--report", "--seed", "3"}, options);
    rapidjson::Document report;
    report.Parse(s.result.out.c_str());
    // Looking up members in something that is not an object would trip rapidjson's assertions, so
    // a run without a readable report returns early and leaves its output for the caller's
    // message.
    if (report.HasParseError() || !report.IsObject()) return s;
    s.reported.uid = report["account"]["uid"].GetInt();
    s.reported.money = report["account"]["money"].GetInt();
    s.reported.gold = report["account"]["gold"].GetInt();
    s.reported.items = static_cast<int>(report["containers"]["ownedItems"].GetUint64());
    s.newUser = report["isNewUser"].GetBool();
    return s;
}

// The error_code form does not throw. A missing file gives -1 and an empty one 0, so a check for
// more than 0 fails for both.
long sizeOf(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : static_cast<long>(size);
}

// A first start, then the account written into its user database.
void firstStartWithAccount(const std::string& writable, const std::string& folder = "") {
    // With a folder given, the host is told just "w", while the test keeps the full path of the
    // same place for its own reading and writing.
    Start first = start(folder.empty() ? writable : "w", folder);
    ASSERT_EQ(first.result.exitCode, 0) << first.result.err;
    // The account goes in after the host has ended, since the first start is what creates the
    // database.
    ASSERT_TRUE(AccountFiles::seed(writable, testsupport::testAccount()));
}

// The account is checked twice, as the game reports it and as it is stored on disk, so a start
// that shows the right values but saves others fails too.
void expectAccountKept(const Start& s, const std::string& writable) {
    ASSERT_EQ(s.result.exitCode, 0) << s.result.err;
    EXPECT_FALSE(s.newUser);
    EXPECT_EQ(s.reported, testsupport::testAccount());
    AccountRows stored;
    ASSERT_TRUE(AccountFiles::read(writable, stored));
    EXPECT_EQ(stored, testsupport::testAccount());
    // This is SQLite's own message for a file it cannot read, for instance when it is opened with
    // the wrong key.
    EXPECT_EQ(s.result.err.find("file is not a database"), std::string::npos);
    EXPECT_GT(sizeOf(writable + "/USER.bak"), 0);
}

TEST(HostAccount, RelativeWritableFolderKeepsTheAccountAcrossStarts) {
    testsupport::TempDir here;
    const std::string writable = here.file("w");
    firstStartWithAccount(writable, here.path());
    // The id is noted before the second start, so that a newly made one would show up as a
    // difference.
    const std::string id = AccountFiles::deviceIdOf(writable);
    Start second = start("w", here.path());
    expectAccountKept(second, writable);
    EXPECT_EQ(AccountFiles::deviceIdOf(writable), id);
}

struct SettingsDamage {
    const char* name;
    void (*apply)(const std::string& settingsFile);
};

// GoogleTest would otherwise print the parameter as raw bytes.
void PrintTo(const SettingsDamage& d, std::ostream* os) { *os << d.name; }

const SettingsDamage kSettingsDamages[] = {
    {"Garbage", [](const std::string& f) { testsupport::writeFile(f, "\x01\x02 not settings"); }},
    {"Truncated",
     [](const std::string& f) {
         const std::string text = testsupport::readFile(f);
         testsupport::writeFile(f, text.substr(0, text.size() / 2));
     }},
    {"OneValueOfTheWrongType",
     [](const std::string& f) {
         std::string text = testsupport::readFile(f);
         // Position 1 is just behind the opening brace, so {"a":1} becomes {"op":5,"a":1}. The
         // text is still valid JSON, and only the value's type is wrong.
         text.insert(1, "\"op\":5,");
         testsupport::writeFile(f, text);
     }},
    {"DeeplyNested", [](const std::string& f) { testsupport::writeFile(f, std::string(300000, '[')); }},
    {"Removed", [](const std::string& f) { std::filesystem::remove(f); }},
};

class HostDamagedSettings : public ::testing::TestWithParam<SettingsDamage> {};

TEST_P(HostDamagedSettings, TheAccountOpensAgain) {
    testsupport::TempDir dir;
    const std::string writable = dir.file("w");
    firstStartWithAccount(writable);
    // The damage is done between two runs, when no host has the file open.
    GetParam().apply(writable + "/UserDefault.json");
    expectAccountKept(start(writable), writable);
}

INSTANTIATE_TEST_SUITE_P(Damages, HostDamagedSettings, ::testing::ValuesIn(kSettingsDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostAccount, AnUnreadableUserDatabaseComesBackFromTheLastBackupCopy) {
    testsupport::TempDir dir;
    const std::string writable = dir.file("w");
    firstStartWithAccount(writable);
    Start second = start(writable);  // its way to the background leaves the backup copy
    ASSERT_EQ(second.result.exitCode, 0) << second.result.err;
    // Without a filled backup there would be nothing to restore from, so the test stops here.
    ASSERT_GT(sizeOf(writable + "/USER.bak"), 0);

    const std::string user = writable + "/USER.db";
    // The damaged file keeps its old length, so its size does not give it away, but no byte of the
    // database is left.
    const std::string damaged(static_cast<size_t>(sizeOf(user)), '\x5a');
    ASSERT_TRUE(testsupport::writeFile(user, damaged));
    expectAccountKept(start(writable), writable);
    // The unreadable file is not thrown away: its bytes must be found unchanged under the new
    // name.
    EXPECT_EQ(testsupport::readFile(user + ".unreadable.1"), damaged);
}

} // namespace
