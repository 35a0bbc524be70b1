// Touch dispatch: front-most first, fixed priorities, claiming, swallowing,
// listeners removed or added while a touch is being dispatched.
#include "EngineFixture.h"

#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/EventCustom.h"
#include "engine/GLView.h"
#include "engine/Layer.h"
#include "engine/TouchInput.h"
#include "engine/Touch.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The listeners made by listen() write "name:phase" into one shared log, so comparing the log
// checks who was called, for which phase and in what order.
class Touches : public EngineTest {
protected:
    std::vector<std::string> log;

    // A listener that logs each phase under a name and claims when asked.
    EventListenerTouchOneByOne* listen(const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The name and the claim are copied into the function, since the listener is used long
        // after listen() has returned. The returned claim decides whether the listener gets the
        // later phases.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        return l;
    }

    // The returned pointer is not an owning one: it is good as long as the parent keeps the node.
    Node* child(Node* parent, int z) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }

    EventDispatcher* events() { return director()->getEventDispatcher(); }
};

TEST_F(Touches, FrontMostDrawnNodeComesFirstAndFixedPrioritiesAroundIt) {
    Scene* scene = runScene();
    Node* back = child(scene, 0);
    Node* front = child(scene, 1);
    Node* under = child(front, -1);  // drawn before its parent
    // The drawing order is back, under, front, because a child of negative z is drawn before its
    // parent; touches go the other way. The listeners are added in a different order, so the
    // result cannot come from that. Nobody claims the touch, so it reaches them all, negative
    // fixed priorities before the scene graph and positive ones after it.
    events()->addEventListenerWithSceneGraphPriority(listen("back", false, false), back);
    events()->addEventListenerWithSceneGraphPriority(listen("under", false, false), under);
    events()->addEventListenerWithSceneGraphPriority(listen("front", false, false), front);
    events()->addEventListenerWithFixedPriority(listen("fixed+", false, false), 5);
    events()->addEventListenerWithFixedPriority(listen("fixed-", false, false), -5);
    TouchInput::tap(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"fixed-:began", "front:began", "under:began", "back:began",
                                             "fixed+:began"}));
}

// A deeper tree with children of negative, zero and positive z, equal z in
// the order added, a child moved to another z and the scene itself: the
// listeners go front-most first, the order a walk of the tree in drawing
// order (children of negative z, the node, the others) gives backwards.
TEST_F(Touches, DispatchOrderIsTheDrawingOrderBackwardsAtAnyDepth) {
    Scene* scene = runScene();
    std::vector<Node*> nodes{scene};
    const int zs[] = {0, -1, 2, 0, -3, 1, 0, -1, 5, 0, 2, -2, 0, 1, -1, 0, 3, 0, -4, 1, 0, 0, 2, -1};
    // Builds a fixed, uneven tree. The list grows by one in each pass, so the parent's index is (i
    // * 7) % (i + 1): passes 0 to 3 pick parents 0, 1, 2 and 1. The node of pass i gets index i +
    // 1.
    for (size_t i = 0; i < std::size(zs); ++i) nodes.push_back(child(nodes[(i * 7) % nodes.size()], zs[i]));
    // Moves two nodes after the tree is built, from z -3 to -6 and from 5 to 4, so the order must
    // follow a later change of z too.
    nodes[5]->setLocalZOrder(-6);
    nodes[9]->setLocalZOrder(4);
    std::vector<std::string> expected;
    std::function<void(Node*)> walk = [&](Node* n) {
        const auto& kids = n->getChildren();
        size_t i = 0;
        // Stops at the first child that is not negative, so it relies on getChildren() being
        // sorted by z. The second loop goes on from the same index, after the node itself.
        for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) walk(kids[i]);
        const size_t index = static_cast<size_t>(std::find(nodes.begin(), nodes.end(), n) - nodes.begin());
        // Inserting at the front turns the drawing order into the expected order of the touches.
        expected.insert(expected.begin(), "n" + std::to_string(index) + ":began");
        for (; i < kids.size(); ++i) walk(kids[i]);
    };
    walk(scene);
    // Listeners are added from the last node to the first, unlike the expected order. The
    // comparison comes before the decrement, so index 0 is included and the unsigned counter ends
    // cleanly.
    for (size_t i = nodes.size(); i-- > 0;)
        events()->addEventListenerWithSceneGraphPriority(listen("n" + std::to_string(i), false, false), nodes[i]);
    TouchInput::tap(10, 10);
    EXPECT_EQ(log, expected);
}

TEST_F(Touches, ListenersOfOneNodeGoInTheOrderAddedAndNodesOffTheSceneGetNothing) {
    Scene* scene = runScene();
    // The middle node has z 3, higher than shared's 2, but z counts among siblings. The whole
    // branch hangs on a node of z 0 and so lies behind shared.
    Node* deep = child(child(child(scene, 0), 3), -2);
    Node* shared = child(scene, 2);
    Node* loose = Node::create();  // never added to the scene
    // The node has no parent to hold it, so the test does. Its listener is also removed by hand at
    // the end, before the release.
    loose->retain();
    events()->addEventListenerWithSceneGraphPriority(listen("deep", false, false), deep);
    events()->addEventListenerWithSceneGraphPriority(listen("shared 1", false, false), shared);
    events()->addEventListenerWithSceneGraphPriority(listen("loose", false, false), loose);
    events()->addEventListenerWithSceneGraphPriority(listen("shared 2", false, false), shared);
    TouchInput::tap(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"shared 1:began", "shared 2:began", "deep:began"}));
    events()->removeEventListenersForTarget(loose);
    loose->release();
}

TEST_F(Touches, OnlyClaimersGetTheRestAndSwallowingStopsTheTouch) {
    Scene* scene = runScene();
    Node* a = child(scene, 2);
    Node* b = child(scene, 1);
    Node* c = child(scene, 0);
    events()->addEventListenerWithSceneGraphPriority(listen("a", false, true), a);  // swallows, but claims nothing
    events()->addEventListenerWithSceneGraphPriority(listen("b", true, false), b);
    events()->addEventListenerWithSceneGraphPriority(listen("c", true, true), c);
    TouchInput::began(0, 5, 5);
    TouchInput::moved(0, 6, 6);
    TouchInput::ended(0, 6, 6);
    // a returns false from began, so its swallow flag has no effect and it gets no further phase.
    // b claims without swallowing, which lets the touch go on to c, and both then follow it to the
    // end.
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "b:began", "c:began", "b:moved", "c:moved", "b:ended",
                                             "c:ended"}));
    log.clear();
    auto* s = listen("s", true, true);
    // Fixed priority -1 puts s before the whole scene graph. It claims and swallows, so b and c do
    // not even get a began for this tap.
    events()->addEventListenerWithFixedPriority(s, -1);
    TouchInput::tap(5, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"s:began", "s:ended"}));
}

TEST_F(Touches, SwallowFlagIsReadAfterBeganReturns) {
    Scene* scene = runScene();
    auto* first = EventListenerTouchOneByOne::create();
    first->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("first");
        // Set while the callback is still running. The dispatcher has to look at the flag after
        // the return; reading it before the call would let "second" have the touch.
        first->setSwallowTouches(true);
        return true;
    };
    events()->addEventListenerWithSceneGraphPriority(first, child(scene, 1));
    events()->addEventListenerWithSceneGraphPriority(listen("second", true, false), child(scene, 0));
    TouchInput::began(0, 1, 1);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    TouchInput::ended(0, 1, 1);
}

TEST_F(Touches, ListenerRemovingItselfOrAnotherDuringDispatch) {
    Scene* scene = runScene();
    Node* top = child(scene, 2);
    Node* mid = child(scene, 1);
    Node* low = child(scene, 0);
    EventListenerTouchOneByOne* lowListener = listen("low", true, false);
    auto* self = EventListenerTouchOneByOne::create();
    self->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("top:began");
        // The listener is removed while its own callback runs, and the following lines still use
        // the captures, so the function must live until it returns. Although it returns true, it
        // gets no ended.
        events()->removeEventListener(self);       // itself
        events()->removeEventListener(lowListener);  // one not yet called
        // Its priority would put it first, but a listener added during a dispatch waits for the
        // next touch. It shows up in the second tap, ahead of "mid".
        events()->addEventListenerWithFixedPriority(listen("added", true, false), -9);
        return true;
    };
    self->onTouchEnded = [&](Touch*, Event*) { log.push_back("top:ended"); };
    events()->addEventListenerWithSceneGraphPriority(self, top);
    events()->addEventListenerWithSceneGraphPriority(listen("mid", true, false), mid);
    events()->addEventListenerWithSceneGraphPriority(lowListener, low);
    // low is removed before its turn and logs nothing, so "mid" is the one listener left to follow
    // this touch to its end.
    TouchInput::began(0, 1, 1);
    TouchInput::ended(0, 1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"top:began", "mid:began", "mid:ended"}));
    log.clear();
    TouchInput::tap(1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"added:began", "mid:began", "added:ended", "mid:ended"}));
}

// Many nodes with listeners going in any order (a long list closed, rows
// rebuilt): each removal leaves the others as they were, in their order,
// with their pause, and a listener removed and added again in one dispatch
// keeps working.
TEST_F(Touches, ListenersOfManyNodesComeAndGoInAnyOrder) {
    Scene* scene = runScene();
    // Taken before any node or listener of the test exists, so the last check can show that they
    // are all freed again.
    const long before = Ref::liveCount();
    std::vector<Node*> rows;
    for (int i = 0; i < 300; ++i) {
        // The index is also the z, so a higher row is in front and is called earlier.
        rows.push_back(child(scene, i));
        events()->addEventListenerWithSceneGraphPriority(listen(std::to_string(i), false, false), rows.back());
    }
    events()->addEventListenerWithFixedPriority(listen("fixed", false, false), 1);
    for (int i = 0; i < 300; i += 2) rows[i]->removeFromParent();  // their listeners go with them
    // Takes rows 299, 297, 295, 293 and 291 away. With the 150 even rows gone, 145 rows remain,
    // and the fixed listener makes 146.
    for (int i = 299; i >= 290; i -= 2) rows[i]->removeFromParent();
    director()->mainLoop(0.0f);  // the pool lets them go
    EXPECT_EQ(events()->listenerCount(), 146u);
    events()->pauseEventListenersForTarget(rows[1]);
    EventListenerTouchOneByOne* again = listen("again", false, false);
    auto* remover = EventListenerTouchOneByOne::create();
    // Runs before the scene graph at priority -1 and takes "again" out and back in within the same
    // dispatch. The listener must still get this very touch.
    remover->onTouchBegan = [&](Touch*, Event*) {
        events()->removeEventListener(again);
        events()->addEventListenerWithSceneGraphPriority(again, rows[3]);
        return false;
    };
    events()->addEventListenerWithFixedPriority(remover, -1);
    events()->addEventListenerWithSceneGraphPriority(again, rows[3]);
    TouchInput::tap(10, 10);
    std::vector<std::string> expected;
    // Rows left are the odd ones up to 289. Row 3 is written separately because "again" follows
    // it, and row 1 is left out.
    for (int i = 289; i >= 5; i -= 2) expected.push_back(std::to_string(i) + ":began");
    expected.push_back("3:began");  // rows[3]'s own listener, then "again" (added anew: a later serial)
    expected.push_back("again:began");
    expected.push_back("fixed:began");
    EXPECT_EQ(log, expected);  // row 1 is paused
    log.clear();
    TouchInput::tap(10, 10);
    // The remover repeats its work in this tap, so the equal size shows that "again" was neither
    // lost nor doubled.
    EXPECT_EQ(log.size(), expected.size());
    // Goes through the odd rows below 290, the ones still in the scene; the other pointers in rows
    // belong to nodes that have been let go. "again" leaves together with row 3.
    for (int i = 1; i < 290; i += 2) rows[i]->removeFromParent();
    // Bound to no node, so it does not go with the rows and needs its own removal.
    events()->removeEventListener(remover);
    director()->mainLoop(0.0f);
    EXPECT_EQ(events()->listenerCount(), 1u);
    EXPECT_EQ(Ref::liveCount(), before + 1);  // the fixed listener
}

TEST_F(Touches, ClaimerRemovedMidTouchGetsNoEnd) {
    Scene* scene = runScene();
    Node* n = child(scene, 0);
    events()->addEventListenerWithSceneGraphPriority(listen("n", true, false), n);
    TouchInput::began(0, 1, 1);
    // The claim alone does not keep the listener: after this the touch it claimed goes on without
    // it, and neither moved nor ended is logged.
    n->removeFromParent();  // destroyed: its listener goes with it
    TouchInput::moved(0, 2, 2);
    TouchInput::ended(0, 2, 2);
    EXPECT_EQ(log, std::vector<std::string>{"n:began"});
}

TEST_F(Touches, PausedOffStageAndDisabledListenersGetNothing) {
    Scene* scene = runScene();
    Node* paused = child(scene, 0);
    Node* off = Node::create();
    off->retain();
    Node* disabled = child(scene, 0);
    events()->addEventListenerWithSceneGraphPriority(listen("paused", true, false), paused);
    events()->addEventListenerWithSceneGraphPriority(listen("off", true, false), off);
    auto* d = listen("disabled", true, false);
    events()->addEventListenerWithSceneGraphPriority(d, disabled);
    d->setEnabled(false);
    paused->pause();
    // tap() returns whether the touch was claimed. All three listeners would claim, so false means
    // that none of them was asked.
    EXPECT_FALSE(TouchInput::tap(1, 1));
    EXPECT_TRUE(log.empty());
    paused->resume();
    d->setEnabled(true);
    TouchInput::tap(1, 1);
    // "paused" and "disabled" log a began and an ended each. "off" has still not been added to the
    // scene and adds nothing.
    EXPECT_EQ(log.size(), 4u);
    off->release();
}

TEST_F(Touches, WindowCoordinatesGoThroughTheShowAllView) {
    GLView* view = GLView::createWithRect("t", Rect(0, 0, 1024, 768));
    director()->setOpenGLView(view);
    view->setDesignResolutionSize(960, 640, ResolutionPolicy::SHOW_ALL);
    Scene* scene = runScene();
    Vec2 got;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        got = t->getLocation();
        return false;
    };
    events()->addEventListenerWithSceneGraphPriority(l, scene);
    // Scale 1024/960; bars of (768 - 640*1024/960)/2 = 42.67 px above and below.
    TouchInput::began(0, 512.0f, 384.0f);
    EXPECT_NEAR(got.x, 480.0f, 1e-3f);
    EXPECT_NEAR(got.y, 320.0f, 1e-3f);
    // Window y grows downwards and world y upwards, so the lower edge of the picture, just above
    // the bottom bar, is y 0. The touch has a new id because touch 0 was never ended.
    TouchInput::began(1, 0.0f, 768.0f - 42.666668f);
    EXPECT_NEAR(got.x, 0.0f, 1e-3f);
    EXPECT_NEAR(got.y, 0.0f, 1e-3f);
}

TEST_F(Touches, TapNodeHitsTheCentreOfAScaledNode) {
    Scene* scene = runScene();
    Node* n = Node::create();
    n->setContentSize(Size(100, 50));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(Vec2(300, 200));
    n->setScale(2.0f);
    scene->addChild(n);
    Vec2 local;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        // The result is in the node's own units, without its scale and position: the centre of a
        // 100 x 50 node is (50, 25), although it covers 200 x 100 around (300, 200) on the stage.
        local = n->convertTouchToNodeSpace(t);
        return true;
    };
    events()->addEventListenerWithSceneGraphPriority(l, n);
    EXPECT_TRUE(TouchInput::tapNode(n));
    EXPECT_NEAR(local.x, 50.0f, 1e-3f);
    EXPECT_NEAR(local.y, 25.0f, 1e-3f);
}

TEST_F(Touches, CustomEventsByNameWithPriorityAndRemovalDuringDispatch) {
    Scene* scene = runScene();
    Node* n = child(scene, 0);
    std::vector<std::string> got;
    EventListenerCustom* second = nullptr;
    // Refers to second by reference because it is assigned further down; it is set by the time the
    // event is sent. Removing it here must stop it within the same dispatch, so "fixed" is not
    // logged.
    auto* graph = EventListenerCustom::create("go", [&](EventCustom* e) {
        // Reads the user data as a C string, so an event "go" that reaches this listener must
        // carry one. The later dispatch without data comes after the listener is removed.
        got.push_back(std::string("graph ") + static_cast<const char*>(e->getUserData()));
        events()->removeEventListener(second);
    });
    events()->addEventListenerWithSceneGraphPriority(graph, n);
    second = events()->addCustomEventListener("go", [&](EventCustom*) { got.push_back("fixed"); });
    events()->addCustomEventListener("other", [&](EventCustom*) { got.push_back("other"); });
    auto* early = EventListenerCustom::create("go", [&](EventCustom*) { got.push_back("early"); });
    events()->addEventListenerWithFixedPriority(early, -1);
    char data[] = "x";
    events()->dispatchCustomEvent("go", data);
    EXPECT_EQ(got, (std::vector<std::string>{"early", "graph x"}));
    // Removes the listeners of this one name, the scene graph one included; "other" keeps working.
    events()->removeCustomEventListeners("go");
    got.clear();
    events()->dispatchCustomEvent("go");
    events()->dispatchCustomEvent("other");
    EXPECT_EQ(got, std::vector<std::string>{"other"});
}

} // namespace
