// Exact frame timing of actions: when each one finishes, when calls run,
// how left-over time carries into the next action.
#include "EngineFixture.h"

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionManager.h"
#include "engine/ActionTint.h"
#include "engine/ActionTransform.h"
#include "engine/Repeat.h"
#include "engine/Scheduler.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Collects what happened as "name@frame" strings in the order it happened. The test loop sets
// frame before each step, and the callbacks read it when they run, not when they are made.
struct Recorder {
    int frame = 0;
    std::vector<std::string> events;
    std::function<void()> mark(const std::string& name) {
        // The callback keeps a pointer to this recorder and its own copy of the name, so the
        // recorder must stay in place for as long as an action may still call it.
        return [this, name] { events.push_back(name + "@" + std::to_string(frame)); };
    }
};

// One row of the timing table: build makes the action, which then runs for the given number of
// frames of dt seconds each. The expected list is complete and ordered, so a missing "done" means
// that the action must still be running after the last frame.
struct TimingCase {
    const char* name;
    float dt;
    int frames;
    // A factory rather than a ready action, because the table is filled when the tests are
    // registered, before any fixture, node or recorder exists.
    std::function<Action*(Recorder&, Node*)> build;
    std::vector<std::string> expected;  // calls and "done@frame"
};

void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

FiniteTimeAction* delay(float d) { return DelayTime::create(d); }
FiniteTimeAction* call(Recorder& r, const char* n) { return CallFunc::create(r.mark(n)); }

class ActionTiming : public EngineTest, public ::testing::WithParamInterface<TimingCase> {};
using Actions = EngineTest;

// Steps the action frame by frame, counting from 1, and compares the whole event log at the end.
// Rows usually run a few frames past the expected end, so that a late or repeated call would show
// up as an extra event.
TEST_P(ActionTiming, FinishesAndCallsOnTheRightFrame) {
    const TimingCase& c = GetParam();
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    Recorder rec;
    node->runAction(c.build(rec, node));
    bool done = false;
    for (int i = 1; i <= c.frames; ++i) {
        // Set before the step, so that calls made inside frame() log the number of the frame in
        // progress.
        rec.frame = i;
        frame(c.dt);
        // Checked after the step, so "done" follows the calls of the same frame. The flag keeps it
        // to one entry, since the count stays at zero on the later frames.
        if (!done && node->getNumberOfRunningActions() == 0) {
            done = true;
            rec.events.push_back("done@" + std::to_string(i));
        }
    }
    EXPECT_EQ(rec.events, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ActionTiming,
    ::testing::Values(
        TimingCase{"MoveByEndsWhenElapsedReachesDuration", 0.25f, 4,
                   [](Recorder&, Node*) { return MoveBy::create(0.5f, Vec2(10, 0)); }, {"done@2"}},
        TimingCase{"DelayThenCallRunsOnTheSameFrame", 0.25f, 4,
                   [](Recorder& r, Node*) { return Sequence::create(delay(0.5f), call(r, "A"), nullptr); },
                   {"A@2", "done@2"}},
        TimingCase{"LeadingCallRunsOnTheFirstFrame", 0.25f, 4,
                   [](Recorder& r, Node*) {
                       // A call takes no time: A runs in the first step, which also feeds its 0.25
                       // s to the delay, so B is due at 0.5 s, on frame 2.
                       return Sequence::create(call(r, "A"), delay(0.5f), call(r, "B"), nullptr);
                   },
                   {"A@1", "B@2", "done@2"}},
        TimingCase{"LeftOverTimeReachesTheCallAfterTheDelay", 0.3f, 4,
                   [](Recorder& r, Node*) {
                       // Frame 2 reaches 0.6 s, past the first delay's end at 0.5 s. The second
                       // delay ends at 1.0 s, between frame 3 (0.9 s) and frame 4 (1.2 s), so B
                       // runs on frame 4.
                       return Sequence::create(delay(0.5f), call(r, "A"), delay(0.5f), call(r, "B"), nullptr);
                   },
                   {"A@2", "B@4", "done@4"}},
        TimingCase{"AllCallsOfOneFrameRunInOrder", 1.0f, 2,
                   [](Recorder& r, Node*) {
                       // The two delays need 0.5 s together and the single frame brings 1.0 s, so
                       // one step has to walk through all five actions without skipping a call.
                       return Sequence::create(call(r, "A"), delay(0.25f), call(r, "B"), delay(0.25f), call(r, "C"),
                                               nullptr);
                   },
                   {"A@1", "B@1", "C@1", "done@1"}},
        TimingCase{"RepeatCallsEachRound", 0.25f, 8,
                   [](Recorder& r, Node*) {
                       // Rounds end at 0.5, 1.0 and 1.5 s, which are frames 2, 4 and 6. Eight
                       // frames are run, so an unwanted fourth round would log A@8.
                       return Repeat::create(Sequence::create(delay(0.5f), call(r, "A"), nullptr), 3);
                   },
                   {"A@2", "A@4", "A@6", "done@6"}},
        TimingCase{"RepeatRunsSeveralRoundsInOneLongFrame", 1.25f, 3,
                   [](Recorder& r, Node*) {
                       // The first frame covers the round ends at 0.5 and 1.0 s and leaves 0.25 s
                       // for the third round, which ends at 1.5 s, within frame 2.
                       return Repeat::create(Sequence::create(delay(0.5f), call(r, "A"), nullptr), 3);
                   },
                   {"A@1", "A@1", "A@2", "done@2"}},
        TimingCase{"RepeatOfAnInstantRunsAllAtOnce", 0.25f, 2,
                   [](Recorder& r, Node*) { return Repeat::create(call(r, "A"), 3); },
                   {"A@1", "A@1", "A@1", "done@1"}},
        TimingCase{"RepeatForeverNeverFinishes", 0.25f, 6,
                   [](Recorder& r, Node*) {
                       // The list has no "done": after 1.5 s and three rounds the action must
                       // still be on the node.
                       return RepeatForever::create(Sequence::create(delay(0.5f), call(r, "A"), nullptr));
                   },
                   {"A@2", "A@4", "A@6"}},
        TimingCase{"SpawnEndsWithItsLongestAction", 0.25f, 6,
                   [](Recorder& r, Node*) {
                       // The inner sequence is over at 0.5 s, but the spawn stays on the node
                       // until the move ends at 1.0 s, on frame 4.
                       return Spawn::create(Sequence::create(delay(0.5f), call(r, "A"), nullptr),
                                            MoveBy::create(1.0f, Vec2(4, 0)), nullptr);
                   },
                   {"A@2", "done@4"}},
        TimingCase{"ZeroDelayEndsOnTheFirstFrame", 0.25f, 2,
                   [](Recorder&, Node*) { return DelayTime::create(0.0f); }, {"done@1"}},
        TimingCase{"EasedMoveKeepsItsDuration", 0.25f, 6,
                   [](Recorder&, Node*) { return EaseSineOut::create(MoveBy::create(1.0f, Vec2(8, 0))); },
                   {"done@4"}},
        TimingCase{"CallThatStopsItsSequenceEndsIt", 0.25f, 4,
                   [](Recorder& r, Node* n) {
                       // The second call removes the sequence from the node while that sequence is
                       // being stepped. The step must survive this and not go on to B.
                       return Sequence::create(call(r, "A"), CallFunc::create([n] { n->stopAllActions(); }),
                                               call(r, "B"), nullptr);
                   },
                   {"A@1", "done@1"}},
        TimingCase{"ActionStartedByACallStepsFromTheNextFrame", 0.25f, 5,
                   [](Recorder& r, Node* n) {
                       // Capturing r by value would copy the recorder and lose the events; a
                       // copied pointer still reaches the one the test reads.
                       Recorder* rp = &r;
                       return Sequence::create(delay(0.25f), CallFunc::create([rp, n] {
                                                   rp->events.push_back("start@" + std::to_string(rp->frame));
                                                   // Started during frame 1 but first stepped on frame
                                                   // 2, the new delay reaches 0.5 s on frame 3; a step
                                                   // on frame 1 would give B@2. The node is not without
                                                   // actions in between, so "done" comes only at frame
                                                   // 3.
                                                   n->runAction(Sequence::create(delay(0.5f), call(*rp, "B"), nullptr));
                                               }),
                                               nullptr);
                   },
                   {"start@1", "B@3", "done@3"}},
        // Float frame times: a duration of a whole number of frames ends on that frame.
        TimingCase{"OneSecondMoveAtSixtyFpsEndsOnFrameSixty", 1.0f / 60.0f, 62,
                   [](Recorder&, Node*) { return MoveBy::create(1.0f, Vec2(10, 0)); }, {"done@60"}},
        TimingCase{"TenthOfASecondDelaysAtFiftyFps", 1.0f / 50.0f, 12,
                   [](Recorder& r, Node*) {
                       // 0.1 s is five frames of 0.02 s, but neither number is exact in a float.
                       // Rounding in the summed time must not push A to frame 6 or B to frame 11.
                       return Sequence::create(delay(0.1f), call(r, "A"), delay(0.1f), call(r, "B"), nullptr);
                   },
                   {"A@5", "B@10", "done@10"}},
        TimingCase{"RepeatedDelayAtThirtyFpsKeepsItsBeat", 1.0f / 30.0f, 130,
                   [](Recorder& r, Node*) {
                       // Two seconds are 60 frames at 1/30 s. The second round must also take
                       // exactly 60, so a rounding error at the end of the first may not cost a
                       // frame.
                       return Repeat::create(Sequence::create(delay(2.0f), call(r, "A"), nullptr), 2);
                   },
                   {"A@60", "A@120", "done@120"}},
        TimingCase{"RepeatForeverAtFiftyFpsKeepsItsBeat", 1.0f / 50.0f, 30,
                   [](Recorder& r, Node*) {
                       // Each round is 0.2 / 0.02 = 10 frames, and three rounds show whether the
                       // beat drifts.
                       return RepeatForever::create(Sequence::create(delay(0.2f), call(r, "A"), nullptr));
                   },
                   {"A@10", "A@20", "A@30"}},
        TimingCase{"SpawnAtSixtyFpsEndsWithItsLongestAction", 1.0f / 60.0f, 125,
                   [](Recorder& r, Node*) {
                       // 0.8 s is 48 frames and 2.0 s is 120, so both the inner sequence and the
                       // spawn's own end are checked against rounding.
                       return Spawn::create(Sequence::create(delay(0.8f), call(r, "A"), nullptr),
                                            MoveBy::create(2.0f, Vec2(4, 0)), nullptr);
                   },
                   {"A@48", "done@120"}}));

TEST_F(Actions, StoppedSequenceNeverRunsItsPendingCalls) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    Action* seq = Sequence::create(delay(0.5f), CallFunc::create([&] { ++calls; }), nullptr);
    seq->setTag(7);
    node->runAction(seq);
    frame(0.25f);
    EXPECT_EQ(node->getActionByTag(7), seq);
    // Stopped at 0.25 s, halfway through the delay. The four frames that follow add a full second,
    // well past the moment when the call would have run.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    frames(4, 0.25f);
    EXPECT_EQ(calls, 0);
}

TEST_F(Actions, SequenceCarriesTheRemainderIntoTheNextMove) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(0, 100)), nullptr));
    frame(0.3f);
    // 0.3 s of a 0.5 s move is 60% of the way, so x is 60.
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.0f);
    frame(0.3f);  // 0.6 s: the first move is done, 0.1 s of the second has run
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    // 0.1 s of 0.5 s is a fifth of 100. The tolerance allows for the rounding in the carried
    // remainder.
    EXPECT_NEAR(node->getPositionY(), 20.0f, 1e-3f);
    // This brings the total to 1.2 s against a length of 1.0 s; the extra time must not carry the
    // node past its target.
    frames(2, 0.3f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
}

TEST_F(Actions, MoveEndsExactlyAtItsTargetAtSixtyFps) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(Sequence::create(MoveBy::create(1.0f, Vec2(100, 0)), MoveBy::create(1.0f, Vec2(0, 30)), nullptr));
    frames(60, 1.0f / 60.0f);
    // After exactly 60 frames the first move has arrived and y is still 0, so no leftover from
    // rounding has moved the second one.
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));
    frames(60, 1.0f / 60.0f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 30));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, ByActionsOnOneNodeAddUp) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    // Both moves change the same position in the same frames. Each has to add its own share to
    // where the node is now; writing a position worked out from its own start alone would wipe out
    // the other's progress.
    node->runAction(MoveBy::create(1.0f, Vec2(0, 50)));
    frames(4, 0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));
}

// A relative movement for the ByMovement test. The action is made inside the test body, when the
// engine fixture is already set up.
struct ByCase {
    const char* name;
    std::function<FiniteTimeAction*()> make;  // ends 100 to the right
};

void PrintTo(const ByCase& c, std::ostream* os) { *os << c.name; }

class ByMovement : public EngineTest, public ::testing::WithParamInterface<ByCase> {};

TEST_P(ByMovement, AddsUpWithAnotherMoveOnTheNode) {
    Scene* scene = runScene();
    Node* node = Node::create();
    // A start away from the origin shows that the movement is relative: x must end at 5 + 100 and
    // y at 5 + 50.
    node->setPosition(Vec2(5, 5));
    scene->addChild(node);
    node->runAction(GetParam().make());
    node->runAction(MoveBy::create(1.0f, Vec2(0, 50)));
    frames(4, 0.25f);
    EXPECT_NEAR(node->getPositionX(), 105.0f, 1e-3f);
    // The jump and the curve also move y on their way, but both must bring it back to zero offset,
    // leaving only the 50 of the second move.
    EXPECT_NEAR(node->getPositionY(), 55.0f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ByMovement,
    ::testing::Values(ByCase{"MoveBy", [] { return MoveBy::create(1.0f, Vec2(100, 0)); }},
                      ByCase{"JumpBy", [] { return JumpBy::create(1.0f, Vec2(100, 0), 30.0f, 2); }},
                      ByCase{"BezierBy",
                             [] {
                                 // The end point comes first. The two control points pull y up and
                                 // then down, without changing where the curve ends.
                                 return BezierBy::create(1.0f, BezierConfig{Vec2(100, 0), Vec2(20, 40), Vec2(80, -40)});
                             }}),
    [](const ::testing::TestParamInfo<ByCase>& i) { return std::string(i.param.name); });

TEST_F(Actions, EndValuesAreExact) {
    Scene* scene = runScene();
    Node* node = Node::create();
    node->setOpacity(200);
    scene->addChild(node);
    // Five actions of equal length act on different properties. The checks below allow no
    // tolerance for scale and rotation, so the last step must set the target itself and not a
    // value interpolated close to it.
    node->runAction(Spawn::create(MoveTo::create(0.3f, Vec2(7, -3)), ScaleTo::create(0.3f, -1.0f, 2.0f),
                                  RotateBy::create(0.3f, 90.0f), FadeOut::create(0.3f),
                                  TintTo::create(0.3f, Color3B(10, 20, 30)), nullptr));
    frames(3, 0.1f);
    EXPECT_EQ(node->getPosition(), Vec2(7, -3));
    EXPECT_EQ(node->getScaleX(), -1.0f);
    EXPECT_EQ(node->getScaleY(), 2.0f);
    EXPECT_EQ(node->getRotation(), 90.0f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, ReverseUndoesASequenceOfByActions) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    // Moves by 30 and doubles the scale in 1 s; its reverse takes another second to halve the
    // scale and move back, so the eight frames of 0.25 s cover both.
    Sequence* go = Sequence::create(MoveBy::create(0.5f, Vec2(30, 0)), ScaleBy::create(0.5f, 2.0f), nullptr);
    Sequence* back = go->reverse();
    ASSERT_NE(back, nullptr);
    node->runAction(Sequence::create(go, back, nullptr));
    frames(8, 0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(node->getScaleX(), 1.0f);
    // MoveTo names a target and not a distance, so there is no opposite move to build and the
    // result is null.
    EXPECT_EQ(MoveTo::create(1.0f, Vec2())->reverse(), nullptr);
}

TEST_F(Actions, TimeScaleSpeedsActionsUp) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    // Each 0.25 s frame now counts as 0.5 s: half of the 1 s move after one frame, all of it after
    // two.
    director()->getScheduler()->setTimeScale(2.0f);
    node->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    frame(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5.0f);
    frame(0.25f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, ActionsWaitWhileTheNodeIsPausedOrOffStage) {
    Scene* scene = runScene();
    Node* node = Node::create();
    // No parent holds the node yet, so this reference keeps it alive through the frame. It is
    // given back once the scene has the node.
    node->retain();  // kept off stage for a frame
    node->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    frame(0.5f);
    // The action is already on the node, but time off stage must not count: the next frame, with
    // the node in the scene, gives 5 and not 10.
    EXPECT_EQ(node->getPositionX(), 0.0f);
    scene->addChild(node);
    node->release();
    frame(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5.0f);
    node->pause();
    frame(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5.0f);
    node->resume();
    // Four frames of 0.5 s have passed, yet only the two spent on stage and unpaused count, which
    // is just the move's 1 s. Resuming goes on from 5 and does not restart.
    frame(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
}

TEST_F(Actions, RemoveSelfTakesTheNodeOutOnItsFrame) {
    Scene* scene = runScene();
    Node* node = Node::create();
    // The tag lets the test ask the scene for the node. After the removal the test holds no
    // reference of its own, so the node pointer should not be used.
    scene->addChild(node, 0, 5);
    node->runAction(Sequence::create(delay(0.5f), RemoveSelf::create(), nullptr));
    frame(0.25f);
    EXPECT_NE(scene->getChildByTag(5), nullptr);
    frame(0.25f);
    EXPECT_EQ(scene->getChildByTag(5), nullptr);
}

TEST_F(Actions, InstantVisibilityActions) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(Sequence::create(Hide::create(), delay(0.25f), Show::create(), Place::create(Vec2(3, 4)), nullptr));
    frame(0.1f);
    EXPECT_FALSE(node->isVisible());
    // 0.1 + 0.15 s completes the 0.25 s delay, and both Show and Place must run in that same step.
    frame(0.15f);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(3, 4));
}

TEST_F(Actions, BlinkRestoresVisibility) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    // Two blinks in 1 s take 0.5 s each: hidden for the first 0.25 s, shown for the second. At
    // 0.125 s the node is therefore hidden.
    node->runAction(Blink::create(1.0f, 2));
    frame(0.125f);
    EXPECT_FALSE(node->isVisible());
    frame(0.25f);  // 0.375: second half of the first blink
    EXPECT_TRUE(node->isVisible());
    // Brings the total to 1.125 s, past the end, where the node must be left visible.
    frames(3, 0.25f);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

} // namespace
