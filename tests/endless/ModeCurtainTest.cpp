// The door curtains of the endless and PVP screens: doors shut, dust, one
// screen change by mode behind closed doors, doors open; touches held off
// meanwhile; calls in the middle of a cycle; and a dust that is missing or
// would loop.
#include "ModeFixture.h"

#include <filesystem>

#include "AnimationEdits.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "endless/UI_Loading_WJ.h"
#include "pvp/UI_Loading_PVP.h"
#include "tool/AwaitedMovement.h"

namespace {

using engine::Vec2;
using modetest::kFrame;

// Runs every test on both curtain classes, with a touch-taking layer below and a mode table that
// records each change. A call to loading shows the curtain, adds its touch listener and shuts the
// doors; the dust plays, the mode's entry runs, and the doors open until the curtain is hidden and
// its listener gone. The tests step this cycle frame by frame and break into it at chosen points,
// reading the door positions to know the stage. The shared counters live in the fixture, so a test
// that runs several curtains clears them in between.
template <typename Curtain>
class ModeCurtainTest : public modetest::ModeFixture {
protected:
    void SetUp() override {
        ModeFixture::SetUp();
        // A screen under the curtain that takes the touches that reach it.
        below = engine::Layer::create();
        scene_->addChild(below, 0);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // Returning true claims the touch. The count therefore rises only for touches that the
        // curtain in front has not taken first.
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touchesBelow;
            return true;
        };
        below->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    }

    // A curtain as its screen makes it: hidden, above the screen's layers,
    // each mode's change counted and, when it runs, where the doors were.
    Curtain* makeCurtain() {
        Curtain* c = Curtain::create();
        if (!c) return nullptr;
        c->setVisible(false);
        // As a child drawn above its parent, the curtain comes before the layer in scene graph
        // order, so its listener is asked first.
        below->addChild(c, ModeCurtain::kCurtainZ);
        ModeCurtain::ModeTable table;
        for (int m = 0; m < ModeCurtain::kModes; ++m) {
            // The mode is captured by value, so each entry reports its own number. The doors are
            // examined inside the entry because they may already have moved by the time the test
            // looks.
            table[static_cast<size_t>(m)] = [this, c, m] {
                changes.push_back(m);
                shutWhenChanged.push_back(closed(c));
            };
        }
        c->setModeTable(table);
        return c;
    }

    // The left door shuts with its right side on the middle of the screen, the right door with its
    // left side there. The exact comparison works only because a closing step ends on these
    // positions and does not overshoot them.
    bool closed(const ModeCurtain* c) const {
        const float W = c->winSize.width;
        return c->leftDoor->getPositionX() == W / 2 - doorWidth(c) && c->rightDoor->getPositionX() == W / 2;
    }
    // Open doors stand just outside the screen, the left one a full door width beyond the edge.
    bool atRest(const ModeCurtain* c) const {
        return c->leftDoor->getPositionX() == -doorWidth(c) && c->rightDoor->getPositionX() == c->winSize.width;
    }
    static float doorWidth(const ModeCurtain* c) { return c->leftDoor->getContentSize().width; }

    // Frames until the doors are open again and the curtain idle.
    bool untilIdle(const ModeCurtain* c, int frames = 240) {
        // The limit turns a cycle that never ends into a failed check instead of a hanging test.
        for (int i = 0; i < frames; ++i) {
            step();
            if (!c->isVisible() && !c->touchListener) return true;
        }
        return false;
    }

    // The curtain that the package's dust, edited, plays; each edit is
    // written into a folder of its own.
    Curtain* curtainWithDust(const testsupport::AnimationEdit& edit, const std::string& folder) {
        std::string dust = "HuiChen";
        Tool::initXMLCache(dust, -1);  // the package's, so that the edited one takes its place
        const std::string path = dir_.path() + "/" + folder;
        std::filesystem::create_directories(path);
        // A null curtain tells the caller that the edited animation could not be added; the tests
        // assert on it.
        if (!testsupport::addEditedAnimation("HuiChen", path, "HuiChen", edit)) return nullptr;
        return makeCurtain();
    }

    engine::Layer* below = nullptr;
    int touchesBelow = 0;
    std::vector<int> changes;
    std::vector<bool> shutWhenChanged;
};

using Curtains = ::testing::Types<UI_Loading_WJ, UI_Loading_PVP>;
// The fixture's base depends on the type parameter, so the test bodies must reach its members
// through this->.
TYPED_TEST_SUITE(ModeCurtainTest, Curtains);

TYPED_TEST(ModeCurtainTest, RestsOpenHiddenAndIdle) {
    TypeParam* c = this->makeCurtain();
    ASSERT_NE(c, nullptr);
    const float W = c->winSize.width;
    const float H = c->winSize.height;
    const float dw = this->doorWidth(c);
    const float ew = c->leftEdge->getContentSize().width;
    const float dh = c->leftDoor->getContentSize().height;
    EXPECT_GT(dw, 0.0f);
    // Before the first cycle the mode is -1; a finished cycle leaves 0 instead.
    EXPECT_EQ(c->mode, -1);
    EXPECT_EQ(c->doorSpeed, 2500.0f);
    EXPECT_EQ(c->touchListener, nullptr);
    EXPECT_EQ(c->leftDoor->getPosition(), Vec2(-dw, H / 2));
    EXPECT_EQ(c->rightDoor->getPosition(), Vec2(W, H / 2));
    EXPECT_TRUE(c->rightDoor->isFlippedX());
    EXPECT_TRUE(c->rightEdge->isFlippedX());
    // The first two terms cancel, so the left edge rests ew / 2 from the left side of the screen,
    // the mirror image of the right edge at W - ew / 2.
    EXPECT_EQ(c->leftEdge->getPosition(), Vec2(-dw + dw + ew / 2, dh / 2));
    EXPECT_EQ(c->rightEdge->getPosition(), Vec2(W - ew / 2, dh / 2));
    EXPECT_EQ(c->leftEdge->getLocalZOrder(), 0);
    EXPECT_EQ(c->leftDoor->getLocalZOrder(), 1);
    ASSERT_NE(c->dustArm, nullptr);
    EXPECT_EQ(c->dustArm->getLocalZOrder(), 10);
    EXPECT_EQ(c->dustArm->getPosition(), Vec2(W / 2, H / 2));
    EXPECT_FALSE(c->dustArm->isVisible());
    EXPECT_TRUE(this->tapAt(Vec2(W / 2, H / 2)));
    EXPECT_EQ(this->touchesBelow, 1) << "an idle curtain lets touches through";
}

TYPED_TEST(ModeCurtainTest, ACycleRunsItsChangeOnceBehindClosedDoorsAndHoldsOffTouches) {
    TypeParam* c = this->makeCurtain();
    ASSERT_NE(c, nullptr);
    // Empties the recorded sounds, so that the next check sees only what loading plays.
    this->takeSounds();
    c->loading(2);
    EXPECT_EQ(this->takeSounds(), std::vector<std::string>{"a_DoorClose"});
    EXPECT_TRUE(c->isVisible());
    ASSERT_NE(c->touchListener, nullptr);
    EXPECT_EQ(c->mode, 2);
    const Vec2 centre(c->winSize.width / 2, c->winSize.height / 2);
    int frames = 0;
    while (!this->closed(c) && frames++ < 120) {
        this->step();
        // The tap counts as taken whether the curtain or the layer below gets it, so only
        // touchesBelow, checked after the cycle, tells the two apart.
        EXPECT_TRUE(this->tapAt(centre));
    }
    ASSERT_TRUE(this->closed(c));
    EXPECT_TRUE(c->dustArm->isVisible());
    EXPECT_TRUE(this->changes.empty()) << "the change waits for the dust";
    ASSERT_TRUE(this->untilIdle(c));
    EXPECT_EQ(this->changes, std::vector<int>{2});
    EXPECT_EQ(this->shutWhenChanged, std::vector<bool>{true});
    EXPECT_EQ(this->touchesBelow, 0);
    EXPECT_TRUE(this->atRest(c));
    EXPECT_EQ(c->mode, 0);
    EXPECT_FALSE(c->dustArm->isVisible());
    // Another second of frames would bring out a change that was scheduled twice.
    this->seconds(1.0f);
    EXPECT_EQ(this->changes.size(), 1u);
    EXPECT_TRUE(this->tapAt(centre));
    EXPECT_EQ(this->touchesBelow, 1);
}

TYPED_TEST(ModeCurtainTest, EachModeRunsItsOwnEntryAndAnOtherModeNoneButTheDoorsOpen) {
    TypeParam* c = this->makeCurtain();
    ASSERT_NE(c, nullptr);
    // Mode 0 has to work like the others, although 0 is also the value left after a cycle.
    for (int m : {3, 0, 1, 2}) {
        c->loading(m);
        ASSERT_TRUE(this->untilIdle(c)) << m;
    }
    EXPECT_EQ(this->changes, (std::vector<int>{3, 0, 1, 2}));
    platform::LogCapture log;
    // These lie just outside the table's range 0 to 3. The cycle must still finish, or the curtain
    // would stay shut and hold the touches.
    for (int m : {4, -1}) {
        c->loading(m);
        ASSERT_TRUE(this->untilIdle(c)) << m;
        EXPECT_EQ(c->mode, 0);
    }
    EXPECT_EQ(this->changes.size(), 4u);
    EXPECT_TRUE(log.contains("no screen change for mode 4"));
}

TYPED_TEST(ModeCurtainTest, ACallWhileTheDoorsCloseTakesItsModeAndTheyKeepClosing) {
    TypeParam* c = this->makeCurtain();
    ASSERT_NE(c, nullptr);
    c->loading(0);
    // Three frames in, the doors are on their way and the first mode's change has not run.
    this->step(kFrame, 3);
    const float x = c->leftDoor->getPositionX();
    engine::EventListenerTouchOneByOne* listener = c->touchListener;
    this->takeSounds();
    c->loading(3);
    EXPECT_EQ(this->takeSounds(), std::vector<std::string>{"a_DoorClose"});
    EXPECT_EQ(c->touchListener, listener) << "no second listener";
    this->step();
    // Had the second call started another closing update beside the first, the door would move
    // twice this far in one frame.
    EXPECT_FLOAT_EQ(c->leftDoor->getPositionX(), x + c->doorSpeed * kFrame) << "one close step a frame";
    ASSERT_TRUE(this->untilIdle(c));
    // The new mode replaced 0 before its change was due, so 0 never runs.
    EXPECT_EQ(this->changes, std::vector<int>{3});
}

TYPED_TEST(ModeCurtainTest, ACallWhileTheDoorsOpenClosesThemFromWhereTheyStand) {
    TypeParam* c = this->makeCurtain();
    ASSERT_NE(c, nullptr);
    c->loading(1);
    const float shutX = c->winSize.width / 2 - this->doorWidth(c);
    // The change alone is not enough, since the doors stay shut for a while after it. The left
    // door must also be more than 50 to the left of its shut position, which shows that it is
    // opening.
    for (int i = 0; i < 240 && !(this->changes.size() == 1 && c->leftDoor->getPositionX() < shutX - 50.0f); ++i)
        this->step();
    ASSERT_EQ(this->changes, std::vector<int>{1});
    const float x = c->leftDoor->getPositionX();
    ASSERT_FALSE(this->atRest(c));
    engine::EventListenerTouchOneByOne* listener = c->touchListener;
    ASSERT_NE(listener, nullptr);
    c->loading(2);
    EXPECT_EQ(c->mode, 2);
    EXPECT_EQ(c->touchListener, listener);
    this->step();
    // The left door shuts to the right, so a growing x means closing.
    EXPECT_GT(c->leftDoor->getPositionX(), x) << "closing again";
    ASSERT_TRUE(this->untilIdle(c));
    // Unlike a call during closing, this one comes after mode 1 has run, so both changes are kept.
    EXPECT_EQ(this->changes, (std::vector<int>{1, 2}));
    EXPECT_EQ(this->shutWhenChanged, (std::vector<bool>{true, true}));
}

TYPED_TEST(ModeCurtainTest, ACallBehindClosedDoorsRunsOnlyItsChangeBeforeTheyOpen) {
    // During the dust, and in the wait before the doors open.
    for (bool afterChange : {false, true}) {
        SCOPED_TRACE(afterChange ? "after the change" : "during the dust");
        this->changes.clear();
        this->shutWhenChanged.clear();
        TypeParam* c = this->makeCurtain();
        ASSERT_NE(c, nullptr);
        c->loading(0);
        // Stops at the first frame of the wanted stage: the change has run, or the dust has become
        // visible.
        for (int i = 0; i < 240 && !(afterChange ? !this->changes.empty() : c->dustArm->isVisible()); ++i)
            this->step();
        c->loading(3);
        ASSERT_TRUE(this->untilIdle(c));
        // During the dust the waiting mode 0 is replaced and only 3 runs. After the change 0 is
        // already done, so 3 follows it behind the same closed doors.
        EXPECT_EQ(this->changes, afterChange ? (std::vector<int>{0, 3}) : std::vector<int>{3});
        for (bool shut : this->shutWhenChanged) EXPECT_TRUE(shut);
        c->removeFromParent();
    }
}

TYPED_TEST(ModeCurtainTest, OnlyTheDustsCompletionMovesTheCycleOn) {
    TypeParam* c = this->makeCurtain();
    ASSERT_NE(c, nullptr);
    c->loading(1);
    while (!this->closed(c)) this->step();
    // Passes the curtain's callback events that are not the end of the movement. The dust goes on
    // playing, and its real completion later runs the change.
    for (engine::MovementEventType other : {engine::MovementEventType::START, engine::MovementEventType::LOOP_COMPLETE})
        c->armatureCheck(c->dustArm, other, "b");
    this->step(kFrame, 2);
    EXPECT_TRUE(this->changes.empty());
    ASSERT_TRUE(this->untilIdle(c));
    EXPECT_EQ(this->changes, std::vector<int>{1});
}

TYPED_TEST(ModeCurtainTest, ADustThatIsMissingOrLoopsStillOpensTheDoorsOnce) {
    struct Case {
        const char* what;
        testsupport::AnimationEdit edit;
        const char* logged;
    } cases[] = {
        {"no movement", testsupport::withoutMovement("b"), "has no movement 0"},
        {"a looping movement", testsupport::loopingMovement("b"), "loops and would never end"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        this->changes.clear();
        // The case's text also names the folder, which keeps the two edited animations apart.
        TypeParam* c = this->curtainWithDust(k.edit, k.what);
        ASSERT_NE(c, nullptr);
        platform::LogCapture log;
        c->loading(2);
        // Neither dust ever reports a completion, so the curtain has to go on without one. The
        // change must still run exactly once.
        ASSERT_TRUE(this->untilIdle(c));
        EXPECT_EQ(this->changes, std::vector<int>{2});
        EXPECT_TRUE(log.contains(k.logged));
        EXPECT_FALSE(c->dustArm->isVisible());
        c->removeFromParent();
    }
    // No dust animation at all.
    this->changes.clear();
    TypeParam* c = this->makeCurtain();
    ASSERT_NE(c, nullptr);
    c->dustArm->removeFromParent();
    // The pointer is cleared along with the removal, because the node may be freed once its parent
    // lets go of it.
    c->dustArm = nullptr;
    c->loading(0);
    ASSERT_TRUE(this->untilIdle(c));
    EXPECT_EQ(this->changes, std::vector<int>{0});
}

TYPED_TEST(ModeCurtainTest, FindsItsSheetAndDustInThePackage) {
    // The capture starts before the curtain is made, so a resource missed while it is built is
    // logged here too.
    platform::LogCapture log;
    TypeParam* c = this->makeCurtain();
    ASSERT_NE(c, nullptr);
    // The dust's first movement, which the cycle waits for, ends.
    ASSERT_NE(c->dustArm, nullptr);
    ASSERT_GT(c->dustArm->getAnimation()->getMovementCount(), 0);
    // True means that the first movement exists and comes to an end, the two things the edited
    // dusts above lack.
    EXPECT_TRUE(AwaitedMovement::playFirst(c->dustArm, "test"));
    // Ends the trial playback, so that the cycle below starts the dust afresh.
    c->dustArm->getAnimation()->stop();
    c->loading(0);
    ASSERT_TRUE(this->untilIdle(c));
    EXPECT_EQ(this->missingResources(log), "");
    EXPECT_EQ(this->doorWidth(c), 600.0f);
}

} // namespace
