// Every shipped touch script names the screens it must reach: played on a
// player it was not written for, it stops with exit code 3 at the line of
// the first thing that is not there, instead of tapping on and finishing.
#include "GameServer.h"
#include "HostReport.h"
#include "PlausibleReplies.h"
#include "TestSupport.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <regex>

namespace {

using testsupport::CommandResult;

// A player past its first start: signed in, the film seen, on the hub.
const char* const kFirstStart =
    "wait-for type=UI_Login within 900\nwait 20\ntap name=l_quick\nwait 30\ntap name=l_menu_in\n"
    "wait-for type=Scene_PianTou within 30\nwait 30\ntap name=pt_menu_skip\nwait-for type=Scene_World within 30\n"
    "wait 5\n";

class HostShippedScripts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gameserver::PlausibleReplies::install(server_, gameserver::PlausibleReplies::defaultFolder(), nullptr,
                                                          testsupport::localDayOf(testsupport::kSeededStartMs)));
        ASSERT_TRUE(server_.start());
    }
    CommandResult play(const std::string& writable, const std::string& script) {
        return testsupport::runCommand(testsupport::hostProgram(), {"--writable", writable, "--seed", "7", "--script",
                                                                    script, "--server", server_.baseUrl(), "--report"});
    }
    // The script stopped at a line of its own, said so with the tree dump, and
    // the report names that line.
    static void expectStoppedAtItsLine(const CommandResult& r, const std::string& script) {
        EXPECT_EQ(r.exitCode, 3) << script << "\n" << r.err;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.err, m, std::regex("zamo: " + script + ":([0-9]+): [a-z-]+: ")))
            << script << "\n" << r.err;
        rapidjson::Document report;
        ASSERT_TRUE(testsupport::lastReport(r.out, report)) << r.out;
        EXPECT_STREQ(report["script"]["status"].GetString(), "failed");
        EXPECT_EQ(report["script"]["line"].GetInt(), std::stoi(m[1].str())) << script;
    }

    gameserver::GameServer server_{testsupport::packageSetting("signSalt")};
    testsupport::TempDir dir_;
};

// The mode scripts need a player with the mode open (and the days a whole
// campaign behind it): a new player has none.
TEST_F(HostShippedScripts, TheModeScriptsStopAtTheirLineOnANewPlayer) {
    for (const char* name : {"endless.txt", "endless_run.txt", "endless_day.txt", "pvp_fight.txt", "pvp_day.txt"}) {
        const std::string script = std::string(ZAMO_SCRIPTS_DIR) + "/" + name;
        expectStoppedAtItsLine(play(dir_.file(std::string("new-") + name), script), script);
    }
}

// Chapter 1 is a new player's: one that has signed in already has no sign-in
// screen to start from.
TEST_F(HostShippedScripts, ChapterOneStopsAtItsLineOnAReturningPlayer) {
    const std::string writable = dir_.file("returning");
    const std::string first = dir_.file("first.txt");
    ASSERT_TRUE(testsupport::writeFile(first, kFirstStart));
    const CommandResult start = play(writable, first);
    ASSERT_EQ(start.exitCode, 0) << start.err;
    const std::string script = std::string(ZAMO_SCRIPTS_DIR) + "/chapter1.txt";
    expectStoppedAtItsLine(play(writable, script), script);
}

} // namespace
