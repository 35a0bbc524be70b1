// Whom fighters on the real screen pick and where they stand: contact,
// reach by role, the support units' choices, attack points around a target
// and the sites a hero comes home to.
#include "FightFixture.h"

#include <set>

#include "fight/Buff.h"

namespace fighttest {
namespace {

using engine::Vec2;

// Shortcuts over FightTest. In these tests the second argument of make() is 1 for heroes, 0 for
// enemies and -1 for captives.
class TargetingTest : public FightTest {
protected:
    // The flag is set by hand because target picking passes over a fighter without it: clearing it
    // again further down turns the picks to null.
    FightNPC* enemy(int type, Vec2 at) {
        FightNPC* f = make(type, 0, at);
        f->isInFight = true;
        return f;
    }
    // Sets current HP only and drops the fraction, so a maximum of 1000 with share 0.5 leaves 500.
    static void wound(FightNPC* f, float share) {
        f->npcInfo.hp = static_cast<int>(static_cast<float>(f->getMaxHP()) * share);
    }
};

// Contact is tested first between two heroes, then between a wolf and a captive, then as a choice
// when both kinds are in reach.
TEST_F(TargetingTest, SameKindsNeverTouchAndContactPrefersNonCaptives) {
    start();
    FightNPC* a = make(3, 1, Vec2(500, 250));
    // Only 5 apart, so distance cannot be the reason that contact is refused.
    FightNPC* b = make(6, 1, Vec2(505, 250));
    EXPECT_FALSE(a->checkMAtk(b));
    FightNPC* captive = make(901, -1, Vec2(520, 250));
    captive->isInFight = true;
    FightNPC* wolf = enemy(577, Vec2(530, 250));
    EXPECT_TRUE(wolf->checkMAtk(captive));
    // The captive comes first in the list, yet the hero is the contact.
    screen->myNPCList.clear();
    // The list is rebuilt by hand to fix its order. With the captive in front, a plain first match
    // would return it, so picking the hero proves the preference.
    for (FightNPC* f : {captive, a, b}) screen->myNPCList.emplace_back(f);
    EXPECT_EQ(wolf->getActRaidTarget(), a);
    a->setPosition(Vec2(200, 250));
    // Both heroes now stand at least 330 from the wolf, which leaves the captive, 10 away, as the
    // one contact.
    b->setPosition(Vec2(200, 400));
    EXPECT_EQ(wolf->getActRaidTarget(), captive);
    // Due to strike a captive, it turns to a hero in contact.
    wolf->targetNPC = captive;
    // The hero is back within 10 of the wolf. The same call is then made with false and with true,
    // and only true lets the target change.
    a->setPosition(Vec2(540, 250));
    wolf->checkAtkWoundedToChange(false);
    EXPECT_EQ(wolf->targetNPC.get(), captive);
    wolf->checkAtkWoundedToChange(true);
    EXPECT_EQ(wolf->targetNPC.get(), a);
}

// The smith at x 400 is 100 from the first wolf and 50 from the second. The archer at x 300 is
// also closer to the second, 150 against 200, yet takes the one made first.
TEST_F(TargetingTest, MeleeTakesTheNearestRangedTheFirstInList) {
    start();
    FightNPC* smith = make(3, 1, Vec2(400, 250));
    FightNPC* archer = make(4, 1, Vec2(300, 250));
    FightNPC* first = enemy(577, Vec2(500, 250));
    FightNPC* nearer = enemy(577, Vec2(450, 250));
    EXPECT_EQ(smith->getRaidTarget(), nearer);
    EXPECT_EQ(archer->getRaidTarget(), first);
    first->isJump = true;  // the jumping cannot be picked
    EXPECT_EQ(archer->getRaidTarget(), nearer);
    // The first wolf is still jumping and the second has now left the fight, so neither rule has a
    // candidate and both return null.
    nearer->isInFight = false;
    EXPECT_EQ(archer->getRaidTarget(), nullptr);
    EXPECT_EQ(smith->getRaidTarget(), nullptr);
}

TEST_F(TargetingTest, AHealerNeverPicksFullHealth) {
    start();
    FightNPC* healer = make(16, 1, Vec2(400, 250));
    FightNPC* smith = make(3, 1, Vec2(450, 250));
    FightNPC* archer = make(4, 1, Vec2(350, 250));
    // A round maximum makes the later shares exact: 800 for 0.8 and 500 for 0.5.
    smith->npcInfo.hp = smith->npcInfo.hp_max = 1000;
    archer->npcInfo.hp = archer->npcInfo.hp_max = 1000;
    EXPECT_EQ(healer->getRaidTarget(), nullptr) << "nobody is wounded";
    wound(smith, 0.8f);
    EXPECT_EQ(healer->getRaidTarget(), smith);
    wound(archer, 0.5f);
    EXPECT_EQ(healer->getRaidTarget(), archer) << "the lowest share of HP";
    // Both allies are now at 500 of 1000. The tie goes to the smith, so the archer's equal share
    // does not displace an ally looked at earlier.
    wound(smith, 0.5f);
    EXPECT_EQ(healer->getRaidTarget(), smith) << "melee allies are looked at first";
}

TEST_F(TargetingTest, ARageGiverNeverPicksFullRage) {
    // The row is changed before the fight starts, which turns type 16, a healer in the test above,
    // into a giver of rage.
    start(plainStage({"update fight_npc_atk set fz_eff=100001 where id=16"}));
    FightNPC* giver = make(16, 1, Vec2(400, 250));
    FightNPC* smith = make(3, 1, Vec2(450, 250));
    FightNPC* archer = make(4, 1, Vec2(350, 250));
    // The giver is filled too, since it can pick itself, as the last check shows.
    for (FightNPC* f : {giver, smith, archer}) f->nq = ATK_NPC_NQ_MAX_NUM;
    EXPECT_EQ(giver->getRaidTarget(), nullptr);
    smith->nq = 40;
    archer->nq = 60;
    EXPECT_EQ(giver->getRaidTarget(), archer) << "the most rage below full";
    // 99 is just below full and above the archer's 60, so the giver is its own best choice.
    giver->nq = 99;
    EXPECT_EQ(giver->getRaidTarget(), giver);
}

TEST_F(TargetingTest, TypeFourHealsAtSixtyPercentButNotSixtyOne) {
    start(plainStage({"update fight_npc set atype=4 where id=16",
                      "update fight_npc_tx set c_time=1,eff=600,pid=12,init_res_num=1 where id=16"}));
    FightNPC* healer = make(16, 1, Vec2(400, 250));
    FightNPC* smith = make(3, 1, Vec2(450, 250));
    FightNPC* wolf = enemy(577, Vec2(500, 250));
    // Multiplying first matters in integers, as 60 / 100 alone would be 0. The division rounds
    // down, so the share is at most sixty percent.
    smith->npcInfo.hp = smith->getMaxHP() * 60 / 100;
    EXPECT_EQ(healer->getRaidTarget(), smith);
    smith->npcInfo.hp = smith->getMaxHP() * 61 / 100;
    EXPECT_EQ(healer->getRaidTarget(), wolf);
    // The ally is still at 61 percent here: the limit decides between healing and attacking, and
    // does not bar the ally when there is nobody to attack.
    wolf->isInFight = false;
    EXPECT_EQ(healer->getRaidTarget(), smith) << "with no enemy the wounded ally after all";
}

TEST_F(TargetingTest, ABufferSkipsAlliesThatHaveItsBuff) {
    start();
    FightNPC* moon = make(34, 1, Vec2(400, 250));  // puts buff 110 on an ally
    FightNPC* smith = make(3, 1, Vec2(450, 250));
    FightNPC* archer = make(4, 1, Vec2(350, 250));
    wound(smith, 0.5f);
    wound(archer, 0.7f);
    EXPECT_EQ(moon->getRaidTarget(), smith);
    // Takes the buff the moon fighter would give and puts it on the smith by hand, so no attack
    // has to be played out.
    Buff* glow = moon->checkBuffFull(0);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->buffType, 110);
    smith->buffList.emplace_back(glow);
    // The smith has the lower share, 0.5 against 0.7, and is passed over only because he already
    // carries buff 110.
    EXPECT_EQ(moon->getRaidTarget(), archer);
    // A buff of another kind does not count.
    archer->buffList.emplace_back(Buff::createBuff(moon, moon->npcInfo.atk->pid, 108, 0, true));
    EXPECT_EQ(moon->getRaidTarget(), archer);
    smith->buffList.clear();
    archer->buffList.clear();
}

TEST_F(TargetingTest, AttackPointsAroundATarget) {
    start();
    FightNPC* wolf = enemy(577, Vec2(600, 250));
    FightNPC* first = make(3, 1, Vec2(520, 250));
    FightNPC* second = make(6, 1, Vec2(520, 252));
    // Candidate points sorted for this attacker. He stands left of the wolf, and the checks below
    // rely on point 0 leading and on order[1] being the runner-up.
    const std::vector<int> order = wolf->getShortestFX(second, {0, 1, 2, 3, 4, 5});
    ASSERT_EQ(order.front(), 0);
    // A point counts as held through three fields together: the target, the isAtkPoint flag and
    // the point's number.
    first->targetNPC = wolf;
    first->isAtkPoint = true;
    first->atkPointFx = 0;
    // The first request is the nearest point even when it is held.
    EXPECT_EQ(wolf->getDefPointIdx(second, -1), 0);
    // Passing 0 as the point already tried moves the request on to the next one in the order.
    EXPECT_EQ(wolf->getDefPointIdx(second, 0), order[1]);
    // With all six held, the left side sends to 0 and the right side to 3.
    std::vector<FightNPC*> holders;
    // One holder for each of the points 0 to 5, so no free point is left to hand out.
    for (int id = 0; id < 6; ++id) {
        FightNPC* h = make(3, 1, Vec2(500 + 20 * id, 400));
        h->targetNPC = wolf;
        h->isAtkPoint = true;
        h->atkPointFx = id;
        holders.push_back(h);
    }
    second->setPosition(Vec2(550, 250));
    EXPECT_EQ(wolf->getDefPointIdx(second, 4), 0);
    second->setPosition(Vec2(600, 250));
    EXPECT_EQ(wolf->getDefPointIdx(second, 4), 0) << "at the target's x counts as left";
    second->setPosition(Vec2(700, 250));
    EXPECT_EQ(wolf->getDefPointIdx(second, 4), 3);
    // The hand-made links to the wolf are dropped before the fixture ends the fight.
    for (FightNPC* h : holders) h->targetNPC.reset();
    first->targetNPC.reset();
    EXPECT_EQ(FightNPC::getFzFx(1), 5);
}

TEST_F(TargetingTest, ThreeEnemiesOnOneHeroTakeDistinctPoints) {
    start();
    FightNPC* smith = hero(3, 4);
    smith->npcInfo.hp_max *= 100;  // nobody dies here
    std::vector<FightNPC*> wolves;
    for (int i = 0; i < 3; ++i) {
        // The wolves start at offsets (160, -30), (200, 0) and (240, 30) from the hero's stand, so
        // they come from the same side and compete for the same near points.
        FightNPC* w = enemy(577, standPoint(4) + Vec2(160.0f + 40.0f * i, -30.0f + 30.0f * i));
        w->npcInfo.hp_max *= 100;
        w->npcInfo.hp = w->npcInfo.hp_max;
        wolves.push_back(w);
    }
    ASSERT_TRUE(startFight());
    // True only when all three hold a point on the hero in the same check; a wolf still walking or
    // aiming elsewhere keeps the wait going.
    auto settled = [&] {
        for (FightNPC* w : wolves) {
            if (!w->isAtkPoint || w->targetNPC.get() != smith) return false;
        }
        return true;
    };
    ASSERT_TRUE(harness->waitFor(settled, 1200, "three wolves on their points around the hero"));
    // The set drops duplicates, so two wolves sharing a point would leave fewer than three
    // entries.
    std::set<int> points;
    for (FightNPC* w : wolves) points.insert(w->atkPointFx);
    EXPECT_EQ(points.size(), 3u);
    for (int p : points) EXPECT_TRUE(p >= 0 && p <= 5) << p;
}

TEST_F(TargetingTest, NineTakenSitesGiveSiteZero) {
    start();
    for (int site = 0; site < 9; ++site) hero(3, site);
    FightNPC* late = make(6, 1, Vec2(300, 300));
    // Starts on a site other than 0, so that the 0 checked after backHome() must have been written
    // by it.
    late->homeSiteId = 7;
    EXPECT_FALSE(late->checkCanInSite(4));
    // With nothing free the result is 0 although that site is taken too, so a caller cannot read 0
    // as a free site.
    EXPECT_EQ(late->getRandomCanInSite(4), 0);
    late->backHome(4);
    EXPECT_EQ(late->npcState, 3);
    EXPECT_EQ(late->homeSiteId, 0);
    // A site whose hero died is free again.
    screen->myNPCList[3]->dealState = 1;
    EXPECT_TRUE(late->checkCanInSite(3));
    // Site 4 is still taken and 3 is the only free one, which makes the random pick predictable.
    EXPECT_EQ(late->getRandomCanInSite(4), 3);
}

} // namespace
} // namespace fighttest
