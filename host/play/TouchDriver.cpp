/*
 * Turns script commands into touch events for one finger and runs frames between them. runScript
 * parses a text, run takes its commands in order, and runCommand hands them to the same methods
 * that callers can use directly. Frames pass only through step, which counts them and remembers a
 * stop for good. down_ and finger_ must change together with the events sent, because press, move
 * and release decide by them what is allowed.
 */
#include "TouchDriver.h"

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/NodeDump.h"
#include "engine/Scene.h"
#include "ReportValue.h"
#include "SceneReport.h"
#include "engine/TouchInput.h"

namespace play {

namespace {

constexpr int kFinger = 0;

Outcome failed(const std::string& message) {
    Outcome o;
    o.ok = false;
    o.message = message;
    return o;
}

} // namespace

int ScriptOutcome::exitCode() const {
    switch (status) {
    case Status::BadLine: return 2;
    case Status::Failed: return 3;
    default: return 0;
    }
}

std::string ScriptOutcome::text() const {
    switch (status) {
    case Status::Finished: return "finished";
    case Status::Stopped: return "stopped at line " + std::to_string(line);
    default: return "line " + std::to_string(line) + ": " + message;
    }
}

// This frame function always returns true, so a driver built this way never reports a stop.
TouchDriver::TouchDriver()
    : TouchDriver([] {
          engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
          return true;
      }) {}

TouchDriver::TouchDriver(StepFrame step) : step_(std::move(step)) {}

// The frame that asks to stop is still counted. After it the frame function isn't called again,
// and each wait for another frame ends at once.
bool TouchDriver::step() {
    if (stopped_) return false;
    ++frames_;
    if (!step_()) stopped_ = true;
    return !stopped_;
}

// ok stays true here, as a stop is no failure. Code that must tell it from success has to look at
// stopped.
Outcome TouchDriver::stoppedOutcome() const {
    Outcome o;
    o.stopped = true;
    o.message = "the frame loop stopped";
    return o;
}

std::string TouchDriver::sceneDump() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? engine::NodeDump::dump(scene) : std::string("(no running scene)\n");
}

Outcome TouchDriver::waitFrames(long frames) {
    for (long i = 0; i < frames; ++i)
        if (!step()) return stoppedOutcome();
    return Outcome();
}

// The check comes before each frame and once more after the last: limit 2 means check, frame,
// check, frame, check. A limit of 0 checks once and runs no frame.
Outcome TouchDriver::waitForNode(const NodeQuery& query, long limit) {
    for (long i = 0;; ++i) {
        if (query.findInRunningScene()) return Outcome();
        if (i == limit) break;
        if (!step()) return stoppedOutcome();
    }
    return failed("no node " + query.text() + " after " + std::to_string(limit) + " frames");
}

Outcome TouchDriver::waitForNode(const std::string& query, long limit) {
    NodeQuery q;
    std::string error;
    if (!NodeQuery::parse(query, q, error)) return failed("bad node query \"" + query + "\": " + error);
    return waitForNode(q, limit);
}

// The node is looked up at the moment of the call, so a node that moves is touched where it is
// now. When it is missing, failure is filled and out is left alone.
bool TouchDriver::windowPointOf(const TouchTarget& target, engine::Vec2& out, Outcome& failure) const {
    if (!target.onNode) {
        out = engine::TouchInput::windowPoint(target.point);
        return true;
    }
    engine::Node* node = target.node.findInRunningScene();
    if (!node) {
        failure = failed("no node " + target.node.text() + " in the running scene");
        return false;
    }
    out = engine::TouchInput::nodeCentreInWindow(node);
    return true;
}

// Press and lift happen with no frame between them. The outcome is the press's own, so claimed
// reaches the caller, and a finger already down makes the tap fail.
Outcome TouchDriver::tap(const TouchTarget& target) {
    Outcome o = press(target);
    if (!o) return o;
    engine::TouchInput::ended(kFinger, finger_.x, finger_.y);
    down_ = false;
    return o;
}

Outcome TouchDriver::press(const TouchTarget& target) {
    if (down_) return failed("the finger is already down");
    Outcome o;
    engine::Vec2 p;
    if (!windowPointOf(target, p, o)) return o;
    o.claimed = engine::TouchInput::began(kFinger, p.x, p.y);
    // The finger counts as down even when no listener claimed the touch, so a release is still
    // due.
    down_ = true;
    finger_ = p;
    return o;
}

Outcome TouchDriver::move(const TouchTarget& target) {
    if (!down_) return failed("no finger is down");
    Outcome o;
    engine::Vec2 p;
    if (!windowPointOf(target, p, o)) return o;
    engine::TouchInput::moved(kFinger, p.x, p.y);
    // Kept up to date because a release without a target, or a cancel, happens at this point.
    finger_ = p;
    return o;
}

Outcome TouchDriver::release() {
    if (!down_) return failed("no finger is down");
    engine::TouchInput::ended(kFinger, finger_.x, finger_.y);
    down_ = false;
    return Outcome();
}

// If the target's node is missing, no event is sent and the finger stays down.
Outcome TouchDriver::release(const TouchTarget& target) {
    if (!down_) return failed("no finger is down");
    Outcome o;
    engine::Vec2 p;
    if (!windowPointOf(target, p, o)) return o;
    engine::TouchInput::ended(kFinger, p.x, p.y);
    down_ = false;
    return o;
}

Outcome TouchDriver::drag(const TouchTarget& from, const TouchTarget& to, long frames) {
    Outcome o;
    engine::Vec2 end;
    // The end is resolved before the press, so a missing end node fails with no touch begun. It is
    // also fixed from here on: the drag doesn't follow a node that moves meanwhile.
    if (!windowPointOf(to, end, o)) return o;
    o = press(from);
    if (!o) return o;
    const engine::Vec2 start = finger_;
    // At least one move is made, which also keeps the division below from having a zero divisor.
    const long n = frames < 1 ? 1 : frames;
    for (long i = 1; i <= n; ++i) {
        if (!step()) {
            // The touch is cancelled, not ended, because the drag never reached its goal.
            engine::TouchInput::cancelled(kFinger, finger_.x, finger_.y);
            down_ = false;
            return stoppedOutcome();
        }
        const float t = static_cast<float>(i) / static_cast<float>(n);
        // Counted from the start each time, so rounding doesn't add up. From x 100 to 200 in 4
        // frames the finger goes to 125, 150, 175 and 200.
        finger_ = engine::Vec2(start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t);
        engine::TouchInput::moved(kFinger, finger_.x, finger_.y);
    }
    engine::TouchInput::ended(kFinger, end.x, end.y);
    down_ = false;
    // Still the press's outcome, with its claimed flag.
    return o;
}

std::string TouchDriver::reportText() { return report_ ? report_() : SceneReport::framesAndSceneJson(frames_); }

Outcome TouchDriver::check(const ScriptCommand& c) {
    // An empty report path marks a check for a node. It looks once and runs no frames, unlike a
    // wait.
    if (c.reportPath.empty()) {
        if (c.query.findInRunningScene()) return Outcome();
        return failed("no node " + c.query.text() + " in the running scene");
    }
    std::string text, error;
    if (!ReportValue::at(reportText(), c.reportPath, text, error)) return failed(error);
    // Compared as text, so an expected 1.0 doesn't match a report's 1.
    if (text == c.expected) return Outcome();
    return failed("report " + c.reportPath + " is \"" + text + "\", not \"" + c.expected + "\"");
}

void TouchDriver::print(const std::string& text) {
    if (print_)
        print_(text);
    else
        output_ += text;
}

Outcome TouchDriver::runCommand(const ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
    case Kind::Wait: return waitFrames(c.frames);
    case Kind::WaitFor: return waitForNode(c.query, c.frames);
    case Kind::Tap: return tap(c.target);
    case Kind::Press: return press(c.target);
    case Kind::Move: return move(c.target);
    case Kind::Release: return c.hasTarget ? release(c.target) : release();
    case Kind::Drag: return drag(c.target, c.to, c.frames);
    case Kind::Check: return check(c);
    case Kind::Report:
        print(reportText() + "\n");
        return Outcome();
    case Kind::Dump:
        print(sceneDump());
        return Outcome();
    }
    return Outcome();
}

ScriptOutcome TouchDriver::run(const TouchScript& script) {
    ScriptOutcome result;
    for (const ScriptCommand& c : script.commands()) {
        // Set before the command runs, so that a stop or failure names its line.
        result.line = c.line;
        const Outcome o = runCommand(c);
        // Must come before the test of ok, which a stopped outcome passes.
        if (o.stopped) {
            // Cancels a finger left down by an earlier press. A drag cut short has already cleared
            // down_, so its touch isn't cancelled twice.
            if (down_) {
                engine::TouchInput::cancelled(kFinger, finger_.x, finger_.y);
                down_ = false;
            }
            result.status = ScriptOutcome::Status::Stopped;
            return result;
        }
        if (!o) {
            result.status = ScriptOutcome::Status::Failed;
            result.message = std::string(c.name()) + ": " + o.message;
            return result;
        }
    }
    result.status = ScriptOutcome::Status::Finished;
    return result;
}

ScriptOutcome TouchDriver::runScript(const std::string& text) {
    TouchScript script;
    ScriptError error;
    // The whole text is parsed first, so a bad line anywhere means that no command runs.
    if (!TouchScript::parse(text, script, error)) {
        ScriptOutcome result;
        result.status = ScriptOutcome::Status::BadLine;
        result.line = error.line;
        result.message = error.message;
        return result;
    }
    return run(script);
}

} // namespace play
