// The README's commands work as written. Every indented block of README.md
// is one of: a command block, run here with bash from the project's root
// (its build/<flavour>/ paths on this build, its /tmp/zamo-* files in a
// folder of the test's own, its port 18080 on a free one), a touch script,
// played by the host, or one the test names with the reason it is not run
// here. A block the test does not know fails it, so a new command gets run.
#include "TestSupport.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::CommandResult;

struct Block {
    int line = 0;  // of its first line in README.md
    std::string text;
};

std::string projectRoot() { return std::string(ZAMO_SCRIPTS_DIR) + "/.."; }

// The blocks indented by four spaces after a blank line, outside fences.
std::vector<Block> readmeBlocks() {
    std::istringstream in(testsupport::readFile(projectRoot() + "/README.md"));
    std::vector<Block> blocks;
    bool fence = false, blank = true, inBlock = false;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.rfind("```", 0) == 0) fence = !fence;
        const bool indented = !fence && line.rfind("    ", 0) == 0;
        if (indented && (inBlock || blank)) {
            if (!inBlock) blocks.push_back({number, ""});
            blocks.back().text += line.substr(4) + "\n";
            inBlock = true;
        } else {
            inBlock = false;
        }
        blank = line.empty();
    }
    return blocks;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

int freePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    close(s);
    return port;
}

// Blocks that are not commands to run here, and why.
struct NotRun {
    const char* starts;
    const char* why;
};
const NotRun kNotRun[] = {
    {"bash scripts/", "sets up and builds (scripts/run.sh, test.sh, build.sh): CI runs them"},
    {"JOBS=4 bash scripts/", "sets up and builds: CI runs scripts/test.sh"},
    {"Chapter 1 cleared by a new player", "what scripts/run.sh prints"},
    {"ZAMO_CAMPAIGN_RECORD=", "the whole campaign first: the campaign test plays these two scripts on its saved "
                              "player with the same options (hostPlaysTheDays)"},
    {"ZAMO_KILL_LOOP=full", "the full kill loop takes many minutes; the campaign test runs its shorter form"},
};

class ReadmeCommands : public ::testing::Test {
protected:
    // The block as it runs here.
    std::string localized(std::string text) const {
        replaceAll(text, "build/release/", "\x01");
        replaceAll(text, "build/debug/", "\x01");
        replaceAll(text, "\x01", testsupport::buildDir() + "/");
        replaceAll(text, "/tmp/zamo-", dir_.path() + "/zamo-");
        replaceAll(text, "18080", std::to_string(port_));
        return text;
    }
    CommandResult runBlock(const Block& b) {
        testsupport::RunOptions options;
        options.folder = projectRoot();
        options.timeoutSeconds = 600;
        // A command that fails stops the block; the server it started goes with it.
        const std::string script = "set -eo pipefail\ntrap 'kill $(jobs -p) 2>/dev/null || true' EXIT\n" + localized(b.text);
        return testsupport::runCommand("/bin/bash", {"-c", script}, options);
    }
    CommandResult playScript(const Block& b) {
        const std::string file = dir_.file("readme-script.txt");
        EXPECT_TRUE(testsupport::writeFile(file, b.text));
        return testsupport::runCommand(testsupport::hostProgram(),
                                       {"--writable", dir_.file("script-player"), "--seed", "7", "--script", file});
    }

    testsupport::TempDir dir_;
    const int port_ = freePort();
};

// The last report a block printed (other lines may follow it).
rapidjson::Document lastReportOf(const CommandResult& r) {
    std::istringstream lines(r.out);
    std::string last;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("{\"frames\":", 0) == 0) last = line;
    rapidjson::Document doc;
    doc.Parse(last.c_str());
    EXPECT_FALSE(doc.HasParseError()) << r.out;
    return doc;
}

TEST_F(ReadmeCommands, EveryCommandBlockRunsAsWritten) {
    const std::vector<Block> blocks = readmeBlocks();
    ASSERT_GT(blocks.size(), 10u);
    int ran = 0;
    std::string ranText;
    int achievements = -1;
    for (const Block& b : blocks) {
        const std::string where = "README.md:" + std::to_string(b.line) + "\n" + b.text;
        bool skipped = false;
        for (const NotRun& n : kNotRun) skipped = skipped || b.text.rfind(n.starts, 0) == 0;
        if (skipped) continue;
        if (b.text.rfind("# the start screen", 0) == 0) {
            const CommandResult r = playScript(b);
            EXPECT_EQ(r.exitCode, 0) << where << r.err;
            ++ran;
            ranText += b.text;
            continue;
        }
        ASSERT_TRUE(b.text.rfind("build/", 0) == 0 || b.text.rfind("rm ", 0) == 0)
            << "a README block the test does not know; run it here or name why not:\n" << where;
        const CommandResult r = runBlock(b);
        ++ran;
        ranText += b.text;
        ASSERT_EQ(r.exitCode, 0) << where << "\nstandard output:\n" << r.out << "\nstandard error:\n" << r.err;
        if (b.text.find("--report") == std::string::npos) continue;
        const rapidjson::Document report = lastReportOf(r);
        ASSERT_TRUE(report.IsObject()) << where;
        if (report.HasMember("script")) {
            EXPECT_STREQ(report["script"]["status"].GetString(), "finished") << where;
        }
        if (b.text.find("money=50000") != std::string::npos) {
            EXPECT_EQ(report["account"]["money"].GetInt(), 50000) << where;
            achievements = report["containers"]["achievements"].GetInt();
        }
        if (b.text.find("delete from ach") != std::string::npos) {
            EXPECT_EQ(report["containers"]["achievements"].GetInt(), achievements - 1) << where;
        }
        if (b.text.find("scripts/chapter1.txt") != std::string::npos) {
            EXPECT_EQ(report["progress"]["stageStates"][4][1].GetInt(), 2) << where;
        }
        if (b.text.find("--frames 600") != std::string::npos) {
            EXPECT_NE(r.out.find("requests: "), std::string::npos) << "the server's account of what it answered\n"
                                                                  << r.out;
        }
    }
    EXPECT_GE(ran, 7);
    for (const char* command : {"scripts/chapter1.txt", "scripts/endless.txt", "money=50000", "delete from ach",
                                "--frames 600", "--gtest_filter='HostOptions.*'", "# the start screen"})
        EXPECT_NE(ranText.find(command), std::string::npos) << "no README block ran " << command;
}

} // namespace
