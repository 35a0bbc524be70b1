#pragma once
// The host's touch driver for in-process tests: end-to-end tests of screens
// and battles are written the way a touch script is, and every failure
// comes back as an assertion result with the line of the tree dump.
//
//   testsupport::PlayDriver play;
//   ASSERT_TRUE(play.waitForNode("type=Scene_Logo"));
//   ASSERT_TRUE(play.tap("type=Scene_Logo"));
//   ASSERT_TRUE(play.drag(engine::Vec2(100, 300), "name=slot2", 12));
//   ASSERT_TRUE(play.runScript("wait 5\ntap 568 320\n"));
#include "TouchDriver.h"
#include "engine/Vec2.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
class Node;
}

namespace testsupport {

// A design point (origin bottom-left) or a node query (tag=3/7 type=... name=...).
class Where {
public:
    Where(engine::Vec2 point) : point_(point) {}
    Where(const char* query) : onNode_(true), query_(query) {}
    Where(const std::string& query) : onNode_(true), query_(query) {}
    // The driver's target; false with the reason for a bad query.
    bool target(play::TouchTarget& out, std::string& error) const;

private:
    bool onNode_ = false;
    engine::Vec2 point_;
    std::string query_;
};

class PlayDriver {
public:
    // Frames of dt through the director's main loop. With awaitReplies, the
    // server replies in flight are posted before each frame, as the host
    // does without --realtime: each reply arrives at the frame after its
    // request, however loaded the machine.
    explicit PlayDriver(float dt = 1.0f / 60.0f, bool awaitReplies = false);

    ::testing::AssertionResult waitFrames(long frames);
    ::testing::AssertionResult waitForNode(const std::string& query, long limit = play::kDefaultWaitLimit);
    ::testing::AssertionResult tap(const Where& where);
    ::testing::AssertionResult press(const Where& where);
    ::testing::AssertionResult move(const Where& where);
    ::testing::AssertionResult release();
    ::testing::AssertionResult release(const Where& where);
    ::testing::AssertionResult drag(const Where& from, const Where& to, long frames = play::kDefaultDragFrames);
    // Parses and runs a script text (the format of zamo --script).
    ::testing::AssertionResult runScript(const std::string& text);

    // The first node of the running scene the query names, or null.
    engine::Node* find(const std::string& query) const;
    // Whether a touch listener took the last press (tap, press or drag).
    bool lastPressClaimed() const { return claimed_; }
    // What the script's report and dump commands printed.
    const std::string& output() const { return driver_.output(); }
    long framesRun() const { return driver_.framesRun(); }
    play::TouchDriver& driver() { return driver_; }

private:
    ::testing::AssertionResult judged(const std::string& what, const play::Outcome& outcome, bool press);
    ::testing::AssertionResult badQuery(const std::string& what, const std::string& error) const;

    play::TouchDriver driver_;
    bool claimed_ = false;
};

} // namespace testsupport
