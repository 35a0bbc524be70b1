// Attack clouds on the real screen: when a charge unit sends its cloud out,
// the strike cycle with its rage, the search that finds nobody, a target
// that falls on the way, the owner's death, and the ends of a battle with a
// cloud held or out (the tear-down check after every test).
#include "FightFixture.h"

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"

#include "fight/AtkCloud.h"

namespace fighttest {
namespace {

using engine::Vec2;

// The tests run real frames and watch the cloud from outside, through its current movement, its
// target and the HP and rage of the units around it. Heroes must be placed before startFight(),
// and a banner serves as a target with enough HP to outlast many strikes.
class CloudTest : public FightTest {
protected:
    FightNPC* banner(Vec2 at, int hp = 100000) {
        FightNPC* b = make(950, -1, at);
        // The maximum is set first because hp is then filled from getMaxHP(). In the other order
        // the unit would start with the HP of its old maximum.
        b->npcInfo.hp_max = hp;
        b->npcInfo.hp = b->getMaxHP();
        return b;
    }
    static std::string movement(AtkCloud* c) { return c->getAnimation()->getCurrentMovementID(); }
    // Hero 7 on site 4, its attack due at once, the fight begun and its
    // cloud out.
    FightNPC* bellWithCloudOut() {
        // The attack timer is set to the 5000 ms at which a hero releases its cloud, which saves
        // the tests the seconds of counting up. EXPECT is used because ASSERT can't be used in a
        // function that returns a value; the bell is returned even if the wait failed.
        FightNPC* bell = hero(7, 4);
        bell->atkTime = 5000;
        EXPECT_TRUE(startFight());
        EXPECT_TRUE(harness->waitFor([&] { return bell->isCloudShow; }, 60, "the cloud to go out"));
        return bell;
    }
};

TEST_F(CloudTest, AHeroSendsItOutAtFiveSecondsAnEnemyAtOnce) {
    start();
    FightNPC* bell = hero(7, 4);
    FightNPC* tree = make(630, 0, standPoint(8) + Vec2(300, 0));
    // The enemy is placed by hand and therefore has to be marked as fighting by hand.
    tree->isInFight = true;
    ASSERT_NE(bell->atkCloud, nullptr);
    ASSERT_NE(tree->atkCloud, nullptr);
    // A unit has its cloud from the start, but the cloud's link back to its owner is set only on
    // release. Code that reads ownerNPC has to allow for null until then.
    EXPECT_EQ(bell->atkCloud->ownerNPC.get(), nullptr) << "held, it holds nobody yet";
    ASSERT_TRUE(startFight());
    int reached = -1;
    int treeOut = -1;
    for (int frame = 1; frame <= 400 && !bell->isCloudShow; ++frame) {
        const bool before = bell->isCloudShow;
        // The timer is read before the frame is run, so reached is the frame in which the release
        // becomes possible. Reading it afterwards could miss the value if the release changes the
        // timer.
        if (reached < 0 && bell->atkTime >= 5000) reached = frame;
        frames(1);
        if (treeOut < 0 && tree->isCloudShow) treeOut = frame;
        if (!before && bell->isCloudShow) {
            EXPECT_GE(reached, 0) << "out before its timer reached 5000 ms";
        }
    }
    ASSERT_TRUE(bell->isCloudShow);
    ASSERT_GT(reached, 0);
    // 150 frames are 2.5 s. A timer that began at or near 5000 would pass the limit far sooner.
    EXPECT_GT(reached, 150) << "a hero's timer counts up from its attack interval";
    EXPECT_GT(treeOut, 0);
    EXPECT_LT(treeOut, 30) << "an enemy's goes out at once";
    for (FightNPC* owner : {bell, tree}) {
        EXPECT_EQ(owner->atkCloud->ownerNPC.get(), owner);
        // On release the cloud becomes a child of the fight layer, so it does not hang on its
        // owner's node.
        EXPECT_EQ(owner->atkCloud->getParent(), screen->fightLayer);
    }
}

TEST_F(CloudTest, EachStrikeCycleGivesFourAndEachKillTwelve) {
    start();
    // The banners stand 10 apart so that one cloud covers both, which the test of a simultaneous
    // strike depends on.
    const Vec2 spot = standPoint(5) + Vec2(200, 0);
    FightNPC* first = banner(spot);
    FightNPC* second = banner(spot + Vec2(10, 0));
    FightNPC* bell = bellWithCloudOut();
    AtkCloud* cloud = bell->atkCloud.get();
    // Strike by strike: both banners lose HP on the same frame.
    int hp1 = first->getHP(), hp2 = second->getHP();
    // The wait stops on the frame where the first banner is hurt. The second is checked without
    // running another frame, so a strike that dealt with its victims one after another over
    // several frames would fail.
    ASSERT_TRUE(harness->waitFor([&] { return first->getHP() < hp1; }, 600, "the first strike"));
    EXPECT_LT(second->getHP(), hp2) << "everyone under the cloud at once";
    // Read after the strike and before the cycle ends, because the strike itself gives no rage for
    // a victim that survives. The return to "daiji" marks the moment the 4 is added.
    const int rage = bell->nq;
    ASSERT_TRUE(harness->waitFor([&] { return movement(cloud) == "daiji"; }, 60, "the cycle's end"));
    EXPECT_EQ(bell->nq, rage + ATK_NPC_ADD_NQ_NUM) << "4 a cycle, however many were struck";
    // A kill adds 12.
    first->npcInfo.hp = 1;
    // The second banner has lost HP since the last reading, so the mark is renewed. It is also the
    // one to wait on, since the first one dies in this strike.
    hp2 = second->getHP();
    ASSERT_TRUE(harness->waitFor([&] { return second->getHP() < hp2; }, 600, "the next strike"));
    EXPECT_EQ(first->dealState, 1);
    const int afterKill = bell->nq;
    // The kill pays at the strike and the cycle pays at its end. From a rage of r, the readings
    // are r + 4 after the first cycle, r + 16 at the kill and r + 20 after the second cycle.
    EXPECT_EQ(afterKill, rage + ATK_NPC_ADD_NQ_NUM + ATK_DEAL_NPC_ADD_NQ_NUM);
    ASSERT_TRUE(harness->waitFor([&] { return movement(cloud) == "daiji"; }, 60, "the cycle's end"));
    EXPECT_EQ(bell->nq, afterKill + ATK_NPC_ADD_NQ_NUM);
}

TEST_F(CloudTest, WithNobodyToStrikeItIdles) {
    start();
    // No enemy is placed, so the release and the searches that follow have nobody to choose.
    FightNPC* bell = bellWithCloudOut();
    AtkCloud* cloud = bell->atkCloud.get();
    ASSERT_TRUE(harness->waitFor([&] { return movement(cloud) == "daiji"; }, 60, "the idle"));
    bool searched = false;
    // 400 frames are about 6.7 s, room for several searches of 800 ms. The state is sampled after
    // every frame because atkState 0 may last only briefly, and one sighting is enough.
    for (int frame = 0; frame < 400; ++frame) {
        frames(1);
        EXPECT_EQ(movement(cloud), "daiji");
        searched = searched || cloud->atkState == 0;
    }
    EXPECT_TRUE(searched) << "the 800 ms search ends in a random pick that finds nobody";
    EXPECT_EQ(cloud->atkTarget.get(), nullptr);
}

TEST_F(CloudTest, ATargetThatFallsOnTheWayIsNotFollowed) {
    start();
    FightNPC* far = banner(standPoint(2) + Vec2(300, 0));
    FightNPC* bell = bellWithCloudOut();
    AtkCloud* cloud = bell->atkCloud.get();
    // Both conditions are needed: "xiaoshi" is also the movement of a cloud that vanishes with its
    // owner, and the target tells that this one is leaving for the banner.
    ASSERT_TRUE(harness->waitFor([&] { return movement(cloud) == "xiaoshi" && cloud->atkTarget; }, 300,
                                 "the cloud to fly to the banner"));
    const Vec2 at = cloud->getPosition();
    // With 1 HP left, a hit of 100 is sure to kill, and it comes from outside the cloud while the
    // cloud is still on its way.
    far->npcInfo.hp = 1;
    far->reduceHp(100, 1.0f, 0, false, -1, false, false, 0.0f, 1, nullptr);
    ASSERT_EQ(far->dealState, 1);
    // Losing its target sends the cloud back to idling instead of finishing the flight. The
    // position taken before the kill proves that it did not jump to where the banner fell.
    ASSERT_TRUE(harness->waitFor([&] { return movement(cloud) == "daiji"; }, 60, "the cloud to idle"));
    EXPECT_EQ(cloud->getPosition(), at) << "it stays where it was";
}

TEST_F(CloudTest, TheOwnersDeathSendsItAway) {
    start();
    banner(standPoint(5) + Vec2(200, 0));
    FightNPC* bell = bellWithCloudOut();
    // This reference keeps the cloud alive after its owner and the layer let it go. With a plain
    // pointer, the checks after the removal could read a destroyed object.
    engine::RefPtr<AtkCloud> cloud(bell->atkCloud.get());
    frames(40);
    // A damage of -1 brings the unit down whatever HP it has, so the test needs no number for it.
    bell->reduceHp(-1, 0.0f, 0, false, -1, true, true, 0.0f, 1, nullptr);
    ASSERT_EQ(bell->dealState, 1);
    // No frame is run between the death and these checks: the change of movement and the cut link
    // to the owner happen inside reduceHp(). The removal from the layer follows once the movement
    // has played.
    EXPECT_EQ(movement(cloud.get()), "xiaoshi") << "vanishing at once, whatever it did";
    EXPECT_EQ(cloud->ownerNPC.get(), nullptr);
    ASSERT_TRUE(harness->waitFor([&] { return cloud->getParent() == nullptr; }, 60, "the cloud to be removed"));
}

// A charge unit that revives by its passive keeps its cloud out, and the
// cloud strikes again once the unit is back.
TEST_F(CloudTest, AChargeUnitThatRevivesKeepsItsCloud) {
    start();
    // Static because the unit's record keeps a pointer to it, and the unit may outlive the body of
    // the test until tear-down.
    static FIGHT_TX_INFO revive;
    revive.c_time = 6;
    revive.eff = 400;
    harness->allowMissing("fuhuo");  // the bell has no revival movement: it ends at once
    // The passive is set on a copy, so the shared record of hero 7 stays as it is for other tests.
    FIGHT_NPC_INFO info = record(7);
    info.tx_info = &revive;
    FightNPC* target = banner(standPoint(5) + Vec2(200, 0));
    FightNPC* bell = make(info, 1, standPoint(4), 4);
    bell->atkTime = 5000;
    ASSERT_TRUE(startFight());
    ASSERT_TRUE(harness->waitFor([&] { return bell->isCloudShow; }, 60, "the cloud to go out"));
    AtkCloud* cloud = bell->atkCloud.get();
    bell->reduceHp(-1, 0.0f, 0, false, -1, true, true, 0.0f, 1, nullptr);
    // State 2 means falling with a revival to come, against 1 for a real death. The cloud is sent
    // away for 1 and must stay on the layer for 2.
    ASSERT_EQ(bell->dealState, 2) << "it revives";
    EXPECT_TRUE(cloud->isOut());
    EXPECT_EQ(cloud->getParent(), screen->fightLayer);
    ASSERT_TRUE(harness->waitFor([&] { return bell->dealState == 0; }, 120, "the revival"));
    EXPECT_TRUE(bell->isCloudShow);
    // The HP is read after the unit is back, so the drop that follows comes from a new strike and
    // not from one made before the fall.
    const int hp = target->getHP();
    EXPECT_TRUE(harness->waitFor([&] { return target->getHP() < hp; }, 600, "the cloud's next strike"));
    EXPECT_EQ(cloud->ownerNPC.get(), bell);
}

TEST_F(CloudTest, AChargeUnitThatFallsBeforeItsFirstReleaseLeavesNothing) {
    start();
    FightNPC* bell = hero(7, 4);
    ASSERT_TRUE(startFight());
    // 10 frames are far too few for a hero's timer to reach 5000 ms, so the cloud is still held
    // when the unit falls.
    frames(10);
    ASSERT_FALSE(bell->isCloudShow);
    bell->reduceHp(-1, 0.0f, 0, false, -1, true, true, 0.0f, 1, nullptr);
    // 200 frames are about 3.3 s, more than the 2.5 s after which a dead unit has faded out. From
    // here on the pointer serves only as an address to look up and must not be followed.
    frames(200);  // the fall, the fade and the removal
    EXPECT_FALSE(listed(bell));
}

TEST_F(CloudTest, ABattleThatEndsWithACloudOut) {
    start();
    banner(standPoint(5) + Vec2(200, 0));
    // The body runs on for half a second and stops with the cloud still on the layer. What is
    // tested is the tear-down, which has to cope with a cloud that nobody has sent away.
    bellWithCloudOut();
    frames(30);
}

} // namespace
} // namespace fighttest
