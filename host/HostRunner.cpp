/*
 * Runs the game as a host process: run() reads the script, prepares log, folders, seed and clock,
 * launches the application and steps frames until a limit, a signal, the script or the game ends
 * the run. The plain loop and the touch script both advance through runFrame(), so frame counting,
 * progress lines, --kill-at and pacing are the same for both. Without --realtime the device clock
 * is worked out from the engine's frame count, not from elapsed time. Script output, dump and
 * report are collected as text and printed once standard output is given back.
 */
#include "HostRunner.h"

#include "engine/HttpClient.h"

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/NodeDump.h"
#include "log/PlatformLog.h"
#include "engine/Scene.h"
#include "SceneReport.h"
#include "TouchDriver.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "net/CurlHttp.h"
#include "data/GameReport.h"
#include "tool/Tool.h"

// The game library's load hook: creates its application object.
extern "C" void zamoLibraryLoad();

namespace {
// Belongs to the process, not to one runner, because a signal handler has no object to work on.
// Nothing here clears it, so once set, each later runFrame() returns false before doing a frame.
std::atomic<bool> g_stop{false};

std::string gameReportMembers() { return GameReport::gameReportJsonMembers(); }

// Only sets the flag, since little else is allowed inside a signal handler. runFrame() reads it
// before and after each frame, so a frame under way is finished first.
extern "C" void onStopSignal(int) { g_stop.store(true); }

// The time frames of 1/fps s take, in whole ms; at a whole fps in integers,
// as the test player's clock counts them.
int64_t framesToMs(unsigned long frames, double fps) {
    // Multiplies before dividing so the remainder is not lost at each frame: 100 frames at 60 fps
    // give 100000 / 60 = 1666 ms, where 100 times a rounded 16 would give 1600. An fps below 1,
    // such as 0.5, truncates to 0, differs from fps and takes the floating-point way, so there is
    // no division by zero.
    const auto whole = static_cast<int64_t>(fps);
    if (static_cast<double>(whole) == fps) return static_cast<int64_t>(frames) * 1000 / whole;
    return static_cast<int64_t>(std::floor(static_cast<double>(frames) * 1000.0 / fps));
}

int64_t wallClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
} // namespace

HostRunner::HostRunner(const HostOptions& options) : options_(options) {}

void HostRunner::requestStop() { g_stop.store(true); }
bool HostRunner::stopRequested() { return g_stop.load(); }

// run() calls this after prepare(), so until then SIGINT and SIGTERM keep the action they had.
void HostRunner::installSignalHandlers() {
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

bool HostRunner::loadScript() {
    // No script is a success too; hasScript_ stays false and run() takes the plain frame loop.
    if (options_.scriptFile.empty()) return true;
    std::ifstream in(options_.scriptFile, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "zamo: cannot read the script %s\n", options_.scriptFile.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    play::ScriptError error;
    if (!play::TouchScript::parse(text.str(), script_, error)) {
        std::fprintf(stderr, "zamo: %s:%d: %s\n", options_.scriptFile.c_str(), error.line, error.message.c_str());
        return false;
    }
    hasScript_ = true;
    return true;
}

bool HostRunner::prepare() {
    platform::PlatformLog::setMinLevel(options_.verbose ? platform::LogLevel::Debug : platform::LogLevel::Info);
    if (!options_.logFile.empty() && !platform::PlatformLog::setFile(options_.logFile)) {
        std::fprintf(stderr, "zamo: cannot open log file %s\n", options_.logFile.c_str());
        return false;
    }
    std::error_code ec;
    // Files of the writable folder are found by full path from then on.
    const std::filesystem::path writable = std::filesystem::absolute(options_.writableDir, ec);
    // When the absolute path cannot be found, the path stays as it was given.
    if (!ec) options_.writableDir = writable.lexically_normal().string();
    // A folder that already exists is not an error. The call sets ec afresh, so a failure of
    // absolute() above does not count here.
    std::filesystem::create_directories(options_.writableDir, ec);
    if (ec || !std::filesystem::is_directory(options_.writableDir)) {
        std::fprintf(stderr, "zamo: cannot create writable folder %s\n", options_.writableDir.c_str());
        return false;
    }
    if (!std::filesystem::is_directory(options_.assetsDir)) {
        std::fprintf(stderr, "zamo: no package assets at %s\n", options_.assetsDir.c_str());
        return false;
    }
    // So are the asset files: a path found in a relative folder would be
    // looked up in it a second time.
    const std::filesystem::path assets = std::filesystem::absolute(options_.assetsDir, ec);
    if (!ec) options_.assetsDir = assets.lexically_normal().string();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({options_.assetsDir});
    files->setWritablePath(options_.writableDir);
    // Seed, server address and clock are set before run() launches the application, so its
    // start-up already works with them.
    if (options_.hasSeed) Tool::seedRandom(static_cast<long>(options_.seed));
    if (!options_.server.empty()) CurlHttp::setServerBaseURL(options_.server);
    installDeviceClock();
    return true;
}

void HostRunner::installDeviceClock() {
    if (options_.realtime) return;
    // Without a start time the wall clock is read once, here; from then on only frames move the
    // device clock.
    const int64_t start = options_.hasStartTime ? options_.startTimeMs : wallClockMs();
    const double fps = options_.fps;
    clockStartMs_ = start;
    // start and fps are captured by value, so the clock does not refer back to this runner. At 60
    // fps, after 90 frames it reads start + 1500.
    Tool::setClockForTest(
        [start, fps] { return start + framesToMs(engine::Director::getInstance()->getTotalFrames(), fps); });
}

bool HostRunner::launchApplication() {
    zamoLibraryLoad();
    engine::Application* app = engine::Application::getInstance();
    // Asked for only after the load hook, which creates the object. Having none still counts as a
    // launch, and the frames then run the engine alone.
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
        // Text already buffered belongs to the real standard output, so it is written before the
        // descriptor changes.
        std::fflush(stdout);
        fd_ = dup(STDOUT_FILENO);
        // When dup failed there is nothing to go back to, so standard output is left alone and
        // restore() does nothing.
        if (fd_ >= 0) dup2(STDERR_FILENO, STDOUT_FILENO);
    }
    ~HostStdout() { restore(); }
    // run() calls this before it prints; the destructor covers the early return after a failed
    // launch. The -1 set at the end makes a second call harmless.
    void restore() {
        if (fd_ < 0) return;
        // What the game left in the buffer has to go to standard error, so it is flushed while the
        // descriptor still points there.
        std::fflush(stdout);
        dup2(fd_, STDOUT_FILENO);
        close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};
} // namespace

bool HostRunner::runShouldStop() const { return stopRequested() || endRequested(); }

bool HostRunner::runFrame() {
    // Also catches a stop asked for before the first frame, so no frame runs after it.
    if (runShouldStop()) return false;
    const double dt = 1.0 / options_.fps;
    // As fast as possible, every reply comes at the frame after its request.
    if (!options_.realtime) engine::HttpClient::awaitPostedCompletions();
    stepFrame(dt);
    // Counted before the progress lines and the kill check, so the first frame is number 1 and
    // --kill-at 1 ends the process after it.
    ++framesRun_;
    progress_.afterFrame(framesRun_);
    // Nothing after it runs: no background step, no flush, no clean-up.
    if (options_.killAtFrame > 0 && framesRun_ >= options_.killAtFrame) std::raise(SIGKILL);
    if (options_.realtime) {
        // The deadline moves on from the last deadline, not from now, so late wake-ups do not add
        // up. After a slow frame sleep_until returns at once until the run has caught up.
        nextFrame_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(dt));
        std::this_thread::sleep_until(nextFrame_);
    }
    return !runShouldStop();
}

int HostRunner::runFrames() {
    // A limit of 0 means no limit. Reaching the limit and being stopped both give exit code 0.
    while (options_.frames == 0 || framesRun_ < options_.frames) {
        if (!runFrame()) break;
    }
    return 0;
}

int HostRunner::runScript() {
    play::TouchDriver driver([this] { return runFrame(); });
    // Collected instead of printed, because standard output is redirected during the run; run()
    // prints it first.
    driver.setPrint([this](const std::string& text) { scriptOutput_ += text; });
    driver.setReport([this] { return reportJson(); });
    const play::ScriptOutcome outcome = driver.run(script_);
    // Line and status are set only now, so a report made while the script runs finds scriptStatus_
    // empty and says "running".
    scriptLine_ = outcome.line;
    switch (outcome.status) {
    case play::ScriptOutcome::Status::Finished: scriptStatus_ = "finished"; break;
    case play::ScriptOutcome::Status::Stopped: scriptStatus_ = "stopped"; break;
    default: scriptStatus_ = "failed"; break;
    }
    if (outcome.status == play::ScriptOutcome::Status::Failed) {
        const std::string dump = sceneDump();
        std::fprintf(stderr, "zamo: %s:%d: %s\n%s", options_.scriptFile.c_str(), outcome.line,
                     outcome.message.c_str(), dump.c_str());
        // The --log file gets them too, as an error line with the tree after it.
        platform::PlatformLog::setStderr(false);
        // The message and the tree already went to standard error above, so the log's output there
        // is off for this one call to keep them from showing twice.
        platform::PlatformLog::writeText(platform::LogLevel::Error, "host",
                                         options_.scriptFile + ":" + std::to_string(outcome.line) + ": " +
                                             outcome.message + "\nthe node tree:\n" + dump);
        platform::PlatformLog::setStderr(true);
    }
    return outcome.exitCode();
}

// Exit code 2 means a script that cannot be read or parsed, 1 a failed preparation or launch;
// otherwise the frame loop or the script's outcome decides. The script is read first, so a bad one
// fails before any folder is created.
int HostRunner::run() {
    if (!loadScript()) return 2;
    if (!prepare()) return 1;
    HostStdout hostStdout;
    installSignalHandlers();
    if (hasScript_)
        PLOG_I("host", "start script=%s fps=%g", options_.scriptFile.c_str(), options_.fps);
    else
        PLOG_I("host", "start frames=%ld fps=%g", options_.frames, options_.fps);
    if (!launchApplication()) {
        std::fprintf(stderr, "zamo: the application failed to launch\n");
        return 1;
    }
    // Set after the launch, so that with --realtime the loading time is not made up by a rush of
    // frames.
    nextFrame_ = std::chrono::steady_clock::now();
    const int code = hasScript_ ? runScript() : runFrames();
    progress_.atStop(framesRun_);
    // Kept in members for reportJson(); both are still false in a report made during the run.
    stoppedBySignal_ = stopRequested();
    endedByGame_ = endRequested();
    PLOG_I("host", "stop frames=%ld%s", framesRun_,
           stoppedBySignal_ ? " (signal)" : endedByGame_ ? " (ended by the game)" : "");
    // The activity goes to the background when the host stops it.
    if (!endedByGame_) enterBackground();
    // Built after the step to the background, so both show the state it leaves, and before
    // restore(), so anything printed while building them stays out of standard output.
    std::string dump = options_.dump ? sceneDump() : std::string();
    std::string report = options_.report ? reportJson() : std::string();
    hostStdout.restore();
    std::printf("%s", scriptOutput_.c_str());
    if (options_.dump) std::printf("%s", dump.c_str());
    if (options_.report) std::printf("%s\n", report.c_str());
    std::fflush(stdout);
    return code;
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
    w.Key("clock");
    w.StartObject();
    w.Key("followsFrames");
    w.Bool(!options_.realtime);
    if (!options_.realtime) {
        w.Key("startMs");
        w.Int64(clockStartMs_);
    }
    w.Key("nowMs");
    w.Int64(Tool::getSystemTimeS());
    w.EndObject();
    w.Key("scene");
    const std::string scene = play::SceneReport::runningSceneJson();
    // RawValue copies the text in unchecked, so it has to be one complete JSON value by itself.
    w.RawValue(scene.c_str(), scene.size(), rapidjson::kObjectType);
    w.Key("fight");
    const std::string fight = progress_.fights().screenJson();
    w.RawValue(fight.c_str(), fight.size(), fight == "null" ? rapidjson::kNullType : rapidjson::kObjectType);
    const std::string& modeFight = progress_.fights().lastFightJson();
    if (!modeFight.empty()) {
        w.Key("modeFight");
        w.RawValue(modeFight.c_str(), modeFight.size(), rapidjson::kObjectType);
    }
    if (hasScript_) {
        w.Key("script");
        w.StartObject();
        w.Key("status");
        w.String(scriptStatus_.empty() ? "running" : scriptStatus_.c_str());
        if (!scriptStatus_.empty()) {
            w.Key("line");  // the last line run, or the one that failed
            w.Int(scriptLine_);
        }
        w.EndObject();
    }
    w.EndObject();
    std::string json = buf.GetString();
    std::string game = gameReportMembers();
    // The game's part is a list of members without braces, put in before the closing brace:
    // {"a":1} and "b":2 become {"a":1,"b":2}. The comma always fits, since members were written
    // above.
    if (!game.empty()) json.insert(json.size() - 1, "," + game);
    return json;
}

std::string HostRunner::sceneDump() const { return play::TouchDriver::sceneDump(); }
