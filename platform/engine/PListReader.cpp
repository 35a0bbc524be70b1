/*
 * Parses property list text into a tree of values. SAXParser sends its events to a TreeBuilder,
 * which keeps the open dictionaries and arrays on a stack and collects the text of the current
 * leaf element. A finished value goes through place(), into the container on top of the stack or,
 * with none open, into the root. The first fault is kept as a message, and later events are then
 * ignored. The file and text readers wrap parseText(), log a parse failure and turn it into an
 * empty container.
 */
#include "engine/PListReader.h"

#include "engine/FileUtils.h"
#include "log/PlatformLog.h"
#include "engine/SAXParser.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace engine {

namespace {

const char* kTag = "PList";
// Counts open containers: the 256th nested one is accepted, the 257th is a fault.
const size_t kMaxDepth = 256;

bool isLeaf(const std::string& name) {
    return name == "key" || name == "string" || name == "integer" || name == "real" ||
           name == "true" || name == "false" || name == "date" || name == "data";
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// from_chars takes neither leading spaces nor a plus sign, so both are removed first: " +42 " is
// read as 42. The whole text must be used up, so "12px" fails, as do empty text and a number too
// large for long long.
bool readInteger(const std::string& text, long long& out) {
    std::string t = trim(text);
    const char* b = t.data();
    const char* e = b + t.size();
    if (b < e && *b == '+') ++b;
    auto r = std::from_chars(b, e, out);
    return !t.empty() && r.ec == std::errc() && r.ptr == e;
}

// Same rules as readInteger(), but from_chars also accepts "inf" and "nan", which the isfinite
// test turns away.
bool readReal(const std::string& text, double& out) {
    std::string t = trim(text);
    const char* b = t.data();
    const char* e = b + t.size();
    if (b < e && *b == '+') ++b;
    auto r = std::from_chars(b, e, out);
    return !t.empty() && r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

// Builds the tree from parser events; the first fault stops the building.
class TreeBuilder : public SAXDelegator {
public:
    // An open dictionary or array. In a dictionary, key waits here until its value is placed;
    // hasKey is a flag of its own because an empty key is still a key.
    struct Frame {
        Value container;
        bool isDict = false;
        bool hasKey = false;
        std::string key;
    };

    void startElement(const std::string& name, const SAXAttributes&) override {
        if (failed()) return;
        text_.clear();
        // A leaf may hold text but no elements.
        if (leaf_.size() > 0) return fail("element <" + name + "> inside <" + leaf_ + ">");
        if (name == "plist") {
            // The wrapper is optional, but it may come once at most and must come before any
            // value.
            if (sawPlist_ || !stack_.empty() || done_) return fail("misplaced <plist>");
            sawPlist_ = true;
            return;
        }
        if (done_) return fail("more than one top value");
        if (name == "dict" || name == "array") {
            if (stack_.size() >= kMaxDepth) return fail("nesting too deep");
            // Tested at the opening tag, so the fault is found before the contents are built. The
            // parent keeps hasKey set while the child is open; place() clears it when the child
            // closes.
            if (!stack_.empty() && stack_.back().isDict && !stack_.back().hasKey) {
                return fail("<" + name + "> without a key");
            }
            Frame f;
            f.isDict = name == "dict";
            f.container = f.isDict ? Value(ValueMap()) : Value(ValueVector());
            stack_.push_back(std::move(f));
            return;
        }
        if (isLeaf(name)) {
            leaf_ = name;
            return;
        }
        fail("unknown element <" + name + ">");
    }

    // An open leaf is closed before any container is considered, since a leaf is the innermost
    // element whenever there is one.
    void endElement(const std::string& name) override {
        if (failed()) return;
        if (name == "plist") {
            if (!stack_.empty() || !leaf_.empty()) fail("unclosed value in <plist>");
            return;
        }
        if (!leaf_.empty()) {
            if (name != leaf_) return fail("mismatched </" + name + ">");
            leaf_.clear();
            // endLeaf() reads text_, so the text is cleared only after it.
            endLeaf(name);
            text_.clear();
            return;
        }
        if (stack_.empty()) return fail("unexpected </" + name + ">");
        // The frame leaves the stack before place() is called, so that place() sees the parent on
        // top and not the container being closed.
        Frame f = std::move(stack_.back());
        stack_.pop_back();
        if ((name == "dict") != f.isDict) return fail("mismatched </" + name + ">");
        if (f.isDict && f.hasKey) return fail("key '" + f.key + "' without a value");
        place(std::move(f.container));
    }

    // Appends, as a parser may deliver one run of text in several pieces. Text outside a leaf,
    // such as the indentation between elements, is dropped.
    void textHandler(const char* text, int length) override {
        if (failed() || leaf_.empty()) return;
        text_.append(text, static_cast<size_t>(length));
    }

    // A message in error_ is the failure flag itself, so fail() must not be given an empty one.
    bool failed() const { return !error_.empty(); }
    // True once a top value is placed and nothing is left open.
    bool finished() const { return done_ && stack_.empty() && leaf_.empty(); }
    const std::string& error() const { return error_; }
    Value& result() { return root_; }

private:
    void fail(const std::string& why) {
        // Keeps the first reason.
        if (error_.empty()) error_ = why;
    }

    void endLeaf(const std::string& name) {
        if (name == "key") {
            // A key is stored in the frame and not placed as a value; the next value in the same
            // dictionary uses it up.
            if (stack_.empty() || !stack_.back().isDict) return fail("<key> outside a dictionary");
            if (stack_.back().hasKey) return fail("two keys in a row");
            stack_.back().key = text_;
            stack_.back().hasKey = true;
            return;
        }
        // Strings, dates and data stay as the text between the tags, neither trimmed nor decoded.
        if (name == "string" || name == "date" || name == "data") return place(Value(text_));
        if (name == "true") return place(Value(true));
        if (name == "false") return place(Value(false));
        if (name == "integer") {
            long long v = 0;
            if (!readInteger(text_, v)) return fail("bad integer '" + text_ + "'");
            return place(Value(v));
        }
        double d = 0;
        if (!readReal(text_, d)) return fail("bad real '" + text_ + "'");
        place(Value(d));
    }

    // Attaches a finished value: key "a" followed by integer 1 sets the entry "a" to 1 and frees
    // the key for the next pair. A key that occurs twice keeps the later value.
    void place(Value v) {
        if (stack_.empty()) {
            if (done_) return fail("more than one top value");
            root_ = std::move(v);
            done_ = true;
            return;
        }
        Frame& top = stack_.back();
        if (top.isDict) {
            if (!top.hasKey) return fail("value without a key");
            top.container.asValueMap()[top.key] = std::move(v);
            top.hasKey = false;
            top.key.clear();
        } else {
            top.container.asValueVector().push_back(std::move(v));
        }
    }

    std::vector<Frame> stack_;
    std::string leaf_;
    std::string text_;
    std::string error_;
    Value root_;
    bool sawPlist_ = false;
    bool done_ = false;
};

bool readFileValue(const std::string& path, Value& out) {
    std::string text;
    if (!FileUtils::getInstance()->getContents(path, text)) {
        PLOG_E(kTag, "cannot read property list %s", path.c_str());
        return false;
    }
    std::string error;
    if (!PListReader::parseText(text, out, &error)) {
        PLOG_E(kTag, "malformed property list %s: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

} // namespace

bool PListReader::parseText(const std::string& text, Value& out, std::string* error) {
    // Cleared first, so a failure leaves no earlier value behind.
    out = Value();
    TreeBuilder builder;
    SAXParser parser;
    parser.setDelegator(&builder);
    bool parsed = parser.parseText(text.data(), text.size());
    // The parser's own error is reported ahead of the builder's. Well-formed text can still fail:
    // through a fault the builder found, or because it held no complete value.
    std::string why;
    if (!parsed) {
        why = parser.lastError();
    } else if (builder.failed()) {
        why = builder.error();
    } else if (!builder.finished()) {
        why = "no value";
    }
    if (!why.empty()) {
        if (error) *error = why;
        return false;
    }
    out = std::move(builder.result());
    return true;
}

ValueMap PListReader::readMapFile(const std::string& path) {
    Value v;
    if (!readFileValue(path, v)) return ValueMap();
    if (v.getType() != Value::Type::Map) {
        PLOG_E(kTag, "property list %s is not a dictionary", path.c_str());
        return ValueMap();
    }
    // The accessor gives a reference into the local v, so the move takes the map out without
    // copying the tree.
    return std::move(v.asValueMap());
}

ValueVector PListReader::readVectorFile(const std::string& path) {
    Value v;
    if (!readFileValue(path, v)) return ValueVector();
    if (v.getType() != Value::Type::Vector) {
        PLOG_E(kTag, "property list %s is not an array", path.c_str());
        return ValueVector();
    }
    return std::move(v.asValueVector());
}

ValueMap PListReader::readMapText(const std::string& text) {
    Value v;
    std::string error;
    if (!parseText(text, v, &error)) {
        PLOG_E(kTag, "malformed property list: %s", error.c_str());
        return ValueMap();
    }
    // A top value of another kind gives an empty map without a log line, unlike in readMapFile().
    if (v.getType() != Value::Type::Map) return ValueMap();
    return std::move(v.asValueMap());
}

} // namespace engine
