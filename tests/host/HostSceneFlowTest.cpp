// The host from launch to the world: the start screen's first requests at
// the local game server, and a scripted first and second start.
#include "GameServer.h"
#include "HostReport.h"
#include "TestSupport.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

using testsupport::CommandResult;
using testsupport::packageSetting;

// Writes the script to scriptFile and plays it with the seed fixed at 11, so two runs can be
// compared byte for byte. The writable folder carries the player: a fresh folder starts a new one,
// and a folder used before goes on with the player left there, which the second start below relies
// on. An empty server leaves the --server option out.
CommandResult runScript(const std::string& writable, const std::string& scriptFile, const std::string& script,
                        const std::string& server) {
    // An EXPECT, since an ASSERT needs a function that returns void: a failed write is recorded as
    // a failure and the host is still run.
    EXPECT_TRUE(testsupport::writeFile(scriptFile, script));
    // With --report the host prints a report at exit on top of one for each report line in the
    // script, so a script with two of them leaves three lines on standard output.
    std::vector<std::string> args = {"--writable", writable, "--seed", "11", "--script", scriptFile, "--report"};
    if (!server.empty()) {
        args.push_back("--server");
        args.push_back(server);
    }
    return testsupport::runCommand(testsupport::hostProgram(), args);
}

// A newline at the end of the text adds no empty last line, and an empty text gives an empty list,
// so the size of the result is the number of reports printed.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Needs a folder no player has started in, as it begins at the sign-in screen. It holds no report
// line, so a run of it alone prints just the report at exit.
const char* const kFirstStart =
    "# a new player: sign in, enter, the film, skip\n"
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

// Needs a folder in which kFirstStart has been played: it taps no l_quick and expects no film. The
// report one frame after the tap catches the transition before the world replaces it.
const char* const kSecondStart =
    "# the film was seen: enter goes through the transition\n"
    "wait-for type=Scene_Logo within 60\n"
    "wait 300\n"
    "tap name=l_menu_in\n"
    "wait 1\n"
    "report\n"
    "wait-for type=Scene_World within 30\n"
    "wait 5\n";

// From the front door to stage 1's battle, fought to its win as its
// tutorial shows, and back to the hub through the result's prompt.
const char* const kFirstStage =
    "wait-for name=ck_1 within 60\n"
    "wait 40\n"
    "tap name=ck_1\n"
    "wait 2\n"
    "report\n"
    "tap 150 220\n"
    "wait-for type=UI_Copy within 120\n"
    "wait 40\n"
    "report\n"
    "# the storyteller's two lines, then the way he leaves\n"
    "tap 568 320\n"
    "wait 30\n"
    "tap 568 320\n"
    "wait 240\n"
    "# the pick: the partner in, then the start\n"
    "tap 745 405\n"
    "wait 90\n"
    "tap 1016 65\n"
    "wait 390\n"
    "# the partner dragged onto an enemy, the rage step, the cave\n"
    "drag 465 430 to 600 430 frames 20\n"
    "wait 660\n"
    "tap 568 69\n"
    "wait 960\n"
    "tap 949 292\n"
    "wait 1260\n"
    "tap name=result_continue\n"
    "wait-for type=UI_World within 240\n"
    "wait 300\n";

// The reference points into the report, so it must not outlive it. RapidJSON asserts on a missing
// member, so callers check that the report parsed before they come here.
rapidjson::Value& topLayers(rapidjson::Document& report) { return report["scene"]["topLayers"]; }

// Compares whole names by their text, not by pointer; an empty list gives false. The entries must
// be strings.
bool holds(const rapidjson::Value& layers, const char* type) {
    for (const rapidjson::Value& l : layers.GetArray())
        if (std::string(l.GetString()) == type) return true;
    return false;
}

// Plays the first start and stage 1 in one run, twice over, then reads the three reports of the
// first run as the stages of the trip: leaving the hub, in battle, and back.
TEST(HostSceneFlow, AScriptedFirstStageIsWonAndLeftToTheHubTheSameWayForTheSameSeed) {
    testsupport::TempDir dir;
    std::string outputs[2];
    for (int run = 0; run < 2; ++run) {
        // Each run gets its own folder, s0 and s1. With a shared one the second run would meet a
        // returning player, and kFirstStart would not fit it.
        const std::string folder = dir.file("s" + std::to_string(run));
        // kFirstStage starts from the world that kFirstStart ends in, so the two are joined in
        // this order and played without a server.
        CommandResult r = runScript(folder, dir.file("stage.txt"), std::string(kFirstStart) + kFirstStage, "");
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        outputs[run] = r.out;
    }
    // The whole output is compared, so all three reports must match and not just the closing one.
    // After this the first run's output stands for both.
    EXPECT_EQ(outputs[0], outputs[1]);
    const std::vector<std::string> lines = linesOf(outputs[0]);
    // Two report lines in kFirstStage and the report at exit. The indexes below depend on this
    // count, so the test stops here if it differs.
    ASSERT_EQ(lines.size(), 3u) << outputs[0];
    rapidjson::Document closing, battle, back;
    closing.Parse(lines[0].c_str());
    battle.Parse(lines[1].c_str());
    back.Parse(lines[2].c_str());
    ASSERT_FALSE(closing.HasParseError() || battle.HasParseError() || back.HasParseError()) << outputs[0];
    // The doors close over the hub; then the battle stands in its place; then the hub again.
    EXPECT_TRUE(holds(topLayers(closing), "UI_World"));
    EXPECT_TRUE(holds(topLayers(closing), "UI_Loading"));
    EXPECT_FALSE(holds(topLayers(battle), "UI_World"));
    EXPECT_TRUE(holds(topLayers(battle), "UI_Copy"));
    EXPECT_TRUE(holds(topLayers(back), "UI_World"));
    EXPECT_FALSE(holds(topLayers(back), "UI_Copy"));
    EXPECT_STREQ(back["scene"]["top"].GetString(), "Scene_World");
    EXPECT_STREQ(back["script"]["status"].GetString(), "finished");
    EXPECT_STREQ(back["battle"]["outcome"].GetString(), "win");
    EXPECT_TRUE(back["battle"]["saved"].GetBool());
    // Stage 1 cleared, stage 2 opened; the hub's map presents it once no
    // tutorial step shows (a first start's hub opens on the achievements one).
    const rapidjson::Value& stages = back["progress"]["stageStates"];
    // The rows are pairs of stage number and state: [1,2] for the cleared stage and [2,0] for the
    // opened one. The size is asserted because the lines below index both rows.
    ASSERT_EQ(stages.Size(), 2u);
    EXPECT_EQ(stages[0][0].GetInt(), 1);
    EXPECT_EQ(stages[0][1].GetInt(), 2);
    EXPECT_EQ(stages[1][0].GetInt(), 2);
    EXPECT_EQ(stages[1][1].GetInt(), 0);
}

TEST(HostSceneFlow, TheStartScreenSendsItsFirstFourRequestsSignedAndInOrder) {
    gameserver::GameServer server(packageSetting("signSalt"));
    ASSERT_TRUE(server.start());
    testsupport::TempDir dir;
    // The script ends ten frames after the sign-in screen shows and taps nothing, so the server's
    // records hold only what the start sends by itself.
    CommandResult r = runScript(dir.file("w"), dir.file("s.txt"), "wait-for type=UI_Login within 900\nwait 10\n",
                                server.baseUrl());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<int> acts;
    // Other acts may arrive as well: they are kept out of the list, but their signature and field
    // order are checked like the rest.
    for (const gameserver::ServerRequest& req : server.requests()) {
        if (req.act == 1000 || req.act == 50001 || req.act == 110 || req.act == 130) acts.push_back(req.act);
        EXPECT_TRUE(req.signatureOk) << req.act;
        EXPECT_TRUE(req.fieldOrderOk) << req.act;
    }
    // Sent in this order (the start screen's test checks it), they travel side
    // by side: the server may see them in any order, each once.
    std::sort(acts.begin(), acts.end());
    // The list is compared whole, so an act sent twice would make a fifth entry and fail here.
    EXPECT_EQ(acts, (std::vector<int>{110, 130, 1000, 50001}));
    // The checks above do not end the test, so at() is used: with no such request it throws, which
    // fails the test, where an index would read past the end.
    const gameserver::ServerRequest snapshot = server.requestsOf(1000).at(0);
    rapidjson::Document doc;
    doc.Parse(snapshot.field("p_str1").c_str());
    EXPECT_FALSE(doc.HasParseError()) << snapshot.field("p_str1");
    EXPECT_EQ(snapshot.field("p_str2"), "0");  // no time played yet
    const gameserver::ServerRequest report = server.requestsOf(130).at(0);
    EXPECT_EQ(report.field("p2"), "0");
    EXPECT_EQ(report.field("p3"), "1");  // a new player has the first stage open
}

// Two new players, w0 and w1, must give the same closing report; then w0 is started a second time
// to see what a returning player meets.
TEST(HostSceneFlow, AScriptedFirstStartReachesTheWorldTheSameWayForTheSameSeed) {
    testsupport::TempDir dir;
    std::string reports[2];
    for (int run = 0; run < 2; ++run) {
        const std::string folder = dir.file("w" + std::to_string(run));
        CommandResult r = runScript(folder, dir.file("first.txt"), kFirstStart, "");
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        const std::vector<std::string> lines = linesOf(r.out);
        ASSERT_EQ(lines.size(), 1u) << r.out;
        reports[run] = lines[0];
    }
    EXPECT_EQ(reports[0], reports[1]);
    rapidjson::Document report;
    report.Parse(reports[0].c_str());
    ASSERT_FALSE(report.HasParseError()) << reports[0];
    EXPECT_EQ(report["scene"]["tag"].GetInt(), 1);
    EXPECT_STREQ(report["scene"]["top"].GetString(), "Scene_World");
    EXPECT_EQ(report["settings"]["s_pt"].GetInt(), 1);
    EXPECT_TRUE(report["account"]["signedIn"].GetBool());
    EXPECT_STREQ(report["script"]["status"].GetString(), "finished");

    // The second start of the same player: no film, the transition, the world.
    const std::string folder = dir.file("w0");
    // The same folder as the first run, so the host finds the player that run left behind.
    CommandResult second = runScript(folder, dir.file("second.txt"), kSecondStart, "");
    ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
    const std::vector<std::string> lines = linesOf(second.out);
    // The script's own report, one frame after the tap, and the one at exit.
    ASSERT_EQ(lines.size(), 2u) << second.out;
    rapidjson::Document afterTap, atEnd;
    afterTap.Parse(lines[0].c_str());
    atEnd.Parse(lines[1].c_str());
    ASSERT_FALSE(afterTap.HasParseError()) << lines[0];
    ASSERT_FALSE(atEnd.HasParseError()) << lines[1];
    // Tag 10 is the transition scene, and tag 1 the world it must have given way to by the end.
    EXPECT_EQ(afterTap["scene"]["tag"].GetInt(), 10);
    EXPECT_STREQ(afterTap["scene"]["top"].GetString(), "Scene_Loading");
    EXPECT_EQ(atEnd["scene"]["tag"].GetInt(), 1);
    EXPECT_STREQ(atEnd["scene"]["top"].GetString(), "Scene_World");
    EXPECT_EQ(atEnd["settings"]["s_pt"].GetInt(), 1);
}

} // namespace
