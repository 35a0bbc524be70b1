#pragma once
// The touch-script format: one command a line, # starts a comment, blank
// lines are skipped. Points are design coordinates (origin bottom-left);
// NODE is a node query (NodeQuery.h: tag=3/7, type=Sprite, name=hero).
//
//   wait N                     run N frames
//   wait-for NODE [within N]   run frames until the node exists (at most N,
//                              default 600); fails when it never appears
//   tap X Y | tap NODE         press and release at once (on a node's centre)
//   press X Y | press NODE     put the finger down
//   move X Y | move NODE       move the finger that is down
//   release [X Y | NODE]       lift it (where it is, without a place)
//   drag FROM to TO [frames N] press at FROM, move towards TO over N frames
//                              (default 10), release at TO; FROM and TO are
//                              X Y or NODE
//   check NODE                 the node is there now (no frame runs); fails
//                              when it is not
//   check report PATH VALUE    the state report's value at PATH (members and
//                              indexes between dots: battle.outcome) reads
//                              VALUE now (see ReportValue.h); fails when not
//   report                     print the state report at that point
//   dump                       print the node-tree dump at that point
#include "NodeQuery.h"
#include "engine/Vec2.h"

#include <string>
#include <vector>

namespace play {

constexpr long kDefaultWaitLimit = 600;
constexpr long kDefaultDragFrames = 10;

// Where a touch goes: a design point or the centre of a node.
struct TouchTarget {
    bool onNode = false;
    engine::Vec2 point;
    NodeQuery node;

    static TouchTarget at(float x, float y);
    static TouchTarget on(const NodeQuery& query);
    std::string text() const;
};

struct ScriptCommand {
    enum class Kind { Wait, WaitFor, Tap, Press, Move, Release, Drag, Check, Report, Dump };
    Kind kind = Kind::Wait;
    int line = 0;         // 1-based line of the script
    long frames = 0;      // wait: frames; wait-for: the limit; drag: frames of moves
    NodeQuery query;      // wait-for, check of a node
    std::string reportPath;  // check of a report value, with the value it must read
    std::string expected;
    bool hasTarget = false;
    TouchTarget target;   // tap, press, move, release, drag's start
    TouchTarget to;       // drag's end

    // The command's word ("wait-for").
    const char* name() const;
    // The command in the script's words ("wait-for type=Scene_Logo within 600").
    std::string text() const;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

class TouchScript {
public:
    // The commands of a script text; false with the first bad line.
    static bool parse(const std::string& text, TouchScript& out, ScriptError& error);
    const std::vector<ScriptCommand>& commands() const { return commands_; }

private:
    std::vector<ScriptCommand> commands_;
};

} // namespace play
