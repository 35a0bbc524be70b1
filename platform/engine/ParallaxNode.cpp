/*
 * Keeps children at places worked out from a ratio and an offset of their own. items_ holds those
 * two for the children added with them, and placedFor_ the world place last used. Setting the
 * position or entering the scene places them at once; update() does so when the sum of positions
 * has changed, which is how a parent's move is noticed.
 */
#include "engine/ParallaxNode.h"

#include "engine/AutoreleasePool.h"
#include "log/PlatformLog.h"

#include <algorithm>
#include <climits>

namespace engine {

namespace {
// After every other per-frame update, so moves made in them are followed.
constexpr int kFollowPriority = INT_MAX;
} // namespace

ParallaxNode* ParallaxNode::create() { return createAutoreleased<ParallaxNode>(); }

void ParallaxNode::addChild(Node* child, int z, const Vec2& ratio, const Vec2& offset) {
    if (!child) {
        PLOG_E("engine", "ParallaxNode: null child");
        return;
    }
    Node::addChild(child, z, child->getTag());
    // The base class may not have taken the child; an item for it would then move a node that
    // belongs elsewhere.
    if (child->getParent() != this) return;
    items_.push_back(Item{child, ratio, offset});
    placedFor_ = placeInWorld();
    place(items_.back());
}

// Adds up positions alone; scale and rotation of the parents play no part.
Vec2 ParallaxNode::placeInWorld() const {
    Vec2 sum = position_;
    for (const Node* n = getParent(); n; n = n->getParent()) sum = sum + n->getPosition();
    return sum;
}

void ParallaxNode::place(const Item& item) {
    // The child is in this node's space: undo the movement of the node and its parents.
    const Vec2& at = placedFor_;
    Vec2 world(at.x * item.ratio.x + item.offset.x, at.y * item.ratio.y + item.offset.y);
    // With the node at x 100, ratio 0.5 and offset 10, the child belongs at 60 in the world, so it
    // is set to -40 here.
    item.child->setPosition(world - at);
}

void ParallaxNode::placeAll() {
    placedFor_ = placeInWorld();
    for (const Item& item : items_) place(item);
}

void ParallaxNode::setPosition(const Vec2& position) {
    Node::setPosition(position);
    placeAll();
}

void ParallaxNode::onEnter() {
    Node::onEnter();
    scheduleUpdateWithPriority(kFollowPriority);
    placeAll();
}

void ParallaxNode::update(float) {
    if (placeInWorld() != placedFor_) placeAll();
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    // Items hold plain pointers, so the entry goes before the base class lets go of the child,
    // which may destroy it.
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
