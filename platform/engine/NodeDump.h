#pragma once
// A text dump of a node tree, one line per node, children indented by two
// spaces in child order:
//   Sprite tag=3 name="hero" z=1 pos=(10,20) size=(64,64) visible=1 opacity=255 actions=1 frame="a.png"
// (the text after "actions=" is the node's describe()). Numbers use the
// shortest exact form, independent of the locale. Also queries for tests.
#include <string>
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

    static std::string formatNumber(float v);

private:
    static void collect(const Node* root, std::vector<Node*>& out);
};

} // namespace engine

#include "Node.h"

namespace engine {

template <typename T>
std::vector<T*> NodeDump::findAll(const Node* root) {
    std::vector<Node*> all;
    collect(root, all);
    std::vector<T*> out;
    for (Node* n : all)
        if (T* t = dynamic_cast<T*>(n)) out.push_back(t);
    return out;
}

} // namespace engine
