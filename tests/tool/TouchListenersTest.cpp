// The touch listeners of the game's nodes: a node's own listener hands it
// exactly the phases its class declares, a blocker claims and swallows every
// touch, remove forgets the listener, and no node gets no listener.
#include "ToolFixture.h"

#include <string>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/EventDispatcher.h"
#include "engine/Layer.h"
#include "tool/TouchListeners.h"

namespace {

using Log = std::vector<std::string>;

// Declares every phase and claims every touch.
class AllPhases : public engine::Layer {
public:
    // The fields are set before init(), inside the creation callback. The name goes in front of
    // each entry, so two layers can write to one log and still be told apart.
    static AllPhases* create(Log* log, const std::string& name) {
        return engine::createWith<AllPhases>([&](AllPhases& a) {
            a.log = log;
            a.name = name;
            return a.init();
        });
    }
    // Returning true claims the touch; a listener that does not claim it gets no later phase of
    // that touch.
    bool onTouchBegan(engine::Touch*, engine::Event*) {
        log->push_back(name + " began");
        return true;
    }
    void onTouchMoved(engine::Touch*, engine::Event*) { log->push_back(name + " moved"); }
    void onTouchEnded(engine::Touch*, engine::Event*) { log->push_back(name + " ended"); }
    void onTouchCancelled(engine::Touch*, engine::Event*) { log->push_back(name + " cancelled"); }

    // Borrowed, not owned: it points at the fixture's log_.
    Log* log = nullptr;
    std::string name;
};

// Declares the start and the end of a touch only.
class BeganAndEnded : public engine::Layer {
public:
    // Same pattern as AllPhases, without a name because this layer is the only one logging when it
    // is used.
    static BeganAndEnded* create(Log* log) {
        return engine::createWith<BeganAndEnded>([&](BeganAndEnded& b) {
            b.log = log;
            return b.init();
        });
    }
    // Claims the touch, so its move and cancel would be delivered too if there were a handler for
    // them. That makes the gaps in the log meaningful.
    bool onTouchBegan(engine::Touch*, engine::Event*) {
        log->push_back("began");
        return true;
    }
    void onTouchEnded(engine::Touch*, engine::Event*) { log->push_back("ended"); }

    Log* log = nullptr;
};

class TouchListenersTest : public ToolEngineTest {
protected:
    static engine::EventDispatcher* events() { return engine::Director::getInstance()->getEventDispatcher(); }

    // One touch: its start, a move, then its end or its cancel.
    static void touch(int id, bool cancel = false) {
        // The three calls share one id, which is what ties them into a single touch. Each call of
        // this helper within a test uses a fresh id.
        const engine::Vec2 at(100, 100);
        events()->dispatchTouchBegan(id, at);
        events()->dispatchTouchMoved(id, at + engine::Vec2(5, 0));
        if (cancel)
            events()->dispatchTouchCancelled(id, at);
        else
            events()->dispatchTouchEnded(id, at);
    }

    // All layers of a test write here, so the order of the entries also shows who was asked first.
    Log log_;
};

TEST_F(TouchListenersTest, AnOwnListenerHandsOnExactlyThePhasesTheClassDeclares) {
    AllPhases* all = AllPhases::create(&log_, "all");
    scene_->addChild(all);
    engine::EventListenerTouchOneByOne* listener = TouchListeners::addOwn(all, false);
    ASSERT_NE(listener, nullptr);
    // Without a target argument the listener is bound to the owner itself.
    EXPECT_EQ(listener->getAssociatedNode(), all);
    EXPECT_FALSE(listener->isSwallowTouches());
    touch(1);
    touch(2, true);
    EXPECT_EQ(log_, (Log{"all began", "all moved", "all ended", "all began", "all moved", "all cancelled"}));

    log_.clear();
    // Takes the first layer and its listener out of play, so the log below holds entries of the
    // second layer only.
    all->removeFromParent();
    BeganAndEnded* two = BeganAndEnded::create(&log_);
    scene_->addChild(two);
    listener = TouchListeners::addOwn(two, true);
    EXPECT_TRUE(listener->isSwallowTouches());
    // The callbacks can be tested for being set: a phase the class does not declare leaves its
    // callback empty instead of pointing to a handler that does nothing.
    EXPECT_TRUE(listener->onTouchEnded);
    EXPECT_FALSE(listener->onTouchMoved);
    EXPECT_FALSE(listener->onTouchCancelled);
    touch(3);
    touch(4, true);
    // Touch 3 logs its start and end, its move is dropped. Touch 4 is cancelled, for which there
    // is no handler, so only its start is logged.
    EXPECT_EQ(log_, (Log{"began", "ended", "began"}));
}

TEST_F(TouchListenersTest, AnOwnListenerOnAnotherTargetTakesThatTargetsPlace) {
    AllPhases* behind = AllPhases::create(&log_, "behind");
    AllPhases* owner = AllPhases::create(&log_, "owner");
    engine::Layer* front = engine::Layer::create();
    // Layers added later lie in front and are asked first, so the order here is behind, owner,
    // front.
    scene_->addChild(behind);
    scene_->addChild(owner);
    scene_->addChild(front);
    TouchListeners::addOwn(behind, false);
    // Bound to the front layer, the owner's listener is asked first and swallows.
    EXPECT_EQ(TouchListeners::addOwn(owner, true, front)->getAssociatedNode(), front);
    touch(1);
    // The layer behind logs nothing, although its listener does not swallow and was registered
    // first: the touch was claimed and swallowed before reaching it.
    EXPECT_EQ(log_, (Log{"owner began", "owner moved", "owner ended"}));
}

TEST_F(TouchListenersTest, ABlockerSwallowsEveryTouchUntilItIsRemoved) {
    AllPhases* behind = AllPhases::create(&log_, "behind");
    engine::Layer* dim = engine::Layer::create();
    scene_->addChild(behind);
    scene_->addChild(dim);
    TouchListeners::addOwn(behind, false);
    // The Ref keeps hold of the listener so that it can be handed to remove() later.
    TouchListeners::Ref blocker(TouchListeners::blocker(dim));
    ASSERT_TRUE(blocker);
    // The dim layer was added after the one behind it, so its blocker gets the touch first.
    touch(1);
    EXPECT_TRUE(log_.empty());

    // Takes the reference by reference: it unregisters the listener and empties the variable,
    // which makes a repeated call harmless.
    TouchListeners::remove(blocker);
    EXPECT_FALSE(blocker);
    TouchListeners::remove(blocker);  // nothing held: nothing to do
    touch(2);
    EXPECT_EQ(log_, (Log{"behind began", "behind moved", "behind ended"}));

    // The same through a plain pointer, which remove() also sets to null so that no dangling
    // pointer stays behind.
    engine::EventListenerTouchOneByOne* raw = TouchListeners::blocker(dim);
    EXPECT_TRUE(events()->hasListener(raw));
    TouchListeners::remove(raw);
    EXPECT_EQ(raw, nullptr);
}

TEST_F(TouchListenersTest, NoTargetGetsNoListener) {
    EXPECT_EQ(TouchListeners::blocker(nullptr), nullptr);
    EXPECT_EQ(TouchListeners::add(nullptr, true, [](engine::Touch*, engine::Event*) { return true; }), nullptr);
    // Nobody claims the touch, which shows that the calls above registered nothing behind the null
    // they returned.
    EXPECT_FALSE(events()->dispatchTouchBegan(1, engine::Vec2(10, 10)));
    // Closes the touch begun above, so that id 1 is not left open in the shared dispatcher.
    events()->dispatchTouchEnded(1, engine::Vec2(10, 10));
}

} // namespace
