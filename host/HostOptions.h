#pragma once
// Command-line options of the host program.
#include <cstdint>
#include <string>
#include <vector>

struct HostOptions {
    std::string assetsDir;     // package assets
    std::string writableDir;   // the app's writable folder
    long frames = 0;           // 0: run until the game ends or a signal
    double fps = 60.0;         // frame time is 1/fps
    bool realtime = false;     // sleep to keep wall-clock pace; the device clock is the wall clock
    bool hasSeed = false;
    uint32_t seed = 0;
    // Where the device clock starts (ms since the epoch); it then advances
    // with the frames. Without one: kSeededStartMs with a seed, else the
    // wall clock at the start.
    bool hasStartTime = false;
    int64_t startTimeMs = 0;
    std::string server;        // overrides the server base addresses
    std::string logFile;
    std::string scriptFile;    // touch script to play (see host/play/TouchScript.h)
    long killAtFrame = 0;      // ends the process with SIGKILL after this frame (0: never)
    bool verbose = false;      // debug lines too (default: info and above)
    bool report = false;
    bool dump = false;
    bool help = false;
};

struct HostOptionsResult {
    bool ok = false;
    std::string error;  // set when !ok
    HostOptions options;
};

// The device clock's start of a seeded run without --start-time:
// 2023-11-14T22:13:20Z, where the campaign test's player starts.
constexpr int64_t kSeededStartMs = 1700000000000LL;

// Parses argv (without argv[0]); defaults are filled from the environment.
HostOptionsResult parseHostOptions(const std::vector<std::string>& args);
// A moment as --start-time takes it: YYYY-MM-DD, YYYY-MM-DDTHH:MM or
// YYYY-MM-DDTHH:MM:SS, local time, or UTC with a trailing Z; false when the
// text is none of them or no such moment (years 1970 to 9999).
bool parseStartTime(const std::string& text, int64_t& ms);
std::string hostUsage();
std::string defaultWritableDir();
std::string defaultAssetsDir();
