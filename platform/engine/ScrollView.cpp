/*
 * Shows part of a child container through a fixed window, scrolling by changing the container's
 * position. A touch passes through onBegan, which claims it, onMoved, which adds its movement to
 * the offset, and onEnded, which lets relocate bring an out-of-range offset back. An animated
 * scroll has two halves that must start and stop together: a tagged action that moves the
 * container and a keyed callback that reports to the delegate. Direct offset changes and new
 * touches stop both halves first, so one source moves the container at a time.
 */
#include "engine/ScrollView.h"

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/NodeDump.h"
#include "log/PlatformLog.h"
#include "engine/ScrollViewDelegate.h"
#include "engine/Scheduler.h"
#include "engine/Sequence.h"
#include "engine/Touch.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The tag finds the moving action and the key finds the reporting callback. Starting and stopping
// must use the same pair, or one half would outlive the other.
constexpr int kAnimatedScrollTag = 0x5c01;
const char* kAnimatedScrollKey = "scrollview.animated";
} // namespace

ScrollView* ScrollView::create() { return create(Size(200.0f, 200.0f), nullptr); }

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* s = new ScrollView();
    s->initWithViewSize(viewSize, container);
    s->autorelease();
    return s;
}

ScrollView::~ScrollView() = default;

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    Layer::init();
    if (!container) {
        container = Layer::create();
        // A default container is as large as the window, so at scale 1 the lowest offset is 200 -
        // 200 = 0 and there is nothing to scroll until its size is set.
        container->setContentSize(viewSize);
    }
    setContainer(container);
    setViewSize(viewSize);
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(false);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onMoved(t); };
    listener_->onTouchEnded = [this](Touch*, Event*) { onEnded(); };
    // A cancelled touch ends the drag just as a lifted one does, so the content springs back in
    // both cases.
    listener_->onTouchCancelled = [this](Touch*, Event*) { onEnded(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
    return true;
}

std::string ScrollView::describe() const {
    Vec2 o = getContentOffset();
    return "view=(" + NodeDump::formatNumber(viewSize_.width) + "," + NodeDump::formatNumber(viewSize_.height) +
           ") offset=(" + NodeDump::formatNumber(o.x) + "," + NodeDump::formatNumber(o.y) + ")" +
           (touchEnabled_ ? "" : " touch=0");
}

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    // The base version is named on purpose: this class's own setContentSize resizes the container,
    // not the window.
    Node::setContentSize(size);
}

void ScrollView::setContainer(Node* container) {
    // Null is ignored, so a container once set can be replaced but not taken away.
    if (!container || container == container_) return;
    if (container_) removeChild(container_, true);
    container_ = container;
    container_->setIgnoreAnchorPointForPosition(false);
    // With the anchor at the origin corner the position is the scroll offset itself, and scaling
    // leaves that corner in place.
    container_->setAnchorPoint(Vec2(0.0f, 0.0f));
    addChild(container_);
    container_->setPosition(Vec2());
}

void ScrollView::setContentSize(const Size& size) {
    if (container_) container_->setContentSize(size);
}

// Callers get the container's size here, so code that needs the window must read viewSize_.
const Size& ScrollView::getContentSize() const {
    return container_ ? container_->getContentSize() : Node::getContentSize();
}

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2(); }

Vec2 ScrollView::maxContainerOffset() const { return Vec2(0.0f, 0.0f); }

// A view 200 wide over a container 500 wide gives -300 at scale 1 and -800 at scale 2. A container
// narrower than the view gives a positive value, which clamped() has to handle.
Vec2 ScrollView::minContainerOffset() const {
    if (!container_) return Vec2();
    const Size& c = container_->getContentSize();
    return Vec2(viewSize_.width - c.width * container_->getScaleX(), viewSize_.height - c.height * container_->getScaleY());
}

// The inner min keeps the lower bound from rising above the upper one. With a lower bound of -300,
// -350 becomes -300 and 20 becomes 0; with a small container the bound of 100 is cut to 0, which
// pins the content at 0.
Vec2 ScrollView::clamped(const Vec2& o) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return Vec2(std::max(std::min(o.x, hi.x), std::min(lo.x, hi.x)), std::max(std::min(o.y, hi.y), std::min(lo.y, hi.y)));
}

void ScrollView::notifyScroll() {
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

// The closing call of the sequence doesn't run when the action is stopped early, so the callback
// has to be unscheduled here as well.
void ScrollView::stopAnimatedScroll() {
    if (!container_) return;
    container_->stopActionByTag(kAnimatedScrollTag);
    unschedule(kAnimatedScrollKey);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (!container_) return;
    if (animated) {
        setContentOffsetInDuration(offset, BOUNCE_DURATION);
        return;
    }
    // A move still running would overwrite the new position on its next step.
    stopAnimatedScroll();
    container_->setPosition(bounceable_ ? offset : clamped(offset));
    notifyScroll();
}

// The target is fixed when the move starts; a later change of the container's size doesn't adjust
// it.
void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    if (!container_) return;
    stopAnimatedScroll();
    Vec2 target = bounceable_ ? offset : clamped(offset);
    // Actions run before timers in a frame, so on the last frame the reporting callback is removed
    // before its turn. The final position is therefore reported from here.
    Action* move = Sequence::create(MoveTo::create(duration, target), CallFunc::create([this] {
                                        unschedule(kAnimatedScrollKey);
                                        notifyScroll();
                                    }),
                                    nullptr);
    move->setTag(kAnimatedScrollTag);
    container_->runAction(move);
    // Every frame of the move tells the delegate.
    schedule([this](float) { notifyScroll(); }, kAnimatedScrollKey);
}

void ScrollView::setZoomScale(float scale) {
    // Written as a negated comparison so that NaN is refused along with zero and negative scales;
    // isNodeVisible divides by this scale.
    if (!container_ || !(scale > 0.0f)) return;
    container_->setScale(scale);
    if (delegate_) delegate_->scrollViewDidZoom(this);
}

float ScrollView::getZoomScale() const { return container_ ? container_->getScaleX() : 1.0f; }

void ScrollView::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (listener_) listener_->setEnabled(enabled);
    // Later moves and the end of the dropped touch are then ignored by the dragging_ checks.
    if (!enabled) dragging_ = false;
}

void ScrollView::setSwallowTouches(bool swallow) {
    if (listener_) listener_->setSwallowTouches(swallow);
}

bool ScrollView::isSwallowTouches() const { return listener_ && listener_->isSwallowTouches(); }

Rect ScrollView::getViewRect() const {
    Vec2 p = convertToWorldSpace(Vec2());
    // Opposite corners can swap under a mirrored parent, so the smaller coordinate becomes the
    // origin: corners at x 300 and 100 give x 100 and width 200.
    Vec2 q = convertToWorldSpace(Vec2(viewSize_.width, viewSize_.height));
    return Rect(std::min(p.x, q.x), std::min(p.y, q.y), std::abs(q.x - p.x), std::abs(q.y - p.y));
}

bool ScrollView::isNodeVisible(const Node* node) const {
    if (!node || !container_) return false;
    Vec2 offset = getContentOffset();
    float s = getZoomScale();
    // The window is expressed in the container's unscaled space. An offset of -300 at scale 2 with
    // a view 200 wide gives a window from 150, 100 wide. The node's box is compared as it is,
    // without conversion through further parents.
    Rect view(-offset.x / s, -offset.y / s, viewSize_.width / s, viewSize_.height / s);
    return view.intersectsRect(node->getBoundingBox());
}

bool ScrollView::onBegan(Touch* touch) {
    // A second finger is refused while the first one drags.
    if (!touchEnabled_ || dragging_ || !container_) return false;
    // A hidden ancestor hides this view too, although its own flag may still say visible.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (!getViewRect().containsPoint(touch->getLocation())) return false;
    stopAnimatedScroll();
    dragging_ = true;
    touchMoved_ = false;
    touchId_ = touch->getID();
    return true;
}

void ScrollView::onMoved(Touch* touch) {
    if (!dragging_ || touch->getID() != touchId_) return;
    // Both points are taken into the view's own space, where the container's position lives. Under
    // a parent scaled by 2, a finger movement of 20 scrolls by 10 and the content stays under the
    // finger.
    Vec2 now = convertToNodeSpace(touch->getLocation());
    Vec2 before = convertToNodeSpace(touch->getPreviousLocation());
    Vec2 delta = now - before;
    if (direction_ == Direction::HORIZONTAL) delta.y = 0.0f;
    else if (direction_ == Direction::VERTICAL) delta.x = 0.0f;
    else if (direction_ == Direction::NONE) delta = Vec2();
    // Movement purely across a locked axis ends here, so it neither marks the touch as moved nor
    // reaches the delegate.
    if (delta.isZero()) return;
    touchMoved_ = true;
    Vec2 next = getContentOffset() + delta;
    container_->setPosition(bounceable_ ? next : clamped(next));
    notifyScroll();
}

void ScrollView::onEnded() {
    if (!dragging_) return;
    dragging_ = false;
    touchId_ = -1;
    relocate();
}

void ScrollView::relocate() {
    Vec2 now = getContentOffset();
    Vec2 inside = clamped(now);
    // An offset in range comes back from clamped() unchanged, so the exact comparison starts no
    // needless animation.
    if (inside != now) setContentOffsetInDuration(inside, BOUNCE_DURATION);
}

} // namespace engine
