/*
 * Turns test calls into touch driver commands and their outcomes into assertion results. A Where
 * first becomes a driver target, then the driver acts, running frames through the function given
 * to the constructor, and judged() adds a dump of the running scene to a failure. A query that
 * does not parse ends the call before the driver is asked to touch anything.
 */
#include "PlayDriver.h"

#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "NodeQuery.h"

namespace testsupport {

// A point cannot fail. A query is only parsed here, so whether a matching node exists is left to
// the driver.
bool Where::target(play::TouchTarget& out, std::string& error) const {
    if (!onNode_) {
        out = play::TouchTarget::at(point_.x, point_.y);
        return true;
    }
    play::NodeQuery query;
    if (!play::NodeQuery::parse(query_, query, error)) {
        error = "bad node query \"" + query_ + "\": " + error;
        return false;
    }
    out = play::TouchTarget::on(query);
    return true;
}

PlayDriver::PlayDriver(float dt, bool awaitReplies)
    : driver_([dt, awaitReplies] {
          // Replies are posted before the main loop runs, so this same frame can handle them.
          if (awaitReplies) engine::HttpClient::awaitPostedCompletions();
          engine::Director::getInstance()->mainLoop(dt);
          return true;
      }) {}

::testing::AssertionResult PlayDriver::judged(const std::string& what, const play::Outcome& outcome, bool press) {
    // Only a press that succeeded updates the claim. Waits, moves and releases pass false, and a
    // failed press leaves the answer of the one before, so check the result before
    // lastPressClaimed().
    if (press && outcome.ok) claimed_ = outcome.claimed;
    if (outcome.ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << ": " << outcome.message << "\nthe running scene:\n"
                                         << play::TouchDriver::sceneDump();
}

::testing::AssertionResult PlayDriver::badQuery(const std::string& what, const std::string& error) const {
    // No scene dump here: the query text is at fault, whatever the scene holds.
    return ::testing::AssertionFailure() << what << ": " << error;
}

::testing::AssertionResult PlayDriver::waitFrames(long frames) {
    return judged("wait " + std::to_string(frames), driver_.waitFrames(frames), false);
}

::testing::AssertionResult PlayDriver::waitForNode(const std::string& query, long limit) {
    return judged("wait-for " + query, driver_.waitForNode(query, limit), false);
}

::testing::AssertionResult PlayDriver::tap(const Where& where) {
    play::TouchTarget t;
    std::string error;
    if (!where.target(t, error)) return badQuery("tap", error);
    return judged("tap " + t.text(), driver_.tap(t), true);
}

::testing::AssertionResult PlayDriver::press(const Where& where) {
    play::TouchTarget t;
    std::string error;
    if (!where.target(t, error)) return badQuery("press", error);
    return judged("press " + t.text(), driver_.press(t), true);
}

::testing::AssertionResult PlayDriver::move(const Where& where) {
    play::TouchTarget t;
    std::string error;
    if (!where.target(t, error)) return badQuery("move", error);
    return judged("move " + t.text(), driver_.move(t), false);
}

::testing::AssertionResult PlayDriver::release() { return judged("release", driver_.release(), false); }

::testing::AssertionResult PlayDriver::release(const Where& where) {
    play::TouchTarget t;
    std::string error;
    if (!where.target(t, error)) return badQuery("release", error);
    return judged("release " + t.text(), driver_.release(t), false);
}

::testing::AssertionResult PlayDriver::drag(const Where& from, const Where& to, long frames) {
    play::TouchTarget a, b;
    std::string error;
    // Both ends are resolved before the finger goes down, so a bad end query leaves no touch half
    // done.
    if (!from.target(a, error) || !to.target(b, error)) return badQuery("drag", error);
    return judged("drag " + a.text() + " to " + b.text(), driver_.drag(a, b, frames), true);
}

::testing::AssertionResult PlayDriver::runScript(const std::string& text) {
    // Presses made inside a script do not change lastPressClaimed(), since the outcome does not
    // pass through judged().
    const play::ScriptOutcome outcome = driver_.runScript(text);
    if (outcome.exitCode() == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "script " << outcome.text() << "\nthe running scene:\n"
                                         << play::TouchDriver::sceneDump();
}

engine::Node* PlayDriver::find(const std::string& query) const {
    play::NodeQuery q;
    std::string error;
    // A query that does not parse gives null just like one without a match, and its parse error is
    // dropped.
    return play::NodeQuery::parse(query, q, error) ? q.findInRunningScene() : nullptr;
}

} // namespace testsupport
