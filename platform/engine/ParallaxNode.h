#pragma once
// Children that move at their own ratio of the node's movement: a child's
// place in the world is the node's place in the world (its position plus
// those of its parents) times its ratio plus its offset. The node follows
// its own moves at once and its parents' moves in the frame's per-frame
// updates, after every other one.
#include "engine/Node.h"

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
    void onEnter() override;
    void update(float dt) override;
    // Ratio and offset of a child; false when it was not added with them.
    bool getRatioAndOffset(const Node* child, Vec2& ratio, Vec2& offset) const;

private:
    // The node's position plus those of all its parents.
    Vec2 placeInWorld() const;
    void placeAll();
    struct Item {
        Node* child;
        Vec2 ratio;
        Vec2 offset;
    };
    void place(const Item& item);

    std::vector<Item> items_;  // in the order they were added
    Vec2 placedFor_;           // the place in the world the children were placed for
};

} // namespace engine
