/*
 * Turns the text of a touch script into checked ScriptCommands and writes a command back as script
 * words. TouchScript::parse splits each line into tokens, hands the first to parseCommand as the
 * command name and lets it draw the rest from a LineReader, then passes the command to
 * checkFinger. The finger state is carried from line to line, so lines must be checked in order.
 * Parsing stops at the first bad line, and the error holds that line's number. No command is run
 * here.
 */
#include "TouchScript.h"

#include "engine/NodeDump.h"
#include "ReportValue.h"
#include "ScriptTokens.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace play {

namespace {

constexpr long kMaxFrames = 10000000;

// These words end a node's criteria, so that "drag tag=3 to tag=7 frames 5" splits into two nodes
// and a count. None of them can stand as a criterion.
bool isKeyword(const std::string& word) { return word == "to" || word == "within" || word == "frames"; }

// Accepts a number only when strtol consumed the entire text, so "10x" fails on the leftover x. On
// failure out is left alone.
bool parseFrames(const std::string& text, long minValue, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol reports overflow through errno, which it never resets itself, so an old value must be
    // cleared first.
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < minValue || v > kMaxFrames) return false;
    out = v;
    return true;
}

bool parseCoordinate(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(text.c_str(), &end);
    // isfinite is needed because strtof also accepts "inf" and "nan" as complete numbers.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Chooses the form of a target by its first character alone: "-x" is taken as a coordinate and
// then reported as a bad one, rather than tried as a node.
bool looksNumeric(const std::string& word) {
    return !word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-' ||
                             word[0] == '+' || word[0] == '.');
}

// Reads the words of one command.
class LineReader {
public:
    explicit LineReader(std::vector<std::string> words) : words_(std::move(words)) {}

    bool done() const { return at_ >= words_.size(); }
    // peek and next index without a check, so the caller must test done() first.
    const std::string& peek() const { return words_[at_]; }
    std::string next() { return words_[at_++]; }

    bool fail(const std::string& message) {
        error = message;
        return false;
    }

    // X Y or node criteria up to a keyword.
    bool target(TouchTarget& out) {
        if (done()) return fail("needs X Y or a node (tag=, type=, name=)");
        if (looksNumeric(peek())) {
            const std::string xs = next();
            float x = 0, y = 0;
            if (!parseCoordinate(xs, x)) return fail("not a coordinate: " + xs);
            if (done()) return fail("needs a y coordinate after " + xs);
            const std::string ys = next();
            if (!parseCoordinate(ys, y)) return fail("not a coordinate: " + ys);
            out = TouchTarget::at(x, y);
            return true;
        }
        NodeQuery query;
        if (!criteria(query)) return false;
        out = TouchTarget::on(query);
        return true;
    }

    // Collects words until a keyword or the end of the line. The keyword itself stays unread for
    // the caller, and at least one criterion is required: "drag to 5 5" fails here because its
    // first word is already a keyword.
    bool criteria(NodeQuery& out) {
        while (!done() && !isKeyword(peek()))
            if (!out.addCriterion(next(), error)) return false;
        if (out.empty()) return fail("needs a node (tag=, type=, name=)");
        return true;
    }

    // "KEYWORD N" when the keyword is next, else the default.
    bool optionalFrames(const char* keyword, long minValue, long fallback, long& out) {
        // The default goes in first, and a word other than the keyword is left unread; finish()
        // then refuses it, as in "wait-for name=hero frames 5".
        out = fallback;
        if (done() || peek() != keyword) return true;
        next();
        if (done()) return fail(std::string(keyword) + " needs a number of frames");
        const std::string n = next();
        if (!parseFrames(n, minValue, out))
            return fail(std::string(keyword) + " needs a whole number of frames >= " + std::to_string(minValue) +
                        ": " + n);
        return true;
    }

    bool finish() {
        if (!done()) return fail("unexpected \"" + peek() + "\"");
        return true;
    }

    std::string error;

private:
    std::vector<std::string> words_;
    size_t at_ = 0;
};

// Each branch reads its words in grammar order and sets only the fields its kind uses. A branch
// that returns early has failed, with the reason in the reader; the others end in finish().
bool parseCommand(const std::string& name, LineReader& in, ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    if (name == "wait") {
        c.kind = Kind::Wait;
        if (in.done()) return in.fail("wait needs a number of frames");
        const std::string n = in.next();
        if (!parseFrames(n, 0, c.frames)) return in.fail("wait needs a whole number of frames >= 0: " + n);
    } else if (name == "wait-for") {
        c.kind = Kind::WaitFor;
        if (!in.criteria(c.query) || !in.optionalFrames("within", 0, kDefaultWaitLimit, c.frames)) return false;
    } else if (name == "tap" || name == "press" || name == "move") {
        c.kind = name == "tap" ? Kind::Tap : name == "press" ? Kind::Press : Kind::Move;
        c.hasTarget = true;
        if (!in.target(c.target)) return false;
    } else if (name == "release") {
        c.kind = Kind::Release;
        c.hasTarget = !in.done();
        if (c.hasTarget && !in.target(c.target)) return false;
    } else if (name == "drag") {
        c.kind = Kind::Drag;
        c.hasTarget = true;
        if (!in.target(c.target)) return false;
        // For a node, target() has stopped at a keyword or the end, but after X Y any word may
        // follow, so "to" is checked for both forms.
        if (in.done() || in.peek() != "to") return in.fail("drag needs \"to\" and where it ends");
        in.next();
        if (!in.target(c.to) || !in.optionalFrames("frames", 1, kDefaultDragFrames, c.frames)) return false;
    } else if (name == "check") {
        c.kind = Kind::Check;
        // The word "report" right after check selects the report form; anything else, or nothing,
        // goes to criteria(), which also gives the error for a missing node.
        if (in.done() || in.peek() != "report") {
            if (!in.criteria(c.query)) return false;
        } else {
            in.next();
            if (in.done()) return in.fail("check report needs a path and a value");
            c.reportPath = in.next();
            std::string why;
            if (!ReportValue::isPath(c.reportPath, why)) return in.fail(why);
            if (in.done()) return in.fail("check report needs the value " + c.reportPath + " must read");
            c.expected = in.next();
        }
    } else if (name == "report") {
        c.kind = Kind::Report;
    } else if (name == "dump") {
        c.kind = Kind::Dump;
    } else {
        return in.fail("unknown command \"" + name + "\"");
    }
    return in.finish();
}

// A finger is down from press to release; taps and drags need it up.
bool checkFinger(const ScriptCommand& c, bool& down, std::string& error) {
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
    case Kind::Press:
    case Kind::Tap:
    case Kind::Drag:
        if (down) {
            error = "the finger is still down (release it first)";
            return false;
        }
        // Only press leaves the finger down; a tap or drag ends with it up again.
        down = c.kind == Kind::Press;
        return true;
    case Kind::Move:
    case Kind::Release:
        if (!down) {
            error = "no finger is down (press first)";
            return false;
        }
        down = c.kind == Kind::Move;
        return true;
    default:
        return true;
    }
}

} // namespace

TouchTarget TouchTarget::at(float x, float y) {
    TouchTarget t;
    t.point = engine::Vec2(x, y);
    return t;
}

TouchTarget TouchTarget::on(const NodeQuery& query) {
    TouchTarget t;
    t.onNode = true;
    t.node = query;
    return t;
}

std::string TouchTarget::text() const {
    if (onNode) return node.text();
    return engine::NodeDump::formatNumber(point.x) + " " + engine::NodeDump::formatNumber(point.y);
}

const char* ScriptCommand::name() const {
    using Kind = ScriptCommand::Kind;
    switch (kind) {
    case Kind::Wait: return "wait";
    case Kind::WaitFor: return "wait-for";
    case Kind::Tap: return "tap";
    case Kind::Press: return "press";
    case Kind::Move: return "move";
    case Kind::Release: return "release";
    case Kind::Drag: return "drag";
    case Kind::Check: return "check";
    case Kind::Report: return "report";
    case Kind::Dump: return "dump";
    }
    return "";
}

std::string ScriptCommand::text() const {
    using Kind = ScriptCommand::Kind;
    switch (kind) {
    case Kind::Wait: return "wait " + std::to_string(frames);
    // The limit is written even when the script left it to the default, so the text shows the
    // value in effect; drag does the same with its frames.
    case Kind::WaitFor: return "wait-for " + query.text() + " within " + std::to_string(frames);
    case Kind::Tap: return "tap " + target.text();
    case Kind::Press: return "press " + target.text();
    case Kind::Move: return "move " + target.text();
    case Kind::Release: return hasTarget ? "release " + target.text() : "release";
    case Kind::Drag: return "drag " + target.text() + " to " + to.text() + " frames " + std::to_string(frames);
    case Kind::Check:
        return reportPath.empty() ? "check " + query.text() : "check report " + reportPath + " " + scriptWord(expected);
    case Kind::Report: return "report";
    case Kind::Dump: return "dump";
    }
    return "";
}

bool TouchScript::parse(const std::string& text, TouchScript& out, ScriptError& error) {
    // Cleared at the start and filled line by line, so after a failure out holds the commands
    // before the bad line.
    out.commands_.clear();
    std::istringstream in(text);
    std::string line;
    bool fingerDown = false;
    for (int number = 1; std::getline(in, line); ++number) {
        std::vector<std::string> words;
        std::string why;
        if (!splitScriptTokens(line, words, why)) {
            error = {number, why};
            return false;
        }
        if (words.empty()) continue;
        ScriptCommand c;
        c.line = number;
        LineReader reader(std::vector<std::string>(words.begin() + 1, words.end()));
        if (!parseCommand(words[0], reader, c)) {
            error = {number, reader.error};
            return false;
        }
        if (!checkFinger(c, fingerDown, why)) {
            error = {number, words[0] + ": " + why};
            return false;
        }
        out.commands_.push_back(std::move(c));
    }
    return true;
}

} // namespace play
