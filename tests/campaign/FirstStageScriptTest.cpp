// The host plays the shipped first-stage script from a new player and ends
// on the world map with stage 1 won; the report names the stages and stars.
#include <string>

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

// The report is the last line the host prints.
bool lastReport(const std::string& out, rapidjson::Document& doc) {
    std::string text = out;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const size_t start = text.rfind('\n');
    doc.Parse(text.c_str() + (start == std::string::npos ? 0 : start + 1));
    return !doc.HasParseError() && doc.IsObject();
}

TEST(FirstStageScript, ANewPlayerWinsStageOneAndIsBackOnTheMap) {
    GTEST_SKIP() << "the campaign road (stage icons, team pick, result) is not complete yet";
    testsupport::TempDir dir;
    const testsupport::CommandResult r = testsupport::runCommand(
        testsupport::hostProgram(), {"--writable", dir.file("phone"), "--seed", "7", "--script",
                                     std::string(ZAMO_SCRIPTS_DIR) + "/first_stage.txt", "--report"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    rapidjson::Document report;
    ASSERT_TRUE(lastReport(r.out, report)) << r.out;
    EXPECT_STREQ(report["script"]["status"].GetString(), "finished");
    bool onMap = false;
    for (const auto& layer : report["scene"]["topLayers"].GetArray()) onMap = onMap || std::string(layer.GetString()) == "UI_World";
    EXPECT_TRUE(onMap) << r.out;
    // Stage 1 cleared with its three stars, stage 2 reached.
    const rapidjson::Value& progress = report["progress"];
    EXPECT_EQ(progress["stars"].GetInt(), 3);
    const rapidjson::Value& stages = progress["stageStates"];
    ASSERT_GE(stages.Size(), 2u) << r.out;
    EXPECT_EQ(stages[0][0].GetInt(), 1);
    EXPECT_EQ(stages[0][1].GetInt(), 2);
    EXPECT_EQ(stages[1][0].GetInt(), 2);
    const rapidjson::Value& battle = report["battle"];
    EXPECT_EQ(battle["stage"].GetInt(), 1);
    EXPECT_STREQ(battle["outcome"].GetString(), "win");
    EXPECT_EQ(battle["stars"].GetInt(), 3);
}

} // namespace
