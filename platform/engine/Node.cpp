/*
 * Keeps a tree of reference-counted nodes and passes transform, opacity, colour and life-cycle
 * calls down it. Adding and removing children goes through insertChild() and detachChild(), which
 * hold the sorted child list, the parent links and the reference counts in step and send enter or
 * exit calls while the parent is running. Running and paused together decide whether a node is
 * active, and refreshActive() reports the changes. Timers, actions and listeners are held by the
 * director's services, with the node as their target, so cleanup() and the destructor must
 * unregister it there. visit() relies on the list staying sorted by z to draw in one pass.
 */
#include "engine/Node.h"

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "globals/GlobalReset.h"
#include "engine/GLProgram.h"
#include "engine/GLProgramState.h"
#include "log/PlatformLog.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Shared by all nodes and raised on construction, on insertion and on reordering, so the node
// placed last has the highest number among siblings of equal z.
unsigned long Node::nextArrival_ = 1;
ZAMO_RESET_KEEP(nextArrival_, "orders siblings of equal z; only its growth matters");

namespace {
const char* kUpdateKey = "";

// The order children_ is kept in, and the one the binary searches below depend on. Children given
// as (z, arrival) (0, 5), (0, 9) and (-1, 12) sort as (-1, 12), (0, 5), (0, 9).
bool zLess(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}
} // namespace

Node* Node::create() { return createAutoreleased<Node>(); }

Node::Node() : arrival_(nextArrival_++) {}

// The services hold this node as a bare target, so it is taken out of them before anything else
// goes. No exit or cleanup call is made here.
Node::~Node() {
    Director* d = Director::getInstance();
    d->getScheduler()->unscheduleAllForTarget(this);
    d->getActionManager()->forgetTarget(this);
    d->getEventDispatcher()->removeEventListenersForTarget(this);
    for (Node* child : children_) {
        // Someone else may still hold the child after the release, and it must not keep a pointer
        // to a destroyed parent.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    if (userObject_) userObject_->release();
    if (programState_) programState_->release();
    std::vector<std::pair<const void*, Ref*>> attachments;
    // Releasing an attachment can run its destructor, which may ask this node for attachments; it
    // then finds an empty list instead of entries being released.
    attachments.swap(attachments_);
    for (auto& entry : attachments) entry.second->release();
}

void Node::setUserObject(Ref* object) { setRetained(userObject_, object); }

void Node::setAttachment(const void* owner, Ref* object) {
    // Retained before the old object is released, so setting the same object again cannot destroy
    // it in between.
    if (object) object->retain();
    for (auto it = attachments_.begin(); it != attachments_.end(); ++it) {
        if (it->first != owner) continue;
        Ref* old = it->second;
        if (object)
            it->second = object;
        else
            attachments_.erase(it);
        // Released last, when the list already holds the new state, because the old object's
        // destructor may call back into this node. The return also keeps the iterator from being
        // used after an erase.
        old->release();
        return;
    }
    if (object) attachments_.emplace_back(owner, object);
}

Ref* Node::getAttachment(const void* owner) const {
    for (const auto& entry : attachments_)
        if (entry.first == owner) return entry.second;
    return nullptr;
}

// ---- children

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0, child ? child->tag_ : INVALID_TAG); }

void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->tag_ : INVALID_TAG); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        PLOG_E("engine", "addChild: null child");
        return;
    }
    // This test must come before isRootOf(), which takes for granted that the child has no parent.
    // A refused child keeps its tag, z and place unchanged.
    if (child->parent_) {
        PLOG_E("engine", "addChild: the child already has a parent");
        return;
    }
    if (child == this) {
        PLOG_E("engine", "addChild: a node cannot be its own child");
        return;
    }
    if (child->isRootOf(this)) {
        PLOG_E("engine", "addChild: the child is an ancestor");
        return;
    }
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) {
        PLOG_E("engine", "addChild: null child");
        return;
    }
    int tag = child->tag_;
    addChild(child, localZOrder, tag);
    // addChild() returns nothing, so the parent link tells whether the child is here. On a running
    // node the enter handlers have already run by now and saw the earlier name.
    if (child->parent_ == this) child->name_ = name;
}

// This node has no parent: it is an ancestor of `node` exactly when it is
// the root of node's tree. A node without children is nobody's root, and a
// running node's root is running too, so the walk up is needed only for a
// parentless node with children, and then only off the running tree.
bool Node::isRootOf(const Node* node) const {
    if (children_.empty() || (node->running_ && !running_)) return false;
    const Node* p = node;
    while (p->parent_) p = p->parent_;
    return p == this;
}

// Expects a child that passed the checks in addChild(). The list takes one reference, which
// detachChild() or the destructor gives back.
void Node::insertChild(Node* child, int z) {
    child->retain();
    child->localZ_ = z;
    child->arrival_ = nextArrival_++;
    // upper_bound puts the child behind siblings of equal z: with z values 0, 0, 5 a new child of
    // z 0 goes to index 2.
    auto pos = std::upper_bound(children_.begin(), children_.end(), child, zLess);
    children_.insert(pos, child);
    // Set before the enter calls, whose handlers may look up the parent or remove the child again.
    child->parent_ = this;
    if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
    if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (!child) {
        PLOG_D("engine", "removeChildByTag: no child with tag %d", tag);
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    Node* child = getChildByName(name);
    if (child) removeChild(child, cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Exit first: handlers may still look at the parent.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Done while the child is still linked and retained by the list, so its subtree is whole when
    // actions and timers stop.
    if (cleanup) child->cleanup();
    // The exit handlers may have changed the children; find it again.
    if (index >= children_.size() || children_[index] != child) {
        auto it = std::find(children_.begin(), children_.end(), child);
        // A handler has already removed the child, and that removal gave back the list's
        // reference; a second release here would be one too many.
        if (it == children_.end()) return;
        index = static_cast<size_t>(it - children_.begin());
    }
    children_.erase(children_.begin() + static_cast<long>(index));
    // The link is cleared before the release, which may destroy the child.
    child->parent_ = nullptr;
    child->release();
}

// Taking the last child avoids shifting the others. The list is read afresh each round, so
// children added by an exit handler are removed too.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Taken out before its z and arrival change, since altering the sort keys inside the list
    // would break the order the search needs. The list's reference simply moves along, so nothing
    // is retained or released.
    children_.erase(it);
    child->localZ_ = localZOrder;
    child->arrival_ = nextArrival_++;
    children_.insert(std::upper_bound(children_.begin(), children_.end(), child, zLess), child);
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        // An unchanged z is skipped because reordering would move the node behind its equals.
        // Without a parent the value is only stored, and addChild(child) uses it later.
        if (z != localZ_) parent_->reorderChild(this, z);
    } else {
        localZ_ = z;
    }
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // The cast gives null when the root of the tree is not a scene.
    return const_cast<Scene*>(dynamic_cast<const Scene*>(n));
}

// ---- geometry

void Node::setPosition(const Vec2& position) { position_ = position; }

void Node::getPosition(float* x, float* y) const {
    if (x) *x = position_.x;
    if (y) *y = position_.y;
}

void Node::setAnchorPoint(const Vec2& anchor) { anchor_ = anchor; }

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }

void Node::setContentSize(const Size& size) { contentSize_ = size; }

void Node::setScale(float scale) {
    scaleX_ = scale;
    scaleY_ = scale;
}

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) { scaleX_ = scaleX; }
void Node::setScaleY(float scaleY) { scaleY_ = scaleY; }
void Node::setRotation(float degrees) { rotation_ = degrees; }

AffineTransform Node::getNodeToParentTransform() const {
    float radians = rotation_ * 3.14159265358979323846f / 180.0f;
    float c = 1.0f, s = 0.0f;
    // Skipping the trigonometry at zero keeps the matrix exactly equal to the scales. At 90
    // degrees c is 0 and s is 1, so the x axis turns to point along negative y: clockwise with y
    // upwards.
    if (rotation_ != 0.0f) {
        c = std::cos(radians);
        s = std::sin(radians);
    }
    AffineTransform t;
    t.a = c * scaleX_;
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    Vec2 ap = ignoreAnchor_ ? Vec2() : getAnchorPointInPoints();
    // Chosen so that the anchor point lands on the position. With position (100, 50), size 40 x
    // 20, anchor (0.5, 0.5), scale 2 and no rotation, the anchor point is (20, 10) and the
    // translation is (60, 30). When the anchor is ignored, the node's origin lands on the position
    // instead.
    t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Climbs to the root, applying each parent's transform after those below it. Nothing is
    // cached, so the cost grows with the depth of the node.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().after(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

// Makes the anchor point the origin: for a 40 x 20 node anchored at its centre, node point (25,
// 10) becomes (5, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2();
}

// Built from this node's own content size; children reaching beyond it do not widen the box.
Rect Node::getBoundingBox() const {
    Rect r(0.0f, 0.0f, contentSize_.width, contentSize_.height);
    return getNodeToParentTransform().apply(r);
}

// ---- colour and opacity

void Node::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    // 255 is the neutral factor, used when there is no parent or the parent does not cascade.
    uint8_t parentOpacity = 255;
    if (parent_ && parent_->cascadeOpacity_) parentOpacity = parent_->displayedOpacity_;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Multiplied as int, so it cannot overflow, and rounded down: an own opacity of 128 under a
    // parent of 128 gives 16384 / 255 = 64. The own value stays untouched, so the result can be
    // worked out again when the parent changes.
    displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * parentOpacity / 255);
    if (cascadeOpacity_)
        for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    Color3B parentColor = Color3B::WHITE;
    if (parent_ && parent_->cascadeColor_) parentColor = parent_->displayedColor_;
    updateDisplayedColor(parentColor);
}

// Works like opacity, one channel at a time: 200 under a parent channel of 100 gives 78.
void Node::updateDisplayedColor(const Color3B& parent) {
    displayedColor_.r = static_cast<uint8_t>(realColor_.r * parent.r / 255);
    displayedColor_.g = static_cast<uint8_t>(realColor_.g * parent.g / 255);
    displayedColor_.b = static_cast<uint8_t>(realColor_.b * parent.b / 255);
    if (cascadeColor_)
        for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeOpacityEnabled(bool on) {
    cascadeOpacity_ = on;
    updateCascadeOpacity();
}

void Node::setCascadeColorEnabled(bool on) {
    cascadeColor_ = on;
    updateCascadeColor();
}

void Node::updateCascadeOpacity() {
    // When cascading is switched off, children get the neutral 255 and so return to their own
    // opacity.
    uint8_t mine = cascadeOpacity_ ? displayedOpacity_ : 255;
    for (Node* child : children_) child->updateDisplayedOpacity(mine);
}

void Node::updateCascadeColor() {
    Color3B mine = cascadeColor_ ? displayedColor_ : Color3B::WHITE;
    for (Node* child : children_) child->updateDisplayedColor(mine);
}

// ---- life cycle

void Node::onEnter() {
    bool wasActive = isActive();
    // Set before the children are entered, so that a child added by a handler is entered by
    // insertChild(); the copy below does not contain it.
    running_ = true;
    refreshActive(wasActive);
    // Copy: an enter handler may add or remove children.
    std::vector<Node*> kids = children_;
    // All are retained up front, because one child's handler may remove a later sibling and drop
    // its last reference.
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        // Skips children that a handler has moved away or has already entered.
        if (c->parent_ == this && !c->running_) c->onEnter();
        c->release();
    }
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
        c->release();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->parent_ == this) c->onExitTransitionDidStart();
        c->release();
    }
}

void Node::onExit() {
    bool wasActive = isActive();
    // Cleared before the children exit, so the parent turns inactive first and a child added by an
    // exit handler is not entered.
    running_ = false;
    refreshActive(wasActive);
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->parent_ == this && c->running_) c->onExit();
        c->release();
    }
}

void Node::cleanup() {
    // Only actions and timers end here; the running state, the pause flag and the child links stay
    // as they are.
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        c->cleanup();
        c->release();
    }
}

void Node::pause() {
    bool wasActive = isActive();
    // On a node that is not running this only stores the flag. The node then stays inactive when
    // it enters, until resume() is called.
    paused_ = true;
    refreshActive(wasActive);
}

void Node::resume() {
    bool wasActive = isActive();
    paused_ = false;
    refreshActive(wasActive);
}

void Node::pauseRecursive() {
    pause();
    // Walks the live list, not a copy, so pause() and onActiveChanged() overrides must not add or
    // remove children during the walk.
    for (Node* c : children_) c->pauseRecursive();
}

void Node::resumeRecursive() {
    resume();
    for (Node* c : children_) c->resumeRecursive();
}

// Callers take isActive() before changing a flag and pass it in, so the hook runs on real changes
// only. Entering while paused goes from inactive to inactive and calls nothing.
void Node::refreshActive(bool wasActive) {
    bool active = isActive();
    if (active != wasActive) onActiveChanged(active);
}

void Node::onActiveChanged(bool) {}

// ---- timers

void Node::scheduleUpdateWithPriority(int priority) {
    getScheduler()->scheduleNodeUpdate(this, priority);
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    if (key == kUpdateKey) {
        PLOG_E("engine", "schedule: a timer needs a key");
        return;
    }
    Scheduler* s = getScheduler();
    s->bindNode(this, this);
    // The node itself is the target, which is how unschedule(), isScheduled() and
    // unscheduleAllCallbacks() find the timer again.
    s->schedule(callback, this, interval, repeat, delay, false, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    // A repeat count of 0 means no further calls after the first one.
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { getScheduler()->unscheduleAllForTarget(this); }

bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }

// ---- actions

Action* Node::runAction(Action* action) {
    if (!action) {
        PLOG_E("engine", "runAction: null action");
        return nullptr;
    }
    getActionManager()->addAction(action, this, false);
    return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { getActionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { getActionManager()->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return getActionManager()->getNumberOfRunningActionsInTarget(this); }

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }
EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

// ---- drawing records

void Node::setGLProgram(GLProgram* program) {
    if (!program) {
        setGLProgramState(nullptr);
        return;
    }
    // Setting the same program again keeps the present state object instead of replacing it with a
    // new one.
    if (programState_ && programState_->getGLProgram() == program) return;
    setGLProgramState(GLProgramState::create(program));
}

GLProgram* Node::getGLProgram() const { return programState_ ? programState_->getGLProgram() : nullptr; }

void Node::setGLProgramState(GLProgramState* state) { setRetained(programState_, state); }

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    // Returning here hides the whole subtree, whatever the children's own visible flags say.
    if (!visible_) return;
    AffineTransform world = parentTransform.after(getNodeToParentTransform());
    size_t i = 0;
    // Stops at the first child with z of 0 or more, and the second loop goes on from the same
    // index. With children of z -2, -1, 0 and 3, two are visited before this node draws and two
    // after.
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) children_[i]->visit(renderer, world, parentFlags);
    draw(renderer, world, parentFlags);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world, parentFlags);
}

void Node::visit() {
    if (RenderTexture* rt = RenderTexture::current()) rt->recordVisit(this);
    // Starting from the parent's world transform gives a node visited on its own the same
    // placement as a walk from the root; a node without a parent starts from identity.
    AffineTransform parent = parent_ ? parent_->getNodeToWorldTransform() : AffineTransform::IDENTITY;
    visit(Director::getInstance()->getRenderer(), parent, 0);
}

// A plain node adds no render commands; subclasses with content override this.
void Node::draw(Renderer*, const AffineTransform&, uint32_t) {}

} // namespace engine
