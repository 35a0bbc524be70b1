#pragma once
// The tints applied to each node, in the order they were added. An entry
// is dropped when its node is destroyed, so a new node at a recycled
// address never inherits old tints; battle screens clear the whole map.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/Colors.h"

namespace engine {
class Node;
}

class ColorTintMap {
public:
    using Tints = std::vector<engine::Color3B>;

    ColorTintMap() = default;
    ~ColorTintMap();
    ColorTintMap(const ColorTintMap&) = delete;
    ColorTintMap& operator=(const ColorTintMap&) = delete;

    // The node's list, or null when it has none.
    Tints* find(engine::Node* node);
    // The node's list, created empty when missing.
    Tints& tintsOf(engine::Node* node);
    void erase(engine::Node* node);
    void clear();
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    size_t count(engine::Node* node) const { return entries_.count(node); }

private:
    void watch(engine::Node* node);

    // Looked up by node only; never iterated.
    std::unordered_map<engine::Node*, Tints> entries_;
};

// Tints applied to nodes by Tool::addColor3B.
extern ColorTintMap addColorMap;
