// The host plays the shipped endless scripts against the local game server.
// scripts/endless.txt: a returning player with the endless mode open and a
// run at fight 1 on fixed phases enters the endless mode from the world hub,
// continues the run, wins the fight and is back on the ready screen with the
// run at fight 2. scripts/endless_run.txt: the same player without a run
// starts one, wins two fights with their rewards and goes back through the
// ready screen to the world hub. The server gets one fight result per
// fight, and the log holds no error and no warning.
#include <algorithm>
#include <fstream>
#include <regex>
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
// one on each outer lane, the ranged and the support one in the middle).
// Each test writes its own run; the first one's fixed phases are three
// opening waves and a closing one of those stages, all of melee enemies.
constexpr const char* kProgress =
    "BEGIN;"
    "insert or replace into user_map(id,state) values(1,1),(2,1),(3,1);"
    "insert or replace into user_ck(id,star,state,kstate) values(1,3,2,-1),(2,3,2,-1),(3,3,2,-1),(4,3,2,-1),"
    "(5,3,2,-1);"
    "insert or replace into my_fight_npc(id,star,hp_lvl,atk_lvl,def_lvl,tx_lvl) values(3,3,60,60,60,30),"
    "(4,3,60,60,60,30),(5,3,60,60,60,30),(6,3,60,60,60,30);"
    "update user_help set state=1;"
    "COMMIT;";

int money(const std::string& phone) {
    std::vector<std::vector<std::string>> rows;
    if (!AccountFiles::query(phone, "select money from user", rows) || rows.empty()) return -1;
    return std::stoi(rows[0][0]);
}

// The player of kNewPlayer with kProgress and then `run` of the user_wujin
// row, playing `script`; the host's result and the report.
struct Played {
    testsupport::CommandResult result;
    rapidjson::Document report;
};

void playScript(gameserver::GameServer& server, const std::string& phone, const std::string& run,
                const std::string& script, Played& out, int* moneyBefore = nullptr) {
    testsupport::TempDir dir;
    const std::string prep = dir.file("new-player.txt");
    ASSERT_TRUE(testsupport::writeFile(prep, kNewPlayer));
    const testsupport::CommandResult first = testsupport::runCommand(
        testsupport::hostProgram(),
        {"--writable", phone, "--seed", "7", "--script", prep, "--server", server.baseUrl()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_TRUE(AccountFiles::execute(phone, kProgress));
    ASSERT_TRUE(AccountFiles::execute(phone, run));
    if (moneyBefore) *moneyBefore = money(phone);
    out.result = testsupport::runCommand(
        testsupport::hostProgram(), {"--writable", phone, "--seed", "7", "--script",
                                     std::string(ZAMO_SCRIPTS_DIR) + "/" + script, "--server", server.baseUrl(),
                                     "--report"});
    ASSERT_EQ(out.result.exitCode, 0) << out.result.err;
    ASSERT_TRUE(lastReport(out.result.out, out.report)) << out.result.out;
    EXPECT_STREQ(out.report["script"]["status"].GetString(), "finished");
}

// The host's progress lines of the script's fights: one as each starts, one
// as its result is left, with the score it added to the run; the report's
// run record at the end.
void expectFightLines(const Played& played, int firstFight, int fights) {
    const std::string& log = played.result.err;
    for (int fight = firstFight; fight < firstFight + fights; ++fight) {
        const std::string n = std::to_string(fight);
        EXPECT_TRUE(std::regex_search(log, std::regex("I/host: frame [0-9]+: endless fight " + n +
                                                      " starts \\([0-9]+ runs? left, run score [0-9]+\\)\n")))
            << "fight " << n << "\n" << log;
        EXPECT_TRUE(std::regex_search(log, std::regex("I/host: frame [0-9]+: endless fight " + n +
                                                      " won, [0-9]+ points to the run \\([0-9]+\\), [0-9]+ coins, "
                                                      "[0-9]+ jade(, 1 item)?, [0-9]+ frames\n")))
            << "fight " << n << "\n" << log;
    }
    const rapidjson::Value& run = played.report["modes"]["endless"];
    EXPECT_EQ(run["fight"].GetInt(), firstFight + fights) << "the run's next fight";
    EXPECT_TRUE(run["pending"].IsNull());
    EXPECT_STREQ(played.report["modeFight"]["outcome"].GetString(), "win");
    EXPECT_EQ(played.report["modeFight"]["fight"].GetInt(), firstFight + fights - 1);
}

void expectNoErrorOrWarning(const std::string& log) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(line.rfind("E/", 0), 0u) << line;
        EXPECT_NE(line.rfind("W/", 0), 0u) << line;
    }
}

// The local game server with its plausible replies and the player's phone.
class EndlessScript : public ::testing::Test {
protected:
    void SetUp() override {
        // The server's day is the seeded host's.
        ASSERT_TRUE(gameserver::PlausibleReplies::install(server, gameserver::PlausibleReplies::defaultFolder(),
                                                          nullptr, testsupport::localDayOf(testsupport::kSeededStartMs)));
        ASSERT_TRUE(server.start());
    }
    gameserver::GameServer server{packageSetting("signSalt")};
    testsupport::TempDir dir;
    const std::string phone = dir.file("phone");
};

TEST_F(EndlessScript, AReturningPlayerWinsAFightOfTheRunAndIsBackOnTheReadyScreen) {
    Played played;
    ASSERT_NO_FATAL_FAILURE(playScript(
        server, phone, "update user_wujin set num=2,f_n_list='3,2|6,8|4,3|5,4',p_num=1,p_fen=0,plist='13|22|52|14';",
        "endless.txt", played));

    const auto results = server.requestsOf(NetAct::kEndlessResult);
    ASSERT_EQ(results.size(), 1u) << played.result.err;
    EXPECT_EQ(results[0].field("p2"), "1");
    EXPECT_GT(std::stoi(results[0].field("p1")), 0);
    const std::string team = results[0].field("p_str1");
    EXPECT_EQ(std::count(team.begin(), team.end(), '|'), 3) << "four heroes described";
    std::vector<std::vector<std::string>> run;
    ASSERT_TRUE(AccountFiles::query(
        phone, "select p_num,p_fen,(select count(*) from mode_outcome where serial<>0) from user_wujin", run));
    ASSERT_EQ(run.size(), 1u);
    EXPECT_EQ(run[0][0], "2") << "the run goes on at fight 2";
    EXPECT_EQ(run[0][1], results[0].field("p1")) << "the run's score is the total sent";
    EXPECT_EQ(run[0][2], "0") << "nothing pending";
    expectNoErrorOrWarning(played.result.err);
    expectFightLines(played, 1, 1);
    EXPECT_EQ(std::to_string(played.report["modes"]["endless"]["runScore"].GetInt()), results[0].field("p1"));
}

TEST_F(EndlessScript, ANewRunStartsWinsTwoFightsWithTheirRewardsAndTheWayBackLeadsToTheHub) {
    Played played;
    int before = 0;
    ASSERT_NO_FATAL_FAILURE(playScript(
        server, phone, "update user_wujin set num=2,f_n_list='3,2|6,8|4,3|5,4',p_num=0,p_fen=0,plist='';",
        "endless_run.txt", played, &before));
    // Before their fifth fight the wins give coins only.
    EXPECT_GT(money(phone), before) << "the wins' coins";

    const auto results = server.requestsOf(NetAct::kEndlessResult);
    ASSERT_EQ(results.size(), 2u) << played.result.err;
    EXPECT_EQ(results[0].field("p2"), "1");
    EXPECT_EQ(results[1].field("p2"), "2");
    EXPECT_GT(std::stoi(results[1].field("p1")), std::stoi(results[0].field("p1"))) << "the run's total grows";
    std::vector<std::vector<std::string>> run;
    ASSERT_TRUE(AccountFiles::query(
        phone, "select num,p_num,p_fen,(select count(*) from mode_outcome where serial<>0) from user_wujin", run));
    ASSERT_EQ(run.size(), 1u);
    EXPECT_EQ(run[0][0], "1") << "one run spent";
    EXPECT_EQ(run[0][1], "3") << "the run goes on at fight 3";
    EXPECT_EQ(run[0][2], results[1].field("p1"));
    EXPECT_EQ(run[0][3], "0") << "nothing pending";
    expectNoErrorOrWarning(played.result.err);
    expectFightLines(played, 1, 2);
    EXPECT_EQ(played.report["modes"]["endless"]["runsLeft"].GetInt(), 1);
}

} // namespace
