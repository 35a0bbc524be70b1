#include "ParallaxNode.h"

#include "AutoreleasePool.h"
#include "PlatformLog.h"

#include <algorithm>

namespace engine {

ParallaxNode* ParallaxNode::create() { return createAutoreleased<ParallaxNode>(); }

void ParallaxNode::addChild(Node* child, int z, const Vec2& ratio, const Vec2& offset) {
    if (!child) {
        PLOG_E("engine", "ParallaxNode: null child");
        return;
    }
    Node::addChild(child, z, child->getTag());
    if (child->getParent() != this) return;
    items_.push_back(Item{child, ratio, offset});
    place(items_.back());
}

void ParallaxNode::place(const Item& item) {
    // The child is in this node's space: undo the node's own movement.
    Vec2 world(position_.x * item.ratio.x + item.offset.x, position_.y * item.ratio.y + item.offset.y);
    item.child->setPosition(world - position_);
}

void ParallaxNode::setPosition(const Vec2& position) {
    Node::setPosition(position);
    for (const Item& item : items_) place(item);
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    items_.erase(std::remove_if(items_.begin(), items_.end(), [child](const Item& i) { return i.child == child; }),
                 items_.end());
    Node::removeChild(child, cleanup);
}

void ParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
    items_.clear();
    Node::removeAllChildrenWithCleanup(cleanup);
}

bool ParallaxNode::getRatioAndOffset(const Node* child, Vec2& ratio, Vec2& offset) const {
    for (const Item& i : items_) {
        if (i.child == child) {
            ratio = i.ratio;
            offset = i.offset;
            return true;
        }
    }
    return false;
}

} // namespace engine
