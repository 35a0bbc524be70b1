// Scene replacement order, reference counting and the test reset.
#include "EngineFixture.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/Scheduler.h"
#include "engine/Layer.h"
#include "engine/Sequence.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// LoggedScene writes here without a null check, even from its destructor, so it must point to a
// live vector for as long as any such scene exists.
std::vector<std::string>* g_log = nullptr;

// Logs its life cycle under a name.
class LoggedScene : public Scene {
public:
    explicit LoggedScene(std::string name) : name_(std::move(name)) {}
    // The returned scene belongs to the autorelease pool: a caller that passes it to the director
    // has nothing to release, and one that keeps it longer must retain it.
    static LoggedScene* make(const std::string& name) {
        auto* s = new LoggedScene(name);
        s->init();
        s->autorelease();
        return s;
    }
    ~LoggedScene() override { g_log->push_back(name_ + ":destroyed"); }
    // Entering logs after the base class has done its work and exiting logs before it, so an entry
    // stands outside whatever the base call triggers.
    void onEnter() override {
        Scene::onEnter();
        g_log->push_back(name_ + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        g_log->push_back(name_ + ":entered");
    }
    void onExitTransitionDidStart() override {
        g_log->push_back(name_ + ":exiting");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        g_log->push_back(name_ + ":exit");
        Scene::onExit();
    }

private:
    std::string name_;
};

class Scenes : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log = &log;
    }
    // The order matters: the base reset destroys the remaining scenes, whose destructors still
    // log. Clearing the pointer first would make them write through null.
    void TearDown() override {
        EngineTest::TearDown();
        g_log = nullptr;
    }
    std::vector<std::string> log;
};

// The first scene waits for a frame as well, so there is no running scene before it. After
// replaceScene the log is unchanged until the next frame, where A is gone completely before B
// enters.
TEST_F(Scenes, ReplacementTakesEffectInTheNextFrameOldExitsFirst) {
    director()->runWithScene(LoggedScene::make("A"));
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    frame(0.1f);
    ASSERT_NE(director()->getRunningScene(), nullptr);
    director()->replaceScene(LoggedScene::make("B"));
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:entered"}));
    frame(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:entered", "A:exiting", "A:exit", "A:destroyed",
                                             "B:enter", "B:entered"}));
}

TEST_F(Scenes, SecondReplacementInOneFrameWinsAndTheFirstIsNeverEntered) {
    director()->runWithScene(LoggedScene::make("A"));
    frame(0.1f);
    director()->replaceScene(LoggedScene::make("B"));
    director()->replaceScene(LoggedScene::make("C"));
    frame(0.1f);
    // No frame has run since B was made, so the pool still holds it after the director drops it.
    // It dies when the pool is emptied at the end of the frame, after C has entered.
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:entered", "A:exiting", "A:exit", "A:destroyed",
                                             "C:enter", "C:entered", "B:destroyed"}));
}

TEST_F(Scenes, OldScenesTimersAndActionsStopWithIt) {
    Scene* a = LoggedScene::make("A");
    director()->runWithScene(a);
    frame(0.1f);
    int ticks = 0, calls = 0;
    Node* n = Node::create();
    a->addChild(n);
    n->schedule([&](float) { ++ticks; }, "t");
    n->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; }), nullptr));
    director()->replaceScene(LoggedScene::make("B"));
    frames(10, 0.1f);
    // Timers run before the scene is swapped, so the old scene gets one last tick. The action has
    // covered only 0.1 s of its 0.5 s delay by then and never reaches the callback.
    EXPECT_EQ(ticks, 1);  // the frame of the change itself
    EXPECT_EQ(calls, 0);
}

// Children added to a parent that is not running wait, and enter together with it once it joins a
// running scene. Leaving stops the whole subtree even when cleanup is declined.
TEST_F(Scenes, ChildrenEnterAndExitWithTheirParent) {
    Scene* scene = runScene();
    Layer* layer = Layer::create();
    Node* inner = Node::create();
    layer->addChild(inner);
    EXPECT_FALSE(inner->isRunning());
    scene->addChild(layer);
    EXPECT_TRUE(inner->isRunning());
    layer->removeFromParentAndCleanup(false);
    EXPECT_FALSE(inner->isRunning());
}

using RefCounts = EngineTest;

// Both nodes start with the pool's count. The end of the frame takes it from each: the retained
// one drops from 2 to 1 and the other is destroyed.
TEST_F(RefCounts, AutoreleasedObjectsDieAtTheEndOfTheFrameUnlessRetained) {
    long before = Ref::liveCount();
    Node* kept = Node::create();
    kept->retain();
    Node::create();
    EXPECT_EQ(Ref::liveCount(), before + 2);
    frame(0.0f);
    EXPECT_EQ(Ref::liveCount(), before + 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(RefCounts, ParentsOwnChildrenAndRemovalReleasesAtOnce) {
    Scene* scene = runScene();
    long before = Ref::liveCount();
    Node* parent = Node::create();
    for (int i = 0; i < 5; ++i) parent->addChild(Node::create(), 0, i);
    scene->addChild(parent, 0, 99);
    // Empties the pool, so that the tree holds the only counts. Without this frame the removals
    // below would not free anything at once.
    frame(0.0f);
    // One parent and its five children; removing tag 2 frees one of them, and removing the parent
    // frees the remaining five objects.
    EXPECT_EQ(Ref::liveCount(), before + 6);
    parent->removeChildByTag(2);
    EXPECT_EQ(Ref::liveCount(), before + 5);
    scene->removeChildByTag(99);
    EXPECT_EQ(Ref::liveCount(), before);
}

// The callback removes the last owner of the node while the node's own action is being run.
// Something must hold the node until the call returns, or the action step would go on with freed
// memory.
TEST_F(RefCounts, NodeRemovedByItsOwnCallbackStaysAliveUntilTheCallbackReturns) {
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    frame(0.0f);  // only the scene holds it now
    bool ranAfter = false;
    n->runAction(Sequence::create(CallFunc::create([n] { n->removeFromParent(); }),
                                  CallFunc::create([&] { ranAfter = true; }), nullptr));
    frame(0.1f);
    EXPECT_FALSE(ranAfter);  // the cleanup stopped the sequence
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(RefCounts, ResetLeavesNothingBehind) {
    // Taken before runScene, so the scene itself must be gone as well.
    long before = Ref::liveCount();
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(DelayTime::create(5.0f));
    n->schedule([](float) {}, "t");
    // Belongs to no scene, so taking down the scene tree does not reach it; the reset has to drop
    // its running action too.
    Node* orphanWithAction = Node::create();
    orphanWithAction->runAction(DelayTime::create(5.0f));
    director()->getScheduler()->setTimeScale(4.0f);
    director()->reset();
    EXPECT_EQ(Ref::liveCount(), before);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getScheduler()->getTimeScale(), 1.0f);
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

} // namespace
