/*
 * Supplies tests with temporary folders, file access, the paths of the build and a way to run
 * programs. runCommand ties these together: it sends a child's output into files in a TempDir,
 * waits for the child and reads them back before the folder is removed. Paths come from the
 * environment when set and not empty, otherwise from the build. Failures are mostly reported by
 * value, such as an empty path, an empty text or an exit code, so callers have to check.
 */
#include "TestSupport.h"

#include "globals/GlobalReset.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/zamo-test-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    // mkdtemp replaces the X characters in place, so it needs a writable buffer ending in a zero.
    // On failure path_ stays empty, and the destructor then removes nothing.
    char* made = mkdtemp(buf.data());
    path_ = made ? made : "";
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    std::error_code ec;
    // The error code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::filesystem::remove_all(path_, ec);
}

void resetGlobals() { platform::GlobalReset::resetAll(); }

int localDayOf(int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Packs the local date into one number that sorts by day: 5 March 2024 becomes 20240305.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

std::string assetsDir() {
    const char* env = std::getenv("ZAMO_ASSETS");
    if (env && *env) return env;
    return ZAMO_ASSETS_DIR;
}

std::string buildDir() {
    const char* env = std::getenv("ZAMO_BUILD");
    if (env && *env) return env;
    return ZAMO_BUILD_DIR;
}

std::string hostProgram() { return buildDir() + "/host/zamo"; }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool writeFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
    return static_cast<bool>(out);
}


CommandResult runCommand(const std::string& program, const std::vector<std::string>& args) {
    return runCommand(program, args, RunOptions());
}

CommandResult runCommand(const std::string& program, const std::vector<std::string>& args,
                         const RunOptions& options) {
    CommandResult r;
    TempDir tmp;
    std::string outPath = tmp.file("out"), errPath = tmp.file("err");
    pid_t pid = fork();
    if (pid == 0) {
        FILE* o = std::freopen(outPath.c_str(), "w", stdout);
        FILE* e = std::freopen(errPath.c_str(), "w", stderr);
        (void)o;
        (void)e;
        // The child leaves by _exit, which skips the exit handlers and buffers inherited from the
        // test process. 126 means the folder could not be entered, 127 that the program could not
        // be started.
        if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) _exit(126);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    bool timedOut = false;
    if (pid > 0 && options.timeoutSeconds > 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(pid, SIGKILL);
                // The killed child must still be waited for, or it would remain as a zombie.
                waitpid(pid, &status, 0);
                timedOut = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // A child ended by a signal gives 128 plus its number, so signal 11 reads as 139.
        r.exitCode = timedOut ? kTimedOut : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else if (pid > 0 && waitpid(pid, &status, 0) == pid) {
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    r.out = readFile(outPath);
    r.err = readFile(errPath);
    return r;
}

} // namespace testsupport
