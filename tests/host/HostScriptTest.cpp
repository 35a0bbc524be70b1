// zamo --script: touches played in the host's frame loop, its errors, and
// the log level of a run.
#include "TestSupport.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <sstream>

namespace {

using testsupport::CommandResult;
using testsupport::runCommand;

// Runs the host on a script in its own writable folder.
CommandResult runScript(const testsupport::TempDir& dir, const std::string& script,
                        const std::vector<std::string>& extra = {}) {
    // The script keeps one file name, script.txt, because the tests look for it in the error
    // messages. Its line numbers there count from 1.
    EXPECT_TRUE(testsupport::writeFile(dir.file("script.txt"), script));
    // Seed and folder layout are fixed, so two runs differ only by their TempDir. A second call
    // with the same dir would overwrite the script and go on with the player in w.
    std::vector<std::string> args = {"--writable", dir.file("w"), "--seed", "4", "--script", dir.file("script.txt")};
    args.insert(args.end(), extra.begin(), extra.end());
    return runCommand(testsupport::hostProgram(), args);
}

// One entry for each line printed; the newline at the end adds no empty one.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

const char* const kStartScreenScript =
    "# wait for the start screen, let it load, tap it\n"
    "wait-for type=Scene_Logo within 120\n"
    "wait 220\n"
    "tap type=Scene_Logo\n"
    "report\n";

TEST(HostScript, WaitsForTheStartScreenAndTapsOnIt) {
    testsupport::TempDir dir;
    CommandResult r = runScript(dir, kStartScreenScript, {"--report"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;  // the script's report, then the one at exit

    rapidjson::Document during, atExit;
    during.Parse(lines[0].c_str());
    atExit.Parse(lines[1].c_str());
    ASSERT_FALSE(during.HasParseError()) << lines[0];
    ASSERT_FALSE(atExit.HasParseError()) << lines[1];
    EXPECT_EQ(during["scene"]["tag"].GetInt(), 2);
    EXPECT_STREQ(during["scene"]["top"].GetString(), "Scene_Logo");
    EXPECT_TRUE(during["initCheckData"].GetBool());
    // The report is taken while its own line is being played, so the script is not finished yet;
    // the report at exit shows the end state.
    EXPECT_STREQ(during["script"]["status"].GetString(), "running");
    EXPECT_STREQ(atExit["script"]["status"].GetString(), "finished");
    EXPECT_EQ(atExit["script"]["line"].GetInt(), 5);
    // One frame until the scene runs, then the 220 of the wait (the loader
    // takes about 200).
    EXPECT_EQ(atExit["frames"].GetInt64(), 221);
    // The tap and the report take no frame of their own: both reports stand at 1 + 220 = 221.
    EXPECT_EQ(during["frames"].GetInt64(), atExit["frames"].GetInt64());
}

// Adds a drag and a dump to the start screen script and plays it for two new players in separate
// folders. Equal bytes also mean that nothing printed depends on the folder's path.
TEST(HostScript, TheSameScriptAndSeedGiveTheSameBytes) {
    const std::string script = std::string(kStartScreenScript) + "drag 100 100 to type=Scene_Logo frames 5\ndump\n";
    testsupport::TempDir a, b;
    CommandResult first = runScript(a, script, {"--report", "--dump"});
    CommandResult second = runScript(b, script, {"--report", "--dump"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // Makes sure the tree was printed at all, since two empty outputs would be equal too.
    EXPECT_NE(first.out.find("Scene_Logo tag=-1"), std::string::npos) << first.out;
    EXPECT_EQ(first.out, second.out);
}

// The whole script is read before the game starts, so a bad third line keeps even the first from
// being played: no start line in the log, and no report in spite of --report.
TEST(HostScript, ABadLineExitsTwoNamingItBeforeTheGameStarts) {
    testsupport::TempDir dir;
    CommandResult r = runScript(dir, "wait 5\n\ntap 10\n", {"--report"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("script.txt:3: needs a y coordinate after 10"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("host: start"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;

    // A script that cannot be read ends with the same code 2 as one that cannot be understood;
    // only the message tells them apart.
    CommandResult missing = runCommand(testsupport::hostProgram(), {"--script", dir.file("none.txt")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("cannot read the script"), std::string::npos) << missing.err;
}

TEST(HostScript, AWaitThatRunsOutExitsThreeWithTheDump) {
    testsupport::TempDir dir;
    CommandResult r = runScript(dir, "wait 2\nwait-for type=UI_World within 20\ntap 1 1\n", {"--report"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.err.find("script.txt:2: wait-for: no node type=UI_World after 20 frames"), std::string::npos)
        << r.err;
    // The node tree goes to standard error on failure without --dump being asked for.
    EXPECT_NE(r.err.find("  Scene_Logo tag=-1"), std::string::npos) << r.err;
    rapidjson::Document report;
    report.Parse(r.out.c_str());
    ASSERT_FALSE(report.HasParseError()) << r.out;
    EXPECT_STREQ(report["script"]["status"].GetString(), "failed");
    // 2 frames of the wait and the 20 that wait-for allows. The report at exit is printed for a
    // failed script too.
    EXPECT_EQ(report["frames"].GetInt64(), 22);
}

// A tap does not wait for its node as wait-for does: if the name is not in the scene at that
// moment, the line fails.
TEST(HostScript, ATapOnAMissingNodeExitsThree) {
    testsupport::TempDir dir;
    CommandResult r = runScript(dir, "wait 1\ntap name=start\n");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.err.find("script.txt:2: tap: no node name=start in the running scene"), std::string::npos) << r.err;
}

// The log file the run leaves (--log) tells the failure too: the line, why,
// and the tree; standard error says it once.
TEST(HostScript, AFailedLineAndItsTreeGoToTheLogFileToo) {
    testsupport::TempDir dir;
    CommandResult r = runScript(dir, "wait 1\ncheck type=UI_World\n", {"--log", dir.file("zamo.log")});
    EXPECT_EQ(r.exitCode, 3);
    const std::string log = testsupport::readFile(dir.file("zamo.log"));
    // The text is matched across the line break, so the tree must follow its failure directly in
    // the log.
    EXPECT_NE(log.find("E/host: " + dir.file("script.txt") + ":2: check: no node type=UI_World in the running scene\n"
                       "the node tree:\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("  Scene_Logo tag=-1"), std::string::npos) << log;
    // Standard error carries the failure in its "zamo:" form, so the log's "E/host:" form must not
    // show up there as a second copy.
    EXPECT_EQ(r.err.find("E/host:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("zamo: " + dir.file("script.txt") + ":2: check: no node type=UI_World"), std::string::npos)
        << r.err;
}

// D/ is the mark of a debug line, as in "D/DBTool: sql=".
bool hasDebugLine(const std::string& text) { return text.find("D/") != std::string::npos; }

// Both runs share the writable folder but write separate log files, so lines of the verbose run
// cannot end up in the text checked for the quiet one.
TEST(HostLog, DefaultShowsInfoAndAboveVerboseShowsDebug) {
    testsupport::TempDir dir;
    CommandResult quiet = runCommand(testsupport::hostProgram(),
                                     {"--writable", dir.file("w"), "--frames", "30", "--log", dir.file("quiet.log")});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_FALSE(hasDebugLine(quiet.err)) << quiet.err;
    EXPECT_NE(quiet.err.find("I/host: start"), std::string::npos) << quiet.err;
    const std::string quietLog = testsupport::readFile(dir.file("quiet.log"));
    EXPECT_FALSE(hasDebugLine(quietLog)) << quietLog;
    EXPECT_NE(quietLog.find("I/host: start"), std::string::npos) << quietLog;

    CommandResult verbose = runCommand(testsupport::hostProgram(), {"--writable", dir.file("w"), "--frames", "30",
                                                                    "--verbose", "--log", dir.file("verbose.log")});
    ASSERT_EQ(verbose.exitCode, 0) << verbose.err;
    // The level holds for standard error and for the log file alike, so each is checked for a
    // debug line.
    EXPECT_NE(verbose.err.find("D/DBTool: sql="), std::string::npos);
    EXPECT_NE(testsupport::readFile(dir.file("verbose.log")).find("D/JavaCall:"), std::string::npos);
}

} // namespace
