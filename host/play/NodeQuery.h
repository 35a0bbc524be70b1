#pragma once
// A node of the running scene named the way the tree dump shows it:
//   tag=3/7      the scene's child tagged 3, then that node's child tagged 7
//   type=Sprite  a node whose type is Sprite
//   name=hero    a node named hero (name="two words" when it has spaces)
//   shown        a node shown: it and every node above it visible (with one
//                of the others)
// Several criteria must all hold; without a tag path the first node in dump
// order that matches is meant (the scene itself included).
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace play {

class NodeQuery {
public:
    // Adds one "key=value" criterion; false with the reason when it is not one.
    bool addCriterion(const std::string& token, std::string& error);
    bool empty() const { return !hasTagPath_ && type_.empty() && name_.empty(); }

    // The first matching node under root, or null.
    engine::Node* find(const engine::Node* root) const;
    // The first matching node of the running scene, or null.
    engine::Node* findInRunningScene() const;
    bool matches(const engine::Node* node) const;

    // The criteria as written ("type=Sprite name=\"a b\"").
    std::string text() const;

    // A query from its criteria separated by spaces; false with the reason.
    static bool parse(const std::string& text, NodeQuery& out, std::string& error);

private:
    bool hasTagPath_ = false;
    std::vector<int> tagPath_;
    std::string type_;
    std::string name_;
    bool shown_ = false;
};

} // namespace play
