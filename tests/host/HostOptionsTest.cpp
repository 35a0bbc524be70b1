/*
 * Checks how the host's command line is turned into options, without starting the host. A table of
 * argument lists goes through parseHostOptions and is compared by success and by a part of the
 * error text. Separate tests then look at the values that land in the options, the defaults, and
 * the moment at which the clock starts. The last test calls parseStartTime directly, with UTC and
 * local times.
 */
#include "HostOptions.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// errorPart is looked at only for rejected lists, so accepted ones leave it empty.
struct OptionCase {
    std::vector<std::string> args;
    bool ok;
    const char* errorPart;
};

void PrintTo(const OptionCase& c, std::ostream* os) {
    for (const auto& a : c.args) *os << a << ' ';
}

class HostOptionsCases : public ::testing::TestWithParam<OptionCase> {};

TEST_P(HostOptionsCases, AcceptsOrRejects) {
    const OptionCase& c = GetParam();
    HostOptionsResult r = parseHostOptions(c.args);
    EXPECT_EQ(r.ok, c.ok) << r.error;
    if (!c.ok) {
        // A part of the message is enough, so its wording can change as long as it still names the
        // option or the reason.
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
    }
}

// Many rows sit just past a limit. The seed 4294967296 is 2^32, one more than 32 bits hold, 2023
// has no 29 February, and 24:00 is one past the last hour. "12x" begins as a number, so the parser
// must look at the whole text, and "nan" must fail although C's number parsing accepts it.
INSTANTIATE_TEST_SUITE_P(
    Table, HostOptionsCases,
    ::testing::Values(
        OptionCase{{}, true, ""},
        OptionCase{{"--frames", "120", "--report", "--dump"}, true, ""},
        OptionCase{{"--fps", "30", "--realtime", "--seed", "7"}, true, ""},
        OptionCase{{"--server", "http://127.0.0.1:8080"}, true, ""},
        OptionCase{{"--bogus"}, false, "unknown option"},
        OptionCase{{"--frames"}, false, "needs a value"},
        OptionCase{{"--frames", "-1"}, false, "--frames"},
        OptionCase{{"--frames", "12x"}, false, "--frames"},
        OptionCase{{"--fps", "0"}, false, "--fps"},
        OptionCase{{"--fps", "nan"}, false, "--fps"},
        OptionCase{{"--seed", "4294967296"}, false, "--seed"},
        OptionCase{{"--server", "ftp://x"}, false, "--server"},
        OptionCase{{"--writable", ""}, false, "needs a value"},
        OptionCase{{"--script", "s.txt", "--verbose", "--report"}, true, ""},
        OptionCase{{"--script"}, false, "needs a value"},
        OptionCase{{"--script", "s.txt", "--frames", "10"}, false, "--frames does not go with --script"},
        OptionCase{{"--start-time", "2023-12-01"}, true, ""},
        OptionCase{{"--start-time", "2023-12-01T00:30", "--seed", "7"}, true, ""},
        OptionCase{{"--start-time", "2023-11-14T22:13:20Z"}, true, ""},
        OptionCase{{"--start-time", "2023-02-29"}, false, "--start-time"},
        OptionCase{{"--start-time", "2023-11-14 22:13"}, false, "--start-time"},
        OptionCase{{"--start-time", "2023-11-14T24:00"}, false, "--start-time"},
        OptionCase{{"--start-time", "2023-11-14T22:13:20+01:00"}, false, "--start-time"},
        OptionCase{{"--start-time", "1969-12-31"}, false, "--start-time"},
        OptionCase{{"--start-time", "today"}, false, "--start-time"},
        OptionCase{{"--start-time", "2023-12-01", "--realtime"}, false, "does not go with --realtime"},

        OptionCase{{"--script", "s.txt", "--kill-at", "300"}, true, ""},
        OptionCase{{"--kill-at", "0"}, false, "--kill-at"},
        OptionCase{{"--kill-at", "soon"}, false, "--kill-at"}));

// The values differ from one another, so two options stored in each other's fields would be
// noticed.
TEST(HostOptions, ValuesLandInTheirFields) {
    HostOptionsResult r = parseHostOptions({"--assets", "/a", "--writable", "/w", "--frames", "5",
                                            "--fps", "30", "--seed", "42", "--log", "/l",
                                            "--server", "https://s", "--verbose"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.options.assetsDir, "/a");
    EXPECT_EQ(r.options.writableDir, "/w");
    EXPECT_EQ(r.options.frames, 5);
    EXPECT_DOUBLE_EQ(r.options.fps, 30.0);
    EXPECT_TRUE(r.options.hasSeed);
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.logFile, "/l");
    EXPECT_EQ(r.options.server, "https://s");
    EXPECT_FALSE(r.options.realtime);
    EXPECT_TRUE(r.options.verbose);
    // The script is parsed on its own because it cannot be combined with the --frames used above.
    EXPECT_TRUE(parseHostOptions({"--script", "/s"}).options.scriptFile == "/s");
    EXPECT_EQ(parseHostOptions({"--kill-at", "301"}).options.killAtFrame, 301);
    EXPECT_EQ(r.options.killAtFrame, 0) << "never, unless asked";
}

TEST(HostOptions, DefaultsComeFromTheEnvironment) {
    HostOptionsResult r = parseHostOptions({});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.options.frames, 0);
    EXPECT_DOUBLE_EQ(r.options.fps, 60.0);
    EXPECT_FALSE(r.options.hasSeed);
    // No fixed path is expected here, only that there is one.
    EXPECT_FALSE(r.options.writableDir.empty());
    EXPECT_EQ(r.options.assetsDir, defaultAssetsDir());
    EXPECT_FALSE(r.options.verbose);
    EXPECT_TRUE(r.options.scriptFile.empty());
}

// The clock's start: a set moment, the fixed one of a seeded run, or none
// (the wall clock at the start; with --realtime the wall clock throughout).
TEST(HostOptions, TheClockStartsWhereSetOrAtTheSeededMoment) {
    HostOptionsResult set = parseHostOptions({"--start-time", "2023-11-14T22:13:20Z"});
    ASSERT_TRUE(set.ok) << set.error;
    EXPECT_TRUE(set.options.hasStartTime);
    // This is the given UTC time in milliseconds: 1700000000 seconds after the start of 1970.
    EXPECT_EQ(set.options.startTimeMs, 1700000000000LL);
    HostOptionsResult seeded = parseHostOptions({"--seed", "7"});
    EXPECT_TRUE(seeded.options.hasStartTime);
    EXPECT_EQ(seeded.options.startTimeMs, kSeededStartMs);
    EXPECT_FALSE(parseHostOptions({}).options.hasStartTime);
    // Real time wins over the seed: the seed alone would set the start moment, but together with
    // --realtime none is set.
    EXPECT_FALSE(parseHostOptions({"--seed", "7", "--realtime"}).options.hasStartTime);
}

TEST(HostOptions, AStartTimeIsLocalTimeOrUtcWithAZ) {
    int64_t ms = 0;
    ASSERT_TRUE(parseStartTime("1970-01-01Z", ms));
    EXPECT_EQ(ms, 0);
    ASSERT_TRUE(parseStartTime("2024-02-29T10:00Z", ms));
    // 29 February 2024 began at 1709164800 s, and ten hours add 36000 s.
    EXPECT_EQ(ms, 1709200800000LL);
    // The expected value comes from mktime in the machine's own time zone, so the test holds
    // wherever it runs. Years count from 1900 and months from 0, so 11 is December, and the hour
    // stays 0 from the initialiser.
    std::tm local{};
    local.tm_year = 2023 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 1;
    local.tm_min = 30;
    local.tm_sec = 5;
    // A negative value lets mktime work out for itself whether summer time applies.
    local.tm_isdst = -1;
    const int64_t expected = static_cast<int64_t>(std::mktime(&local)) * 1000;
    ASSERT_TRUE(parseStartTime("2023-12-01T00:30:05", ms));
    EXPECT_EQ(ms, expected);
    ASSERT_TRUE(parseStartTime("2023-12-01", ms));
    // A date alone means local midnight, which is 30 minutes and 5 seconds, or 1805000 ms, before
    // the time above.
    EXPECT_EQ(ms, expected - 30 * 60000 - 5000);
}

} // namespace
