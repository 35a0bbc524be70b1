// Sites, the drag line, the selection mark and the lock-on markers, and the
// stage decorations.
#include "FightFixture.h"

#include <fstream>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/ArmatureDataManager.h"
#include "engine/NodeDump.h"
#include "engine/AudioEngine.h"
#include "engine/Sprite.h"

#include "fight/CKArmature.h"
#include "fight/FightLine.h"
#include "fight/FightSite.h"
#include "fight/FightTS.h"
#include "fight/FightTouchTS.h"

namespace fighttest {
namespace {

using engine::Vec2;

// Fixture for the markers. Many tests set a unit's fields by hand and call checkTS() or
// checkFollow() themselves, so that a marker's answer to one change is seen without the rest of
// the fight.
class SiteMarkerTest : public FightTest {
protected:
    // A hero on its way to the site, as the player's order leaves it.
    FightNPC* walker(int site, Vec2 at) {
        // The site keeps pulsing for a unit that is alive, in state 12, ordered to this site and
        // not yet on it. The table of endings below breaks these conditions one at a time.
        FightNPC* h = make(3, 1, at);
        h->orderId = site;
        h->npcState = 12;
        return h;
    }
    static size_t lockSounds() {
        size_t n = 0;
        for (const auto& r : engine::AudioEngine::getInstance()->records())
            n += (r.call == "playEffect" && r.path.find("f_LockNPC") != std::string::npos) ? 1 : 0;
        return n;
    }
};

TEST_F(SiteMarkerTest, OnePulsePerSiteEndedByTheWalker) {
    start();
    FightSite* site = screen->getFightSite(4);
    FightNPC* first = walker(4, Vec2(200, 200));
    site->pushNPC(first);
    EXPECT_TRUE(site->isPulse);
    EXPECT_TRUE(site->isVisible());
    EXPECT_EQ(site->getOpacity(), 0);
    // A second hero ordered to the same site replaces the first: still one pulse.
    FightNPC* second = walker(4, Vec2(250, 200));
    site->pushNPC(second);
    EXPECT_EQ(site->walkNPC, second);
    // One running action shows that the pulse was handed over to the second hero and not started
    // again on top of the first.
    EXPECT_EQ(site->getNumberOfRunningActions(), 1u);
    site->pushNPC(second);
    EXPECT_EQ(site->getNumberOfRunningActions(), 1u);
    // Hover operations leave a pulsing site alone.
    site->hidden();
    // The pulse shares the node with the hover highlight, so hiding the highlight must not hide a
    // site that a hero is walking to.
    EXPECT_TRUE(site->isVisible());
    site->showOnce();
    EXPECT_EQ(site->getNumberOfRunningActions(), 1u);
    frames(20);
    site->checkTS();
    EXPECT_TRUE(site->isPulse);

    struct End {
        const char* what;
        std::function<void(FightNPC*)> change;
    } ends[] = {
        {"arrives", [](FightNPC* h) { h->siteId = 4; }},
        {"dies", [](FightNPC* h) { h->dealState = 1; }},
        {"is ordered elsewhere", [](FightNPC* h) { h->orderId = 5; }},
        {"changes state", [](FightNPC* h) { h->npcState = 0; }},
    };
    for (const End& e : ends) {
        SCOPED_TRACE(e.what);
        // Each round needs a new walker, as the last one was changed to end its pulse. The site is
        // the same throughout, so every round also shows that the one before left it usable.
        FightNPC* h = walker(4, Vec2(300, 200));
        site->pushNPC(h);
        // A check before the change keeps the pulse, so it is the change alone that ends it.
        site->checkTS();
        EXPECT_TRUE(site->isPulse);
        e.change(h);
        site->checkTS();
        EXPECT_FALSE(site->isPulse);
        EXPECT_FALSE(site->isVisible());
        // The pulse starts from opacity 0. Without the return to 255 the next hover highlight on
        // this site could stay faint or unseen.
        EXPECT_EQ(site->getOpacity(), 255);
        EXPECT_EQ(site->walkNPC, nullptr);
        EXPECT_EQ(site->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(SiteMarkerTest, HoverHighlights) {
    start();
    FightSite* site = screen->getFightSite(0);
    engine::AudioEngine::getInstance()->clearRecords();
    site->show();
    EXPECT_TRUE(site->isVisible());
    EXPECT_EQ(lockSounds(), 1u);
    site->show();  // already shown
    EXPECT_EQ(lockSounds(), 1u);
    // show() brings the site in with a short scaling; after six frames it has settled at its full
    // size.
    frames(6);
    EXPECT_FLOAT_EQ(site->getScaleX(), 1.0f);
    site->hidden();
    EXPECT_FALSE(site->isVisible());
    site->showOnce();
    // showOnce() lasts 12 frames, 0.2 seconds at 60 a second: still visible after the eleventh,
    // gone with the next.
    frames(11);
    EXPECT_TRUE(site->isVisible());
    frames(1);
    EXPECT_FALSE(site->isVisible());
}

TEST_F(SiteMarkerTest, DragLine) {
    start();
    FightLine* line = screen->fightLine;
    FightNPC* hero = make(3, 1, Vec2(300, 300));
    // The point given here becomes the last point, so the first update with the same point counts
    // as no movement and draws nothing.
    line->initLine(hero, Vec2(310, 310));
    engine::Sprite* sprite = line->getLineSprite();
    line->updatePoint(Vec2(310, 310));  // not moved: no line
    EXPECT_FALSE(sprite->isVisible());
    line->updatePoint(Vec2(300, 300));  // to the unit's own position
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.0f);
    // The line is one image stretched along x, so its scale is the wanted length divided by this
    // width.
    const float w = sprite->getContentSize().width;
    struct Case {
        Vec2 point;
        // Rotation is clockwise while y points up, so a point straight below gives 90. For (330,
        // 340) the offsets are 30 and 40: the length is 50 and the angle of 53.13 degrees upward
        // becomes negative.
        float rotation, length;
    } cases[] = {{{400, 300}, 0, 100}, {{300, 200}, 90, 100}, {{200, 300}, 180, 100}, {{330, 340}, -53.13010f, 50}};
    for (const Case& c : cases) {
        line->updatePoint(c.point);
        EXPECT_NEAR(sprite->getRotation(), c.rotation, 1e-3);
        EXPECT_FLOAT_EQ(sprite->getScaleX(), c.length / w);
        EXPECT_EQ(sprite->getPosition(), hero->getPosition());
        // Each case has to store its point, or the test for "not moved" would compare the next one
        // with an old position.
        EXPECT_EQ(line->lastPoint, c.point);
    }
    line->closeLine();
    EXPECT_FALSE(sprite->isVisible());
    EXPECT_EQ(line->lineNPC, nullptr);
}

TEST_F(SiteMarkerTest, SelectionMarkFollowsItsUnit) {
    start();
    FightTouchTS* mark = screen->touchTS;
    FightNPC* hero = make(3, 1, Vec2(300, 300));
    mark->pushNode(hero);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->getAnimation()->getCurrentMovementID(), "b");
    mark->pushNode(hero);  // the same unit: nothing
    hero->setPosition(Vec2(350, 320));
    // The unit was moved by hand, so the mark is told to follow by hand too; it does not move
    // along with the unit by itself.
    mark->checkFollow(1.0f / 60);
    EXPECT_EQ(mark->getPosition(), hero->getPosition());
    ASSERT_TRUE(harness->waitFor([&] { return mark->getAnimation()->getCurrentMovementID() == "e"; }, 30,
                                 "the mark's opening"));
    hero->dealState = 1;
    // The next check after the death hides the mark and clears its pointer, so that it does not
    // hold on to a unit about to be removed.
    mark->checkFollow(1.0f / 60);
    EXPECT_FALSE(mark->isVisible());
    EXPECT_EQ(mark->touchNPC, nullptr);
}

TEST_F(SiteMarkerTest, LockOnMarkerLastsHalfASecondAfterItsLastPush) {
    start();
    FightTS* marker = screen->enTS;
    FightNPC* a = make(573, 0, Vec2(600, 300));
    FightNPC* b = make(577, 0, Vec2(700, 300));
    engine::AudioEngine::getInstance()->clearRecords();
    marker->pushNode(a);
    EXPECT_TRUE(marker->isVisible());
    EXPECT_EQ(lockSounds(), 1u);
    // 20 frames use up 320 of the 500 ms. Without the restart by the second push the marker would
    // go after 12 more frames and not after the 32 counted below.
    for (int i = 0; i < 20; ++i) marker->checkFollow(1.0f / 60);
    marker->pushNode(a);  // the same node: the time starts again, no sound
    EXPECT_EQ(marker->tsTime, 0);
    EXPECT_EQ(lockSounds(), 1u);
    a->setPosition(Vec2(620, 310));
    int framesShown = 0;
    while (marker->isVisible() && framesShown < 100) {
        marker->checkFollow(1.0f / 60);
        ++framesShown;
        // The frame that hides the marker also lets the node go, so the position is compared only
        // while it is shown.
        if (marker->isVisible()) {
            EXPECT_EQ(marker->getPosition(), a->getPosition());
        }
    }
    // 31 frames make 496 ms, still under the half second; the 32nd makes 512 and hides the marker.
    EXPECT_EQ(framesShown, 32);  // 16 ms a frame in whole milliseconds: 512 ms
    EXPECT_EQ(marker->tsNode, nullptr);
    marker->pushNode(b);  // shown again
    // The record is not cleared between the pushes, so the counts add up: one sound for each time
    // the marker appears or changes its node.
    EXPECT_EQ(lockSounds(), 2u);
    marker->pushNode(a);  // another node
    EXPECT_EQ(lockSounds(), 3u);
    marker->show(a->getPosition(), a);  // visible on the same node: no sound
    EXPECT_EQ(lockSounds(), 3u);
}

// Fixture for the stage decorations: place() puts one up as the screen does, and
// framesToFirstPlay() measures its wait in frames.
class DecorationTest : public FightTest {
protected:
    // Frames from now until the decoration plays its first movement.
    int framesToFirstPlay(CKArmature* d, int limit) {
        // Counts from 1, so the result is the number of frames run. An empty movement name means
        // nothing has played yet; -1 means the limit was reached first.
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (!d->getAnimation()->getCurrentMovementID().empty()) return i;
        }
        return -1;
    }
    CKArmature* place(CK_ARMATURE row) {
        // The mark for the decoration's resources is added before it is created, under the name
        // built from its pid.
        screen->addSysResCacheMark("CK_A_" + std::to_string(row.pid));
        CKArmature* d = CKArmature::createCKArmature(row);
        if (d) screen->uiLayer->addChild(d, 80);
        return d;
    }
};

TEST_F(DecorationTest, TheScreenPlacesTheChaptersDecorations) {
    start();
    std::vector<CKArmature*> placed = engine::NodeDump::findAll<CKArmature>(screen->uiLayer);
    std::vector<int> pids;
    for (CKArmature* d : placed) {
        pids.push_back(d->ckArmInfo.pid);
        // A row's position is an offset from the point (568, 320), not a place on the layer.
        EXPECT_EQ(d->getPosition(), Vec2(568 + d->ckArmInfo.posx, 320 + d->ckArmInfo.posy));
        EXPECT_EQ(d->getLocalZOrder(), 80);
    }
    EXPECT_EQ(pids, (std::vector<int>{11, 12}));  // chapter 1 only
}

TEST_F(DecorationTest, FirstPlayAfterTheWaitThenAgainAfterEachMovement) {
    start();
    CK_ARMATURE fixed;
    fixed.pid = 11;
    fixed.stime = 500;
    // No random part, so the wait is exactly 500 ms, which is 30 frames at 60 a second.
    fixed.ranstime = 0;
    fixed.anum = 1;
    CKArmature* d = place(fixed);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(framesToFirstPlay(d, 120), 30);  // 500 ms
    EXPECT_EQ(d->getAnimation()->getCurrentMovementID(), "1");  // anum 1: always the first
    // The movement (60 frames) ends, then the same wait again.
    ASSERT_TRUE(harness->waitFor([&] { return d->getAnimation()->isComplete(); }, 70, "the first movement"));
    const double before = d->getAnimation()->getElapsed();
    // The finished movement keeps its elapsed time through 29 frames of waiting. The 30th starts
    // it again, which shows as a smaller elapsed time.
    frames(29);
    EXPECT_EQ(d->getAnimation()->getElapsed(), before);
    frames(1);
    EXPECT_LT(d->getAnimation()->getElapsed(), before);

    CK_ARMATURE random = fixed;
    random.pid = 12;
    random.stime = 1000;
    random.ranstime = 1000;
    random.anum = 3;
    // The test draws the wait and then the movement, in the decoration's own order, and sets the
    // same seed again so that the decoration draws the same two numbers.
    Tool::seedRandom(31);
    const int waitMs = Tool::random(1000) + 1000;
    const int movement = Tool::random(3);
    Tool::seedRandom(31);
    CKArmature* r = place(random);
    // The wait ends in the first frame that reaches it: 1500 ms are 90 frames, 1510 ms are 90.6
    // and so 91. The small subtraction keeps a rounding error from adding a frame to an exact
    // value.
    const int expected = static_cast<int>(std::ceil(waitMs * 60 / 1000.0 - 1e-6));
    EXPECT_EQ(framesToFirstPlay(r, 200), expected);
    // The draw counts from 0 and the movement names from "1".
    EXPECT_EQ(r->getAnimation()->getCurrentMovementID(), std::to_string(movement + 1));
}

TEST_F(DecorationTest, ALoopingMovementKeepsPlaying) {
    start();
    const std::string file = harness->folder() + "/CK_A_77.xml";
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the manager reads it.
    std::ofstream(file) << "<skeleton width=\"10\" height=\"10\"><movement name=\"1\" duration=\"0.5\" loop=\"1\"/>"
                           "</skeleton>";
    ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(file));
    CK_ARMATURE row;
    row.pid = 77;
    row.stime = 100;
    row.anum = 1;
    CKArmature* d = CKArmature::createCKArmature(row);
    screen->uiLayer->addChild(d);
    // Two seconds cover the wait of 100 ms and more than three rounds of the half-second movement.
    frames(120);
    EXPECT_EQ(d->getAnimation()->getCurrentMovementID(), "1");
    // A looping movement does not end, so no wait for a next one may be left scheduled.
    EXPECT_FALSE(d->isScheduled("randomArmature"));
    // The manager is shared by the whole program, so the test takes its file out again.
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(file);
}

}  // namespace
}  // namespace fighttest
