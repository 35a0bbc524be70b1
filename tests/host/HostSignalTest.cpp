// The host ends its loop cleanly on SIGTERM and SIGINT; --kill-at ends it
// as the system kills an app.
#include "TestSupport.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The host started with these options (after --writable) in its own
// process, its standard output to `out`; the process id.
pid_t startHost(const std::string& writable, const std::string& out, std::vector<std::string> options) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    if (!std::freopen(out.c_str(), "w", stdout)) _exit(126);
    if (!std::freopen("/dev/null", "w", stderr)) _exit(126);
    const std::string program = testsupport::hostProgram();
    options.insert(options.begin(), {program, "--writable", writable});
    std::vector<char*> argv;
    for (std::string& o : options) argv.push_back(o.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

class HostSignal : public ::testing::TestWithParam<int> {};

TEST_P(HostSignal, EndsTheLoopAndStillReports) {
    testsupport::TempDir dir;
    const std::string writable = dir.file("w");
    const std::string out = dir.file("out");
    const pid_t pid = startHost(writable, out, {"--frames", "0", "--realtime", "--report"});
    ASSERT_GE(pid, 0);
    // Wait (bounded) until the game has started up: its user database exists.
    for (int i = 0; i < 600 && !std::filesystem::exists(writable + "/USER.db"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(kill(pid, GetParam()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    rapidjson::Document doc;
    std::string text = testsupport::readFile(out);
    doc.Parse(text.c_str());
    ASSERT_FALSE(doc.HasParseError()) << text;
    EXPECT_TRUE(doc["stoppedBySignal"].GetBool());
}

INSTANTIATE_TEST_SUITE_P(TermAndInt, HostSignal, ::testing::Values(SIGTERM, SIGINT));

TEST(HostKill, TheKillOptionEndsTheProcessWithSigkillAfterThatFrame) {
    testsupport::TempDir dir;
    const std::string writable = dir.file("w");
    const std::string out = dir.file("out");
    const pid_t pid = startHost(writable, out, {"--frames", "600", "--kill-at", "30", "--report"});
    ASSERT_GE(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_TRUE(testsupport::readFile(out).empty()) << "no report: nothing ran after the kill";
    EXPECT_TRUE(std::filesystem::exists(writable + "/USER.db")) << "the game had started";
}

} // namespace
