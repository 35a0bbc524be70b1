// Timers: when they fire, what dt they get, unscheduling from callbacks,
// pause, the time scale and the director's frame order.
#include "EngineFixture.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Scheduler.h"
#include "engine/Sequence.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

// One row of the timing table: a timer with these settings is run for a number of equal frames,
// and the callback must run on exactly the frames in fireFrames, with the matching dt in fireDts.
// The two lists go in pairs, so they need the same length.
struct TimerCase {
    const char* name;
    float interval;
    // Runs after the first one: 2 gives three runs and 0 gives one.
    unsigned repeat;
    // Replaces the interval for the first wait when above zero; it is not added to it.
    float delay;
    float dt;
    int frames;
    // Frame numbers count from 1.
    std::vector<int> fireFrames;
    std::vector<float> fireDts;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TimerCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }

class TimerTiming : public EngineTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTiming, FiresOnTheRightFramesWithTheTimeSinceItsLastRun) {
    const TimerCase& c = GetParam();
    Scene* scene = runScene();
    int frameNo = 0;
    std::vector<int> frames;
    std::vector<float> dts;
    // The callback reads frameNo by reference, so it records the number of the frame that is
    // running at the time, not the value at scheduling.
    scene->schedule(
        [&](float dt) {
            frames.push_back(frameNo);
            dts.push_back(dt);
        },
        c.interval, c.repeat, c.delay, "t");
    // The loop uses the outer frameNo rather than a variable of its own, because that is the one
    // the callback sees.
    for (frameNo = 1; frameNo <= c.frames; ++frameNo) frame(c.dt);
    EXPECT_EQ(frames, c.fireFrames);
    // An exact comparison of floats works here because the frame times, 0.25 and 1, and their sums
    // are exact in binary. A new row with a dt such as 0.1 belongs in the table with a tolerance
    // below.
    EXPECT_EQ(dts, c.fireDts);
}

constexpr unsigned kForever = Scheduler::REPEAT_FOREVER;

// The wait starts again from zero at each run. With an interval of 0.6 and frames of 0.25 the
// timer runs at 0.75 on frame 3 and then on frame 6; carrying the spare 0.15 over would bring the
// second run forward to frame 5, at 0.65. A frame of 1.0 holds four intervals of 0.25 but still
// gives one run, with dt 1.0. A delay of 1.0 ends on frame 4, and the one repeat follows an
// interval later, on frame 5.
INSTANTIATE_TEST_SUITE_P(
    Table, TimerTiming,
    ::testing::Values(
        TimerCase{"EveryFrameGetsTheFrameTime", 0.0f, kForever, 0.0f, 0.25f, 3, {1, 2, 3}, {0.25f, 0.25f, 0.25f}},
        TimerCase{"IntervalOfTwoFrames", 0.5f, kForever, 0.0f, 0.25f, 6, {2, 4, 6}, {0.5f, 0.5f, 0.5f}},
        TimerCase{"AtMostOncePerLongFrame", 0.25f, kForever, 0.0f, 1.0f, 3, {1, 2, 3}, {1.0f, 1.0f, 1.0f}},
        TimerCase{"UnevenIntervalGetsTheWholeWait", 0.6f, kForever, 0.0f, 0.25f, 6, {3, 6}, {0.75f, 0.75f}},
        TimerCase{"RepeatCountsExtraRuns", 0.25f, 2, 0.0f, 0.25f, 6, {1, 2, 3}, {0.25f, 0.25f, 0.25f}},
        TimerCase{"DelayBeforeTheFirstRun", 0.25f, 1, 1.0f, 0.25f, 8, {4, 5}, {1.0f, 0.25f}},
        TimerCase{"OnceAfterADelay", 0.0f, 0, 0.5f, 0.25f, 5, {2}, {0.5f}}));

// Float frame times do not add up exactly (1/60 is not a float): a wait of a
// whole number of frames still fires on that frame, every time.
struct FrameRateCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    int fps;
    // Must not be empty, as its last entry decides how long the test runs.
    std::vector<int> fireFrames;
};

void PrintTo(const FrameRateCase& c, std::ostream* os) { *os << c.name; }

class TimerAtFrameRate : public EngineTest, public ::testing::WithParamInterface<FrameRateCase> {};

TEST_P(TimerAtFrameRate, WholeNumberOfFramesFiresOnThatFrame) {
    const FrameRateCase& c = GetParam();
    Scene* scene = runScene();
    int frameNo = 0;
    std::vector<int> fired;
    std::vector<float> dts;
    scene->schedule(
        [&](float dt) {
            fired.push_back(frameNo);
            dts.push_back(dt);
        },
        c.interval, c.repeat, c.delay, "t");
    const float dt = 1.0f / static_cast<float>(c.fps);
    // Two frames past the last expected run, so that a run too many would be seen. The endless
    // timers in the table are not due again that soon: after frame 15 at 50 fps the next run of a
    // tenth is on frame 20.
    const int last = c.fireFrames.back() + 2;
    for (frameNo = 1; frameNo <= last; ++frameNo) frame(dt);
    EXPECT_EQ(fired, c.fireFrames);
    for (size_t i = 0; i < dts.size(); ++i) {
        // The first run ends the delay if there is one, the later runs end an interval: with a
        // delay of 1.5 and an interval of 0.8 the expected dts are 1.5 and then 0.8.
        const float wait = i == 0 && c.delay > 0.0f ? c.delay : c.interval;
        // The dt is a sum of inexact frame times, so it gets a tolerance, but a tight one: after
        // 500 frames the sum must be within 0.00001 of 10, where neighbouring floats are about
        // 0.000001 apart.
        EXPECT_NEAR(dts[i], wait, 1e-5f) << "run " << i;
    }
}

// The expected frames are the wait times the frame rate: 0.1 at 60 fps is 6 frames. With a delay,
// 1.5 * 60 gives frame 90, and 0.8 * 60 = 48 more gives frame 138. A sum that ends a hair under
// the wait must not push the run to the next frame.
INSTANTIATE_TEST_SUITE_P(
    Table, TimerAtFrameRate,
    ::testing::Values(FrameRateCase{"TenthAtSixtyFps", 0.1f, kForever, 0.0f, 60, {6, 12, 18, 24}},
                      FrameRateCase{"TenthAtFiftyFps", 0.1f, kForever, 0.0f, 50, {5, 10, 15}},
                      FrameRateCase{"OneSecondAtSixtyFps", 1.0f, 2, 0.0f, 60, {60, 120, 180}},
                      FrameRateCase{"TwoSecondsAtThirtyFps", 2.0f, 1, 0.0f, 30, {60, 120}},
                      FrameRateCase{"LongWaitAtFiftyFps", 10.0f, 0, 0.0f, 50, {500}},
                      FrameRateCase{"DelayThenIntervalAtSixtyFps", 0.8f, 1, 1.5f, 60, {90, 138}},
                      FrameRateCase{"OnceAfterADelayAtFiftyFps", 0.0f, 0, 0.6f, 50, {30}}));

using Timers = EngineTest;

TEST_F(Timers, UnscheduleFromInsideItsOwnCallback) {
    Scene* scene = runScene();
    int runs = 0;
    scene->schedule(
        [&](float) {
            ++runs;
            // Removes the timer whose callback is running. Frames 2 and 3 then find nothing to
            // run, which leaves the count at 1.
            scene->unschedule("t");
        },
        "t");
    frames(3, 0.1f);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(scene->isScheduled("t"));
}

TEST_F(Timers, UnscheduleAnotherTargetFromACallbackStopsItThisFrame) {
    Scene* scene = runScene();
    Node* other = Node::create();
    scene->addChild(other);
    std::vector<std::string> order;
    // Scheduled before the other node's timer, so it runs first in frame 1 and removes that timer
    // before its turn comes. If the removal waited for the end of the frame, "second" would appear
    // once in the log. In frame 2 the same call finds nothing left to remove.
    scene->schedule(
        [&](float) {
            order.push_back("first");
            other->unscheduleAllCallbacks();
        },
        "a");
    other->schedule([&](float) { order.push_back("second"); }, "b");
    frames(2, 0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "first"}));
}

// Between frames an unscheduled callback (and what it holds) goes at once,
// one target at a time, however many others there are; the rest keep their
// order, and a key can be scheduled again.
TEST_F(Timers, UnschedulingBetweenFramesFreesAtOnceAndKeepsTheOthersInOrder) {
    Scene* scene = runScene();
    Scheduler* scheduler = scene->getScheduler();
    // The later checks use the difference from these counts, so they hold whatever was scheduled
    // before the test.
    const size_t timersBefore = scheduler->timerCount();
    const size_t updatesBefore = scheduler->updateCount();
    constexpr int kNodes = 40;
    std::vector<Node*> nodes;
    std::vector<std::weak_ptr<int>> held;
    std::vector<int> fired;
    for (int i = 0; i < kNodes; ++i) {
        Node* n = Node::create();
        scene->addChild(n);
        // The local pointer ends with this pass of the loop, which leaves the callback as the
        // owner of the int. The weak pointer in held therefore expires exactly when the callback
        // is destroyed.
        auto token = std::make_shared<int>(i);
        held.push_back(token);
        n->schedule([&fired, token](float) { fired.push_back(*token); }, "t");
        n->scheduleUpdate();
        nodes.push_back(n);
    }
    // Even nodes lose their timer, and the odd neighbour is checked to still have its own. Reading
    // held[i + 1] stays in range because kNodes is even.
    for (int i = 0; i < kNodes; i += 2) {
        nodes[i]->unschedule("t");
        EXPECT_TRUE(held[i].expired()) << i;
        EXPECT_FALSE(held[i + 1].expired()) << i + 1;
    }
    // Takes the node's update away as well as its timer, while unschedule("t") above leaves the
    // update in place.
    nodes[1]->unscheduleAllCallbacks();
    EXPECT_TRUE(held[1].expired());
    EXPECT_FALSE(nodes[1]->isScheduled("t"));
    // The key is free again, but the new timer goes to the end of the order, so 100 is expected
    // after 39.
    nodes[0]->schedule([&fired](float) { fired.push_back(100); }, "t");
    // 40 timers, less the 20 even ones and node 1, plus the new one of node 0, make 20. Of the
    // updates just the one of node 1 is gone, which leaves 39.
    EXPECT_EQ(scheduler->timerCount() - timersBefore, static_cast<size_t>(kNodes / 2));
    EXPECT_EQ(scheduler->updateCount() - updatesBefore, static_cast<size_t>(kNodes - 1));
    frame(0.1f);
    std::vector<int> expected;
    // Starts at 3 because node 1 no longer has a timer.
    for (int i = 3; i < kNodes; i += 2) expected.push_back(i);
    expected.push_back(100);
    EXPECT_EQ(fired, expected);
}

TEST_F(Timers, TimerScheduledFromACallbackStartsNextFrame) {
    Scene* scene = runScene();
    std::vector<std::string> order;
    scene->scheduleOnce(
        [&](float) {
            order.push_back("outer");
            // The inner function may use order after the outer one is gone: a reference captured
            // through another reference capture refers to the test's own variable. The timer is
            // added in frame 1 and first runs in frame 2, with that frame's 0.5 as its dt.
            scene->schedule([&](float dt) { order.push_back("inner " + std::to_string(dt)); }, "inner");
        },
        0.0f, "outer");
    frames(2, 0.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner 0.500000"}));
}

TEST_F(Timers, TimerScheduledByAnActionStartsNextFrame) {
    Scene* scene = runScene();
    int frameNo = 0;
    std::vector<int> fired;
    // The action runs in frame 1, and the time of that frame does not count for the new timer. It
    // has waited 0.25 after frame 2 and 0.5 after frame 3; if frame 1 counted, it would fire on
    // frame 2.
    scene->runAction(CallFunc::create([&] { scene->scheduleOnce([&](float) { fired.push_back(frameNo); }, 0.5f, "once"); }));
    for (frameNo = 1; frameNo <= 4; ++frameNo) frame(0.25f);
    EXPECT_EQ(fired, std::vector<int>{3});  // 0.5 s after the call of frame 1
}

TEST_F(Timers, PauseStopsTheClockAndResumeGoesOn) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<float> dts;
    node->schedule([&](float dt) { dts.push_back(dt); }, 0.5f, "t");
    frame(0.25f);
    node->pause();
    // These frames last 1.0 s, twice the interval, and add nothing to the wait. The 0.25 from
    // before the pause is kept, so one more frame completes it and the callback gets 0.5, not 1.5.
    frames(4, 0.25f);
    EXPECT_TRUE(dts.empty());
    node->resume();
    frame(0.25f);
    EXPECT_EQ(dts, std::vector<float>{0.5f});
}

TEST_F(Timers, RecursivePauseReachesChildrenPlainPauseDoesNot) {
    Scene* scene = runScene();
    Node* parent = Node::create();
    Node* child = Node::create();
    scene->addChild(parent);
    parent->addChild(child);
    int parentRuns = 0, childRuns = 0;
    parent->schedule([&](float) { ++parentRuns; }, "p");
    child->schedule([&](float) { ++childRuns; }, "c");
    // Stops the parent's own timer; the child still runs in the next frame.
    parent->pause();
    frame(0.1f);
    EXPECT_EQ(parentRuns, 0);
    EXPECT_EQ(childRuns, 1);
    // Called on a parent that is paused already, and still has to reach the child.
    parent->pauseRecursive();
    frame(0.1f);
    EXPECT_EQ(childRuns, 1);
    parent->resumeRecursive();
    frame(0.1f);
    EXPECT_EQ(parentRuns, 1);
    EXPECT_EQ(childRuns, 2);
}

TEST_F(Timers, TimersOfNodesOffStageWait) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    int runs = 0;
    node->schedule([&](float) { ++runs; }, "t");
    // Without a parent nothing else is sure to keep the node alive, so the test holds a reference
    // until its last use of the node.
    node->retain();
    // With false the timer stays with the node but does not run while the node is off stage.
    // Adding the node back is enough to start it again.
    node->removeFromParentAndCleanup(false);
    frame(0.1f);
    EXPECT_EQ(runs, 0);
    scene->addChild(node);
    frame(0.1f);
    EXPECT_EQ(runs, 1);
    node->removeFromParent();  // with cleanup: the timer is gone
    EXPECT_FALSE(node->isScheduled("t"));
    node->release();
}

TEST_F(Timers, ACallbackReplacedWhileItRunsFinishesAndItsSuccessorRunsNextFrame) {
    Scene* scene = runScene();
    Scheduler* s = director()->getScheduler();
    int updateTarget = 0;
    std::vector<std::string> order;
    // Long captures live outside the function object: a callback freed while
    // it runs would read freed memory here.
    const std::string first(64, 'a'), second(64, 'b');
    scene->schedule(
        [&, first](float) {
            // Same target and same key, so this replaces the running callback. The line after it
            // reads a capture of the replaced function, which must therefore live until it
            // returns.
            scene->schedule([&, second](float) { order.push_back(second.substr(0, 1)); }, "t");
            order.push_back(first.substr(0, 1));
        },
        "t");
    // The same replacement for an update callback, where the target alone is the key.
    s->scheduleUpdate(
        [&, first](float) {
            s->scheduleUpdate([&, second](float) { order.push_back("u" + second.substr(0, 1)); }, &updateTarget, 0,
                              false);
            order.push_back("u" + first.substr(0, 1));
        },
        &updateTarget, 0, false);
    frames(2, 0.1f);
    // In frame 1 both old callbacks finish and neither successor runs yet; in frame 2 the
    // successors run. Updates go before timers, which puts the u entries first in both frames.
    EXPECT_EQ(order, (std::vector<std::string>{"ua", "a", "ub", "b"}));
    // The target is a plain local variable and no node, so it is unscheduled by hand before it and
    // the captured locals go out of scope.
    s->unscheduleAllForTarget(&updateTarget);
}

TEST_F(Timers, APauseOfATargetHoldsUntilResumedOrUnscheduled) {
    runScene();
    Scheduler* s = director()->getScheduler();
    int target = 0;
    int runs = 0;
    // The scheduler has to remember a pause for a target it has nothing for yet. The timer added
    // next asks not to be paused, and still waits.
    s->pauseTarget(&target);  // before it has any timer
    s->schedule([&](float) { ++runs; }, &target, 0.0f, false, "t");
    frame(0.1f);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(s->isTargetPaused(&target));
    s->resumeTarget(&target);
    frame(0.1f);
    EXPECT_EQ(runs, 1);
    // Paused when scheduled; everything of the target unscheduled forgets it.
    s->scheduleUpdate([&](float) { ++runs; }, &target, 0, true);
    frame(0.1f);
    EXPECT_EQ(runs, 1);
    s->unscheduleAllForTarget(&target);
    EXPECT_FALSE(s->isTargetPaused(&target));
    // Runs in the next frame because unscheduling everything dropped the pause along with the
    // callbacks.
    s->schedule([&](float) { ++runs; }, &target, 0.0f, false, "t");
    frame(0.1f);
    EXPECT_EQ(runs, 2);
    s->resumeTarget(&runs);  // never seen: nothing happens
    EXPECT_FALSE(s->isTargetPaused(&runs));
    s->unscheduleAllForTarget(&target);
}

TEST_F(Timers, TimeScaleScalesDt) {
    Scene* scene = runScene();
    std::vector<float> dts;
    scene->schedule([&](float dt) { dts.push_back(dt); }, "t");
    // The scale is applied to the frame time before timers see it: 0.25 * 3 = 0.75. Back at 1, the
    // next frame gives the plain 0.25.
    director()->getScheduler()->setTimeScale(3.0f);
    frame(0.25f);
    director()->getScheduler()->setTimeScale(1.0f);
    frame(0.25f);
    EXPECT_EQ(dts, (std::vector<float>{0.75f, 0.25f}));
}

TEST_F(Timers, UpdatesRunByPriorityBeforeTimers) {
    Scene* scene = runScene();
    std::vector<std::string> order;
    Scheduler* s = director()->getScheduler();
    int a = 0, b = 0, c = 0;
    // Scheduled in the reverse of the expected order, so the result can come from priority alone:
    // the lower number first, and timers after the updates. The ints serve just as three distinct
    // addresses.
    s->schedule([&](float) { order.push_back("timer"); }, &c, 0.0f, false, "t");
    s->scheduleUpdate([&](float) { order.push_back("late"); }, &a, 5, false);
    s->scheduleUpdate([&](float) { order.push_back("early"); }, &b, -5, false);
    frame(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "late", "timer"}));
    s->unscheduleAllForTarget(&a);
    s->unscheduleAllForTarget(&b);
    s->unscheduleAllForTarget(&c);
    (void)scene;
}

// A node's own update() keeps its place among the callbacks by priority and
// order, stops off stage, and gives way to a callback scheduled for the node.
class CountingNode : public Node {
public:
    // Must be set before the first frame in which the node updates, since update() uses it
    // unchecked.
    std::vector<std::string>* order = nullptr;
    std::string name;
    void update(float) override { order->push_back(name); }
};

TEST_F(Timers, NodeUpdatesKeepPriorityOrderAndGiveWayToACallback) {
    Scene* scene = runScene();
    std::vector<std::string> order;
    Scheduler* s = director()->getScheduler();
    // Makes a node that logs its name. The node is given to the pool with autorelease and added to
    // the scene, and its log is set before the update is scheduled.
    auto node = [&](const std::string& name, int priority) {
        auto* n = new CountingNode();
        n->init();
        n->autorelease();
        n->order = &order;
        n->name = name;
        scene->addChild(n);
        n->scheduleUpdateWithPriority(priority);
        return n;
    };
    int early = 0;
    CountingNode* late = node("late node", 5);
    s->scheduleUpdate([&](float) { order.push_back("early"); }, &early, -5, false);
    CountingNode* mid = node("mid node", 0);
    frame(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "mid node", "late node"}));
    order.clear();
    // Off stage the node's update stops, so "late node" is missing from the following frames.
    late->removeFromParent();
    // Uses the node itself as target, so the callback takes the place of the node's own update()
    // instead of running beside it.
    s->scheduleUpdate([&](float) { order.push_back("mid callback"); }, mid, 0, false);
    frame(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "mid callback"}));
    order.clear();
    // The other way round: scheduling the node's own update removes the callback.
    mid->scheduleUpdate();
    frame(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "mid node"}));
    s->unscheduleAllForTarget(&early);
}

TEST_F(Timers, FrameOrderIsPostedThenTimersThenSceneChangeThenPool) {
    Scene* scene = runScene();
    std::vector<std::string> order;
    struct Probe : Scene {
        std::vector<std::string>* log = nullptr;
        // Logs after the base class has entered, so "enter" marks a scene that is on stage.
        void onEnter() override {
            Scene::onEnter();
            log->push_back("enter");
        }
    };
    auto* next = new Probe();
    next->init();
    next->log = &order;
    scene->scheduleOnce(
        [&](float) {
            order.push_back("timer");
            director()->replaceScene(next);
        },
        0.0f, "t");
    // Posted after the timer was scheduled, yet expected before it, as posted functions run at the
    // start of the frame.
    director()->performFunctionInGameThread([&] { order.push_back("posted"); });
    frame(0.1f);
    // Gives up the reference that came with new. The director runs the scene by now and keeps it.
    next->release();
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "timer", "enter"}));
    EXPECT_EQ(director()->getRunningScene(), next);
}

TEST_F(Timers, DirectorPauseStopsTimersButNotPostedFunctions) {
    Scene* scene = runScene();
    int timer = 0, posted = 0;
    scene->schedule([&](float) { ++timer; }, "t");
    director()->pause();
    director()->performFunctionInGameThread([&] { ++posted; });
    frame(0.1f);
    EXPECT_EQ(timer, 0);
    EXPECT_EQ(posted, 1);
    director()->resume();
    // A second switch besides pause. The director has been resumed just before, so the timer's
    // count of 0 is due to the stopped animation.
    director()->stopAnimation();
    frame(0.1f);
    EXPECT_EQ(timer, 0);
    director()->startAnimation();
    frame(0.1f);
    EXPECT_EQ(timer, 1);
}

TEST_F(Timers, PostedFunctionsFromOtherThreadsRunInOrder) {
    runScene();
    std::vector<int> got;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // The number holds both the thread and the call: 2057 is call 57 of thread 2. The
            // inner function copies t and i because it runs after the loop has ended.
            for (int i = 0; i < 100; ++i) director()->performFunctionInGameThread([&, t, i] { got.push_back(t * 1000 + i); });
        });
    // Joining first means that all 400 calls are posted before the frame runs them. The functions
    // themselves run inside frame(), on this thread, so got needs no lock.
    for (auto& th : threads) th.join();
    frame(0.0f);
    ASSERT_EQ(got.size(), 400u);
    // Each thread's own calls keep their order.
    for (int t = 0; t < 4; ++t) {
        // Below the first possible value, which is 0 for thread 0. The order between different
        // threads is left open.
        int last = -1;
        for (int v : got)
            if (v / 1000 == t) {
                EXPECT_GT(v, last);
                last = v;
            }
    }
}

} // namespace
