// End-to-end runs of the host program.
#include "HostOptions.h"
#include "TestSupport.h"
#include "data/DeviceIdStore.h"

#include <chrono>

#include <rapidjson/document.h>

#include <gtest/gtest.h>

namespace {

using testsupport::runCommand;

// Runs the host for some frames and parses its report.
struct HostRun {
    // The result is kept beside the report so that a test can check the exit code and show the
    // output before it trusts the parsed document.
    testsupport::CommandResult result;
    rapidjson::Document report;
};

// The extra arguments follow the common ones. Parsing errors are not handled here but left in the
// document for the caller to check.
HostRun runHost(const std::vector<std::string>& extra) {
    HostRun run;
    std::vector<std::string> args = {"--frames", "120", "--report", "--seed", "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    run.result = runCommand(testsupport::hostProgram(), args);
    run.report.Parse(run.result.out.c_str());
    return run;
}

TEST(HostProgram, RunsFramesAndReportsJson) {
    testsupport::TempDir dir;
    HostRun run = runHost({"--writable", dir.file("w")});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    ASSERT_FALSE(run.report.HasParseError()) << run.result.out;
    ASSERT_TRUE(run.report.IsObject());
    // At the default 60 frames a second this is two seconds of play.
    EXPECT_EQ(run.report["frames"].GetInt64(), 120);
    ASSERT_TRUE(run.report["scene"].IsObject());
    // Where the game is: the start scene (tag 2) with the start screen on top.
    EXPECT_EQ(run.report["scene"]["tag"].GetInt(), 2);
    EXPECT_STREQ(run.report["scene"]["top"].GetString(), "Scene_Logo");
}

// Both runs share one writable folder, and that is what makes the second one a returning player.
TEST(HostProgram, FirstRunLoadsEverythingAndTheSecondReusesTheUserDatabase) {
    testsupport::TempDir dir;
    HostRun first = runHost({"--writable", dir.file("w")});
    ASSERT_EQ(first.result.exitCode, 0) << first.result.err;
    ASSERT_FALSE(first.report.HasParseError()) << first.result.out;
    EXPECT_TRUE(first.report["isNewUser"].GetBool());
    EXPECT_TRUE(first.report["initGameData"].GetBool());
    for (const char* name : {"chapters", "stages", "unitTypes", "itemTemplates", "ownedHeroes", "products",
                             "achievements"}) {
        EXPECT_GT(first.report["containers"][name].GetUint64(), 0u) << name;
    }
    EXPECT_EQ(first.report["designResolution"]["height"].GetInt(), 640);
    // The report gives tlz and m_tlz separately, and for a new player they must agree.
    EXPECT_EQ(first.report["account"]["tlz"].GetInt(), first.report["account"]["m_tlz"].GetInt());

    // Both databases are keyed: neither starts with the plain SQLite header.
    for (const char* db : {"USER.db", "GAME.db"}) {
        std::string head = testsupport::readFile(dir.file(std::string("w/") + db)).substr(0, 16);
        // A missing or short file would also differ from the header, so the length is checked
        // first.
        ASSERT_EQ(head.size(), 16u) << db;
        // The header's sixteenth byte is a zero. The length is given because a string built from
        // the literal alone would stop before it and hold 15 bytes.
        EXPECT_NE(head, std::string("SQLite format 3\0", 16)) << db;
    }

    HostRun second = runHost({"--writable", dir.file("w")});
    ASSERT_EQ(second.result.exitCode, 0) << second.result.err;
    ASSERT_FALSE(second.report.HasParseError()) << second.result.out;
    EXPECT_FALSE(second.report["isNewUser"].GetBool());
    // The number of stages must not change when the folder is used again, for example by loading
    // them twice.
    EXPECT_EQ(second.report["containers"]["stages"].GetUint64(),
              first.report["containers"]["stages"].GetUint64());
}

TEST(HostProgram, BadOptionGivesUsageAndExitTwo) {
    auto r = runCommand(testsupport::hostProgram(), {"--bogus"});
    // Wrong usage ends with 2, while a failed start, such as one without assets, ends with 1.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("usage: zamo"), std::string::npos);
    EXPECT_NE(r.err.find("--bogus"), std::string::npos);
}

TEST(HostProgram, WritesTheLogFile) {
    testsupport::TempDir dir;
    auto r = runCommand(testsupport::hostProgram(),
                        {"--writable", dir.file("w"), "--frames", "3", "--log", dir.file("log.txt")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string log = testsupport::readFile(dir.file("log.txt"));
    EXPECT_NE(log.find("host: start"), std::string::npos) << log;
}

TEST(HostProgram, MissingAssetsFailCleanly) {
    testsupport::TempDir dir;
    // The asset folder is named inside a fresh temporary folder and never created.
    auto r = runCommand(testsupport::hostProgram(),
                        {"--writable", dir.file("w"), "--assets", dir.file("none"), "--frames", "1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no package assets"), std::string::npos);
}

// The asset folder named relative to the current folder: the same game as
// with its full path, every sheet and skeleton found.
TEST(HostProgram, ARelativeAssetFolderFindsEverything) {
    testsupport::TempDir a, b;
    const std::string assets = testsupport::assetsDir();
    const size_t slash = assets.find_last_of('/');
    ASSERT_NE(slash, std::string::npos);
    testsupport::RunOptions inParent;
    // The path is split at its last slash: "/x/assets" gives "/x" as the folder to start in and
    // "assets" as the option's value.
    inParent.folder = assets.substr(0, slash);
    const std::vector<std::string> common = {"--frames", "240", "--seed", "3", "--dump"};
    // Each run has its own writable folder, so both begin as a new player and their dumps can be
    // compared.
    std::vector<std::string> relative = {"--writable", a.file("w"), "--assets", assets.substr(slash + 1)};
    std::vector<std::string> full = {"--writable", b.file("w"), "--assets", assets};
    relative.insert(relative.end(), common.begin(), common.end());
    full.insert(full.end(), common.begin(), common.end());
    auto byName = runCommand(testsupport::hostProgram(), relative, inParent);
    auto byPath = runCommand(testsupport::hostProgram(), full);
    ASSERT_EQ(byName.exitCode, 0) << byName.err;
    ASSERT_EQ(byPath.exitCode, 0) << byPath.err;
    // The equality below would also catch a missing sheet, but this check names the cause.
    EXPECT_EQ(byName.err.find("sprite sheet not found: " + assets.substr(slash + 1)), std::string::npos);
    // Two empty outputs would be equal as well, so at least one must be shown to hold something.
    EXPECT_FALSE(byPath.out.empty());
    EXPECT_EQ(byName.out, byPath.out);
}

} // namespace

namespace {

// Same seed, same frames: the same tree dump and the same report.
TEST(HostProgram, SameSeedAndFramesGiveTheSameDumpAndReport) {
    // A shared folder would make the second run a returning player, and the reports would differ
    // for that reason.
    testsupport::TempDir a, b;
    const std::vector<std::string> common = {"--frames", "90", "--seed", "11", "--dump", "--report"};
    std::vector<std::string> argsA = {"--writable", a.file("w")};
    std::vector<std::string> argsB = {"--writable", b.file("w")};
    argsA.insert(argsA.end(), common.begin(), common.end());
    argsB.insert(argsB.end(), common.begin(), common.end());
    auto first = runCommand(testsupport::hostProgram(), argsA);
    auto second = runCommand(testsupport::hostProgram(), argsB);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_FALSE(first.out.empty());
    EXPECT_EQ(first.out, second.out);
}

} // namespace

namespace {

// The host and the test helpers each have their own constant, and a difference between them stops
// the build.
static_assert(kSeededStartMs == testsupport::kSeededStartMs, "the host starts where the test player does");

// The device clock starts at the seeded moment or where --start-time puts it
// and advances by the frames' time; with --realtime it is the wall clock.
TEST(HostProgram, TheDeviceClockStartsWhereItIsSetAndAdvancesWithTheFrames) {
    struct Case {
        std::vector<std::string> args;
        long long startMs;
        long long nowMs;
    };
    // The time is frames divided by fps, with the fraction of a millisecond dropped: 600 at 60 is
    // 10000 ms, 61 at 60 is 1016.67 and gives 1016, 90 at 30 is 3000, and 1 at 7.5 is 133.33 and
    // gives 133. In the last case a start time is given along with a seed, and the start time
    // wins.
    const Case cases[] = {
        {{"--seed", "7", "--frames", "600"}, kSeededStartMs, kSeededStartMs + 10000},
        {{"--seed", "7", "--frames", "61"}, kSeededStartMs, kSeededStartMs + 1016},
        {{"--start-time", "2024-02-29T10:00:00Z", "--frames", "90", "--fps", "30"}, 1709200800000LL,
         1709200803000LL},
        {{"--seed", "7", "--start-time", "2024-02-29T10:00Z", "--frames", "1", "--fps", "7.5"}, 1709200800000LL,
         1709200800133LL},
    };
    for (const Case& c : cases) {
        // The folder lives for one pass of the loop, so no case finds the files of the one before.
        testsupport::TempDir dir;
        std::vector<std::string> args = {"--writable", dir.file("w"), "--report"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = runCommand(testsupport::hostProgram(), args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        rapidjson::Document report;
        report.Parse(r.out.c_str());
        ASSERT_FALSE(report.HasParseError()) << r.out;
        EXPECT_TRUE(report["clock"]["followsFrames"].GetBool());
        EXPECT_EQ(report["clock"]["startMs"].GetInt64(), c.startMs) << c.args[1];
        EXPECT_EQ(report["clock"]["nowMs"].GetInt64(), c.nowMs) << c.args[1];
    }
    testsupport::TempDir dir;
    // The unit is milliseconds since 1970, the same as the report's nowMs.
    const auto wall = [] {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    };
    // The wall clock is read before the host starts and again after it has ended, and the reported
    // time must lie between the two. This needs no guess about how long the run takes.
    const long long before = wall();
    auto r = runCommand(testsupport::hostProgram(),
                        {"--writable", dir.file("w"), "--realtime", "--fps", "100", "--frames", "5", "--report"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    rapidjson::Document report;
    report.Parse(r.out.c_str());
    ASSERT_FALSE(report.HasParseError()) << r.out;
    EXPECT_FALSE(report["clock"]["followsFrames"].GetBool());
    EXPECT_GE(report["clock"]["nowMs"].GetInt64(), before);
    EXPECT_LE(report["clock"]["nowMs"].GetInt64(), wall());
}

// A seeded run does not read the wall clock: a new player's user database
// (its stamina refill counted from the start) is the same to the byte
// whenever it runs.
TEST(HostProgram, ASeededRunWritesTheSameUserDatabaseWheneverItRuns) {
    std::string databases[2];
    for (std::string& bytes : databases) {
        testsupport::TempDir dir;
        // Both runs are given the same device id in advance, so a newly made id cannot be what
        // sets the databases apart.
        ASSERT_TRUE(testsupport::writeFile(dir.file(DeviceIdStore::kFileName), "host-phone-1"));
        auto r = runCommand(testsupport::hostProgram(), {"--writable", dir.path(), "--seed", "3", "--frames", "200"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // The bytes are read into the array before the temporary folder goes away at the end of
        // the pass.
        bytes = testsupport::readFile(dir.file("USER.db"));
        ASSERT_FALSE(bytes.empty());
    }
    // The comparison is made inside EXPECT_TRUE so that a failure prints the short message and not
    // two binary files.
    EXPECT_TRUE(databases[0] == databases[1]) << "the user databases of two seeded runs differ";
}

} // namespace
