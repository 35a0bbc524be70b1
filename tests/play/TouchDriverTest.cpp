// The touch driver in-process: waits, taps, presses, drags and scripts on a
// small scene with a touch pad that records what it receives.
#include "PlayDriver.h"

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Layer.h"
#include "engine/NodeDump.h"
#include "engine/Rect.h"
#include "engine/Scene.h"
#include "TestSupport.h"
#include "engine/Touch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 200 x 100 pad that claims touches inside it and records each event in
// design coordinates.
class Pad : public engine::Layer {
public:
    // The name that type=Pad queries match and that the tree dump and the report print for this
    // node.
    const char* typeName() const override { return "Pad"; }
    bool init() override {
        if (!engine::Layer::init()) return false;
        setContentSize(engine::Size(200, 100));
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // The return value claims the touch. The moved, ended and cancelled handlers test no
        // position, so a finger claimed here is recorded wherever it goes afterwards.
        listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            // The box is in the scene's space and the touch in design coordinates. They compare
            // directly because the pad is a direct child of the scene: at position 100, 100 it
            // covers x 100 to 300 and y 100 to 200.
            if (!getBoundingBox().containsPoint(t->getLocation())) return false;
            note("began", t);
            return true;
        };
        listener->onTouchMoved = [this](engine::Touch* t, engine::Event*) { note("moved", t); };
        listener->onTouchEnded = [this](engine::Touch* t, engine::Event*) { note("ended", t); };
        listener->onTouchCancelled = [this](engine::Touch* t, engine::Event*) { note("cancelled", t); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        return true;
    }
    // Writes one entry as what, x, y and the director's frame count, such as "moved 125 112.5 @2".
    // The count is what lets a test tell events of one frame from events spread over several.
    void note(const char* what, engine::Touch* t) {
        events.push_back(std::string(what) + " " + engine::NodeDump::formatNumber(t->getLocation().x) + " " +
                         engine::NodeDump::formatNumber(t->getLocation().y) + " @" +
                         std::to_string(engine::Director::getInstance()->getTotalFrames()));
    }
    std::vector<std::string> events;
};

class TouchDriverTest : public ::testing::Test {
protected:
    // The globals are reset before anything is created, so the director's count starts anew. The
    // one frame run at the end is why untouched tests stand at framesRun 1 and why their first
    // events are stamped @1.
    void SetUp() override {
        testsupport::resetGlobals();
        scene_ = engine::Scene::create();
        pad_ = engine::createAutoreleased<Pad>();
        pad_->setPosition(100, 100);
        pad_->setName("pad");
        scene_->addChild(pad_, 0, 7);
        engine::Director::getInstance()->runWithScene(scene_);
        ASSERT_TRUE(play_.waitFrames(1));
    }
    void TearDown() override { testsupport::resetGlobals(); }

    // A node named name added to the scene after frames frames.
    void addLater(const std::string& name, float seconds) {
        // The callback runs in a later frame, when the caller's string may be gone, so name is
        // captured by copy. The delay is in seconds: 0.1f comes due after six frames of 1/60 s.
        scene_->scheduleOnce(
            [this, name](float) {
                auto* n = engine::Node::create();
                n->setName(name);
                scene_->addChild(n);
            },
            seconds, "addLater");
    }

    testsupport::PlayDriver play_;
    // Plain pointers that own nothing; the fixture never releases them, and TearDown only resets
    // the globals.
    engine::Scene* scene_ = nullptr;
    Pad* pad_ = nullptr;
};

TEST_F(TouchDriverTest, TapsAtAPointAndOnANodesCentre) {
    // A tap by point or by query runs no frame: began and ended carry the same stamp @1. A query
    // taps the node's centre, here 100 + 200 / 2 = 200 and 100 + 100 / 2 = 150.
    ASSERT_TRUE(play_.tap(engine::Vec2(110, 120)));
    EXPECT_TRUE(play_.lastPressClaimed());
    ASSERT_TRUE(play_.tap("type=Pad"));
    ASSERT_TRUE(play_.tap("tag=7 name=pad"));
    EXPECT_EQ(pad_->events, (std::vector<std::string>{"began 110 120 @1", "ended 110 120 @1", "began 200 150 @1",
                                                      "ended 200 150 @1", "began 200 150 @1", "ended 200 150 @1"}));
    // A tap that no listener claims still succeeds as a tap; only lastPressClaimed tells that the
    // point missed the pad.
    ASSERT_TRUE(play_.tap(engine::Vec2(10, 10)));
    EXPECT_FALSE(play_.lastPressClaimed());
}

TEST_F(TouchDriverTest, PressAndReleaseHappenSeparatelyAcrossFrames) {
    ASSERT_TRUE(play_.press("name=pad"));
    ASSERT_TRUE(play_.waitFrames(3));
    // Moving sends its event at once, without a frame. The stamp is the set-up's frame plus the
    // three waited, so @4, and the release without a point ends where the finger last was.
    ASSERT_TRUE(play_.move(engine::Vec2(150, 110)));
    ASSERT_TRUE(play_.release());
    EXPECT_EQ(pad_->events,
              (std::vector<std::string>{"began 200 150 @1", "moved 150 110 @4", "ended 150 110 @4"}));
    // The finger is already up, so a second release is a failure and not a silent success.
    EXPECT_FALSE(play_.release());
}

TEST_F(TouchDriverTest, DragMovesOncePerFrameToItsEnd) {
    // Each of the four steps is a quarter of the way, 25 across and 12.5 up. A frame runs before
    // each move, so the moves fall on frames 2 to 5, and the finger lifts in the frame of the last
    // move.
    ASSERT_TRUE(play_.drag(engine::Vec2(100, 100), engine::Vec2(200, 150), 4));
    EXPECT_EQ(play_.framesRun(), 5);
    EXPECT_EQ(pad_->events, (std::vector<std::string>{"began 100 100 @1", "moved 125 112.5 @2", "moved 150 125 @3",
                                                      "moved 175 137.5 @4", "moved 200 150 @5",
                                                      "ended 200 150 @5"}));
}

TEST_F(TouchDriverTest, WaitForNodeRunsFramesUntilItAppears) {
    addLater("late", 0.1f);
    // The wait ends with the first frame after which the query matches, so the limit of 30 is not
    // used up.
    ASSERT_TRUE(play_.waitForNode("name=late", 30));
    EXPECT_NE(play_.find("name=late"), nullptr);
    const long frames = play_.framesRun();
    EXPECT_EQ(frames, 7);  // the set-up's frame, then 0.1 s of frames of 1/60 s
    // Already there: no frame runs.
    ASSERT_TRUE(play_.waitForNode("name=late", 30));
    EXPECT_EQ(play_.framesRun(), frames);
}

TEST_F(TouchDriverTest, FailuresSayWhatWasMissingWithTheTree) {
    ::testing::AssertionResult waited = play_.waitForNode("type=UI_World", 12);
    // A wait that fails has run its whole limit, 12 frames on top of the set-up's one. Its message
    // holds both the query and the dump of the scene, so the log shows what was there instead.
    EXPECT_FALSE(waited);
    EXPECT_NE(std::string(waited.message()).find("no node type=UI_World after 12 frames"), std::string::npos)
        << waited.message();
    EXPECT_NE(std::string(waited.message()).find("Pad tag=7 name=\"pad\""), std::string::npos) << waited.message();
    EXPECT_EQ(play_.framesRun(), 13);

    ::testing::AssertionResult tapped = play_.tap("name=nothing");
    EXPECT_FALSE(tapped);
    EXPECT_NE(std::string(tapped.message()).find("no node name=nothing in the running scene"), std::string::npos);
    // A criterion the query does not know fails the tap like a missing node does, and neither puts
    // a finger down.
    EXPECT_FALSE(play_.tap("colour=red"));
    EXPECT_TRUE(pad_->events.empty());
}

TEST_F(TouchDriverTest, AScriptPlaysTheSameTouchesAndPrintsWhereItIs) {
    // The commands run against the same scene as direct calls. Only "wait 2" runs frames, which
    // moves the release from @1 to @3. A release with its own point ends there without a moved
    // event in between.
    ASSERT_TRUE(play_.runScript("# a tap, a held press and a dump\n"
                                "tap type=Pad\n"
                                "press 120 130\n"
                                "wait 2\n"
                                "release 130 130\n"
                                "report\n"
                                "dump\n"));
    EXPECT_EQ(pad_->events, (std::vector<std::string>{"began 200 150 @1", "ended 200 150 @1", "began 120 130 @1",
                                                      "ended 130 130 @3"}));
    // The output keeps the order of the commands: the report as one line of JSON, then the dump
    // exactly as NodeDump gives it for the scene. The scene was given neither name nor tag, hence
    // the empty name and -1.
    EXPECT_EQ(play_.output(),
              "{\"frames\":3,\"scene\":{\"type\":\"Scene\",\"name\":\"\",\"tag\":-1,\"children\":1,"
              "\"top\":\"Pad\",\"layers\":[\"Pad\"],\"topLayers\":[]}}\n" +
                  engine::NodeDump::dump(scene_));
}

TEST_F(TouchDriverTest, AScriptStopsAtItsFailingLine) {
    play::ScriptOutcome bad = play_.driver().runScript("wait 1\ntap 1\n");
    EXPECT_EQ(bad.exitCode(), 2);
    EXPECT_EQ(bad.line, 2);
    EXPECT_EQ(play_.framesRun(), 1);  // nothing ran

    // This script reads well and fails while running, which gives exit code 3. The text puts the
    // line number and the command before the reason.
    play::ScriptOutcome failed = play_.driver().runScript("wait 1\nwait-for name=x within 5\ntap 1 1\n");
    EXPECT_EQ(failed.exitCode(), 3);
    EXPECT_EQ(failed.line, 2);
    EXPECT_EQ(failed.text(), "line 2: wait-for: no node name=x after 5 frames");
    EXPECT_TRUE(pad_->events.empty());
}

TEST_F(TouchDriverTest, AStoppedLoopEndsTheScriptAndCancelsTheFinger) {
    int left = 3;
    // The callback runs one frame and returns whether the loop goes on. With left at 3 it returns
    // true, true, then false, so the third frame still runs and still counts in framesRun.
    play::TouchDriver driver([&left] {
        engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
        return --left > 0;
    });
    play::ScriptOutcome outcome = driver.runScript("press name=pad\nwait 10\nrelease\n");
    EXPECT_EQ(outcome.status, play::ScriptOutcome::Status::Stopped);
    // A loop that stops is no error of the script, so the exit code is that of success.
    EXPECT_EQ(outcome.exitCode(), 0);
    EXPECT_EQ(outcome.line, 2);
    EXPECT_EQ(driver.framesRun(), 3);
    EXPECT_FALSE(driver.fingerDown());
    ASSERT_EQ(pad_->events.size(), 2u);
    // rfind from position 0 tests for a prefix; the place and the frame of the cancel are left
    // open.
    EXPECT_EQ(pad_->events[1].rfind("cancelled", 0), 0u) << pad_->events[1];
}

// A check runs no frame: the node is there now, or a value of the report
// reads as written; else the script fails at its line and says what it met.
TEST_F(TouchDriverTest, AChecksNodeOrReportValueMustHoldAtItsLine) {
    // A path goes down by names and, in a list, by index from 0. A string is compared without its
    // quotes, a number by its digits, and a whole list by its JSON text, which the script line
    // must quote and escape.
    play::ScriptOutcome ok = play_.driver().runScript(
        "check type=Pad name=pad\ncheck report scene.top Pad\ncheck report scene.layers.0 Pad\n"
        "check report frames 1\ncheck report scene.layers \"[\\\"Pad\\\"]\"\ncheck report scene.tag -1\n");
    EXPECT_EQ(ok.status, play::ScriptOutcome::Status::Finished) << ok.text();
    EXPECT_EQ(play_.framesRun(), 1) << "no frame ran";
    struct Case {
        const char* script;
        const char* says;
    };
    // A missing path is named only as far as the first part not found: battle.outcome reports
    // "battle". A path that goes on below a string, as scene.top.type does, counts as missing too.
    for (const Case& c : {Case{"check name=gone\n", "line 1: check: no node name=gone in the running scene"},
                          Case{"check report scene.top Scene_World\n",
                               "line 1: check: report scene.top is \"Pad\", not \"Scene_World\""},
                          Case{"check report scene.layers.1 Pad\n", "line 1: check: the report has no scene.layers.1"},
                          Case{"check report battle.outcome win\n", "line 1: check: the report has no battle"},
                          Case{"check report scene.top.type Pad\n", "line 1: check: the report has no scene.top.type"}}) {
        const play::ScriptOutcome failed = play_.driver().runScript(c.script);
        EXPECT_EQ(failed.exitCode(), 3) << c.script;
        EXPECT_EQ(failed.text(), c.says);
    }
    // shown: the node and every node above it visible.
    EXPECT_EQ(play_.driver().runScript("check shown name=pad\ncheck shown type=Pad\n").status,
              play::ScriptOutcome::Status::Finished);
    // Hiding does not take the node out of the scene, so a plain check still finds it and only
    // "shown" fails.
    pad_->setVisible(false);
    EXPECT_EQ(play_.driver().runScript("check name=pad\n").status, play::ScriptOutcome::Status::Finished);
    EXPECT_EQ(play_.driver().runScript("check shown name=pad\n").text(),
              "line 1: check: no node name=pad shown in the running scene");
    pad_->setVisible(true);
    // The pad itself is visible again here; its hidden parent alone makes it count as not shown.
    scene_->setVisible(false);
    EXPECT_EQ(play_.driver().runScript("check type=Pad shown\n").text(),
              "line 1: check: no node type=Pad shown in the running scene");
    scene_->setVisible(true);
    // Replaces the source of the report for this driver. The text is read when the check runs, so
    // a broken report fails the script's line.
    play_.driver().setReport([] { return std::string("not json"); });
    EXPECT_EQ(play_.driver().runScript("check report a 1\n").text(),
              "line 1: check: the report is not a JSON object");
}

} // namespace
