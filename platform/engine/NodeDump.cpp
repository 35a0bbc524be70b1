/*
 * Turns a tree of nodes into text and finds nodes in it. A dump recurses from the root, writes a
 * node's line before those of its children and passes the depth down for the indent. The searches
 * by name and by type hand a visitor to walk(), which goes in the same order and stops as soon as
 * the visitor returns true.
 */
#include "engine/NodeDump.h"

#include "engine/Node.h"

#include <charconv>

namespace engine {

// Writes into a stack buffer and builds the string from the end pointer to_chars returns, as no
// NUL is written. The shortest form of a float fits well within 32 characters, so the error code
// is not looked at.
std::string NodeDump::formatNumber(float v) {
    if (v == 0.0f) return "0";  // also -0
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A NUL byte would end the line for whoever reads the dump as C text: it
// shows as \0, and a backslash as \\.
std::string NodeDump::escaped(const std::string& text) {
    // The length 2 is needed: built from the bare literal, the string would end at the NUL and the
    // search would look for backslashes alone.
    if (text.find_first_of(std::string("\\\0", 2)) == std::string::npos) return text;
    std::string out;
    out.reserve(text.size() + 8);
    for (const char c : text) {
        if (c == '\0') out += "\\0";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

std::string NodeDump::line(const Node* n) {
    std::string s = n->typeName();
    s += " tag=" + std::to_string(n->getTag());
    if (!n->getName().empty()) s += " name=\"" + n->getName() + "\"";
    s += " z=" + std::to_string(n->getLocalZOrder());
    s += " pos=(" + formatNumber(n->getPositionX()) + "," + formatNumber(n->getPositionY()) + ")";
    const Size& size = n->getContentSize();
    s += " size=(" + formatNumber(size.width) + "," + formatNumber(size.height) + ")";
    s += n->isVisible() ? " visible=1" : " visible=0";
    s += " opacity=" + std::to_string(n->getOpacity());
    s += " actions=" + std::to_string(n->getNumberOfRunningActions());
    std::string extra = n->describe();
    if (!extra.empty()) s += " " + extra;
    // Escaping the finished line covers the name and the describe() text in one pass.
    return escaped(s);
}

namespace {
void dumpInto(const Node* n, int depth, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += NodeDump::line(n);
    out += '\n';
    for (const Node* c : n->getChildren()) dumpInto(c, depth + 1, out);
}
} // namespace

std::string NodeDump::dump(const Node* root) {
    std::string out;
    if (root) dumpInto(root, 0, out);
    return out;
}

// An empty path gives the root itself. A step that finds no child is caught at the next turn of
// the loop, or returned as null after the last tag.
Node* NodeDump::findByTagPath(const Node* root, const std::vector<int>& tags) {
    const Node* n = root;
    for (int tag : tags) {
        if (!n) return nullptr;
        n = n->getChildByTag(tag);
    }
    return const_cast<Node*>(n);
}

std::vector<Node*> NodeDump::findByType(const Node* root, const std::string& type) {
    std::vector<Node*> out;
    auto visit = [&type, &out](Node* n) {
        // Compares the text of the names, so a subclass that reports a typeName() of its own is
        // not matched by its base's name.
        if (type == n->typeName()) out.push_back(n);
        return false;
    };
    walk(root, visit);
    return out;
}

Node* NodeDump::findByName(const Node* root, const std::string& name) {
    Node* found = nullptr;
    auto visit = [&name, &found](Node* n) {
        if (n->getName() != name) return false;
        found = n;
        return true;
    };
    walk(root, visit);
    return found;
}

} // namespace engine
