#pragma once
// Children that move at their own ratio of the node's movement: a child's
// place in the world is the node's position times its ratio plus its offset.
#include "Node.h"

#include <vector>

namespace engine {

class ParallaxNode : public Node {
public:
    static ParallaxNode* create();

    const char* typeName() const override { return "ParallaxNode"; }
    using Node::addChild;
    void addChild(Node* child, int z, const Vec2& ratio, const Vec2& offset);
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void setPosition(const Vec2& position) override;
    // Ratio and offset of a child; false when it was not added with them.
    bool getRatioAndOffset(const Node* child, Vec2& ratio, Vec2& offset) const;

private:
    struct Item {
        Node* child;
        Vec2 ratio;
        Vec2 offset;
    };
    void place(const Item& item);

    std::vector<Item> items_;  // in the order they were added
};

} // namespace engine
