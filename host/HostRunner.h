#pragma once
// The host program's role of the Android activity: owns the process, drives
// the frame loop and reports the state at exit.
#include "HostOptions.h"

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
    bool prepare();
    // The library's load hook, then the application's launch.
    bool launchApplication();
    void enterBackground();
    // One frame of the engine's loop.
    void stepFrame(double dt);
    bool endRequested() const;
    void installSignalHandlers();
    std::string sceneDump() const;
    template <typename Writer>
    void writeScene(Writer& w) const;

    HostOptions options_;
    long framesRun_ = 0;
    bool stoppedBySignal_ = false;
    bool endedByGame_ = false;
};
