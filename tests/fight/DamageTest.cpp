// Hits on fighters of the real screen: parries, dodges, outright kills,
// invulnerability, reflection, the freeze bonus, hit reactions and the
// counter-shock splash, with the numbers, rage and tints they leave.
#include "FightFixture.h"

#include <set>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/SpriteBatchNode.h"

#include "fight/Buff.h"
#include "fight/FightDamageRules.h"
#include "tool/ColorTintMap.h"
#include "tool/MakeFightNumber.h"

namespace fighttest {
namespace {

using engine::Vec2;
namespace D = FightDamageRules;

class DamageTest : public FightTest {
protected:
    std::vector<std::string> numbers() const {
        std::vector<std::string> labels;
        for (engine::Node* n : screen->numBatch->getChildren())
            labels.push_back(static_cast<MakeFightNumber*>(n)->getLabelName());
        return labels;
    }
    // Every damage a hit of atk can do after the spread, the critical
    // multiplier (when asked) and the parry.
    static std::set<int> possible(int atk, int def, bool critical, bool blocked) {
        std::set<int> out;
        for (int spread = 0; spread <= 10; ++spread) {
            for (int m = 0; m <= (critical ? 50 : 0); ++m) {
                std::vector<int> draws = {spread, m};
                size_t next = 0;
                const FightRandom::Draw d = [&](int) { return draws[next++]; };
                int dmg = D::baseDamage(atk, def, 0.0f, 1 << 20, d);
                if (critical) dmg = D::criticalHit(dmg, d).damage;
                if (blocked) dmg = D::blockedDamage(dmg);
                if (dmg > 2) out.insert(dmg);
                else for (int k = 1; k <= 3; ++k) out.insert(k);
            }
        }
        return out;
    }
    static bool tinted(FightNPC* f) {
        const ColorTintMap::Tints* tints = addColorMap.find(f->npcArmature);
        return tints && !tints->empty();
    }
};

TEST_F(DamageTest, ABlockedCriticalHitKeepsItsMultiplierAndGivesTwoRage) {
    start();
    FightNPC* smith = hero(3, 4);  // parries frontal hits
    smith->npcInfo.tx = 2.0f;      // the parry always acts
    ASSERT_EQ(smith->armatureID, 0);
    smith->setNPCArmatureID(2, 0);
    const int hp = smith->getHP();
    const std::set<int> allowed = possible(300, smith->getDef(), true, true);
    EXPECT_FALSE(smith->reduceHp(300, 0.0f, 0, true, -1, true, true, 0.0f, 0, nullptr));
    EXPECT_EQ(allowed.count(hp - smith->getHP()), 1u) << hp - smith->getHP();
    EXPECT_EQ(smith->nq, 2);
    EXPECT_TRUE(smith->isHurt);
    EXPECT_EQ(smith->armatureID, 8);
    EXPECT_EQ(numbers().back(), "f_b_hp_d_bj");
    // From behind (the attacker faces the same way) there is no parry.
    smith->isHurt = false;
    smith->setNPCArmatureID(2, 0);
    const int before = smith->getHP();
    smith->reduceHp(300, 0.0f, 1, false, -1, true, true, 0.0f, 0, nullptr);
    EXPECT_EQ(possible(300, smith->getDef(), false, false).count(before - smith->getHP()), 1u);
    EXPECT_NE(smith->armatureID, 8);
}

TEST_F(DamageTest, DodgesShowAMissAndGiveNothing) {
    start();
    FightNPC* monkey = hero(1, 4);  // dodges by its passive
    monkey->npcInfo.tx = 2.0f;
    FightNPC* smith = hero(3, 5);  // dodges by its item
    smith->npcInfo.eff_6 = 1.0f;
    for (FightNPC* f : {monkey, smith}) {
        SCOPED_TRACE(f->npcInfo.id);
        const size_t shown = numbers().size();
        EXPECT_FALSE(f->reduceHp(500, 0.0f, 0, true, -1, true, true, 0.0f, 0, nullptr));
        EXPECT_EQ(f->getHP(), f->getMaxHP());
        EXPECT_EQ(f->nq, 0);
        EXPECT_FALSE(f->isRed);
        EXPECT_FALSE(tinted(f));
        EXPECT_FALSE(f->isHurt);
        ASSERT_EQ(numbers().size(), shown + 1);
        EXPECT_EQ(numbers().back(), "f_hp_d_miss");
    }
}

TEST_F(DamageTest, NegativeAttackKillsInSkillStyleUnlessInvulnerable) {
    start();
    FightNPC* wolf = make(577, 0, Vec2(700, 300));
    wolf->isInFight = true;
    FightNPC* guard = make(577, 0, Vec2(800, 300));
    guard->isInFight = true;
    guard->buffState |= 0x20;
    EXPECT_FALSE(guard->reduceHp(-1, 0.0f, 1, false, -1, true, true, 0.0f, 1, nullptr));
    EXPECT_EQ(guard->getHP(), guard->getMaxHP());
    EXPECT_EQ(guard->dealState, 0);
    // Damage that is not a direct hit still hurts the invulnerable.
    guard->reduceHp(100, 0.0f, 1, false, -1, false, false, 0.0f, 1, nullptr);
    EXPECT_LT(guard->getHP(), guard->getMaxHP());
    EXPECT_TRUE(wolf->reduceHp(-1, 0.0f, 1, false, -1, true, true, 0.0f, 1, nullptr));
    EXPECT_EQ(wolf->getHP(), 0);
    EXPECT_EQ(wolf->dealState, 1);
    EXPECT_EQ(wolf->armatureID, 23);
    EXPECT_EQ(numbers().back(), "f_b_hp_d_zs");
    // The dead take nothing more.
    const size_t shown = numbers().size();
    EXPECT_FALSE(wolf->reduceHp(100, 0.0f, 1, false, -1, true, true, 0.0f, 1, nullptr));
    EXPECT_EQ(numbers().size(), shown);
}

TEST_F(DamageTest, ReflectionHurtsTheAttackerOnceAndItsKillGivesNoRage) {
    start();
    FightNPC* smith = hero(3, 4);
    smith->npcInfo.eff_1 = 1.0f;  // reflects all it takes, one hit in five
    FightNPC* wolf = make(577, 0, Vec2(700, 300));
    wolf->isInFight = true;
    wolf->npcInfo.eff_1 = 1.0f;  // would reflect it back if reflection could come back
    bool reflected = false;
    for (int attempt = 0; attempt < 60 && !reflected; ++attempt) {
        smith->npcInfo.hp = smith->getMaxHP();
        wolf->npcInfo.hp = wolf->getMaxHP();
        const int rage = smith->nq;
        smith->reduceHp(200, 0.0f, 0, false, -1, false, true, 0.0f, 0, wolf);
        const int taken = smith->getMaxHP() - smith->getHP();
        const int sent = wolf->getMaxHP() - wolf->getHP();
        if (sent == 0) continue;
        reflected = true;
        // The wolf takes the reflected damage with its defence ignored.
        std::set<int> allowed;
        for (int spread = 0; spread <= 10; ++spread) {
            const FightRandom::Draw d = [spread](int) { return spread; };
            allowed.insert(D::weakHitFloor(D::baseDamage(taken, wolf->getDef(), 1.0f, 1 << 20, d), d));
        }
        EXPECT_EQ(allowed.count(sent), 1u) << taken << " -> " << sent;
        EXPECT_EQ(smith->nq - rage, DEF_NPC_ADD_NQ_NUM) << "only the hit's own rage";
    }
    ASSERT_TRUE(reflected) << "no hit was reflected in 60";
    // A reflection that kills gives the defender no rage for it.
    bool killed = false;
    for (int attempt = 0; attempt < 60 && !killed; ++attempt) {
        smith->npcInfo.hp = smith->getMaxHP();
        wolf->npcInfo.hp = 1;
        const int rage = smith->nq;
        smith->reduceHp(200, 0.0f, 0, false, -1, false, true, 0.0f, 0, wolf);
        if (wolf->dealState == 0) continue;
        killed = true;
        EXPECT_EQ(smith->nq - rage, DEF_NPC_ADD_NQ_NUM);
    }
    EXPECT_TRUE(killed);
}

TEST_F(DamageTest, AFrozenFighterTakesDoubleOnceAndTheFreezeEnds) {
    start();
    FightNPC* fox = hero(9, 1);  // its slow buff animation serves as the ice
    FightNPC* wolf = make(577, 0, Vec2(700, 300));
    wolf->isInFight = true;
    Buff* ice = Buff::createBuff(fox, fox->npcInfo.tx_info->pid, 105, 1, true);
    ASSERT_NE(ice, nullptr);
    ice->initBuff(wolf);
    wolf->buffList.emplace_back(ice);
    wolf->addChild(ice, 100);
    wolf->buffState |= 0x10;
    const int hp = wolf->getHP();
    wolf->reduceHp(100, 0.0f, 1, false, -1, false, true, 0.0f, 1, nullptr);
    std::set<int> doubled;
    for (int d : possible(100, wolf->getDef(), false, false)) doubled.insert(2 * d);
    EXPECT_EQ(doubled.count(hp - wolf->getHP()), 1u) << hp - wolf->getHP();
    EXPECT_EQ(ice->runState, 3);
    EXPECT_EQ(numbers().back(), "f_b_hp_d_bj");
}

TEST_F(DamageTest, HitReactionsTintAndTheCounterShockSplash) {
    start();
    FightNPC* smith = hero(3, 4);
    // Half the max HP always staggers.
    smith->reduceHp(smith->getMaxHP() / 2, 1.0f, 0, false, -1, true, true, 0.0f, 0, nullptr);
    EXPECT_TRUE(smith->isHurt);
    EXPECT_EQ(smith->armatureID, 7);
    EXPECT_TRUE(smith->isRed);
    EXPECT_TRUE(tinted(smith));
    EXPECT_TRUE(smith->defArmature->isVisible());
    // The tint comes off 200 ms after the hit, the reaction ends with its movement.
    ASSERT_TRUE(startFight());
    frames(14);
    EXPECT_FALSE(smith->isRed);
    EXPECT_FALSE(tinted(smith));
    EXPECT_FALSE(smith->isHurt);

    FightNPC* yellow = make(660, 0, Vec2(600, 250));  // counter-shock
    yellow->isInFight = true;
    FightNPC* near = make(record(4), 1, Vec2(660, 260));
    FightNPC* far = make(record(6), 1, Vec2(900, 250));
    const int yellowHP = yellow->getHP();
    yellow->reduceHp(200, 0.0f, 1, false, -1, true, true, 0.0f, 0, nullptr);
    EXPECT_LT(yellow->getHP(), yellowHP);
    EXPECT_TRUE(yellow->isHurt) << "a counter-shock enemy staggers at any hit";
    EXPECT_LT(near->getHP(), near->getMaxHP()) << "the splash reaches what stands near";
    EXPECT_EQ(far->getHP(), far->getMaxHP());
    EXPECT_FALSE(near->isRed) << "a splash is not a direct hit";
    // A splash never splashes again.
    EXPECT_FALSE(near->isHurt);
}

} // namespace
} // namespace fighttest
