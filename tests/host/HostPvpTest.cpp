// The host plays a seeded PVP fight by touch (scripts/pvp_fight.txt)
// against the local game server's plausible replies: a player with the PVP
// mode open goes from the hub to the lobby, takes the offered opponents,
// saves the attack formation on the device and sends the defence formation,
// challenges the first opponent, fights to the result, reports it once and
// goes back to the lobby.
#include "AccountFiles.h"
#include "GameServer.h"
#include "PlausibleReplies.h"
#include "TestSupport.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <regex>

namespace {

using testsupport::CommandResult;

std::string settingOf(const char* key) {
    rapidjson::Document doc;
    doc.Parse(testsupport::readFile(testsupport::assetsDir() + "/settings.json").c_str());
    if (doc.HasParseError() || !doc.HasMember(key)) return "";
    return doc[key].GetString();
}

bool lastReport(const std::string& out, rapidjson::Document& doc) {
    std::string text = out;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const size_t start = text.rfind('\n');
    doc.Parse(text.c_str() + (start == std::string::npos ? 0 : start + 1));
    return !doc.HasParseError() && doc.IsObject();
}

const char* const kFirstStart =
    "wait-for type=UI_Login within 900\n"
    "wait 20\n"
    "tap name=l_quick\n"
    "wait 30\n"
    "tap name=l_menu_in\n"
    "wait-for type=Scene_PianTou within 30\n"
    "wait 30\n"
    "tap name=pt_menu_skip\n"
    "wait-for type=Scene_World within 30\n"
    "wait 5\n";

// Stage 8 cleared opens the PVP mode; the tutorial is done; three heroes,
// their attack formation and a defence formation of two.
const char* const kPvpPlayer =
    "BEGIN;"
    "insert or replace into user_ck(id,star,state,kstar,kstate) values(8,3,2,0,-1);"
    "insert or replace into my_fight_npc(id,star,hp_lvl,atk_lvl,def_lvl,tx_lvl) values(1,2,3,3,3,3);"
    "insert or replace into my_fight_npc(id,star,hp_lvl,atk_lvl,def_lvl,tx_lvl) values(4,1,3,3,3,3);"
    "insert or replace into my_fight_npc(id,star,hp_lvl,atk_lvl,def_lvl,tx_lvl) values(3,1,3,3,3,3);"
    "update user_help set state=1;"
    "update pvp_setting set pvp_atk_f_n_list='1,4|4,3|3,5',pvp_def_f_n_list='3,2|4,0',num=5,exc=1;"
    "COMMIT;";

class HostPvp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.start());
        // The server's day is the seeded host's.
        ASSERT_TRUE(gameserver::PlausibleReplies::install(server_, gameserver::PlausibleReplies::defaultFolder(),
                                                          nullptr, testsupport::localDayOf(testsupport::kSeededStartMs)));
    }
    void TearDown() override { server_.stop(); }

    CommandResult run(const std::string& writable, const std::string& script) {
        return testsupport::runCommand(testsupport::hostProgram(),
                                       {"--writable", writable, "--seed", "11", "--script", script, "--report",
                                        "--server", server_.baseUrl()});
    }
    // A new player at the hub, then made a PVP player.
    void newPvpPlayer(const std::string& writable) {
        const std::string first = dir_.file("first.txt");
        ASSERT_TRUE(testsupport::writeFile(first, kFirstStart));
        const CommandResult r = run(writable, first);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_TRUE(testsupport::AccountFiles::execute(writable, kPvpPlayer));
    }
    static std::string script() { return std::string(ZAMO_SCRIPTS_DIR) + "/pvp_fight.txt"; }

    gameserver::GameServer server_{settingOf("signSalt")};
    testsupport::TempDir dir_;
};

TEST_F(HostPvp, TheScriptPlaysAFightToItsResultAndReportsItOnce) {
    const std::string writable = dir_.file("w");
    newPvpPlayer(writable);
    server_.clearRecords();
    const CommandResult r = run(writable, script());
    std::string acts;
    for (const auto& request : server_.requests()) acts += std::to_string(request.act) + " ";
    ASSERT_EQ(r.exitCode, 0) << "acts: " << acts << "\n" << r.err;
    const auto entries = server_.requestsOf(1033);
    ASSERT_EQ(entries.size(), 1u) << "the hub's PVP button";
    const std::string stored = entries[0].field("p_str1");
    EXPECT_EQ(stored.rfind("3,2,", 0), 0u) << "the stored defence team: " << stored;
    EXPECT_NE(stored.find("|4,0,"), std::string::npos) << stored;
    EXPECT_EQ(server_.requestsOf(1041).size(), 1u) << "the lobby's offer";
    const auto teams = server_.requestsOf(1039);
    ASSERT_EQ(teams.size(), 1u) << "the defence OK";
    const std::string team = teams[0].field("p_str1");
    EXPECT_EQ(team.rfind("3,2,", 0), 0u) << team;
    const auto reports = server_.requestsOf(1037);
    ASSERT_EQ(reports.size(), 1u) << r.err;
    EXPECT_EQ(reports[0].field("p1"), "20001") << "the first opponent of the offer: the player's own defence team";
    EXPECT_TRUE(reports[0].field("p2") == "0" || reports[0].field("p2") == "1");
    EXPECT_EQ(reports[0].field("p3"), "1") << "the attack beast";
    EXPECT_EQ(reports[0].field("p4"), "1") << "the first fight's serial";
    rapidjson::Document doc;
    ASSERT_TRUE(lastReport(r.out, doc)) << r.out;
    EXPECT_STREQ(doc["script"]["status"].GetString(), "finished");
    EXPECT_STREQ(doc["scene"]["top"].GetString(), "Scene_PVP");
    std::vector<std::vector<std::string>> rows;
    ASSERT_TRUE(
        testsupport::AccountFiles::query(writable, "select serial,last_serial from mode_outcome where mode=2", rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "0") << "nothing left to send";
    EXPECT_EQ(rows[0][1], "1");
    // The attack list as it stood; the defence list is what was sent.
    ASSERT_TRUE(testsupport::AccountFiles::query(writable, "select pvp_atk_f_n_list,pvp_def_f_n_list from pvp_setting",
                                                 rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "1,4|4,3|3,5");
    std::string sites;
    for (size_t at = 0; at < team.size();) {
        const size_t second = team.find(',', team.find(',', at) + 1);
        sites += (sites.empty() ? "" : "|") + team.substr(at, second - at);
        const size_t next = team.find('|', at);
        at = next == std::string::npos ? team.size() : next + 1;
    }
    EXPECT_EQ(rows[0][1], sites) << "each sent hero's id and site, in order";

    // A progress line as the fight starts and one as its result is left; the
    // report holds the PVP settings and the fight.
    const bool won = reports[0].field("p2") == "1";
    EXPECT_TRUE(std::regex_search(r.err, std::regex("I/host: frame [0-9]+: pvp fight 1 starts against [^\n]+ \\(rank "
                                                     "[0-9]+, 5 fights left\\)\n")))
        << r.err;
    EXPECT_TRUE(std::regex_search(
        r.err, std::regex(std::string("I/host: frame [0-9]+: pvp fight 1 against [^\n]+ ") +
                          (won ? "won, rank gain [0-9]+" : "lost, rank gain 0") + ", [0-9]+ coins, [0-9]+ jade")))
        << r.err;
    EXPECT_TRUE(doc["modes"]["pvp"]["pending"].IsNull());
    EXPECT_EQ(doc["modes"]["pvp"]["lastSerial"].GetInt(), 1);
    EXPECT_EQ(doc["modes"]["pvp"]["fightsLeft"].GetInt(), won ? 4 : 5);
    EXPECT_STREQ(doc["modeFight"]["mode"].GetString(), "pvp");
    EXPECT_STREQ(doc["modeFight"]["outcome"].GetString(), won ? "win" : "lose");
    EXPECT_GT(doc["modeFight"]["frames"].GetInt(), 0);
}

} // namespace
