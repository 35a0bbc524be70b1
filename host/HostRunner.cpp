#include "HostRunner.h"

#include "Application.h"
#include "Director.h"
#include "FileUtils.h"
#include "NodeDump.h"
#include "PlatformLog.h"
#include "Scene.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "CurlHttp.h"
#include "GameReport.h"
#include "Tool.h"

// The game library's load hook: creates its application object.
extern "C" void zamoLibraryLoad();

namespace {
std::atomic<bool> g_stop{false};

std::string gameReportMembers() { return GameReport::gameReportJsonMembers(); }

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
    // Files of the writable folder are found by full path from then on.
    const std::filesystem::path writable = std::filesystem::absolute(options_.writableDir, ec);
    if (!ec) options_.writableDir = writable.lexically_normal().string();
    std::filesystem::create_directories(options_.writableDir, ec);
    if (ec || !std::filesystem::is_directory(options_.writableDir)) {
        std::fprintf(stderr, "zamo: cannot create writable folder %s\n", options_.writableDir.c_str());
        return false;
    }
    if (!std::filesystem::is_directory(options_.assetsDir)) {
        std::fprintf(stderr, "zamo: no package assets at %s\n", options_.assetsDir.c_str());
        return false;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({options_.assetsDir});
    files->setWritablePath(options_.writableDir);
    if (options_.hasSeed) Tool::seedRandom(static_cast<long>(options_.seed));
    if (!options_.server.empty()) CurlHttp::setServerBaseURL(options_.server);
    return true;
}

bool HostRunner::launchApplication() {
    zamoLibraryLoad();
    engine::Application* app = engine::Application::getInstance();
    if (!app) {
        PLOG_W("host", "no application object; running the engine alone");
        return true;
    }
    return app->launch();
}

void HostRunner::enterBackground() {
    if (engine::Application* app = engine::Application::getInstance()) {
        if (app->hasLaunched()) app->enterBackground();
    }
}

void HostRunner::stepFrame(double dt) { engine::Director::getInstance()->mainLoop(static_cast<float>(dt)); }

bool HostRunner::endRequested() const { return engine::Director::getInstance()->isEndRequested(); }

namespace {
// The host's own output (report, dump) keeps standard output to itself: what
// the game prints there goes to standard error while the host runs.
class HostStdout {
public:
    HostStdout() {
        std::fflush(stdout);
        fd_ = dup(STDOUT_FILENO);
        if (fd_ >= 0) dup2(STDERR_FILENO, STDOUT_FILENO);
    }
    ~HostStdout() { restore(); }
    void restore() {
        if (fd_ < 0) return;
        std::fflush(stdout);
        dup2(fd_, STDOUT_FILENO);
        close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};
} // namespace

int HostRunner::run() {
    if (!prepare()) return 1;
    HostStdout hostStdout;
    installSignalHandlers();
    PLOG_I("host", "start frames=%ld fps=%g", options_.frames, options_.fps);
    if (!launchApplication()) {
        std::fprintf(stderr, "zamo: the application failed to launch\n");
        return 1;
    }
    const double dt = 1.0 / options_.fps;
    const auto frameTime = std::chrono::duration<double>(dt);
    auto next = std::chrono::steady_clock::now();
    while (!stopRequested() && !endRequested() && (options_.frames == 0 || framesRun_ < options_.frames)) {
        stepFrame(dt);
        ++framesRun_;
        if (options_.realtime) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameTime);
            std::this_thread::sleep_until(next);
        }
    }
    stoppedBySignal_ = stopRequested();
    endedByGame_ = endRequested();
    PLOG_I("host", "stop frames=%ld%s", framesRun_,
           stoppedBySignal_ ? " (signal)" : endedByGame_ ? " (ended by the game)" : "");
    // The activity goes to the background when the host stops it.
    if (!endedByGame_) enterBackground();
    std::string dump = options_.dump ? sceneDump() : std::string();
    std::string report = options_.report ? reportJson() : std::string();
    hostStdout.restore();
    if (options_.dump) std::printf("%s", dump.c_str());
    if (options_.report) std::printf("%s\n", report.c_str());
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
    w.Key("endedByGame");
    w.Bool(endedByGame_);
    w.Key("scene");
    writeScene(w);
    w.EndObject();
    std::string json = buf.GetString();
    std::string game = gameReportMembers();
    if (!game.empty()) json.insert(json.size() - 1, "," + game);
    return json;
}

template <typename Writer>
void HostRunner::writeScene(Writer& w) const {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        w.Null();
        return;
    }
    w.StartObject();
    w.Key("type");
    w.String(scene->typeName());
    w.Key("name");
    w.String(scene->getName().c_str());
    w.Key("tag");
    w.Int(scene->getTag());
    w.Key("children");
    w.Uint64(scene->getChildrenCount());
    w.EndObject();
}

std::string HostRunner::sceneDump() const {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return "(no running scene)\n";
    return engine::NodeDump::dump(scene);
}
