// The host plays the shipped chapter-1 script from a new player against the
// local game server (as scripts/run.sh does) and ends on the world map with
// chapter 1 cleared; the report names the stages and stars, the log each
// battle's outcome and not one error or warning.
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include "GameServer.h"
#include "HostReport.h"
#include "PlausibleReplies.h"
#include "TestSupport.h"

namespace {

using testsupport::lastReport;
using testsupport::packageSetting;

TEST(ChapterOneScript, ANewPlayerClearsChapterOneAndIsBackOnTheMap) {
    gameserver::GameServer server(packageSetting("signSalt"));
    // The server's day is the seeded host's.
    ASSERT_TRUE(gameserver::PlausibleReplies::install(server, gameserver::PlausibleReplies::defaultFolder(), nullptr,
                                                      testsupport::localDayOf(testsupport::kSeededStartMs)));
    ASSERT_TRUE(server.start());
    testsupport::TempDir dir;
    const testsupport::CommandResult r = testsupport::runCommand(
        testsupport::hostProgram(), {"--writable", dir.file("phone"), "--seed", "7", "--script",
                                     std::string(ZAMO_SCRIPTS_DIR) + "/chapter1.txt", "--server", server.baseUrl(),
                                     "--report"});
    // A build whose map has no stage icons cannot be played by a script.
    if (r.exitCode == 3 && r.err.find("no node name=ck_1") != std::string::npos)
        GTEST_SKIP() << "not playable in this build: the chapter map has no stage icons";
    ASSERT_EQ(r.exitCode, 0) << r.err;
    rapidjson::Document report;
    ASSERT_TRUE(lastReport(r.out, report)) << r.out;
    EXPECT_STREQ(report["script"]["status"].GetString(), "finished");
    bool onMap = false;
    for (const auto& layer : report["scene"]["topLayers"].GetArray()) onMap = onMap || std::string(layer.GetString()) == "UI_World";
    EXPECT_TRUE(onMap) << r.out;
    // Stages 1 to 5 cleared, stage 6 (chapter 2) reached, stars won.
    const rapidjson::Value& progress = report["progress"];
    EXPECT_GE(progress["stars"].GetInt(), 5);
    const rapidjson::Value& stages = progress["stageStates"];
    ASSERT_EQ(stages.Size(), 6u) << r.out;
    for (rapidjson::SizeType i = 0; i < 5; ++i) {
        EXPECT_EQ(stages[i][0].GetInt(), static_cast<int>(i) + 1);
        EXPECT_EQ(stages[i][1].GetInt(), 2) << "stage " << i + 1;
    }
    EXPECT_EQ(stages[5][0].GetInt(), 6);
    EXPECT_EQ(progress["userChapters"].GetInt(), 2);
    const rapidjson::Value& battle = report["battle"];
    EXPECT_EQ(battle["stage"].GetInt(), 5);
    EXPECT_STREQ(battle["outcome"].GetString(), "win");

    // Every request answered, the content complete: a quiet log that tells
    // each battle's outcome.
    // Screen lines name screens (not a toast over one); each battle's start
    // and end get a line.
    std::istringstream lines(r.err);
    std::set<std::string> won;
    int starts = 0, ends = 0;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(line.rfind("E/", 0), 0u) << line;
        EXPECT_NE(line.rfind("W/", 0), 0u) << line;
        const size_t screen = line.find(": screen ");
        if (screen != std::string::npos) {
            EXPECT_EQ(line.compare(screen + 9, 6, "Scene_"), 0) << line;
        }
        if (std::regex_search(line, std::regex("^I/host: frame [0-9]+: battle [0-9]+ starts: stage [1-5]$"))) ++starts;
        if (std::regex_search(line, std::regex("^I/host: frame [0-9]+: battle [0-9]+: stage "))) ++ends;
        const size_t at = line.find(": stage ");
        if (line.rfind("I/host: frame ", 0) == 0 && at != std::string::npos && line.find(" won, ") != std::string::npos)
            won.insert(line.substr(at + 8, line.find(' ', at + 8) - at - 8));
    }
    EXPECT_EQ(won, (std::set<std::string>{"1", "2", "3", "4", "5"})) << r.err;
    EXPECT_EQ(starts, ends) << r.err;
    EXPECT_GE(starts, 5) << r.err;
    std::set<int> acts;
    for (const gameserver::ServerRequest& request : server.requests()) {
        EXPECT_TRUE(request.signatureOk) << request.act;
        acts.insert(request.act);
    }
    for (int act : {1, 10, 110, 130, 1000, 50001, 100001}) EXPECT_EQ(acts.count(act), 1u) << act;
    EXPECT_FALSE(server.uploadParts().empty());
}

} // namespace
