/*
 * Delivers custom events and touches to registered listeners in a fixed order: negative
 * priorities, then scene-graph listeners from front to back, then positive priorities. listeners_
 * owns one reference to each listener, slot_ is the listener's index there, and byNode_ finds the
 * listeners of a node. Handlers may add or remove listeners during a call, so each dispatch works
 * on a retained copy of the list, and removed entries stay in place until the outermost dispatch
 * ends. A touch that a listener accepts becomes a Claim, and its later phases go to those claimers
 * alone.
 */
#include "engine/EventDispatcher.h"

#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/EventTouch.h"
#include "engine/GLView.h"
#include "engine/Node.h"
#include "log/PlatformLog.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

namespace {
// Passed to finishTouch as an int.
enum Phase { kMoved, kEnded, kCancelled };

// Where a node is drawn (later means more in front), as its path of places
// from the running scene down: at each level its place among its parent's
// children, the parent itself drawn between its children of negative z and
// the others. The paths of two nodes compare as the order in which a walk of
// the whole tree in drawing order meets them, without walking it. Empty for
// a node outside the running scene. Marks are kept by address for the
// look-up; nothing iterates them.
using DrawPath = std::vector<size_t>;
using DrawMarks = std::vector<std::pair<const Node*, DrawPath>>;

// Stops at the first child whose z isn't negative, so it counts rightly only while children are
// sorted by local z.
size_t negativeChildren(const Node* node) {
    const auto& children = node->getChildren();
    size_t i = 0;
    while (i < children.size() && children[i]->getLocalZOrder() < 0) ++i;
    return i;
}

DrawPath drawPath(const Node* node, const Node* scene) {
    // The last entry is the node's own place among its children. With children at z -1, 0 and 2,
    // the places are 0 for the first, 1 for the node itself, then 2 and 3.
    DrawPath path{negativeChildren(node)};
    for (const Node* n = node; n != scene; n = n->getParent()) {
        const Node* parent = n->getParent();
        // The climb reached a root other than the scene, so the node isn't in the running tree.
        if (!parent) return {};
        const auto& siblings = parent->getChildren();
        const size_t i = static_cast<size_t>(std::find(siblings.begin(), siblings.end(), n) - siblings.begin());
        // Children that aren't negative move up by one to leave room for the parent's own place.
        path.push_back(n->getLocalZOrder() < 0 ? i : i + 1);
    }
    // Entries were gathered from the node upwards, but comparison must start at the scene.
    std::reverse(path.begin(), path.end());
    return path;
}

bool byNode(const std::pair<const Node*, DrawPath>& m, const Node* n) {
    // std::less gives a total order for unrelated pointers, which the built-in < doesn't promise.
    return std::less<const Node*>()(m.first, n);
}

const DrawPath& markOf(const DrawMarks& marks, const Node* node) {
    // The node must be in marks, which must be sorted by address: the result is used without a
    // check.
    return std::lower_bound(marks.begin(), marks.end(), node, byNode)->second;
}

Vec2 toDesign(const Vec2& window) {
    Director* d = Director::getInstance();
    if (GLView* v = d->getOpenGLView()) return v->windowToDesign(window);
    // Without a view, only the y axis is flipped: at the default height of 640, a window y of 100
    // becomes 540.
    return Vec2(window.x, d->getWinSize().height - window.y);
}
} // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    compact();
}

// ---- registration

bool EventDispatcher::isListed(const EventListener* listener) const {
    // Compares the slot's content as well as its range, so an outdated slot number doesn't pass
    // for a listing.
    return listener->slot_ < listeners_.size() && listeners_[listener->slot_] == listener;
}

void EventDispatcher::addListener(EventListener* listener, Node* node, int fixedPriority) {
    if (!listener) {
        PLOG_E("engine", "event listener: null");
        return;
    }
    if (listener->isRegistered()) {
        PLOG_E("engine", "event listener: already added");
        return;
    }
    if (!listener->checkAvailable()) {
        PLOG_E("engine", "event listener: no callback");
        return;
    }
    // A listener removed during this dispatch and added again keeps its slot.
    if (!isListed(listener)) {
        // The list's own reference, given back when the slot is emptied or compacted.
        listener->retain();
        listener->slot_ = listeners_.size();
        listeners_.push_back(listener);
    }
    // A fresh serial on every registration puts a listener added again behind its equals.
    listener->attach(node, fixedPriority, nextSerial_++);
    if (node) byNode_[node].push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        PLOG_E("engine", "event listener: scene-graph priority needs a node");
        return;
    }
    addListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    // Priority 0 is how deliverable and orderedListeners recognise a scene-graph listener.
    if (fixedPriority == 0) {
        PLOG_E("engine", "event listener: fixed priority 0 is reserved for the scene graph");
        return;
    }
    addListener(listener, nullptr, fixedPriority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* l = EventListenerCustom::create(eventName, callback);
    addEventListenerWithFixedPriority(l, 1);
    // addListener can refuse the listener, for instance without a callback; the caller then gets
    // null.
    return l->isRegistered() ? l : nullptr;
}

void EventDispatcher::unindex(EventListener* listener) {
    auto it = byNode_.find(listener->getAssociatedNode());
    // Fixed-priority listeners are never indexed, so finding nothing here is normal.
    if (it == byNode_.end()) return;
    std::vector<EventListener*>& mine = it->second;
    mine.erase(std::remove(mine.begin(), mine.end(), listener), mine.end());
    if (mine.empty()) byNode_.erase(it);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->isRegistered() || !isListed(listener)) return;
    // Must come before detach(), since the index is looked up by the listener's node.
    unindex(listener);
    listener->detach();
    for (Claim& c : claims_) {
        auto it = std::find(c.claimers.begin(), c.claimers.end(), listener);
        if (it != c.claimers.end()) {
            c.claimers.erase(it);
            // Each claim holds its own reference to its claimers. Dropping it here means later
            // phases of the touch skip this listener.
            listener->release();
        }
    }
    // During a dispatch the listener stays in its slot, unregistered, and compact() releases it
    // afterwards.
    if (dispatching_) {
        // The dispatch may still hold its slot: it goes when the dispatch ends.
        dirty_ = true;
        return;
    }
    listeners_[listener->slot_] = nullptr;
    listener->slot_ = EventListener::kNoSlot;
    listener->release();
    // Compacts once more than half the slots are holes: of 10 slots, the fifth hole gives 10 > 10
    // and waits, the sixth gives 12 > 10. This spreads the cost of moving the list over many
    // removals.
    if (++holes_ * 2 > listeners_.size()) compact();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    auto it = byNode_.find(node);
    if (it != byNode_.end()) {
        // A copy, because each removal edits the indexed vector and the last one erases it.
        const std::vector<EventListener*> mine = it->second;
        for (EventListener* l : mine) removeEventListener(l);
    }
    if (recursive)
        for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    // Gathered first, because a removal may compact listeners_ while it is being walked.
    std::vector<EventListener*> named;
    for (EventListener* l : listeners_)
        if (l && l->isRegistered() && l->getType() == EventListener::Type::CUSTOM && l->getListenerId() == eventName)
            named.push_back(l);
    for (EventListener* l : named) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all;
    for (EventListener* l : listeners_)
        if (l && l->isRegistered()) all.push_back(l);
    for (EventListener* l : all) removeEventListener(l);
    // Claims also own their touch, so both kinds of reference are given back before the list is
    // cleared.
    for (Claim& c : claims_) {
        for (EventListener* l : c.claimers) l->release();
        c.touch->release();
    }
    claims_.clear();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    auto it = byNode_.find(node);
    if (it != byNode_.end())
        for (EventListener* l : it->second) l->setPaused(true);
    if (recursive)
        for (Node* child : node->getChildren()) pauseEventListenersForTarget(child, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    auto it = byNode_.find(node);
    if (it != byNode_.end())
        for (EventListener* l : it->second) l->setPaused(false);
    if (recursive)
        for (Node* child : node->getChildren()) resumeEventListenersForTarget(child, true);
}

void EventDispatcher::compact() {
    // Moving slots now could upset a dispatch in progress. dirty_ stays set, so the outermost
    // dispatch compacts when it ends.
    if (dispatching_) return;
    dirty_ = false;
    holes_ = 0;
    std::vector<EventListener*> dropped;
    // Drops empty slots and unregistered listeners, and notes the latter for release. Survivors
    // keep their relative order.
    auto keep = std::remove_if(listeners_.begin(), listeners_.end(), [&](EventListener* l) {
        if (!l) return true;
        if (l->isRegistered()) return false;
        dropped.push_back(l);
        return true;
    });
    listeners_.erase(keep, listeners_.end());
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->slot_ = i;
    // Released last, when the list and its slot numbers agree again, since a release may destroy
    // the listener.
    for (EventListener* l : dropped) {
        l->slot_ = EventListener::kNoSlot;
        l->release();
    }
}

size_t EventDispatcher::listenerCount() const {
    return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                             [](const EventListener* l) { return l && l->isRegistered(); }));
}

bool EventDispatcher::hasListener(const EventListener* listener) const {
    return listener && listener->isRegistered() && isListed(listener);
}

// ---- ordering

bool EventDispatcher::deliverable(const EventListener* l) const {
    // Checked just before each call and not only when the list is built, because an earlier
    // handler may have removed, disabled or paused this listener.
    if (!l->isRegistered() || !l->isEnabled() || l->isPaused()) return false;
    // Fixed-priority listeners don't depend on any node's state.
    if (l->getFixedPriority() != 0) return true;
    const Node* n = l->getAssociatedNode();
    return n && n->isRunning() && !n->isPaused();
}

std::vector<EventListener*> EventDispatcher::orderedListeners(const std::string& listenerId) const {
    std::vector<EventListener*> before, graph, after;
    for (EventListener* l : listeners_) {
        if (!l || !l->isRegistered() || l->getListenerId() != listenerId) continue;
        if (l->getFixedPriority() < 0) before.push_back(l);
        else if (l->getFixedPriority() > 0) after.push_back(l);
        else graph.push_back(l);
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        if (a->getFixedPriority() != b->getFixedPriority()) return a->getFixedPriority() < b->getFixedPriority();
        // Equal priorities go in order of registration; std::sort alone wouldn't keep it.
        return a->getSerial() < b->getSerial();
    };
    std::sort(before.begin(), before.end(), byPriority);
    std::sort(after.begin(), after.end(), byPriority);
    if (!graph.empty()) {
        DrawMarks marks;
        marks.reserve(graph.size());
        for (const EventListener* l : graph) marks.emplace_back(l->getAssociatedNode(), DrawPath());
        std::sort(marks.begin(), marks.end(), [](const auto& x, const auto& y) {
            return std::less<const Node*>()(x.first, y.first);
        });
        // Several listeners can share a node, so each node's path is worked out once. All paths
        // are still empty here, so entries for one node compare equal and merge.
        marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
        // With no running scene all paths stay empty, and every scene-graph listener is dropped
        // below.
        if (const Node* scene = Director::getInstance()->getRunningScene())
            for (auto& mark : marks) mark.second = drawPath(mark.first, scene);
        // Listeners of nodes outside the running scene get nothing.
        graph.erase(std::remove_if(graph.begin(), graph.end(),
                                   [&](const EventListener* l) { return markOf(marks, l->getAssociatedNode()).empty(); }),
                    graph.end());
        std::sort(graph.begin(), graph.end(), [&](const EventListener* x, const EventListener* y) {
            const DrawPath& px = markOf(marks, x->getAssociatedNode());
            const DrawPath& py = markOf(marks, y->getAssociatedNode());
            // Paths compare entry by entry. In a scene without negative children, the first child
            // has path {1, 0}, its own child {1, 1, 0} and the second child {2, 0}, so the second
            // child is called first, then the grandchild, then the first child.
            if (px != py) return px > py;  // front-most first
            return x->getSerial() < y->getSerial();
        });
    }
    std::vector<EventListener*> all;
    all.reserve(before.size() + graph.size() + after.size());
    all.insert(all.end(), before.begin(), before.end());
    all.insert(all.end(), graph.begin(), graph.end());
    all.insert(all.end(), after.begin(), after.end());
    return all;
}

// ---- custom events

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event || !enabled_) return;
    if (event->getType() != Event::Type::CUSTOM) {
        PLOG_E("engine", "dispatchEvent: touches are injected with dispatchTouch*");
        return;
    }
    auto* custom = static_cast<EventCustom*>(event);
    std::vector<EventListener*> list = orderedListeners(custom->getEventName());
    // Keeps every listener in the copy alive, even if a handler removes it before its turn.
    for (EventListener* l : list) l->retain();
    // A counter, not a flag, because a handler may dispatch another event.
    ++dispatching_;
    for (EventListener* l : list) {
        if (event->isStopped()) break;
        if (!deliverable(l)) continue;
        event->setCurrentTarget(l->getAssociatedNode());
        // The cast relies on listener ids: an event name must not equal the id used by touch
        // listeners.
        static_cast<EventListenerCustom*>(l)->invoke(custom);
    }
    --dispatching_;
    for (EventListener* l : list) l->release();
    // In a nested dispatch this returns at once and leaves the work to the outer one.
    if (dirty_) compact();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom* event = new EventCustom(eventName);
    event->setUserData(userData);
    // Handlers run before this returns, so userData has to stay valid only for the length of the
    // call, unless a handler keeps it.
    dispatchEvent(event);
    event->release();
}

// ---- touches

EventDispatcher::Claim* EventDispatcher::findClaim(int id) {
    for (Claim& c : claims_)
        if (c.touchId == id) return &c;
    return nullptr;
}

void EventDispatcher::dropClaim(int id) {
    for (size_t i = 0; i < claims_.size(); ++i) {
        if (claims_[i].touchId != id) continue;
        // Copied and erased before the releases, so claims_ is already consistent if one of them
        // destroys something.
        Claim c = claims_[i];
        claims_.erase(claims_.begin() + static_cast<long>(i));
        for (EventListener* l : c.claimers) l->release();
        c.touch->release();
        return;
    }
}

bool EventDispatcher::dispatchTouchBegan(int id, const Vec2& windowPoint) {
    if (!enabled_) return false;
    if (findClaim(id)) {
        PLOG_W("engine", "touch %d began again before it ended", id);
        // The earlier claimers get a cancel and the old claim is dropped, so an id has one claim
        // at a time.
        finishTouch(id, windowPoint, kCancelled);
    }
    // The reference from new passes to the claim when someone accepts the touch; otherwise it is
    // released below.
    Touch* touch = new Touch();
    touch->beginAt(id, toDesign(windowPoint), windowPoint);
    EventTouch* event = new EventTouch();
    event->setEventCode(EventTouch::EventCode::BEGAN);
    event->setTouches({touch});

    std::vector<EventListener*> list = orderedListeners(EventListenerTouchOneByOne::LISTENER_ID);
    for (EventListener* l : list) l->retain();
    std::vector<EventListener*> claimers;
    ++dispatching_;
    for (EventListener* l : list) {
        if (event->isStopped()) break;
        if (!deliverable(l)) continue;
        auto* t = static_cast<EventListenerTouchOneByOne*>(l);
        if (!t->onTouchBegan) continue;
        event->setCurrentTarget(l->getAssociatedNode());
        bool claimed = t->onTouchBegan(touch, event);
        // A listener that removed itself in its own callback can't claim the touch, since removal
        // has already gone through the claims.
        if (!claimed || !l->isRegistered()) continue;
        // A second reference, for the claim; the one taken for the list is released after the
        // loop.
        l->retain();
        claimers.push_back(l);
        if (t->isSwallowTouches()) break;  // read after began returned
    }
    --dispatching_;
    for (EventListener* l : list) l->release();
    event->release();
    bool any = !claimers.empty();
    if (any) {
        claims_.push_back(Claim{id, touch, claimers});
    } else {
        touch->release();
    }
    if (dirty_) compact();
    return any;
}

void EventDispatcher::finishTouch(int id, const Vec2& windowPoint, int phase) {
    Claim* claim = findClaim(id);
    // A touch nobody claimed has no later phases.
    if (!claim) return;
    Touch* touch = claim->touch;
    // Dropping the claim below, or a handler that removes all listeners, gives up the claim's hold
    // on the touch, so this call needs its own.
    touch->retain();
    touch->setTouchInfo(id, toDesign(windowPoint), windowPoint);
    // A copy, because removing a listener erases it from the claim's own vector.
    std::vector<EventListener*> list = claim->claimers;
    for (EventListener* l : list) l->retain();
    EventTouch* event = new EventTouch();
    event->setEventCode(phase == kMoved ? EventTouch::EventCode::MOVED
                                        : phase == kEnded ? EventTouch::EventCode::ENDED
                                                          : EventTouch::EventCode::CANCELLED);
    event->setTouches({touch});
    if (phase != kMoved) dropClaim(id);  // handlers may start a new touch with the id
    ++dispatching_;
    for (EventListener* l : list) {
        if (event->isStopped()) break;
        if (!l->isRegistered()) continue;
        // A claimer whose node left the scene gets nothing more; a paused one
        // still gets the rest of a touch it claimed, so it can let go.
        const Node* node = l->getAssociatedNode();
        if (l->getFixedPriority() == 0 && (!node || !node->isRunning())) continue;
        auto* t = static_cast<EventListenerTouchOneByOne*>(l);
        event->setCurrentTarget(l->getAssociatedNode());
        const auto& handler = phase == kMoved ? t->onTouchMoved : phase == kEnded ? t->onTouchEnded : t->onTouchCancelled;
        if (handler) {
            // Called through a copy, so a handler that replaces or clears its own callback doesn't
            // destroy the function it is running in.
            auto fn = handler;
            fn(touch, event);
        }
        if (t->isSwallowTouches()) break;
    }
    --dispatching_;
    for (EventListener* l : list) l->release();
    event->release();
    touch->release();
    if (dirty_) compact();
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& windowPoint) {
    // Moves are dropped while the dispatcher is disabled, but ends and cancels still pass, so
    // claimers can let go and the claim is released.
    if (enabled_) finishTouch(id, windowPoint, kMoved);
}

void EventDispatcher::dispatchTouchEnded(int id, const Vec2& windowPoint) { finishTouch(id, windowPoint, kEnded); }

void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& windowPoint) {
    finishTouch(id, windowPoint, kCancelled);
}

} // namespace engine
