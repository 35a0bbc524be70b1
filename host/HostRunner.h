#pragma once
// The host program's role of the Android activity: owns the process, drives
// the frame loop and reports the state at exit.
#include "HostOptions.h"
#include "HostProgress.h"
#include "TouchScript.h"

#include <chrono>
#include <string>

class HostRunner {
public:
    explicit HostRunner(const HostOptions& options);
    // Runs the frame loop; returns the process exit code.
    int run();
    long framesRun() const { return framesRun_; }
    // One JSON object describing the state (the --report text; printed last,
    // after the --dump text).
    std::string reportJson() const;

    static void requestStop();
    static bool stopRequested();

private:
    // Reads and checks the touch script; false (exit 2) on a bad line.
    bool loadScript();
    bool prepare();
    // The device clock: from its start on with the frames, or the wall clock
    // with --realtime.
    void installDeviceClock();
    // The library's load hook, then the application's launch.
    bool launchApplication();
    void enterBackground();
    // One frame of the engine's loop.
    void stepFrame(double dt);
    // One frame of the run, kept to wall-clock pace with --realtime; false
    // when the run has to stop.
    bool runFrame();
    bool runShouldStop() const;
    // The plain frame loop, or the touch script; the exit code.
    int runFrames();
    int runScript();
    bool endRequested() const;
    void installSignalHandlers();
    std::string sceneDump() const;

    HostOptions options_;
    bool hasScript_ = false;
    play::TouchScript script_;
    std::string scriptStatus_;   // the script's outcome, for the report
    int scriptLine_ = 0;
    std::string scriptOutput_;  // what its report and dump commands printed
    std::chrono::steady_clock::time_point nextFrame_;
    long framesRun_ = 0;
    int64_t clockStartMs_ = 0;
    HostProgress progress_;
    bool stoppedBySignal_ = false;
    bool endedByGame_ = false;
};
