// The combat rules that need no node, by tables of their own numbers: the
// steps of a hit, critical rolls, the strike's passives and kind factors,
// the amounts of one-shot effects, the buff roll, attack points, catch
// areas, the coin split and the fade after death.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fight/CampaignFighterRules.h"
#include "fight/FightDamageRules.h"
#include "fight/FightLifeRules.h"
#include "fight/FightTargetRules.h"

namespace {

using engine::Rect;
using engine::Vec2;
namespace D = FightDamageRules;
namespace T = FightTargetRules;
namespace L = FightLifeRules;

// Draws handed out in order; each must be within the range asked for, and
// every one must be used.
class Script {
public:
    explicit Script(std::vector<int> values) : values_(std::move(values)) {}
    // The check runs when the Script goes out of scope, so each case needs its own Script. A
    // shared one would let a missing draw in one case be made up for in the next.
    ~Script() { EXPECT_EQ(next_, values_.size()) << "draws left unused"; }
    FightRandom::Draw draw() {
        // The returned function works on this Script through its pointer, so it must not be kept
        // longer than the Script lives.
        return [this](int n) {
            if (next_ >= values_.size()) {
                ADD_FAILURE() << "a draw of " << n << " more than scripted";
                // After the failure is noted, 0 is returned so that the rule can finish without
                // reading past the list. This extra draw is not added to asked_.
                return 0;
            }
            const int v = values_[next_++];
            // A range of 0 accepts any value that is not negative. Otherwise the value must lie in
            // 0..n-1, which exposes a rule that asks for a smaller range than its table was
            // written for.
            EXPECT_TRUE(v >= 0 && (n == 0 || v < n)) << "draw " << v << " out of 0.." << n - 1;
            asked_.push_back(n);
            return v;
        };
    }
    // The ranges asked for, in order. Comparing them catches a rule that gives the right result
    // from a wrongly sized draw.
    const std::vector<int>& asked() const { return asked_; }

private:
    std::vector<int> values_;
    size_t next_ = 0;
    std::vector<int> asked_;
};

// ---- a hit

TEST(CombatRules, BaseDamageSpreadFloorAndOutrightKill) {
    // With no defence in play the middle draw, 5, gives nine tenths: 10 becomes 9 and 80 becomes
    // 72. Fractions are cut off, so draws 5 and 10 both give 9. However high the defence, the
    // result stops at 1 and does not reach 0 or turn into healing.
    struct Case {
        const char* name;
        int atk, def;
        float ignore;
        int draw;
        int expect;
    } cases[] = {
        {"10 against 0, lowest spread", 10, 0, 0.0f, 0, 8},
        {"10 against 0, middle", 10, 0, 0.0f, 5, 9},
        {"10 against 0, highest", 10, 0, 0.0f, 10, 9},
        {"80 against 14", 80, 14, 0.0f, 5, 62},
        {"defence fully ignored", 80, 400, 1.0f, 5, 72},
        {"defence 1.38 x attack", 100, 138, 0.0f, 10, 1},
        {"defence 1.40 x attack", 100, 140, 0.0f, 0, 1},
        {"defence far above", 10, 500, 0.0f, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script s({c.draw});
        // 777 is the victim's HP. It plays no part in an ordinary hit, so a result of 777 would
        // show that the kill branch was taken wrongly.
        EXPECT_EQ(D::baseDamage(c.atk, c.def, c.ignore, 777, s.draw()), c.expect);
        // The spread is drawn even where the floor of 1 decides the result, so the number of draws
        // does not depend on the defence.
        EXPECT_EQ(s.asked(), std::vector<int>{11});
    }
    // A negative attack takes the whole HP without a draw.
    Script none({});
    EXPECT_EQ(D::baseDamage(-1, 9999, 0.0f, 777, none.draw()), 777);
    // Any spread of 10 against no defence gives 8 or 9.
    for (int r = 0; r <= 10; ++r) {
        Script s({r});
        const int d = D::baseDamage(10, 0, 0.0f, 100, s.draw());
        EXPECT_TRUE(d == 8 || d == 9) << r;
    }
}

TEST(CombatRules, CriticalBlockAndWeakHits) {
    // The multiplier is 1.5 plus the draw in hundredths: 100 with a draw of 25 gives 175, and 10
    // with 50 gives 20. A damage of 1 with draw 0 gives 1.5, cut to 1; as nothing was gained, it
    // is not reported as critical.
    struct Case {
        int damage, draw, expect;
        bool critical;
    } crits[] = {{10, 0, 15, true}, {10, 50, 20, true}, {100, 25, 175, true}, {1, 0, 1, false}, {1, 50, 2, true}};
    for (const auto& c : crits) {
        Script s({c.draw});
        const D::Crit r = D::criticalHit(c.damage, s.draw());
        EXPECT_EQ(r.damage, c.expect) << c.damage << " / " << c.draw;
        EXPECT_EQ(r.critical, c.critical) << c.damage << " / " << c.draw;
        EXPECT_EQ(s.asked(), std::vector<int>{51});
    }
    // A blocked critical hit keeps its multiplier, then drops to 20 %.
    Script s({25});
    // The order is critical first, block second: 100 becomes 175, and 20 % of that is 35.
    EXPECT_EQ(D::blockedDamage(D::criticalHit(100, s.draw()).damage), 35);
    // 20 % of 4 is 0.8 and is cut to 0, so a block can take away a small hit completely.
    EXPECT_EQ(D::blockedDamage(4), 0);
    for (int r = 0; r < 3; ++r) {
        Script weak({r});
        // A hit below 3 is replaced by 1, 2 or 3, which may also lower it: a 2 with draw 0 becomes
        // 1. From 3 upwards the damage passes unchanged and no draw is made.
        EXPECT_EQ(D::weakHitFloor(2, weak.draw()), 1 + r);
    }
    Script untouched({});
    EXPECT_EQ(D::weakHitFloor(3, untouched.draw()), 3);
}

TEST(CombatRules, ItemCutsDodgeAndReflectionShareOneDraw) {
    // The four item values stand in the order reflection, ranged cut, melee cut, dodge; attack
    // type 0 is melee and 1 is a shot. m is one roll compared with each item's limit, and the
    // limit itself still counts: 250, 100, 300 and 200 succeed, while 251, 301 and 201 fail.
    struct Case {
        const char* name;
        int m, atkType;
        D::Items items;
        bool attacker;
        int damage, cut;
        bool dodged;
        int reflected;
    } cases[] = {
        {"ranged cut", 250, 1, {0, 0.5f, 0, 0}, false, 50, 3, false, 0},
        {"ranged cut missed", 251, 1, {0, 0.5f, 0, 0}, false, 100, 0, false, 0},
        {"ranged cut above one is ignored", 1, 1, {0, 1.5f, 0, 0}, false, 100, 0, false, 0},
        {"melee cut", 100, 0, {0, 0, 0.5f, 0}, false, 50, 5, false, 0},
        {"melee cut does not cut a shot", 100, 1, {0, 0, 0.5f, 0}, false, 100, 0, false, 0},
        {"dodge", 300, 0, {0, 0, 0, 0.3f}, true, 100, 0, true, 0},
        {"dodge missed", 301, 0, {0, 0, 0, 0.3f}, true, 100, 0, false, 0},
        {"reflection", 200, 0, {0.5f, 0, 0, 0}, true, 100, 0, false, 50},
        {"reflection missed", 201, 0, {0.5f, 0, 0, 0}, true, 100, 0, false, 0},
        {"no reflection of a shot", 10, 1, {0.5f, 0, 0, 0}, true, 100, 0, false, 0},
        {"no reflection without the attacker", 10, 0, {0.5f, 0, 0, 0}, false, 100, 0, false, 0},
        {"cut then reflection of the cut hit", 10, 0, {0.5f, 0, 0.5f, 0}, true, 50, 5, false, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Because m is shared, one low roll can set off two items. In the last case m = 10 passes
        // both limits: the melee cut turns 100 into 50, and reflection then takes half of the 50,
        // giving 25.
        const D::ItemStep s = D::itemStep(100, c.m, c.atkType, c.items, c.attacker);
        EXPECT_EQ(s.damage, c.damage);
        EXPECT_EQ(s.cutEffect, c.cut);
        // A dodged hit still reports a damage of 100, so the caller has to look at the flag before
        // using the number.
        EXPECT_EQ(s.dodged, c.dodged);
        EXPECT_EQ(s.reflected, c.reflected);
    }
}

TEST(CombatRules, StaggerThresholdsAndSplash) {
    // The draw starts at 0, so "roll of 2" is a draw of 1. A draw of 99 is the worst case and
    // leaves the share of HP alone to decide: 250 of 1000 staggers, 240 does not.
    struct Case {
        const char* name;
        int damage, maxHP, kind;
        bool counterShock;
        int draw;
        bool staggers;
    } cases[] = {
        {"a quarter of the HP", 250, 1000, 0, false, 99, true},
        {"just under a quarter, high roll", 240, 1000, 0, false, 99, false},
        {"1 %, roll of 2", 10, 1000, 0, false, 1, true},
        {"1 %, roll of 3", 10, 1000, 0, false, 2, false},
        {"counter-shock hero at 5 %", 50, 1000, 1, true, 99, true},
        {"counter-shock hero at 4 %", 40, 1000, 1, true, 99, false},
        {"counter-shock enemy always", 1, 1000, 0, true, 99, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script s({c.draw});
        // The threshold depends on the kind of the victim and is passed on to the general rule.
        // Counter-shock lowers it to 5 % for kind 1, while for kind 0 even 1 HP of 1000 staggers.
        const float threshold = CampaignFighterRules::staggerThreshold(c.kind, c.counterShock);
        EXPECT_EQ(D::staggers(c.damage, c.maxHP, threshold, s.draw()), c.staggers);
        // The roll is made even when the threshold alone settles the matter, which keeps the
        // sequence of draws the same for strong and weak hits.
        EXPECT_EQ(s.asked(), std::vector<int>{100});
    }
    EXPECT_EQ(D::splashDamage(100, 0.2f), 20);
    // A share of a small hit is cut to 0, so callers must expect splash that does nothing.
    EXPECT_EQ(D::splashDamage(3, 0.1f), 0);
    Script acts({1499});
    // A chance of 0.15 covers the draws 0 to 1499; 1500 is the first that fails.
    EXPECT_TRUE(D::passiveActs(0.15f, acts.draw()));
    Script misses({1500});
    EXPECT_FALSE(D::passiveActs(0.15f, misses.draw()));
}

TEST(CombatRules, CriticalRollAndTheItemsShare) {
    // The unit's own 0.03 and the item's 0.02 make 50 in 1000. Draw 48 is the last that succeeds,
    // as 49 already fails. Draw 9 lies within the unit's own 30, so the item gets no credit; 39
    // succeeds only thanks to the item.
    struct Case {
        int draw;
        bool critical, byItem;
    } cases[] = {{9, true, false}, {39, true, true}, {48, true, true}, {49, false, false}, {999, false, false}};
    for (const auto& c : cases) {
        Script s({c.draw});
        const D::CritRoll r = D::rollCritical(0.03f, 0.0f, 0.0f, 0.02f, s.draw());
        EXPECT_EQ(r.critical, c.critical) << c.draw;
        EXPECT_EQ(r.byItem, c.byItem) << c.draw;
        EXPECT_EQ(s.asked(), std::vector<int>{1000});
    }
    Script passive({49});
    // The same draw of 49 fails above with a total of 50, and succeeds here because the passive's
    // share raises the total to 60.
    EXPECT_TRUE(D::rollCritical(0.03f, 0.03f, 0.0f, 0.0f, passive.draw()).critical);
    // A gate beast's share counts with the unit's own: the item's share
    // alone decides only above both.
    Script beast({49});
    const D::CritRoll withBeast = D::rollCritical(0.03f, 0.0f, 0.03f, 0.02f, beast.draw());
    EXPECT_TRUE(withBeast.critical);
    EXPECT_FALSE(withBeast.byItem);
}

// ---- strikes

TEST(CombatRules, AreaHitsByComboMask) {
    EXPECT_FALSE(D::areaHit(0, 0, 0));
    // With the area flag on, a mask of 0 sets no limit: hit index 2 counts although its bit is
    // clear. With the flag off, the mask is not enough.
    EXPECT_TRUE(D::areaHit(1, 0, 2));
    // Mask 5: the first and third hits.
    EXPECT_TRUE(D::areaHit(1, 5, 0));
    EXPECT_FALSE(D::areaHit(1, 5, 1));
    EXPECT_TRUE(D::areaHit(1, 5, 2));
}

TEST(CombatRules, StrikeKindFactorsAndPassives) {
    // The cases fall into three groups: the factor by kind and role, the passives that change the
    // damage, and the strong hit. An empty list of draws is a claim too: the rule must not roll
    // there, and Script fails if it does.
    struct Case {
        const char* name;
        int eff;
        bool passive;
        float tx;
        int combo;
        bool area;
        int kind;
        bool bossOrElite;
        int rtype;
        std::vector<int> draws;
        int base, damage;
        bool strong;
    } cases[] = {
        {"hero melee", 0, false, 0, 0, false, 1, false, 0, {}, 100, 100, false},
        {"hero ranged in contact", 0, false, 0, 0, false, 1, false, 1, {}, 70, 70, false},
        {"hero support in contact", 0, false, 0, 0, false, 1, false, 2, {}, 80, 80, false},
        {"enemy ranged boss", 0, false, 0, 0, false, 0, true, 1, {}, 120, 120, false},
        {"enemy support boss", 0, false, 0, 0, false, 0, true, 2, {}, 130, 130, false},
        {"plain enemy ranged", 0, false, 0, 0, false, 0, false, 1, {}, 100, 100, false},
        {"pet ranged", 0, false, 0, 0, false, 2, false, 1, {}, 100, 100, false},
        {"area passive on an area hit", 9, true, 0.2f, 0, true, 1, false, 0, {}, 100, 110, false},
        {"area passive on a single hit", 9, true, 0.2f, 0, false, 1, false, 0, {}, 100, 100, false},
        {"combo passive, second hit", 0, true, 0.65f, 2, false, 1, false, 0, {}, 100, 80, false},
        {"strong hit", 3, true, 0.3f, 0, false, 1, false, 0, {29}, 100, 100, true},
        {"strong hit missed", 3, true, 0.3f, 0, false, 1, false, 0, {30}, 100, 100, false},
        {"strong hit after the factor", 3, true, 0.3f, 0, false, 1, false, 1, {0}, 70, 70, true},
        {"strong strike skips the factors", 6, true, 0.2f, 0, false, 1, false, 1, {}, 100, 115, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script s(c.draws);
        // The role factor is worked out first and handed in, so strikeDamage() itself knows
        // nothing of heroes, pets or bosses. In the table it cuts a ranged hero in contact to 70
        // and raises a ranged boss to 120.
        const float factor = CampaignFighterRules::roleFactor(c.kind, c.bossOrElite, c.rtype);
        const D::Strike r = D::strikeDamage(100, c.eff, c.passive, c.tx, c.combo, c.area, factor, s.draw());
        // base is the damage after the role factor and before the passive, so the two can be told
        // apart: the area passive leaves base at 100 and raises damage to 110. The strong strike
        // keeps base at 100 where the role factor would have made it 70.
        EXPECT_EQ(r.base, c.base);
        EXPECT_EQ(r.damage, c.damage);
        // The flag only marks the hit. strikeDamage() leaves the number alone, and strongHit()
        // below decides what it means for the victim.
        EXPECT_EQ(r.strong, c.strong);
    }
    // The campaign's strong hit kills outright, but a boss or an elite takes
    // the plain strike, and so does every victim after it.
    const D::StrongHit onUnit = CampaignFighterRules::strongHit(70, false);
    // -1 is the negative attack for which baseDamage() takes the victim's whole HP.
    EXPECT_EQ(onUnit.damage, -1);
    EXPECT_TRUE(onUnit.staysStrong);
    const D::StrongHit onBoss = CampaignFighterRules::strongHit(70, true);
    EXPECT_EQ(onBoss.damage, 70);
    EXPECT_FALSE(onBoss.staysStrong);
    // A cave has its own combo rule, without role factors or draws. The third hit gives 90 with
    // the passive, where the second hit on a unit gives 80 in the table above.
    EXPECT_EQ(D::caveDamage(100, false, 0.65f, 3), 100);
    EXPECT_EQ(D::caveDamage(100, true, 0.65f, 3), 90);
    // The draw is divided by 1000 to get the variant: 1999 gives 1 and 999 gives 0, so two
    // variants share the draws 0 to 1999 equally.
    for (auto v : {std::pair<int, int>{1999, 1}, {999, 0}, {0, 0}}) {
        Script s({v.first});
        EXPECT_EQ(D::attackVariant(2, s.draw()), v.second);
    }
    Script one({0});
    EXPECT_EQ(D::attackVariant(1, one.draw()), 0);
}

// ---- one-shot effects and the buff roll

TEST(CombatRules, OneShotAmounts) {
    // The second number selects the amount: 100003 heals 60 where 100000 heals the full 100. In
    // the third call the factor 1.5 and the multiplier 2 both apply, 100 x 1.5 x 2 = 300; with a
    // kind of 0 neither does.
    EXPECT_EQ(D::healAmount(100, 100000, 0, 1.0f, 1, false, 0.0f), 100);
    EXPECT_EQ(D::healAmount(100, 100003, 0, 1.0f, 1, false, 0.0f), 60);
    EXPECT_EQ(D::healAmount(100, 100000, 2, 1.5f, 2, false, 0.0f), 300);
    EXPECT_EQ(D::healAmount(100, 100000, 0, 1.5f, 2, false, 0.0f), 100) << "the skill factor only for the skill";
    EXPECT_EQ(D::healAmount(100, 100000, 0, 1.0f, 1, true, 0.25f), 120);
    EXPECT_EQ(D::rageAmount(90, 160, 0, 2.0f, 1), 8);
    EXPECT_EQ(D::rageAmount(90, 160, 2, 2.0f, 1), 16);
    // A small amount can be cut down to no rage at all, which is a valid result.
    EXPECT_EQ(D::rageAmount(14, 79, 0, 1.0f, 1), 0);
    EXPECT_EQ(D::oneShotDamage(100, false, 0.2f), 100);
    EXPECT_EQ(D::oneShotDamage(100, true, 0.2f), 97);
    // Half as much again, with the fraction cut: 148.5 becomes 148.
    EXPECT_EQ(D::healOf(99, true), 148);
    EXPECT_EQ(D::healOf(99, false), 99);
}

TEST(CombatRules, BuffRollChanceResistanceAndProtection) {
    // A TX of 0.2 gives a chance of 204 in 1000. A boss has a quarter of it, 51, and an elite
    // half, 102; the draw must be below the number.
    struct Case {
        const char* name;
        bool boss, elite;
        float resist;
        int draw;
        bool lands, protection;
    } cases[] = {
        {"inside the chance", false, false, 0.0f, 203, true, false},
        {"just outside", false, false, 0.0f, 204, false, false},
        {"a boss has a quarter", true, false, 0.0f, 50, true, false},
        {"a boss beyond its quarter", true, false, 0.0f, 51, false, false},
        {"an elite has half", false, true, 0.0f, 101, true, false},
        {"an elite beyond its half", false, true, 0.0f, 102, false, false},
        {"resistance halves it", false, false, 0.5f, 101, true, false},
        {"turned away by the resistance", false, false, 0.5f, 150, false, true},
        {"beyond even without resistance", false, false, 0.5f, 300, false, false},
        {"full resistance", false, false, 1.0f, 0, false, true},
        {"full resistance, high roll", false, false, 1.0f, 999, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script s({c.draw});
        // Resistance 0.5 lowers the chance from 204 to 102. A draw of 101 still lands; 150 would
        // have landed without the resistance, so protection is shown; 300 misses either way and
        // shows nothing. Full resistance shows protection even at 999.
        const D::BuffRoll r = D::rollBuff(0.2f, c.boss, c.elite, c.resist, 1000, s.draw());
        EXPECT_EQ(r.lands, c.lands);
        EXPECT_EQ(r.showsProtection, c.protection);
        EXPECT_EQ(s.asked(), std::vector<int>{1000});
    }
}

TEST(CombatRules, BuffRollInTenThousandths) {
    // TX 0.5: the single-precision chance 3599.9998 truncates to 3599.
    struct Case {
        // The fraction is cut again for the boss: a quarter of 3599 is 899.75, so 898 lands and
        // 899 does not. Rounding at either step would shift these limits by one.
        float tx;
        bool boss;
        int draw;
        bool lands;
    } cases[] = {{0.5f, false, 3598, true}, {0.5f, false, 3599, false}, {0.5f, true, 898, true},
                 {0.5f, true, 899, false},  {1.0f, false, 6199, true},  {0.0f, false, 1000, false}};
    for (const Case& c : cases) {
        Script s({c.draw});
        EXPECT_EQ(D::rollBuff(c.tx, c.boss, false, 0.0f, 10000, s.draw()).lands, c.lands) << c.tx << " " << c.draw;
        EXPECT_EQ(s.asked(), std::vector<int>{10000});
    }
}

// ---- attack points, catch areas and picks

TEST(CombatRules, SixAttackPointsAndTheirOpposites) {
    // Points 0 and 3 lie 70 to the left and right of the target. The other four are 40 to the side
    // and 104 above or below. Opposites go through the centre: 1, upper left, pairs with 5, lower
    // right. An index outside 0..5 gets the place of point 0 but has no opposite.
    const Vec2 t(500, 200);
    const struct {
        int id;
        Vec2 point;
        int opposite;
    } cases[] = {{0, {430, 200}, 3}, {1, {460, 304}, 5}, {2, {460, 96}, 4},  {3, {570, 200}, 0},
                 {4, {540, 304}, 2}, {5, {540, 96}, 1},  {6, {430, 200}, -1}, {-1, {430, 200}, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(T::attackPoint(t, 70, 130, 70, 130, c.id), c.point) << c.id;
        EXPECT_EQ(T::opposite(c.id), c.opposite) << c.id;
    }
}

TEST(CombatRules, FreePointSkipsHeldOnesAndFallsBackBySide) {
    const int held01 = T::pointBit(0) | T::pointBit(1);
    // The list is an order of preference, and the wanted point may appear in it twice. Here 1 and
    // 0 are held, the second 1 is passed over as well, and 2 is the first free one.
    EXPECT_EQ(T::freePoint({1, 0, 1, 2, 3}, held01, true), 2);
    EXPECT_EQ(T::freePoint({4, 0, 1, 2}, 0, true), 4);
    // Bits 0 to 5, so all six points are held. The list no longer matters then: the side alone
    // decides between 0 on the left and 3 on the right, and the unit shares that point.
    const int all = 0x3f;
    EXPECT_EQ(T::freePoint({0, 1, 2, 3, 4, 5}, all, true), 0);
    EXPECT_EQ(T::freePoint({0, 1, 2, 3, 4, 5}, all, false), 3);
    // An index outside 0..5 gives no bit, so a unit without a point can be added to the held mask
    // without blocking anyone.
    EXPECT_EQ(T::pointBit(-1), 0);
    EXPECT_EQ(T::pointBit(6), 0);
}

TEST(CombatRules, CatchAreasByShapeAndFacing) {
    const Vec2 p(300, 100);
    const T::CatchArea circle = T::catchArea(p, true, 20, 10, 0, 100, 50);
    EXPECT_TRUE(circle.circle);
    EXPECT_EQ(circle.centre, Vec2(320, 110));
    EXPECT_FLOAT_EQ(circle.radius, 50);
    // The circle reaches from x = 320 to 370 at its own height. A rectangle starting at 365
    // overlaps it, and one starting at 380 does not.
    EXPECT_TRUE(circle.meets(Rect(365, 100, 10, 20)));
    EXPECT_FALSE(circle.meets(Rect(380, 100, 10, 20)));
    // The offset is not mirrored with the facing.
    EXPECT_EQ(T::catchArea(p, true, 20, 10, 1, 100, 50).rect, Rect(320, 110, 100, 50));
    // Shape 1 lies in front of the unit: it starts at x = 320 when facing right and ends there
    // when facing left. Shape 2 swaps the two. Shape 3 is centred on 320 and ignores the facing,
    // and 7 is treated in the same way.
    EXPECT_EQ(T::catchArea(p, false, 20, 10, 1, 100, 50).rect, Rect(220, 110, 100, 50));
    EXPECT_EQ(T::catchArea(p, true, 20, 10, 2, 100, 50).rect, Rect(220, 110, 100, 50));
    EXPECT_EQ(T::catchArea(p, false, 20, 10, 2, 100, 50).rect, Rect(320, 110, 100, 50));
    EXPECT_EQ(T::catchArea(p, false, 20, 10, 3, 100, 50).rect, Rect(270, 110, 100, 50));
    EXPECT_EQ(T::catchArea(p, false, 20, 10, 7, 100, 50).rect, Rect(270, 110, 100, 50));
}

TEST(CombatRules, RandomPickAndHealthRatio) {
    Script s({2999, 0});
    // The range is 1000 for each candidate and the draw is divided by 1000, so 2999 picks index 2,
    // the last of three.
    EXPECT_EQ(T::randomIndex(3, s.draw()), 2);
    EXPECT_EQ(T::randomIndex(3, s.draw()), 0);
    EXPECT_EQ(s.asked(), (std::vector<int>{3000, 3000}));
    EXPECT_FLOAT_EQ(T::hpRatio(60, 100), 0.6f);
    // Exactly 60 % still counts as being at or below the limit, while 61 of 100 does not.
    EXPECT_TRUE(T::hpRatio(60, 100) <= 0.6f);
    EXPECT_FALSE(T::hpRatio(61, 100) <= 0.6f);
    // A maximum of 0 gives a full ratio, so there is no division by zero and the unit is not taken
    // for a wounded one.
    EXPECT_FLOAT_EQ(T::hpRatio(5, 0), 1.0f);
}

// ---- drops, fade and rhythms

TEST(CombatRules, CoinPicturesOfADrop) {
    // For 75, the first draw has 75 / 50 + 1 = 2 outcomes. With one fifty taken, 25 is left and
    // the second draw has 25 / 20 + 1 = 2; with none taken it has 4. What remains goes into tens,
    // and a rest under ten gets no picture.
    struct Case {
        int money;
        std::vector<int> draws;
        std::vector<int> asked;
        int fifties, twenties, tens;
    } cases[] = {
        {75, {0, 0}, {2, 4}, 0, 0, 7},
        {75, {0, 1}, {2, 4}, 0, 1, 5},
        {75, {0, 3}, {2, 4}, 0, 3, 1},
        {75, {1, 0}, {2, 2}, 1, 0, 2},
        {75, {1, 1}, {2, 2}, 1, 1, 0},
        {5, {0, 0}, {1, 1}, 0, 0, 1},
        {120, {2, 1}, {3, 2}, 2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        Script s(c.draws);
        // A drop of 5 would get no picture from this division, so one ten stands in for it. The 75
        // that splits into a fifty and a twenty also leaves 5, but needs no extra coin because
        // others are shown.
        const L::CoinSplit split = L::splitCoins(c.money, s.draw());
        EXPECT_EQ(split.fifties, c.fifties);
        EXPECT_EQ(split.twenties, c.twenties);
        EXPECT_EQ(split.tens, c.tens);
        EXPECT_EQ(s.asked(), c.asked);
    }
}

TEST(CombatRules, FadeAfterDeathTrailAndPassiveShot) {
    EXPECT_EQ(L::deathOpacity(0), 255);
    EXPECT_EQ(L::deathOpacity(1499), 255);
    // The body stays opaque for 1500 ms and then fades over 1000 ms: at 2000 ms half is left,
    // 127.5 cut to 127. At 2499 ms the remaining quarter of a step is already cut to 0.
    EXPECT_EQ(L::deathOpacity(1500), 255);
    EXPECT_EQ(L::deathOpacity(2000), 127);
    EXPECT_EQ(L::deathOpacity(2499), 0);
    // A larger value means a shorter pause between passive shots: 0.2 waits 3850, 1.5 waits 650.
    EXPECT_EQ(L::passiveShotInterval(0.2f), 3850);
    EXPECT_EQ(L::passiveShotInterval(1.5f), 650);
    // The trailing bar moves by one hundredth of the maximum times the speed: 10 of 1000 at speed
    // 1, 15 at 1.5. Going up uses the same step in the other direction.
    EXPECT_EQ(L::trailDown(800, 1000, 1.0f), 790);
    EXPECT_EQ(L::trailDown(800, 1000, 1.5f), 785);
    EXPECT_EQ(L::trailUp(800, 1000, 1.0f), 810);
    // A small HP still moves: the step grows every frame.
    EXPECT_EQ(L::trailDown(50, 80, 1.0f), 49);
}

} // namespace
