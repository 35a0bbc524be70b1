#pragma once
// Plays what a person does on the screen, between frames of the engine's
// loop: waits for frames or for a node, taps, presses, moves, releases and
// drags with one finger. The host's --script and in-process tests use it;
// points are design coordinates (origin bottom-left), nodes are found as
// NodeQuery names them (the names of the tree dump).
#include "NodeQuery.h"
#include "TouchScript.h"
#include "engine/Vec2.h"

#include <functional>
#include <string>

namespace play {

struct Outcome {
    bool ok = true;
    bool stopped = false;  // the frame loop asked to stop (a signal, the game ended)
    bool claimed = false;  // a touch listener took the press
    std::string message;   // what went wrong
    explicit operator bool() const { return ok; }
};

struct ScriptOutcome {
    enum class Status { Finished, Stopped, BadLine, Failed };
    Status status = Status::Finished;
    int line = 0;         // the bad or failed line, or the one running at a stop
    std::string message;  // why the line is bad or could not be done
    // 0 finished or stopped, 2 a bad line, 3 a line that could not be done.
    int exitCode() const;
    // "line 4: <message>", or "finished" / "stopped at line 4".
    std::string text() const;
};

class TouchDriver {
public:
    // Runs one frame; false when the run has to stop.
    using StepFrame = std::function<bool()>;
    using Print = std::function<void(const std::string&)>;
    using Report = std::function<std::string()>;

    // Frames of 1/60 s through the director's main loop.
    TouchDriver();
    explicit TouchDriver(StepFrame step);

    // Where the report and dump commands write (default: output()).
    void setPrint(Print print) { print_ = std::move(print); }
    // The report command's text (default: frames and the running scene).
    void setReport(Report report) { report_ = std::move(report); }

    Outcome waitFrames(long frames);
    // Runs frames until the node exists, at most limit; checks before each.
    Outcome waitForNode(const NodeQuery& query, long limit = kDefaultWaitLimit);
    Outcome waitForNode(const std::string& query, long limit = kDefaultWaitLimit);
    Outcome tap(const TouchTarget& target);
    Outcome press(const TouchTarget& target);
    Outcome move(const TouchTarget& target);
    // Lifts the finger where it is, or at a place.
    Outcome release();
    Outcome release(const TouchTarget& target);
    // Press at from, one move towards to after each of frames frames, release at to.
    Outcome drag(const TouchTarget& from, const TouchTarget& to, long frames = kDefaultDragFrames);

    ScriptOutcome run(const TouchScript& script);
    // Parses and runs a script text.
    ScriptOutcome runScript(const std::string& text);

    long framesRun() const { return frames_; }
    bool fingerDown() const { return down_; }
    // What report and dump wrote without a print function.
    const std::string& output() const { return output_; }

    // The node tree of the running scene ("(no running scene)" without one).
    static std::string sceneDump();

private:
    bool step();
    Outcome stoppedOutcome() const;
    // The window point of a target; false when its node is not there.
    bool windowPointOf(const TouchTarget& target, engine::Vec2& out, Outcome& failure) const;
    Outcome runCommand(const ScriptCommand& command);
    // A check: the node is there, or the report's value reads as expected.
    Outcome check(const ScriptCommand& command);
    std::string reportText();
    void print(const std::string& text);

    StepFrame step_;
    Print print_;
    Report report_;
    std::string output_;
    long frames_ = 0;
    bool stopped_ = false;
    bool down_ = false;
    engine::Vec2 finger_;  // window point of the finger while it is down
};

} // namespace play
