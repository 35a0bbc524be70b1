#pragma once
// Helpers shared by every test suite.
#include "log/PlatformLog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Where the device clock of the campaign test's player and of a seeded host
// run without --start-time starts: 2023-11-14T22:13:20Z (ms since the epoch).
constexpr int64_t kSeededStartMs = 1700000000000LL;
// The local date (yyyymmdd) of a moment: the server day a local game server
// answers a host run starting then with.
int localDayOf(int64_t ms);

// A fresh folder that is removed with everything in it when the object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Puts every global of the process back to its start value (each global
// registers its own reset: platform/globals/GlobalReset.h). Fixtures call it
// in SetUp and TearDown, so tests pass in any order.
void resetGlobals();

// The built package assets.
std::string assetsDir();
// The build folder (tools and the host program are under it).
std::string buildDir();
// Path of the host program.
std::string hostProgram();

std::string readFile(const std::string& path);
bool writeFile(const std::string& path, const std::string& data);

struct CommandResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};
// Runs a program with arguments (no shell), capturing its output.
CommandResult runCommand(const std::string& program, const std::vector<std::string>& args);

struct RunOptions {
    std::string folder;       // current folder of the program (empty: this one)
    int timeoutSeconds = 0;   // killed after this long (0: no limit)
};
// Exit code kTimedOut when the time limit killed the program.
constexpr int kTimedOut = -2;
CommandResult runCommand(const std::string& program, const std::vector<std::string>& args,
                         const RunOptions& options);

} // namespace testsupport
