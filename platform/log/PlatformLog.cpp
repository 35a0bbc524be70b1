/*
 * Formats log lines and sends them to stderr, an optional file and the registered sinks. write
 * builds the text and passes it to writeText, which does the output under the mutex of one shared
 * state object and calls the sinks after releasing it. LogCapture builds on the same sink
 * interface: it registers on construction, gathers lines in its own store and unregisters on
 * destruction.
 */
#include "log/PlatformLog.h"

#include "globals/GlobalReset.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>

namespace platform {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel minLevel = LogLevel::Debug;
    bool toStderr = true;
    FILE* file = nullptr;
    int nextSink = 1;
    std::map<int, PlatformLog::Sink> sinks; // by id: insertion order
};

LogState& state() {
    // Built on first use, so code that logs during static initialisation finds it ready.
    static LogState s;
    return s;
}

// The start-up level and outputs; the sinks stay with the captures that own them.
ZAMO_RESET_WITH(s, [] {
    PlatformLog::setMinLevel(LogLevel::Debug);
    PlatformLog::setStderr(true);
    PlatformLog::setFile("");
});

} // namespace

const char* PlatformLog::levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "D";
    case LogLevel::Info: return "I";
    case LogLevel::Warn: return "W";
    case LogLevel::Error: return "E";
    }
    return "?";
}

void PlatformLog::write(LogLevel level, const char* tag, const char* fmt, ...) {
    // Drops the line before paying for formatting; writeText tests again under the lock, as it can
    // also be called directly.
    if (level < minLevel()) return;
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // An argument list can be walked only once, and it is needed twice: to measure, then to write.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text;
    // A negative n means formatting failed; the line still goes out, with empty text.
    if (n > 0) {
        text.resize(static_cast<size_t>(n));
        // The extra byte is for the terminator: "abc" has n = 3, and the fourth byte lands on the
        // string's own closing null.
        std::vsnprintf(&text[0], static_cast<size_t>(n) + 1, fmt, args);
    }
    va_end(args);
    writeText(level, tag, text);
}

void PlatformLog::writeText(LogLevel level, const char* tag, const std::string& text) {
    LogState& s = state();
    std::vector<Sink> sinks;
    LogLine line{level, tag ? tag : "", text};
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (level < s.minLevel) return;
        if (s.toStderr) std::fprintf(stderr, "%s/%s: %s\n", levelName(level), line.tag.c_str(), text.c_str());
        if (s.file) {
            std::fprintf(s.file, "%s/%s: %s\n", levelName(level), line.tag.c_str(), text.c_str());
            std::fflush(s.file);
        }
        // Copied so that the calls happen unlocked; a sink that logs or removes itself would
        // otherwise lock this non-recursive mutex twice.
        for (auto& kv : s.sinks) sinks.push_back(kv.second);
    }
    for (auto& sink : sinks) sink(line);
}

void PlatformLog::setMinLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().minLevel = level;
}

LogLevel PlatformLog::minLevel() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().minLevel;
}

bool PlatformLog::setFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(state().mutex);
    LogState& s = state();
    // The old file is closed first, so a failed open returns false and leaves no file in use.
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void PlatformLog::setStderr(bool on) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().toStderr = on;
}

int PlatformLog::addSink(Sink sink) {
    std::lock_guard<std::mutex> lock(state().mutex);
    // Ids count up and are not reused, so a stale id cannot remove a newer sink.
    int id = state().nextSink++;
    state().sinks[id] = std::move(sink);
    return id;
}

void PlatformLog::removeSink(int id) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().sinks.erase(id);
}

struct LogCapture::Store {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

// The sink owns the store with the capture: a line another thread is
// handing to the sink while the capture ends still has it.
LogCapture::LogCapture() : store_(std::make_shared<Store>()) {
    std::shared_ptr<Store> store = store_;
    sinkId_ = PlatformLog::addSink([store](const LogLine& line) {
        std::lock_guard<std::mutex> lock(store->mutex);
        store->lines.push_back(line);
    });
}

LogCapture::~LogCapture() { PlatformLog::removeSink(sinkId_); }

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(store_->mutex);
    return store_->lines;
}

// Takes no lock itself, because count locks the same non-recursive mutex.
bool LogCapture::contains(const std::string& part) const { return count(part) > 0; }

// Counts lines, not occurrences: a line holding the part twice adds one, and an empty part matches
// every line.
size_t LogCapture::count(const std::string& part) const {
    std::lock_guard<std::mutex> lock(store_->mutex);
    size_t n = 0;
    for (const auto& l : store_->lines)
        if (l.text.find(part) != std::string::npos) ++n;
    return n;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(store_->mutex);
    store_->lines.clear();
}

} // namespace platform
