// Projectiles and one-shot effects on the real screen: who a shot hits, an
// area shot, a piercing shot, the pet a kill leaves, a heal at the end of
// its first movement, an effect that carries nothing, and what the pools
// hand out.
#include "FightFixture.h"

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/SpriteBatchNode.h"

#include "fight/FightDamageRules.h"
#include "fight/FightOnceDH.h"
#include "fight/LongRange.h"

namespace fighttest {
namespace {

using engine::Vec2;

// Fixture for shots and effects. A test stuns its shooter through buffState, so that the shots in
// the air are those it asks for with fire(), and then watches the HP of the banners frame by
// frame.
class ProjectileEffectTest : public FightTest {
protected:
    // An enemy-side banner that only stands and takes hits.
    FightNPC* banner(Vec2 at) { return make(950, -1, at); }

    // Runs frames while the projectile flies; returns how often each unit's
    // HP fell in that time.
    std::vector<int> dropsWhileFlying(LongRange* shot, const std::vector<FightNPC*>& units) {
        // Keeps the shot alive after the screen drops it, because isRemove is still read once the
        // flight is over.
        engine::RefPtr<LongRange> keep(shot);
        std::vector<int> hp, drops(units.size(), 0);
        for (FightNPC* u : units) hp.push_back(u->getHP());
        // The limit of 240 frames, four seconds at 60 a second, ends the loop for a shot that
        // never leaves; the check after it then reports that.
        for (int i = 0; i < 240 && !shot->isRemove; ++i) {
            frames(1);
            for (size_t k = 0; k < units.size(); ++k) {
                // Counts the frames in which HP fell, not the damage. The stored HP is renewed
                // every frame, so a unit hit once counts 1 however long the shot overlaps it.
                if (units[k]->getHP() < hp[k]) ++drops[k];
                hp[k] = units[k]->getHP();
            }
        }
        EXPECT_TRUE(shot->isRemove) << "the projectile never went";
        return drops;
    }
    // Makes the shooter attack at once and returns the shot that this added at the end of the
    // list. If none was added it returns null rather than an older shot, so callers assert on the
    // result.
    LongRange* fire(FightNPC* shooter) {
        const size_t before = screen->longRangeList.size();
        shooter->pushTSAtk();
        EXPECT_EQ(screen->longRangeList.size(), before + 1);
        return screen->longRangeList.size() > before ? screen->longRangeList.back().get() : nullptr;
    }
};

TEST_F(ProjectileEffectTest, AShotHitsTheFirstInListAndAMissFliesPastTheEdge) {
    start();
    FightNPC* archer = hero(4, 3);
    archer->buffState |= 0x1;  // stunned: it shoots only when told
    ASSERT_TRUE(startFight());
    // Nothing in its way: it goes 20 px past the field's right edge.
    LongRange* miss = fire(archer);
    ASSERT_NE(miss, nullptr);
    engine::RefPtr<LongRange> keep(miss);
    ASSERT_TRUE(harness->waitFor([&] { return miss->isRemove; }, 120, "the shot to leave"));
    // The distance flown in one frame: lsp is a speed in pixels per second.
    const float step = miss->atkInfo.lsp / 60.0f;
    EXPECT_GE(miss->getPositionX() - 20.0f, 949.0f);
    // Together with the line above this pins the frame of removal: the shot is past 949 + 20 now
    // and was not yet there one step earlier, so it goes in the first frame beyond the limit.
    EXPECT_LT(miss->getPositionX() - 20.0f - step, 949.0f);
    // Removal has two stages: isRemove is set first, and within a few frames the shot leaves its
    // parent and isUse is cleared.
    ASSERT_TRUE(harness->waitFor([&] { return !miss->isUse; }, 10, "the shot to be free"));
    EXPECT_EQ(miss->getParent(), nullptr);
    keep.reset();
    // Two in the same place: only the first of the list is hit.
    const Vec2 at(archer->getPositionX() + 300, archer->getPositionY());
    FightNPC* first = banner(at);
    FightNPC* second = banner(at);
    LongRange* shot = fire(archer);
    ASSERT_NE(shot, nullptr);
    const std::vector<int> drops = dropsWhileFlying(shot, {first, second});
    // Both banners are touched in the same frame, so the order of the list decides and the second
    // keeps its HP.
    EXPECT_EQ(drops, (std::vector<int>{1, 0}));
}

TEST_F(ProjectileEffectTest, AnAreaShotHitsItsAreaAndTheFirstContactOnceEach) {
    start();
    FightNPC* thunder = hero(12, 3);
    thunder->buffState |= 0x1;
    ASSERT_TRUE(startFight());
    const Vec2 p = thunder->getPosition();
    FightNPC* contact = banner(p + Vec2(300, 0));
    // 20 px further and 30 px higher than the contact, so within the area, while the next banner
    // stands 200 px behind the contact and outside it.
    FightNPC* inArea = banner(p + Vec2(320, 30));
    FightNPC* beyond = banner(p + Vec2(500, 0));
    LongRange* shot = fire(thunder);
    ASSERT_NE(shot, nullptr);
    // The banner that sets the shot off also stands in its area, yet its HP falls in one frame
    // only.
    EXPECT_EQ(dropsWhileFlying(shot, {contact, inArea, beyond}), (std::vector<int>{1, 1, 0}));
}

TEST_F(ProjectileEffectTest, APiercingShotHitsEachEnemyOnce) {
    // The attack row of hero 4 is changed in the stage's data before the start; with the plain row
    // its shot stops at the first unit, as the first test shows.
    start(plainStage({"update fight_npc_atk set penet=2 where id=4"}));
    FightNPC* archer = hero(4, 3);
    archer->buffState |= 0x1;
    ASSERT_TRUE(startFight());
    const Vec2 p = archer->getPosition();
    std::vector<FightNPC*> row;
    // Banners at 250, 300 and 350 px, all on the line of flight. The shot overlaps each for more
    // than a moment, so a count of 1 means it remembers whom it has hit.
    for (int i = 0; i < 3; ++i) row.push_back(banner(p + Vec2(250.0f + 50.0f * i, 0.0f)));
    LongRange* shot = fire(archer);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(dropsWhileFlying(shot, row), (std::vector<int>{1, 1, 1}));
}

TEST_F(ProjectileEffectTest, AKillLeavesAPetThatLivesTwentySeconds) {
    start();
    // The pet's record is loaded up front, as the pet appears in the middle of the fight and is no
    // part of the line-up.
    preload(record(802));
    FightNPC* child = hero(22, 3);
    child->buffState |= 0x1;
    ASSERT_TRUE(startFight());
    FightNPC* weak = banner(child->getPosition() + Vec2(300, 0));
    // With 1 HP left the first hit kills, whatever damage the shot rolls.
    weak->npcInfo.hp = 1;
    LongRange* shot = fire(child);
    ASSERT_NE(shot, nullptr);
    ASSERT_TRUE(harness->waitFor([&] { return weak->dealState != 0; }, 120, "the kill"));
    // The rage from the kill is all there is: a shot asked for through pushTSAtk() brings no
    // attack rage of its own.
    EXPECT_EQ(child->nq, ATK_DEAL_NPC_ADD_NQ_NUM);
    FightNPC* pet = nullptr;
    // The pet is searched for among the layer's children because it is not in the unit list until
    // it has popped in.
    for (engine::Node* n : screen->fightLayer->getChildren()) {
        auto* f = dynamic_cast<FightNPC*>(n);
        if (f && f->npcInfo.npc && f->npcInfo.npc->id == 802) pet = f;
    }
    ASSERT_NE(pet, nullptr);
    engine::RefPtr<FightNPC> keep(pet);
    EXPECT_EQ(pet->npcType, 2);
    EXPECT_EQ(pet->getPosition(), weak->getPosition());
    EXPECT_FALSE(listed(pet)) << "it joins once it has popped in";
    ASSERT_TRUE(harness->waitFor([&] { return listed(pet); }, 10, "the pet to join"));
    int lastTime = pet->petTime;
    ASSERT_TRUE(harness->waitFor(
        [&] {
            // Keeps the last time read while the pet was alive. The two checks below then enclose
            // the limit: 19999 ms at most in its last living frame, more than that in the frame
            // that ends it.
            if (pet->dealState == 0) lastTime = pet->petTime;
            return pet->dealState != 0;
        },
        1400, "the pet's end"));
    EXPECT_LE(lastTime, 19999);
    EXPECT_GT(pet->petTime, 19999);
    EXPECT_EQ(pet->getHP(), 0);
}

TEST_F(ProjectileEffectTest, AHealLandsOnTheMostWoundedAtTheEndOfItsFirstMovement) {
    start();
    FightNPC* healer = hero(16, 4);
    FightNPC* smith = hero(3, 5);
    FightNPC* archer = hero(4, 3);
    FightNPC* blade = hero(6, 1);
    ASSERT_TRUE(startFight());
    // The archer at half and the blade at 70 percent are both wounded, so the healer has a choice
    // to make; the smith stays full.
    archer->npcInfo.hp = archer->getMaxHP() / 2;
    blade->npcInfo.hp = blade->getMaxHP() * 7 / 10;
    const int archerHP = archer->getHP();
    FightOnceDH* heal = nullptr;
    ASSERT_TRUE(harness->waitFor(
        [&] {
            for (engine::Node* n : archer->getChildren()) {
                if (auto* e = dynamic_cast<FightOnceDH*>(n)) heal = e;
            }
            return heal != nullptr;
        },
        300, "a heal on the most wounded"));
    engine::RefPtr<FightOnceDH> keep(heal);
    EXPECT_EQ(heal->dhType, 100000);
    // HP is compared before each step, so the heal must not land in any frame of "b". When the
    // loop ends, "e" has just begun and the amount has to be there already.
    while (heal->getAnimation()->getCurrentMovementID() == "b") {
        EXPECT_EQ(archer->getHP(), archerHP);
        frames(1);
    }
    EXPECT_EQ(heal->getAnimation()->getCurrentMovementID(), "e");
    const int amount = FightDamageRules::healAmount(healer->getAP(), 100000, 0, 1.0f, 1, false, healer->getTX());
    const int healed = archer->getHP() - archerHP;
    // Two outcomes are right, the plain amount and the raised one from healOf(), since the test
    // does not settle which of them the heal rolls.
    EXPECT_TRUE(healed == amount || healed == FightDamageRules::healOf(amount, true)) << healed;
    EXPECT_EQ(smith->getHP(), smith->getMaxHP());
    // Still wounded and still at 70 percent: one heal goes to one unit.
    EXPECT_EQ(blade->getHP(), blade->getMaxHP() * 7 / 10);
    EXPECT_EQ(healer->nq, 1 + ATK_NPC_ADD_NQ_NUM) << "one rage for the effect it put, four for the attack";
    ASSERT_TRUE(harness->waitFor([&] { return !heal->isUse; }, 60, "the heal to go"));
    EXPECT_EQ(heal->getParent(), nullptr);
}

TEST_F(ProjectileEffectTest, AnEffectOfAmountZeroPlaysAndDoesNothing) {
    start();
    FightNPC* healer = hero(16, 4);
    FightNPC* archer = hero(4, 3);
    // Half HP leaves room for a heal; at full HP an unwanted one could not be seen.
    archer->npcInfo.hp = archer->getMaxHP() / 2;
    const int hp = archer->getHP();
    FightOnceDH* e = healer->checkOnceDHFull(0, 100000);
    ASSERT_NE(e, nullptr);
    // The order for using an effect by hand: take it from the pool, give it target and amount,
    // then attach it to the target.
    e->initOnceDH(archer, 0);
    archer->addChild(e, 101);
    const size_t numbers = screen->numBatch->getChildrenCount();
    harness->frames(40);
    EXPECT_EQ(archer->getHP(), hp);
    EXPECT_TRUE(archer->buffList.empty());
    EXPECT_EQ(screen->numBatch->getChildrenCount(), numbers);
    // An effect that carries nothing still ends in the normal way and is free for the pool again.
    EXPECT_FALSE(e->isUse);
    EXPECT_TRUE(e->isOver);
}

// A heal or a rage gift that lands after its target fell raises nothing:
// the corpse keeps 0 HP and no rage, and no number shows over it.
TEST_F(ProjectileEffectTest, AHealOrRageOnAFallenUnitDoesNothing) {
    start();
    FightNPC* healer = hero(16, 4);
    FightNPC* archer = hero(4, 3);
    bystander();
    ASSERT_TRUE(startFight());
    for (int kind : {100000, 100001}) {
        SCOPED_TRACE(kind);
        // The archer is dead after the first round, so the rage effect gets a living hero of its
        // own.
        FightNPC* target = kind == 100000 ? archer : hero(6, 1);
        FightOnceDH* e = healer->checkOnceDHFull(0, kind);
        ASSERT_NE(e, nullptr);
        e->initOnceDH(target, 50);
        target->addChild(e, 101);
        // The unit falls after the effect is attached but before it lands, which is the case under
        // test.
        target->reduceHp(-1, 0.0f, 0, false, -1, true, true, 0.0f, 1, nullptr);
        ASSERT_EQ(target->dealState, 1);
        const size_t numbers = screen->numBatch->getChildrenCount();
        ASSERT_TRUE(harness->waitFor([&] { return e->isOver; }, 60, "the effect to play out"));
        EXPECT_EQ(target->getHP(), 0);
        EXPECT_EQ(target->nq, 0);
        // At most and not equal, because numbers already on the screen may fade while the effect
        // plays out.
        EXPECT_LE(screen->numBatch->getChildrenCount(), numbers) << "no heal number";
    }
}

TEST_F(ProjectileEffectTest, PoolsHandOutOnlyTheKindAsked) {
    start();
    FightNPC* healer = hero(16, 4);
    // Two heals of the attack, one rage effect of the skill.
    ASSERT_EQ(healer->onceDHPool.size(), 3u);
    // The pool's rage effect belongs to the skill, so it does not answer a request of kind 0. A
    // new one is made, marked for automatic removal, and the pool grows from 3 to 4.
    FightOnceDH* rage = healer->checkOnceDHFull(0, 100001);
    ASSERT_NE(rage, nullptr);
    EXPECT_EQ(rage->dhType, 100001);
    EXPECT_TRUE(rage->isAutoRemove);
    EXPECT_EQ(rage->poolType, 0);
    EXPECT_EQ(healer->onceDHPool.size(), 4u);
    FightOnceDH* heal = healer->checkOnceDHFull(0, 100000);
    ASSERT_NE(heal, nullptr);
    EXPECT_EQ(heal->dhType, 100000);
    // This request is met by one of the attack's own two heals, which stays in the pool for the
    // whole fight.
    EXPECT_FALSE(heal->isAutoRemove);
    // A free one made on demand leaves the pool at the next frame; one in
    // use stays until it is free, and one made after them goes as well.
    ASSERT_TRUE(startFight());
    frames(1);
    EXPECT_EQ(healer->onceDHPool.size(), 3u);
    FightOnceDH* busy = healer->checkOnceDHFull(0, 100001);
    ASSERT_NE(busy, nullptr);
    busy->isUse = true;
    // Two frames, each of which would have cleared a free effect made on demand, leave this one in
    // place because it is in use.
    frames(2);
    EXPECT_EQ(healer->onceDHPool.size(), 4u) << "in use";
    busy->isUse = false;
    frames(1);
    EXPECT_EQ(healer->onceDHPool.size(), 3u);
    ASSERT_NE(healer->checkOnceDHFull(0, 100001), nullptr);
    EXPECT_EQ(healer->onceDHPool.size(), 4u);
    frames(1);
    EXPECT_EQ(healer->onceDHPool.size(), 3u);
}

} // namespace
} // namespace fighttest
