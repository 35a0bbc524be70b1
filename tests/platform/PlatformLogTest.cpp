/*
 * Checks how a log line travels from the PLOG macros to whoever listens. A macro formats the text,
 * a line below the minimum level is dropped, and the rest go to the registered sinks and to the
 * log file if one is set. LogCapture is a sink that stores lines for as long as it lives, which
 * lets the tests look at them. Level, sinks and file are shared by the whole process, so a test
 * that changes one has to undo it before the next runs.
 */
#include "log/PlatformLog.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using platform::LogCapture;
using platform::LogLevel;
using platform::PlatformLog;

TEST(PlatformLog, CaptureSeesFormattedTaggedLines) {
    LogCapture cap;
    PLOG_I("net", "net=%s code=%d", "ok", 7);
    PLOG_E("sql", "sql=%s", "x");
    auto lines = cap.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].tag, "net");
    EXPECT_EQ(lines[0].text, "net=ok code=7");
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[1].level, LogLevel::Error);
    EXPECT_TRUE(cap.contains("sql=x"));
}

TEST(PlatformLog, MinLevelDropsLowerLines) {
    LogCapture cap;
    PlatformLog::setMinLevel(LogLevel::Warn);
    PLOG_I("t", "hidden");
    PLOG_W("t", "shown");
    // Back to Debug, or the PLOG_D lines of the next test would be dropped.
    PlatformLog::setMinLevel(LogLevel::Debug);
    EXPECT_FALSE(cap.contains("hidden"));
    EXPECT_TRUE(cap.contains("shown"));
}

// Captures nest without hiding lines from each other: the outer one gets "one" as well, although
// the inner one was alive at the time.
TEST(PlatformLog, CaptureEndsWithItsScope) {
    LogCapture outer;
    {
        LogCapture inner;
        PLOG_D("t", "one");
        EXPECT_EQ(inner.count("one"), 1u);
    }
    PLOG_D("t", "two");
    EXPECT_EQ(outer.count("one"), 1u);
    EXPECT_EQ(outer.count("two"), 1u);
}

// A capture that ends while another thread is handing a line to the sinks:
// the line still reaches the capture's sink, whose store lives on with it.
TEST(PlatformLog, ACaptureEndingWhileAnotherThreadLogsIsSafe) {
    std::mutex mutex;
    std::condition_variable changed;
    bool inSinks = false, captureGone = false, written = false;
    // Added before the capture so that it is called first: it stops the writer after the sinks
    // were gathered but before the capture's own sink has run. Other lines return at once and are
    // not held up.
    const int holder = PlatformLog::addSink([&](const platform::LogLine& line) {
        if (line.text != "held") return;
        std::unique_lock<std::mutex> lock(mutex);
        inSinks = true;
        changed.notify_all();
        // Waiting gives up the mutex, which lets the main thread set captureGone.
        changed.wait(lock, [&] { return captureGone; });
    });
    auto* capture = new LogCapture;
    std::thread writer([&] {
        PLOG_I("t", "held");
        std::lock_guard<std::mutex> lock(mutex);
        written = true;
        changed.notify_all();
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate covers the case where the writer got there first and its notification is
        // already past.
        changed.wait(lock, [&] { return inSinks; });
    }
    delete capture;  // the writer holds a copy of its sink, called next
    {
        std::lock_guard<std::mutex> lock(mutex);
        captureGone = true;
    }
    changed.notify_all();
    bool done = false;
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The wait has a limit so that a writer that hangs fails the test and does not block the
        // whole run.
        done = changed.wait_for(lock, std::chrono::seconds(20), [&] { return written; });
    }
    PlatformLog::removeSink(holder);
    // A std::thread destroyed while still joinable ends the program, so both ways out must either
    // detach or join it.
    if (!done) {
        writer.detach();  // stuck in a freed capture
        FAIL() << "the line never got through the ended capture's sink";
    }
    writer.join();
}

TEST(PlatformLog, FileReceivesLinesAndLongTextIsWhole) {
    testsupport::TempDir dir;
    ASSERT_TRUE(PlatformLog::setFile(dir.file("log")));
    // Long enough to show up a formatter that cuts its text at a fixed buffer size.
    std::string longText(5000, 'a');
    PLOG_I("t", "%s", longText.c_str());
    PlatformLog::setFile("");
    std::string content = testsupport::readFile(dir.file("log"));
    EXPECT_NE(content.find("I/t: " + longText), std::string::npos);
}

TEST(PlatformLog, UnopenableFileIsReported) {
    EXPECT_FALSE(PlatformLog::setFile("/nonexistent-dir/x/log"));
}

} // namespace
