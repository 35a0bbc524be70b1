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
    bool realtime = false;     // sleep to keep wall-clock pace
    bool hasSeed = false;
    uint32_t seed = 0;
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

// Parses argv (without argv[0]); defaults are filled from the environment.
HostOptionsResult parseHostOptions(const std::vector<std::string>& args);
std::string hostUsage();
std::string defaultWritableDir();
std::string defaultAssetsDir();
