/*
 * Plays small skeletal animations frame by frame and checks the events, times and displays that
 * result, then feeds the data parsers broken input. The shared fixture loads the F_Test data, puts
 * an armature in the running scene and records its movement events. A test calls play, advances
 * the clock with frames(n), then reads the recorded events or the animation's own state. The
 * missing-movement and missing-data handlers are static, so whoever installs one must clear it
 * before the objects it captures go away. The parser tests need no scene and look at the returned
 * flag, the error text and the filled ArmatureData.
 */
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/ArmatureData.h"
#include "engine/ArmatureDataManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/Bone.h"
#include "engine/BoneSkin.h"
#include "ResourceFixture.h"
#include "engine/Scheduler.h"
#include "engine/SpriteFrameCache.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// One movement callback as received; frame holds the director's total frame count at that moment,
// so a test can measure the distance from play to the event.
struct Event {
    MovementEventType type;
    std::string movement;
    unsigned long frame;
};

class ArmatureTest : public enginetest::ResourceTest {
protected:
    // The base SetUp runs first because the load below needs the resource environment it prepares.
    // A failed load is fatal here, so the test body is then skipped.
    void SetUp() override {
        ResourceTest::SetUp();
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("sheet.png", "sheet.plist", "F_Test.xml"));
        // A missing movement fails the test unless a test expects it.
        ArmatureAnimation::setMissingMovementHandler(
            [this](const std::string& a, const std::string& m) {
                if (!expectMissing) ADD_FAILURE() << "missing movement " << a << "/" << m;
                ++missing;
            });
    }
    void TearDown() override {
        // The handler captures this and is held statically, so it has to be cleared before the
        // fixture is destroyed.
        ArmatureAnimation::setMissingMovementHandler(nullptr);
        ResourceTest::TearDown();
    }

    // Adds the armature to the scene so that frames() advances it, and routes its events into the
    // events vector. Tests that need a callback of their own create the armature directly instead.
    Armature* addArmature() {
        Armature* a = Armature::create("F_Test");
        EXPECT_NE(a, nullptr);
        scene->addChild(a);
        a->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType t, const std::string& m) {
                events.push_back({t, m, Director::getInstance()->getTotalFrames()});
            });
        return a;
    }

    // Counts over whatever events holds now; a test with two phases clears the vector in between.
    int countOf(MovementEventType t) const {
        int n = 0;
        for (const auto& e : events) n += e.type == t ? 1 : 0;
        return n;
    }

    std::vector<Event> events;
    bool expectMissing = false;
    int missing = 0;
};

// Creation fails both for a name that was never loaded and for one whose file has been removed
// again. Removal uses the same file name that SetUp registered, and it takes the sheet's sprite
// frames along.
TEST_F(ArmatureTest, NullWhenDataIsNotLoaded) {
    platform::LogCapture log;
    EXPECT_EQ(Armature::create("F_None"), nullptr);
    EXPECT_TRUE(log.contains("F_None"));
    ArmatureDataManager::getInstance()->removeArmatureFileInfo("F_Test.xml");
    EXPECT_EQ(Armature::create("F_Test"), nullptr);
    EXPECT_FALSE(SpriteFrameCache::getInstance()->hasSpriteFrame("a.png"));  // its sheet went with it
}

// An animation class of its own, built by name through the protected constructor.
class OwnArmature : public Armature {
public:
    static OwnArmature* createOwn(const std::string& name, int value) {
        // The lambda's result decides the outcome: when init(name) returns false, as it does for
        // F_None, the caller gets null instead of a half-built object.
        return createWith<OwnArmature>([&](OwnArmature& a) { return a.initOwn(name, value); });
    }
    int value = 0;

private:
    bool initOwn(const std::string& name, int v) {
        value = v;
        return init(name);
    }
};

TEST_F(ArmatureTest, DerivedClassesInitByName) {
    OwnArmature* a = OwnArmature::createOwn("F_Test", 7);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->value, 7);
    EXPECT_EQ(a->getArmatureName(), "F_Test");
    EXPECT_EQ(a->getAnimation()->getMovementCount(), 3);
    scene->addChild(a);
    a->getAnimation()->playWithIndex(0);
    frames(1);
    EXPECT_GT(a->getAnimation()->getElapsed(), 0.0);
}

// The handler receives the requested name whether a derived or a plain armature was asked for, in
// call order. It holds a reference to a local vector, hence the reset to null before the test
// ends.
TEST_F(ArmatureTest, MissingDataCallsItsHandler) {
    std::vector<std::string> missingNames;
    Armature::setMissingDataHandler([&](const std::string& name) { missingNames.push_back(name); });
    platform::LogCapture log;
    // Taken before the two failing creations and compared with no frame in between, so a failed
    // object that merely waited in the autorelease pool would still be counted.
    long before = Ref::liveCount();
    EXPECT_EQ(OwnArmature::createOwn("F_None", 1), nullptr);
    EXPECT_EQ(Armature::create("F_Other"), nullptr);
    Armature::setMissingDataHandler(nullptr);
    EXPECT_EQ(missingNames, (std::vector<std::string>{"F_None", "F_Other"}));
    EXPECT_EQ(Ref::liveCount(), before);  // the failed objects are gone at once
    EXPECT_NE(Armature::create("F_Test"), nullptr);
}

TEST_F(ArmatureTest, SizeBoxBonesAndMovementsComeFromData) {
    Armature* a = addArmature();
    a->setPosition(Vec2(100, 50));
    EXPECT_EQ(a->getContentSize(), Size(120, 160));
    // The box follows from an anchor at the bottom middle: x is 100 - 120 / 2 = 40, while y stays
    // at the position's 50.
    Rect box = a->getBoundingBox();
    EXPECT_EQ(box, Rect(40, 50, 120, 160));
    EXPECT_EQ(a->getAnimation()->getMovementCount(), 3);
    // Before the first play the current movement is the empty string.
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "");
    ASSERT_NE(a->getBone("body"), nullptr);
    EXPECT_EQ(a->getBone("nothing"), nullptr);
    EXPECT_EQ(a->getBone("body")->getDisplayCount(), 1u);
    EXPECT_EQ(a->getBone("body")->getDisplayIndex(), 0);
}

struct TimingCase {
    const char* name;
    float speedScale;
    float timeScale;
    int framesToComplete;  // at 1/60 s per frame, movement of 0.5 s
};

// Joins the fixture with a parameter source, so TEST_P bodies can use addArmature and countOf.
class ArmatureTiming : public ArmatureTest, public ::testing::WithParamInterface<TimingCase> {};

// Pins completion to an exact frame: no COMPLETE after N - 1 frames, one after N. The event's own
// frame number is checked too, so an event stamped with a neighbouring frame would fail.
TEST_P(ArmatureTiming, CompleteFiresWhenScaledTimeReachesDuration) {
    const TimingCase& c = GetParam();
    Director::getInstance()->getScheduler()->setTimeScale(c.timeScale);
    Armature* a = addArmature();
    a->getAnimation()->setSpeedScale(c.speedScale);
    a->getAnimation()->play("gongji_b");
    unsigned long start = Director::getInstance()->getTotalFrames();
    frames(c.framesToComplete - 1);
    EXPECT_EQ(countOf(MovementEventType::COMPLETE), 0) << "completed early";
    frames(1);
    ASSERT_EQ(countOf(MovementEventType::COMPLETE), 1);
    EXPECT_EQ(events.back().frame - start, static_cast<unsigned long>(c.framesToComplete));
    EXPECT_TRUE(a->getAnimation()->isComplete());
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "gongji_b");  // kept after completion
    // Another second of frames shows that a finished movement does not report completion again.
    frames(60);
    EXPECT_EQ(countOf(MovementEventType::COMPLETE), 1);
}

// The frame count is 0.5 s * 60 / (speedScale * timeScale). Speed1_5Scale2 gives 30 / 3 = 10, and
// in Both the factors 2 and 0.5 cancel, leaving 30. Test names may not contain a dot, so 1.5 is
// written 1_5.
INSTANTIATE_TEST_SUITE_P(Scales, ArmatureTiming,
                         ::testing::Values(TimingCase{"Plain", 1.0f, 1.0f, 30}, TimingCase{"Speed2", 2.0f, 1.0f, 15},
                                           TimingCase{"TimeScale2", 1.0f, 2.0f, 15},
                                           TimingCase{"SpeedHalf", 0.5f, 1.0f, 60},
                                           TimingCase{"Both", 2.0f, 0.5f, 30},
                                           TimingCase{"Speed1_5Scale2", 1.5f, 2.0f, 10},
                                           TimingCase{"Speed3", 3.0f, 1.0f, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// daiji lasts one second and loops by its own data, so 150 frames pass its end at frames 60 and
// 120. Each pass raises LOOP_COMPLETE instead of COMPLETE.
TEST_F(ArmatureTest, LoopingMovementNeverCompletes) {
    Armature* a = addArmature();
    a->getAnimation()->play("daiji");
    frames(150);  // 2.5 loops
    EXPECT_EQ(countOf(MovementEventType::COMPLETE), 0);
    EXPECT_EQ(countOf(MovementEventType::LOOP_COMPLETE), 2);
    EXPECT_TRUE(a->getAnimation()->isPlaying());
}

// The third argument of play overrides the loop flag in the data, in both directions: 0 makes the
// looping daiji end, and 1 makes the one-shot gongji_b repeat. The second argument is the blend
// length that getLastBlendFrames returns.
TEST_F(ArmatureTest, LoopOverride) {
    Armature* a = addArmature();
    a->getAnimation()->play("daiji", -1, 0);  // once
    frames(60);
    EXPECT_EQ(countOf(MovementEventType::COMPLETE), 1);
    // Drops the COMPLETE from daiji, which would otherwise spoil the zero expected below.
    events.clear();
    a->getAnimation()->play("gongji_b", 5, 1);  // looped
    // gongji_b takes 30 frames per pass, so two passes end within 61 frames and the third would
    // need 90.
    frames(61);
    EXPECT_EQ(countOf(MovementEventType::COMPLETE), 0);
    EXPECT_EQ(countOf(MovementEventType::LOOP_COMPLETE), 2);
    EXPECT_EQ(a->getAnimation()->getLastBlendFrames(), 5);
}

// play itself calls no handler; START arrives during the following frame. Code that calls play can
// therefore finish its own work before the callback runs.
TEST_F(ArmatureTest, StartIsDeliveredAfterTheNextUpdate) {
    Armature* a = addArmature();
    a->getAnimation()->play("gongji_b");
    EXPECT_TRUE(events.empty());
    frames(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, MovementEventType::START);
}

// Starting a new movement from inside the COMPLETE callback must survive the rest of that update:
// siwang has to stay current and playing, not be marked complete by the movement that just ended.
TEST_F(ArmatureTest, CompleteHandlerMayPlayAgain) {
    Armature* a = Armature::create("F_Test");
    scene->addChild(a);
    std::vector<std::string> seen;
    a->getAnimation()->setMovementEventCallFunc([&](Armature* arm, MovementEventType t, const std::string& m) {
        if (t != MovementEventType::COMPLETE) return;
        seen.push_back(m);
        if (m == "gongji_b") arm->getAnimation()->play("siwang");
    });
    a->getAnimation()->play("gongji_b");
    frames(30);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "siwang");
    EXPECT_TRUE(a->getAnimation()->isPlaying());
    // 59 frames are one short of siwang's second. Had the frame that ran the handler counted
    // towards it, the completion would already show here.
    frames(59);
    EXPECT_EQ(seen.size(), 1u);
    frames(1);  // siwang's second counts from the frame after the handler
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], "siwang");
}

// The armature leaves the scene in the middle of its own update. The two calls are START and
// COMPLETE; the ten frames after the 30th must bring no more. The pointer is not used after that,
// since removal may have dropped the last reference.
TEST_F(ArmatureTest, HandlerMayRemoveTheAnimation) {
    Armature* a = Armature::create("F_Test");
    scene->addChild(a);
    int calls = 0;
    a->getAnimation()->setMovementEventCallFunc([&](Armature* arm, MovementEventType t, const std::string&) {
        ++calls;
        if (t == MovementEventType::COMPLETE) arm->removeFromParent();
    });
    a->getAnimation()->play("gongji_b");
    frames(40);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ArmatureTest, MissingMovementLogsAndChangesNothing) {
    Armature* a = addArmature();
    a->getAnimation()->play("daiji");
    frames(10);
    // Without this flag the fixture's handler would turn the two deliberate misses into failures.
    expectMissing = true;
    platform::LogCapture log;
    a->getAnimation()->play("no_such");
    // F_Test has three movements, so the valid indexes are 0 to 2 and 3 is the first one past the
    // end. A bad index goes through the same handler as a bad name.
    a->getAnimation()->playWithIndex(3);
    EXPECT_EQ(missing, 2);
    EXPECT_TRUE(log.contains("no_such"));
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "daiji");
    // No frame has run since the misses, so the elapsed time is still that of daiji's ten frames;
    // a restart would have set it back to zero.
    EXPECT_NEAR(a->getAnimation()->getElapsed(), 10.0 / 60.0, 1e-6);
}

TEST_F(ArmatureTest, PlayWithIndexUsesDataOrder) {
    Armature* a = addArmature();
    a->getAnimation()->playWithIndex(2);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "siwang");
}

// Time advances under three conditions together: the armature is in the running scene, the node is
// not paused, and the animation is not paused. Each block of 40 frames breaks one of them and
// would be long enough to finish the half-second movement.
TEST_F(ArmatureTest, RunsOnlyWhileRunningAndNotPaused) {
    Armature* a = Armature::create("F_Test");
    // With no parent to own it, the armature would be lost when the autorelease pool is drained
    // during frames(). The release at the end balances this.
    a->retain();
    a->getAnimation()->play("gongji_b");
    frames(40);  // not in the scene
    EXPECT_EQ(a->getAnimation()->getElapsed(), 0.0);
    scene->addChild(a);
    a->pause();
    frames(40);
    EXPECT_EQ(a->getAnimation()->getElapsed(), 0.0);
    a->resume();
    a->getAnimation()->pause();  // the animation's own pause
    frames(40);
    EXPECT_EQ(a->getAnimation()->getElapsed(), 0.0);
    a->getAnimation()->resume();
    // Thirty frames are the movement's full length, so it completes here after the 120 idle frames
    // added nothing.
    frames(30);
    EXPECT_TRUE(a->getAnimation()->isComplete());
    a->release();
}

// Stopping after 10 of 30 frames leaves the movement unfinished: 60 more frames would have
// completed it had time kept running. stop is thus no shortcut to completion, yet the name stays
// readable.
TEST_F(ArmatureTest, StopKeepsNameAndHoldsTime) {
    Armature* a = addArmature();
    a->getAnimation()->play("gongji_b");
    frames(10);
    a->getAnimation()->stop();
    frames(60);
    EXPECT_FALSE(a->getAnimation()->isComplete());
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "gongji_b");
}

// A bone shows one display of its list at a time, and switching hides the previous one. The index
// given to addDisplay replaces an existing entry or, past the end, appends: with one display
// present, index 5 puts the new one at 1.
TEST_F(ArmatureTest, SkinsAndDisplays) {
    Armature* a = addArmature();
    Bone* weapon = a->getBone("L_F_Test_A_1");
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(BoneSkin::createWithSpriteFrameName("nope.png"), nullptr);
    BoneSkin* skin = BoneSkin::createWithSpriteFrameName("skin_1.png");
    ASSERT_NE(skin, nullptr);
    weapon->addDisplay(skin, 0);  // replaces display 0
    weapon->changeDisplayWithIndex(0, true);
    EXPECT_EQ(weapon->getDisplayCount(), 1u);
    EXPECT_EQ(weapon->getDisplayRenderNode(), skin);
    EXPECT_TRUE(skin->isVisible());
    BoneSkin* second = BoneSkin::createWithSpriteFrameName("a.png");
    weapon->addDisplay(second, 5);  // past the end: appended
    EXPECT_EQ(weapon->getDisplayCount(), 2u);
    EXPECT_FALSE(second->isVisible());
    weapon->changeDisplayWithIndex(1);
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(skin->isVisible());
    weapon->changeDisplayWithIndex(7);  // no display there: unchanged
    EXPECT_EQ(weapon->getDisplayIndex(), 1);
    // Unlike an index past the end, which is ignored, -1 takes effect and hides the current
    // display.
    weapon->changeDisplayWithIndex(-1);
    EXPECT_FALSE(second->isVisible());
}

// Values set on the armature cascade down two levels, to the bone and on to the node it renders.
TEST_F(ArmatureTest, ColourAndOpacityReachTheBones) {
    Armature* a = addArmature();
    a->setColor(Color3B(255, 0, 0));
    a->setOpacity(100);
    Bone* weapon = a->getBone("L_F_Test_A_1");
    EXPECT_EQ(weapon->getDisplayedColor(), Color3B(255, 0, 0));
    EXPECT_EQ(weapon->getDisplayedOpacity(), 100);
    ASSERT_NE(weapon->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(weapon->getDisplayRenderNode()->getDisplayedOpacity(), 100);
}

TEST_F(ArmatureTest, JsonFormLoadsItsSheets) {
    // The fixture's sheet already supplied a.png, so without this the check below would pass even
    // if the JSON file loaded no sheet.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("F_Json.ExportJson"));
    EXPECT_TRUE(SpriteFrameCache::getInstance()->hasSpriteFrame("a.png"));
    Armature* a = Armature::create("F_Json");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getContentSize(), Size(80, 100));
    EXPECT_EQ(a->getAnimation()->getMovementNames(), (std::vector<std::string>{"b", "e"}));
    EXPECT_TRUE(a->getAnimation()->hasMovement("e"));
    // The names are "b" and "e", so "be" would match if names were searched for in joined text
    // rather than compared whole.
    EXPECT_FALSE(a->getAnimation()->hasMovement("be"));
    EXPECT_FALSE(a->getAnimation()->hasMovement(""));
}

struct BadData {
    const char* name;
    bool json;
    const char* text;
};

class ArmatureBadData : public ::testing::TestWithParam<BadData> {};

// A refusal has two parts: a false result and a non-empty reason, which callers can put in the
// log.
TEST_P(ArmatureBadData, IsRefusedWithAReason) {
    ArmatureData d;
    std::string error;
    bool ok = GetParam().json ? ArmatureData::parseJson(GetParam().text, d, error)
                              : ArmatureData::parseXml(GetParam().text, d, error);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.empty());
}

// The z rows sit just outside the int range: 2147483648 is INT32_MAX + 1, and -2147483904 is
// INT32_MIN - 256, the next float below that limit. In JsonBadLoop the number 1 is refused because
// loop must be a boolean.
INSTANTIATE_TEST_SUITE_P(
    Table, ArmatureBadData,
    ::testing::Values(BadData{"XmlEmpty", false, ""}, BadData{"XmlTruncated", false, "<skeleton width=\"1\"><bone"},
                      BadData{"XmlGarbage", false, "\x01\x02zz"},
                      BadData{"XmlNoDuration", false, "<skeleton><movement name=\"a\"/></skeleton>"},
                      BadData{"XmlBadNumber", false, "<skeleton width=\"wide\"/>"},
                      BadData{"XmlOrphanBone", false, "<skeleton><bone name=\"b\" parent=\"x\"/></skeleton>"},
                      BadData{"XmlDuplicateMovement", false,
                              "<skeleton><movement name=\"a\" duration=\"1\"/><movement name=\"a\" duration=\"1\"/></skeleton>"},
                      BadData{"XmlNegativeDuration", false, "<skeleton><movement name=\"a\" duration=\"-1\"/></skeleton>"},
                      BadData{"XmlWrongRoot", false, "<armature/>"},
                      BadData{"XmlZBeyondInt", false, "<skeleton><bone name=\"b\" z=\"11111111111\"/></skeleton>"},
                      BadData{"XmlZBelowInt", false, "<skeleton><bone name=\"b\" z=\"-2147483904\"/></skeleton>"},
                      BadData{"JsonZBeyondInt", true, "{\"bones\":[{\"name\":\"b\",\"z\":2147483648}]}"},
                      BadData{"JsonEmpty", true, ""}, BadData{"JsonTruncated", true, "{\"movements\":[{\"name\":"},
                      BadData{"JsonNotObject", true, "[1]"},
                      BadData{"JsonBadDuration", true, "{\"movements\":[{\"name\":\"a\",\"duration\":\"x\"}]}"},
                      BadData{"JsonBadLoop", true, "{\"movements\":[{\"name\":\"a\",\"duration\":1,\"loop\":1}]}"}),
    [](const auto& info) { return std::string(info.param.name); });

// A chain of bones too deep for the node tree is refused; one within the
// limit loads as a chain of bones.
TEST_F(ArmatureTest, BoneChainsDeeperThanTheLimitAreRefused) {
    // Builds a chain in which each bone names the one before as parent, so depth equals the bone
    // count: chain(3) yields b0, b1 under b0, and b2 under b1.
    auto chain = [](int depth) {
        std::string xml = "<skeleton width=\"1\" height=\"1\"><bone name=\"b0\"/>";
        for (int i = 1; i < depth; ++i)
            xml += "<bone name=\"b" + std::to_string(i) + "\" parent=\"b" + std::to_string(i - 1) + "\"/>";
        return xml + "<movement name=\"a\" duration=\"1\"/></skeleton>";
    };
    ArmatureData d;
    std::string error;
    EXPECT_FALSE(ArmatureData::parseXml(chain(100000), d, error));
    EXPECT_NE(error.find("nest deeper"), std::string::npos) << error;
    // One bone over the limit fails and the limit itself passes, which fixes the boundary. The
    // same d is reused, so the exact size below also shows that no bones from the refused chains
    // remain.
    EXPECT_FALSE(ArmatureData::parseXml(chain(ArmatureData::kMaxBoneDepth + 1), d, error));
    ASSERT_TRUE(ArmatureData::parseXml(chain(ArmatureData::kMaxBoneDepth), d, error)) << error;
    EXPECT_EQ(d.bones.size(), static_cast<size_t>(ArmatureData::kMaxBoneDepth));
}

// A data file loaded again after it was removed reads what it says now.
TEST_F(ArmatureTest, AFileLoadedAgainReadsItsTextAsItIsNow) {
    testsupport::TempDir dir;
    ArmatureDataManager* m = ArmatureDataManager::getInstance();
    // The repeated "walk" covers reloading unchanged text; "run" then changes the text under the
    // same path, which a cached copy of the old file would miss.
    const char* movements[] = {"walk", "walk", "run"};
    for (const char* movement : movements) {
        testsupport::writeFile(dir.file("F_Again.xml"), std::string("<skeleton width=\"4\" height=\"4\"><movement name=\"") +
                                                            movement + "\" duration=\"1\"/></skeleton>");
        ASSERT_TRUE(m->addArmatureFileInfo(dir.file("F_Again.xml")));
        Armature* a = Armature::create("F_Again");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->getAnimation()->getMovementNames(), (std::vector<std::string>{movement}));
        m->removeArmatureFileInfo(dir.file("F_Again.xml"));
        EXPECT_FALSE(m->hasArmatureData("F_Again"));
    }
    // The path loaded well three times before, so this failure also shows that no earlier result
    // is served for it.
    testsupport::writeFile(dir.file("F_Again.xml"), "<skeleton><movement name=");
    platform::LogCapture log;
    EXPECT_FALSE(m->addArmatureFileInfo(dir.file("F_Again.xml")));
    EXPECT_TRUE(log.contains("malformed"));
}

// The int range's ends are z values; the log names a file whose z is not.
TEST_F(ArmatureTest, BoneZKeepsToTheIntRange) {
    ArmatureData d;
    std::string error;
    ASSERT_TRUE(ArmatureData::parseXml("<skeleton><bone name=\"b\" z=\"-2147483648\"/></skeleton>", d, error))
        << error;
    EXPECT_EQ(d.bones.at(0).z, INT32_MIN);
    // 2147483520 is 2^31 - 128, the largest float below 2^31. Parsing into the same d must replace
    // the old bone, or at(0) would still give INT32_MIN.
    ASSERT_TRUE(ArmatureData::parseJson("{\"bones\":[{\"name\":\"b\",\"z\":2147483520}]}", d, error)) << error;
    EXPECT_EQ(d.bones.at(0).z, 2147483520);

    testsupport::TempDir dir;
    // The exponent form is a readable number but lies beyond int, and the message quotes it as
    // written in the file.
    testsupport::writeFile(dir.file("F_FarZ.xml"), "<skeleton><bone name=\"b\" z=\"1e10\"/></skeleton>");
    platform::LogCapture log;
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo(dir.file("F_FarZ.xml")));
    EXPECT_TRUE(log.contains("F_FarZ.xml: bad z '1e10'"));
}

// A failed parse must leave no entry under the file's base name. A path that does not exist is
// reported the same way, by a false result.
TEST_F(ArmatureTest, MalformedFileRegistersNothing) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("F_Bad.xml"), "<skeleton><movement name=");
    platform::LogCapture log;
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo(dir.file("F_Bad.xml")));
    EXPECT_FALSE(ArmatureDataManager::getInstance()->hasArmatureData("F_Bad"));
    EXPECT_TRUE(log.contains("malformed"));
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo("missing.xml"));
}

} // namespace
