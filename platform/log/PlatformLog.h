#pragma once
// The platform log: tagged, levelled, printf-style lines to stderr and,
// optionally, to a file. Tests can capture every line.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

struct LogLine {
    LogLevel level;
    std::string tag;
    std::string text;
};

class PlatformLog {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void write(LogLevel level, const char* tag, const char* fmt, ...)
        __attribute__((format(printf, 3, 4)));
    static void writeText(LogLevel level, const char* tag, const std::string& text);

    // Lines below this level are dropped (stderr, file and sinks alike).
    static void setMinLevel(LogLevel level);
    static LogLevel minLevel();
    // Also append every line to this file; empty path closes it.
    static bool setFile(const std::string& path);
    // Stop or restart writing to stderr (the file and sinks still get lines).
    static void setStderr(bool on);
    // A sink receives each line after it is written; returns an id for removal.
    // Lines are handed to a copy of the sink outside the log's lock, so a
    // line written on another thread may reach it after removeSink returns:
    // a sink owns (captures by value) what it uses.
    static int addSink(Sink sink);
    static void removeSink(int id);

    static const char* levelName(LogLevel level);
};

// Collects every line while it lives (test seam).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    bool contains(const std::string& part) const;
    size_t count(const std::string& part) const;
    void clear();

private:
    int sinkId_;
    struct Store;
    std::shared_ptr<Store> store_;
};

} // namespace platform

#define PLOG_D(tag, ...) ::platform::PlatformLog::write(::platform::LogLevel::Debug, tag, __VA_ARGS__)
#define PLOG_I(tag, ...) ::platform::PlatformLog::write(::platform::LogLevel::Info, tag, __VA_ARGS__)
#define PLOG_W(tag, ...) ::platform::PlatformLog::write(::platform::LogLevel::Warn, tag, __VA_ARGS__)
#define PLOG_E(tag, ...) ::platform::PlatformLog::write(::platform::LogLevel::Error, tag, __VA_ARGS__)
