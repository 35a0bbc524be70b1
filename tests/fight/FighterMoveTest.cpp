// A fighter walking, turning, jumping to a site or a point and landing, on
// the field of a battle screen.
#include "FightFixture.h"

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"

#include "fight/FightMoveRules.h"
#include "fight/FightSite.h"

namespace fighttest {
namespace {

using engine::Vec2;

// Drives one fighter at a time by calling its movement methods directly, or by setting its jump
// fields and letting frames run. The movement ID ties the parts together: it is chosen from
// distance and kind, it decides the speed, and it shows which stage of a jump is reached. A jump
// runs from the flight to the landing and only then settles on a site, so its tests wait for
// isJump to clear before reading the site fields. The last tests cover opacity and the lists a
// fighter belongs to.
class FighterMoveTest : public FightTest {};

TEST_F(FighterMoveTest, WalkingStepsOvershootAndTheFieldEdge) {
    start();
    FightNPC* hero = make(3, 1, Vec2(300, 250));
    hero->setNPCArmatureID(17, 0);
    // Speed is counted per second and a frame is a sixtieth of one, so a speed of 90 gives steps
    // of 1.5.
    const float step = hero->getSP() / 60.0f;
    EXPECT_FALSE(hero->moveToTarget(Vec2(400, 250), Vec2(400, 250), 1.0f / 60));
    EXPECT_FLOAT_EQ(hero->getPositionX(), 300 + step);
    // A step that would pass the point lands on it and reports arrival.
    EXPECT_TRUE(hero->moveToTarget(Vec2(300 + step * 1.5f, 250), Vec2(400, 250), 1.0f / 60));
    EXPECT_FLOAT_EQ(hero->getPositionX(), 300 + step * 1.5f);
    // A point outside the field is walked toward its clamped point.
    hero->setPosition(Vec2(130, 250));
    // The steps go on after the edge is reached, which also shows that the fighter rests there
    // without shaking or slipping out.
    for (int i = 0; i < 60; ++i) hero->moveToTarget(Vec2(0, 250), Vec2(0, 250), 1.0f / 60);
    EXPECT_FLOAT_EQ(hero->getPositionX(), screen->fightRect.getMinX());
    // Leaving its site makes it the home site.
    hero->siteId = 4;
    hero->moveToTarget(Vec2(300, 300), Vec2(300, 300), 1.0f / 60);
    EXPECT_EQ(hero->siteId, -1);
    EXPECT_EQ(hero->homeSiteId, 4);
    // The depth follows the feet.
    EXPECT_EQ(hero->getLocalZOrder(), static_cast<int>((640 - hero->getPositionY()) * 10.0f));
}

TEST_F(FighterMoveTest, DashSpeedAndRoot) {
    start();
    FightNPC* hero = make(3, 1);
    hero->setNPCArmatureID(17, 0);
    EXPECT_FLOAT_EQ(hero->getNowSP(), hero->getSP());
    hero->setNPCArmatureID(1, 0);
    // The speed depends on the movement being played: ID 1 runs at twice the speed of ID 17.
    EXPECT_FLOAT_EQ(hero->getNowSP(), 2 * hero->getSP());
    EXPECT_TRUE(hero->checkCanMove());
    // The bit 0x4 in buffState roots the fighter. It is added with an or, so other buffs' bits
    // stay as they are.
    hero->buffState |= 0x4;
    // The check is more than a question: when it refuses, it also puts the fighter into idle, so a
    // rooted hero does not go on running on the spot.
    EXPECT_FALSE(hero->checkCanMove());
    EXPECT_EQ(hero->armatureID, 2);
    EXPECT_EQ(hero->npcArmature->getAnimation()->getCurrentMovementID(), "daiji");
}

TEST_F(FighterMoveTest, FacingScaleAndTurning) {
    start();
    FightNPC* hero = make(3, 1, Vec2(300, 250));
    FightNPC* boss = make(record(573, true), 0, Vec2(700, 250));
    EXPECT_FLOAT_EQ(boss->npcArmature->getScaleX(), -1.0f);
    hero->checkChangeDirection(Vec2(200, 250));
    EXPECT_EQ(hero->isRight, 0);
    // Turning changes only the sign of the x scale. The size set at creation stays, 0.78 for this
    // hero and 1.0 for the boss.
    EXPECT_FLOAT_EQ(hero->npcArmature->getScaleX(), -0.78f);
    EXPECT_FLOAT_EQ(hero->npcArmature->getScaleY(), 0.78f);
    // Straight up or down keeps the facing.
    hero->checkChangeDirection(Vec2(300, 400));
    EXPECT_EQ(hero->isRight, 0);
    // The same rule holds inside moveToTarget: with no sideways distance there is no new side to
    // face.
    hero->moveToTarget(Vec2(300, 100), Vec2(300, 100), 1.0f / 60);
    EXPECT_EQ(hero->isRight, 0);
    boss->checkChangeDirection(Vec2(900, 250));
    EXPECT_FLOAT_EQ(boss->npcArmature->getScaleX(), 1.0f);
}

// Only kinds 1 and 4 run, and only from a distance of 120 on: 119 still gives the walk, 17, and
// 120 gives the run, 1. The other kinds walk even at 300.
TEST_F(FighterMoveTest, NearOrFarMovement) {
    start();
    struct Case {
        int type, kind;
        float distance;
        int expectId;
        bool far;
    } cases[] = {
        {3, 1, 119, 17, false}, {3, 1, 120, 1, true}, {3, 4, 120, 1, true},
        {573, 0, 300, 17, false}, {901, 3, 300, 17, false}, {13, 6, 300, 17, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " at " + std::to_string(c.distance));
        if (c.kind == 4) screen->addSysResCacheMark("F_ZhuZhan_1");
        FightNPC* f = make(c.type, c.kind, Vec2(300, 250));
        // The result is true only when this call starts the run, so the second call below returns
        // false even for a fighter that is already running.
        EXPECT_EQ(f->choAction(Vec2(300 + c.distance, 250), 17, 1), c.far);
        EXPECT_EQ(f->armatureID, c.expectId);
        // Already playing one of the two: nothing changes.
        EXPECT_FALSE(f->choAction(Vec2(300, 250), 17, 1));
        EXPECT_EQ(f->armatureID, c.expectId);
    }
}

TEST_F(FighterMoveTest, RectanglesFollowTheRaidRecord) {
    start();
    FightNPC* hero = make(3, 1, Vec2(400, 200));
    const FIGHT_RAID_INFO& raid = *hero->npcInfo.raid;
    EXPECT_EQ(hero->getBodyRaidRect(), FightMoveRules::bodyRect(Vec2(400, 200), raid));
    EXPECT_EQ(hero->getRaidRect(3), FightMoveRules::raidRect(Vec2(400, 200), raid, 3, true));
    // Side 1 is the right half of the body and side 0 the left, both starting at the feet's
    // height. With a width of 100 they span 400 to 450 and 350 to 400.
    EXPECT_EQ(hero->getNPCDefLongRangeRaidRect(1), engine::Rect(400, 200, raid.b_raid_w / 2, raid.b_raid_h));
    EXPECT_EQ(hero->getNPCDefLongRangeRaidRect(0),
              engine::Rect(400 - raid.b_raid_w / 2, 200, raid.b_raid_w / 2, raid.b_raid_h));
    // The touch area is never narrower than 130, so a slim fighter can still be picked with a
    // finger.
    EXPECT_EQ(hero->getTouchBodyRaidRect().size.width, std::max(hero->bodyWidth, 130.0f));
    EXPECT_TRUE(FightNPC::isArcRectCollides(Vec2(400, 250), 1, hero->getBodyRaidRect()));
}

TEST_F(FighterMoveTest, JumpToASiteAndLand) {
    start();
    FightNPC* hero = make(3, 1, Vec2(200, 380));
    FightSite* site = screen->getFightSite(8);
    const Vec2 from = hero->getPosition();
    // The jump fields are set before jump is called, and the hero gives up its own site for the
    // time in the air.
    hero->isJump = true;
    hero->jumpSiteId = 8;
    hero->siteId = -1;
    hero->jump(8);
    EXPECT_EQ(hero->jumpPoint, site->standPoint);
    EXPECT_EQ(hero->armatureID, 22);
    // A jump covers six times the walking speed, whatever the distance.
    const float seconds = from.distance(site->standPoint) / (hero->getSP() * 6.0f);
    // The part of a frame left over counts as a whole one. The small amount taken off keeps a
    // rounding error from adding a frame: 30.0004 gives 30, not 31.
    const int jumpFrames = static_cast<int>(std::ceil(seconds * 60.0f - 1e-3f));
    // Stopping one frame short pins the length from both sides: not there yet, then exactly there
    // one frame later.
    frames(jumpFrames - 1);
    EXPECT_NE(hero->getPosition(), site->standPoint);
    frames(1);
    EXPECT_EQ(hero->getPosition(), site->standPoint);
    EXPECT_EQ(hero->armatureID, 21);  // the landing
    // Reaching the point does not end the jump. The site is taken and idle begins only when the
    // landing movement is over.
    ASSERT_TRUE(harness->waitFor([&] { return !hero->isJump; }, 30, "the landing to end"));
    EXPECT_EQ(hero->siteId, 8);
    EXPECT_EQ(hero->homeSiteId, 8);
    EXPECT_EQ(hero->npcState, 0);
    EXPECT_EQ(hero->armatureID, 2);
}

// When there is no site to jump to, jump cancels itself and leaves the hero idle. A flag left set
// would keep it in a jump that never lands.
TEST_F(FighterMoveTest, JumpWithoutASiteStands) {
    start();
    FightNPC* hero = make(3, 1, Vec2(200, 380));
    hero->isJump = true;
    hero->jump(12);
    EXPECT_FALSE(hero->isJump);
    EXPECT_EQ(hero->jumpSiteId, -1);
    EXPECT_EQ(hero->armatureID, 2);
}

TEST_F(FighterMoveTest, LandingOnATakenSiteGoesToAFreeOne) {
    start();
    // The fourth argument seats the first hero on site 4, which makes the site taken before the
    // second one jumps there.
    FightNPC* first = make(3, 1, screen->getFightSite(4)->standPoint, 4);
    FightNPC* second = make(6, 1, Vec2(200, 200));
    ASSERT_NE(first, nullptr);
    second->isJump = true;
    second->jumpSiteId = 4;
    second->homeSiteId = 7;
    second->jump(4);
    ASSERT_TRUE(harness->waitFor([&] { return !second->isJump; }, 300, "the second hero to land"));
    EXPECT_EQ(second->npcState, 3);      // it walks on home
    EXPECT_EQ(second->homeSiteId, 7);    // its old home is a free neighbour of 4
    EXPECT_EQ(second->siteId, -1);
}

TEST_F(FighterMoveTest, AmbusherJumpsFromAboveTheCave) {
    start();
    FightNPC* ambusher = make(577, 7, Vec2(1136 + 90, 268 + 240), 1);
    ambusher->movePoint = Vec2(568 + 90, 268);
    ambusher->isJump = true;
    ambusher->checkChangeDirection(ambusher->movePoint);
    // Only the crouch is started here. The jump itself, ID 22, follows when the crouch ends, and
    // uses movePoint because no site is involved.
    ambusher->setNPCArmatureID(20, 0);
    ASSERT_TRUE(harness->waitFor([&] { return ambusher->armatureID == 22; }, 30, "the crouch before the jump"));
    // In the air the depth is 16400, above the 6400 that a fighter at y 0 would have, so the
    // ambusher is drawn over everyone. After landing it returns to the usual rule, (640 - 268) *
    // 10 = 3720.
    EXPECT_EQ(ambusher->getLocalZOrder(), static_cast<int>((640 + 1000) * 10.0f));
    ASSERT_TRUE(harness->waitFor([&] { return !ambusher->isJump; }, 120, "the ambusher to land"));
    EXPECT_EQ(ambusher->getPosition(), ambusher->movePoint);
    EXPECT_EQ(ambusher->getLocalZOrder(), static_cast<int>((640 - 268) * 10.0f));
}

TEST_F(FighterMoveTest, OpacityReachesEveryDescendant) {
    start();
    FightNPC* hero = make(3, 1);
    hero->setOpa(40);
    // The fighter's own node keeps full opacity; the value goes to the nodes below it.
    EXPECT_EQ(hero->getOpacity(), 255);
    EXPECT_EQ(hero->npcArmature->getOpacity(), 40);
    EXPECT_EQ(hero->hpSprite->getOpacity(), 40);
}

TEST_F(FighterMoveTest, SidesOfTheLists) {
    start();
    FightNPC* hero = make(3, 1);
    FightNPC* enemy = make(573, 0);
    FightNPC* captive = make(901, -1);
    FightNPC* banner = make(950, -1);
    // The addresses are compared, so the method has to hand out the screen's own list and not a
    // copy. True asks for the fighter's own side and false for the opposite one.
    EXPECT_EQ(&hero->getTargetArray(true), &screen->myNPCList);
    EXPECT_EQ(&hero->getTargetArray(false), &screen->enNPCList);
    EXPECT_EQ(&enemy->getTargetArray(true), &screen->enNPCList);
    EXPECT_EQ(&captive->getTargetArray(true), &screen->myNPCList);
    // The banner's opposite side is the player's list, so it counts with the enemies although it
    // faces right. This is why heroes attack it in the fallback tests.
    EXPECT_EQ(&banner->getTargetArray(false), &screen->myNPCList);
    EXPECT_TRUE(FightNPC::checkLive(hero));
    // Being in the list is not enough: a dealState other than 0 already makes the fighter count as
    // gone.
    hero->dealState = 1;
    EXPECT_FALSE(FightNPC::checkLive(hero));
    EXPECT_FALSE(FightNPC::checkLive(nullptr));
    // A fighter made but not yet in its list is not live; it joins itself.
    preload(record(6));
    FightNPC* late = FightNPC::createFightNPC(record(6), -1, engine::Vec2(300, 300), 1);
    ASSERT_NE(late, nullptr);
    screen->fightLayer->addChild(late);
    EXPECT_FALSE(FightNPC::checkLive(late));
    late->npcDelayInGameCallBack();
    // The second call must add nothing, since a double entry would make the battle handle the
    // fighter twice; the count below has to be one.
    late->npcDelayInGameCallBack();
    EXPECT_TRUE(FightNPC::checkLive(late));
    EXPECT_EQ(std::count(screen->myNPCList.begin(), screen->myNPCList.end(), engine::RefPtr<FightNPC>(late)), 1);
}

}  // namespace
}  // namespace fighttest
