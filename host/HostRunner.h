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
    // One JSON object describing the state (the --report text).
    std::string reportJson() const;

    static void requestStop();
    static bool stopRequested();

private:
    bool prepare();
    void stepFrame(double dt);
    void installSignalHandlers();

    HostOptions options_;
    long framesRun_ = 0;
    bool stoppedBySignal_ = false;
};
