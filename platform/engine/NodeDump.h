#pragma once
// A text dump of a node tree, one line per node, children indented by two
// spaces in child order:
//   Sprite tag=3 name="hero" z=1 pos=(10,20) size=(64,64) visible=1 opacity=255 actions=1 frame="a.png"
// (the text after "actions=" is the node's describe()). Numbers use the
// shortest exact form, independent of the locale; a NUL byte in a name or a
// text shows as \0 (a backslash as \\), so a line never holds one. Also
// queries for tests.
#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

class Node;

class NodeDump {
public:
    static std::string dump(const Node* root);
    static std::string line(const Node* node);
    // Follows child tags from the root: {3, 7} is the child tagged 7 of the
    // root's child tagged 3. Null when a step is missing.
    static Node* findByTagPath(const Node* root, const std::vector<int>& tags);
    // Every node of the tree (root included) whose typeName() is `type`, in dump order.
    static std::vector<Node*> findByType(const Node* root, const std::string& type);
    // The first node of the tree with the name, in dump order.
    static Node* findByName(const Node* root, const std::string& name);
    // Every node of the tree of a C++ type, in dump order.
    template <typename T>
    static std::vector<T*> findAll(const Node* root);
    // The same, of the nodes shown: visible, as is every node above them up to
    // the root (hidden branches are not walked).
    template <typename T>
    static std::vector<T*> findAllShown(const Node* root);

    static std::string formatNumber(float v);
    // The text with each NUL byte written as \0 and each backslash as \\.
    static std::string escaped(const std::string& text);

private:
    // Calls visit(node) for the tree in dump order until it returns true;
    // true when it did.
    template <typename Visit>
    static bool walk(const Node* root, Visit& visit);
    template <typename Visit>
    static void walkShown(const Node* root, Visit& visit);
    template <typename T>
    static std::vector<T*> findAllBy(const Node* root, bool shownOnly);
};

} // namespace engine

#include "engine/Node.h"

namespace engine {

template <typename Visit>
bool NodeDump::walk(const Node* root, Visit& visit) {
    if (!root) return false;
    if (visit(const_cast<Node*>(root))) return true;
    for (const Node* c : root->getChildren())
        if (walk(c, visit)) return true;
    return false;
}

// Remembers an answer per dynamic type (by its type_info's address): a tree
// holds few distinct types, and what a type is never changes.
class NodeTypeMemo {
public:
    template <typename Compute>
    bool answer(const std::type_info* type, const Compute& compute) {
        size_t slot = (reinterpret_cast<uintptr_t>(type) >> 4) % kSlots;
        for (size_t probes = 0; probes < kSlots; ++probes, slot = (slot + 1) % kSlots) {
            if (types_[slot] == type) return answers_[slot];
            if (types_[slot]) continue;
            const bool a = compute();
            if (used_ < kSlots / 4 * 3) {
                types_[slot] = type;
                answers_[slot] = a;
                ++used_;
            }
            return a;
        }
        return compute();
    }

private:
    static constexpr size_t kSlots = 512;
    const std::type_info* types_[kSlots] = {};
    bool answers_[kSlots] = {};
    size_t used_ = 0;
};

template <typename Visit>
void NodeDump::walkShown(const Node* root, Visit& visit) {
    if (!root || !root->isVisible()) return;
    visit(const_cast<Node*>(root));
    for (const Node* c : root->getChildren()) walkShown(c, visit);
}

template <typename T>
std::vector<T*> NodeDump::findAll(const Node* root) {
    return findAllBy<T>(root, false);
}

template <typename T>
std::vector<T*> NodeDump::findAllShown(const Node* root) {
    return findAllBy<T>(root, true);
}

template <typename T>
std::vector<T*> NodeDump::findAllBy(const Node* root, bool shownOnly) {
    // Whether a type is a T is asked of dynamic_cast once per type and thread,
    // not once per node or per walk.
    thread_local NodeTypeMemo kinds;
    NodeTypeMemo& memo = kinds;
    std::vector<T*> out;
    auto visit = [&memo, &out](Node* n) {
        if (memo.answer(&typeid(*n), [n] { return dynamic_cast<T*>(n) != nullptr; }))
            out.push_back(dynamic_cast<T*>(n));
        return false;
    };
    if (shownOnly)
        walkShown(root, visit);
    else
        walk(root, visit);
    return out;
}

} // namespace engine
