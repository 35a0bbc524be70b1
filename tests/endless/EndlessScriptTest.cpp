// The host plays the shipped endless script (scripts/endless.txt) against
// the local game server: a returning player with the endless mode open and a
// run at fight 1 on fixed phases enters the endless mode from the world hub,
// continues the run, wins the fight and is back on the ready screen with the
// run at fight 2. The server got exactly one fight result, and the log holds
// no error and no warning.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include "AccountFiles.h"
#include "GameServer.h"
#include "HostReport.h"
#include "PlausibleReplies.h"
#include "TestSupport.h"

#include "net/NetActTable.h"

namespace {

using testsupport::AccountFiles;
using testsupport::lastReport;
using testsupport::packageSetting;

// The first minutes of a new player: sign in, enter, the film skipped, on
// the world hub.
constexpr const char* kNewPlayer =
    "wait-for type=UI_Login within 900\nwait 20\ntap name=l_quick\nwait 30\ntap name=l_menu_in\nwait 31\n"
    "tap name=pt_menu_skip\nwait-for name=menu_wujin within 900\nwait 30\n";

// Three maps open, the first chapter's stages cleared, four heroes (a melee
// one on each outer lane, the ranged and the support one in the middle)
// and a run at fight 1 whose phases are three opening waves and a closing
// one of those stages, all of melee enemies.
constexpr const char* kProgress =
    "BEGIN;"
    "insert or replace into user_map(id,state) values(1,1),(2,1),(3,1);"
    "insert or replace into user_ck(id,star,state,kstate) values(1,3,2,-1),(2,3,2,-1),(3,3,2,-1),(4,3,2,-1),"
    "(5,3,2,-1);"
    "insert or replace into my_fight_npc(id,star,hp_lvl,atk_lvl,def_lvl,tx_lvl) values(3,3,60,60,60,30),"
    "(4,3,60,60,60,30),(5,3,60,60,60,30),(6,3,60,60,60,30);"
    "update user_help set state=1;"
    "update user_wujin set num=2,f_n_list='3,2|6,8|4,3|5,4',p_num=1,p_fen=0,plist='13|22|52|14';"
    "COMMIT;";

TEST(EndlessScript, AReturningPlayerWinsAFightOfTheRunAndIsBackOnTheReadyScreen) {
    gameserver::GameServer server(packageSetting("signSalt"));
    ASSERT_TRUE(gameserver::PlausibleReplies::install(server, gameserver::PlausibleReplies::defaultFolder()));
    ASSERT_TRUE(server.start());
    testsupport::TempDir dir;
    const std::string phone = dir.file("phone");
    const std::string prep = dir.file("new-player.txt");
    ASSERT_TRUE(testsupport::writeFile(prep, kNewPlayer));
    const testsupport::CommandResult first = testsupport::runCommand(
        testsupport::hostProgram(),
        {"--writable", phone, "--seed", "7", "--script", prep, "--server", server.baseUrl()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_TRUE(AccountFiles::execute(phone, kProgress));

    const testsupport::CommandResult r = testsupport::runCommand(
        testsupport::hostProgram(), {"--writable", phone, "--seed", "7", "--script",
                                     std::string(ZAMO_SCRIPTS_DIR) + "/endless.txt", "--server", server.baseUrl(),
                                     "--report"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    rapidjson::Document report;
    ASSERT_TRUE(lastReport(r.out, report)) << r.out;
    EXPECT_STREQ(report["script"]["status"].GetString(), "finished");

    const auto results = server.requestsOf(NetAct::kEndlessResult);
    ASSERT_EQ(results.size(), 1u) << r.err;
    EXPECT_EQ(results[0].field("p2"), "1");
    EXPECT_GT(std::stoi(results[0].field("p1")), 0);
    const std::string team = results[0].field("p_str1");
    EXPECT_EQ(std::count(team.begin(), team.end(), '|'), 3) << "four heroes described";
    std::vector<std::vector<std::string>> run;
    ASSERT_TRUE(AccountFiles::query(phone, "select p_num,p_fen,pend_num from user_wujin", run));
    ASSERT_EQ(run.size(), 1u);
    EXPECT_EQ(run[0][0], "2") << "the run goes on at fight 2";
    EXPECT_EQ(run[0][1], results[0].field("p1")) << "the run's score is the total sent";
    EXPECT_EQ(run[0][2], "0") << "nothing pending";

    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(line.rfind("E/", 0), 0u) << line;
        EXPECT_NE(line.rfind("W/", 0), 0u) << line;
    }
}

} // namespace
