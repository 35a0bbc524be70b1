/*
 * Gathers criteria from script words and finds the first node of a tree that meets them. parse
 * splits a text into words and hands each to addCriterion; text turns the criteria back into such
 * words. find picks its lookup by the narrowest criterion, tag path before type before name, and
 * matches checks the others.
 */
#include "NodeQuery.h"

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/NodeDump.h"
#include "engine/Scene.h"
#include "ScriptTokens.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace play {

namespace {

// Accepts a whole decimal number in int range and leaves out alone otherwise. errno is cleared
// first because strtol sets it only on failure. "-1" gives -1; "7x" is refused since end stops at
// the x.
bool parseTag(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// "3/7" gives {3, 7}. An empty step, as in "3/" or "3//7", reaches parseTag as empty text and
// fails; out then holds the steps before it.
bool parseTagPath(const std::string& text, std::vector<int>& out) {
    out.clear();
    size_t start = 0;
    for (;;) {
        const size_t slash = text.find('/', start);
        int tag = 0;
        if (!parseTag(text.substr(start, slash == std::string::npos ? std::string::npos : slash - start), tag))
            return false;
        out.push_back(tag);
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

} // namespace

bool NodeQuery::addCriterion(const std::string& token, std::string& error) {
    // This word has no =, so it must be handled before the search for one.
    if (token == "shown") {
        shown_ = true;
        return true;
    }
    // The first = splits, so a value may hold more of them: name=a=b asks for the name "a=b".
    const size_t eq = token.find('=');
    if (eq == std::string::npos) {
        error = "expected tag=, type=, name= or shown, got \"" + token + "\"";
        return false;
    }
    const std::string key = token.substr(0, eq);
    const std::string value = token.substr(eq + 1);
    if (value.empty()) {
        error = key + "= needs a value";
        return false;
    }
    if (key == "tag") {
        // The flag is tested first because parseTagPath clears its output; a second tag= thus
        // leaves the first path intact.
        if (hasTagPath_ || !parseTagPath(value, tagPath_)) {
            error = hasTagPath_ ? "one tag path only" : "tag= needs whole numbers separated by /: " + value;
            return false;
        }
        hasTagPath_ = true;
    } else if (key == "type") {
        type_ = value;
    } else if (key == "name") {
        name_ = value;
    } else {
        error = "unknown criterion " + key + "= (tag=, type=, name= or shown)";
        return false;
    }
    return true;
}

// Checks all criteria but the tag path, which find resolves itself. With shown, one invisible node
// on the way up to the root is enough to refuse.
bool NodeQuery::matches(const engine::Node* node) const {
    if (!node) return false;
    if (!type_.empty() && type_ != node->typeName()) return false;
    if (!name_.empty() && name_ != node->getName()) return false;
    for (const engine::Node* n = node; shown_ && n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

engine::Node* NodeQuery::find(const engine::Node* root) const {
    if (!root) return nullptr;
    if (hasTagPath_) {
        // A tag path leads to one node. If that node misses another criterion the answer is null,
        // and no other node is tried.
        engine::Node* node = engine::NodeDump::findByTagPath(root, tagPath_);
        return matches(node) ? node : nullptr;
    }
    if (!type_.empty()) {
        for (engine::Node* node : engine::NodeDump::findByType(root, type_))
            if (matches(node)) return node;
        return nullptr;
    }
    // A name alone can use the direct lookup. With shown, the first node of that name may be
    // hidden, so the next lines try every node until one passes.
    if (!name_.empty() && !shown_) return engine::NodeDump::findByName(root, name_);
    if (!name_.empty())
        for (engine::Node* node : engine::NodeDump::findAll<engine::Node>(root))
            if (matches(node)) return node;
    return nullptr;
}

engine::Node* NodeQuery::findInRunningScene() const {
    return find(engine::Director::getInstance()->getRunningScene());
}

std::string NodeQuery::text() const {
    std::string out;
    auto add = [&out](const std::string& part) {
        if (!out.empty()) out += ' ';
        out += part;
    };
    if (hasTagPath_) {
        std::string path;
        for (size_t i = 0; i < tagPath_.size(); ++i) path += (i ? "/" : "") + std::to_string(tagPath_[i]);
        add("tag=" + path);
    }
    // Quotes may open in the middle of a word, so name="a b" splits back into the one word name=a
    // b.
    if (!type_.empty()) add("type=" + scriptWord(type_));
    if (!name_.empty()) add("name=" + scriptWord(name_));
    if (shown_) add("shown");
    return out;
}

// out is reset only after the text has split into words. If a later criterion is bad, out keeps
// those added before it.
bool NodeQuery::parse(const std::string& text, NodeQuery& out, std::string& error) {
    std::vector<std::string> tokens;
    if (!splitScriptTokens(text, tokens, error)) return false;
    out = NodeQuery();
    for (const std::string& t : tokens)
        if (!out.addCriterion(t, error)) return false;
    // A lone "shown" ends here, as empty() doesn't count it: it narrows a search but names no
    // node.
    if (out.empty()) {
        error = "no criterion (tag=, type= or name=)";
        return false;
    }
    return true;
}

} // namespace play
