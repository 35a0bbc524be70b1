#include "HostRunner.h"

#include "PlatformLog.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace {
std::atomic<bool> g_stop{false};

extern "C" void onStopSignal(int) { g_stop.store(true); }
} // namespace

HostRunner::HostRunner(const HostOptions& options) : options_(options) {}

void HostRunner::requestStop() { g_stop.store(true); }
bool HostRunner::stopRequested() { return g_stop.load(); }

void HostRunner::installSignalHandlers() {
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

bool HostRunner::prepare() {
    if (!options_.logFile.empty() && !platform::PlatformLog::setFile(options_.logFile)) {
        std::fprintf(stderr, "zamo: cannot open log file %s\n", options_.logFile.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(options_.writableDir, ec);
    if (ec || !std::filesystem::is_directory(options_.writableDir)) {
        std::fprintf(stderr, "zamo: cannot create writable folder %s\n", options_.writableDir.c_str());
        return false;
    }
    if (!std::filesystem::is_directory(options_.assetsDir)) {
        std::fprintf(stderr, "zamo: no package assets at %s\n", options_.assetsDir.c_str());
        return false;
    }
    return true;
}

void HostRunner::stepFrame(double) {}

int HostRunner::run() {
    if (!prepare()) return 1;
    installSignalHandlers();
    PLOG_I("host", "start frames=%ld fps=%g", options_.frames, options_.fps);
    const double dt = 1.0 / options_.fps;
    const auto frameTime = std::chrono::duration<double>(dt);
    auto next = std::chrono::steady_clock::now();
    while (!stopRequested() && (options_.frames == 0 || framesRun_ < options_.frames)) {
        stepFrame(dt);
        ++framesRun_;
        if (options_.realtime) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameTime);
            std::this_thread::sleep_until(next);
        }
    }
    stoppedBySignal_ = stopRequested();
    PLOG_I("host", "stop frames=%ld%s", framesRun_, stoppedBySignal_ ? " (signal)" : "");
    if (options_.report) std::printf("%s\n", reportJson().c_str());
    std::fflush(stdout);
    return 0;
}

std::string HostRunner::reportJson() const {
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    w.Key("frames");
    w.Int64(framesRun_);
    w.Key("stoppedBySignal");
    w.Bool(stoppedBySignal_);
    w.Key("scene");
    w.Null();
    w.EndObject();
    return buf.GetString();
}
