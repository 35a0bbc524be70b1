#include "HostOptions.h"

#include <gtest/gtest.h>

namespace {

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
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
    }
}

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
        OptionCase{{"--script", "s.txt", "--kill-at", "300"}, true, ""},
        OptionCase{{"--kill-at", "0"}, false, "--kill-at"},
        OptionCase{{"--kill-at", "soon"}, false, "--kill-at"}));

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
    EXPECT_FALSE(r.options.writableDir.empty());
    EXPECT_EQ(r.options.assetsDir, defaultAssetsDir());
    EXPECT_FALSE(r.options.verbose);
    EXPECT_TRUE(r.options.scriptFile.empty());
}

} // namespace
