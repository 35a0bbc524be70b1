// The PVP battle's rules by the Parts' own numbers: the fighter's rules
// (max HP with its shares, crit bases, role factors, the strong hit, rage,
// the rage gift, buff chances on the scale of ten thousand), the gate's
// hits and stages, the gate beasts' table, the grid, and the shared rules
// with the PVP numbers (heals, buff durations and ticks, summon points).
#include <gtest/gtest.h>

#include <deque>

#include "fight/FightBuffRules.h"
#include "fight/FightDamageRules.h"
#include "fight/FightSkillRules.h"
#include "fight/FightTargetRules.h"
#include "pvp/FightDoor_PVP.h"
#include "pvp/PvpFighterRules.h"
#include "pvp/PvpGeometry.h"
#include "pvp/UI_PVP.h"

namespace {

using Rules = PvpFighterRules;

// Draws handed out in order.
FightRandom::Draw scripted(std::deque<int> values) {
    // The queue is held by a shared pointer, so every copy of the returned function draws from the
    // same list. With a queue captured by value, each copy would start again from the first
    // number.
    auto queue = std::make_shared<std::deque<int>>(std::move(values));
    // The bound asked for is ignored, so a test has to list answers that fit it. Nothing checks
    // for an empty queue either: give at least as many values as the code under test draws.
    return [queue](int) {
        const int v = queue->front();
        queue->pop_front();
        return v;
    };
}

// int(1.5 x (int(1 + bond + passive + beast) x base)): the fraction of the
// shares is lost, and they are summed in that order (bond 0.01, passive
// 0.15 and beast 0.84 make 2 so; beast first, they make 1.9999999).
TEST(PvpRulesTest, MaxHPIsOneAndAHalfTimesTheBaseTimesTheWholeShares) {
    struct Case {
        // The shares stand here as beast, bond, passive, which isn't the order they are summed in.
        // The row of 333 shows both cuts: 1 + 1.2 becomes 2, 2 x 333 is 666, and 1.5 x 666 is 999.
        // Shares of 0.875 in all add nothing, while exactly 1.0 doubles the base.
        int base;
        float beast, bond, passive;
        int expected;
    } cases[] = {{1000, 0.0f, 0.0f, 0.0f, 1500},    {1000, 0.10f, 0.0f, 0.0f, 1500},
                 {1000, 0.6f, 0.6f, 0.0f, 3000},    {1000, 0.125f, 0.5f, 0.25f, 1500},
                 {1000, 0.5f, 0.25f, 0.25f, 3000},  {1000, 0.84f, 0.01f, 0.15f, 3000},
                 {333, 1.2f, 0.0f, 0.0f, 999},      {0, 0.1f, 0.0f, 0.0f, 0}};
    for (const Case& c : cases) {
        // A fresh Rates for each case, so no share is carried over from the one before.
        FighterRules::Rates r;
        r.hpA = c.beast;
        r.hpB = c.bond;
        r.txHP = c.passive;
        EXPECT_EQ(Rules::maxHP(c.base, r), c.expected) << c.base << " " << c.beast << " " << c.bond;
    }
}

TEST(PvpRulesTest, ABarOfAMaximumOfZeroIsEmpty) {
    // A maximum of zero or below gives 0 instead of a division by it; otherwise the share is held
    // between 0 and 1, so -3 of 10 is empty and 15 of 10 is full.
    EXPECT_FLOAT_EQ(FightTargetRules::barShare(5, 0), 0.0f);
    EXPECT_FLOAT_EQ(FightTargetRules::barShare(5, -10), 0.0f);
    EXPECT_FLOAT_EQ(FightTargetRules::barShare(-3, 10), 0.0f);
    EXPECT_FLOAT_EQ(FightTargetRules::barShare(15, 10), 1.0f);
    EXPECT_FLOAT_EQ(FightTargetRules::barShare(5, 10), 0.5f);
}

TEST(PvpRulesTest, CritBasesRoleFactorsAndTheStrongHitAreTheSameForBothTeams) {
    // The kind is the team and the last argument the role. Both teams must get the same numbers,
    // and for the role factor being a boss must change nothing.
    for (int kind : {0, 1}) {
        EXPECT_FLOAT_EQ(Rules::critBase(kind, 0), 0.03f);
        EXPECT_FLOAT_EQ(Rules::critBase(kind, 1), 0.10f);
        EXPECT_FLOAT_EQ(Rules::critBase(kind, 2), 0.06f);
        for (bool boss : {false, true}) {
            EXPECT_FLOAT_EQ(Rules::roleFactor(kind, boss, 0), 1.0f);
            EXPECT_FLOAT_EQ(Rules::roleFactor(kind, boss, 1), 0.7f);
            EXPECT_FLOAT_EQ(Rules::roleFactor(kind, boss, 2), 0.8f);
        }
    }
    // A ranged hero with a combo of two: 0.10 over the hits.
    EXPECT_FLOAT_EQ(FighterRules::critBase(Rules::critBase(1, 1), 1, 0, false, 2), 0.05f);
    // The strong hit of a support unit with AP 500 (x0.8 first): 480, critical, the first victim only.
    const FightDamageRules::StrongHit s = Rules::strongHit(400, true);
    // 480 is 1.2 x the 400 passed in. The role factor is already in that 400 (500 x 0.8), so
    // strongHit must not apply it a second time.
    EXPECT_EQ(s.damage, 480);
    EXPECT_TRUE(s.critical);
    EXPECT_FALSE(s.staysStrong);
    EXPECT_FLOAT_EQ(Rules::staggerThreshold(0, true), 5.0f);
    EXPECT_FLOAT_EQ(Rules::staggerThreshold(1, false), 25.0f);
}

TEST(PvpRulesTest, RageAndTheRageGift) {
    struct Case {
        int rage, n, expected;
    } gains[] = {{0, 4, 6}, {0, 1, 1}, {0, 12, 18}, {0, 0, 0}, {95, 4, 101}};
    // A gain is 1.5 x n with the fraction dropped, so n = 1 adds 1. The sum isn't capped at 100
    // here: 95 + 6 stays 101.
    for (const Case& c : gains) EXPECT_EQ(Rules::rageAfterGain(c.rage, c.n, false), c.expected) << c.n;
    // ap_ini 300, AP 800: 20 + 10 = 30, / 1.5 = 20 (the receiver's gain of 20 adds 30).
    EXPECT_EQ(Rules::rageGift(300, 800, 0, 1.0f, 1), 20);
    EXPECT_EQ(Rules::rageGift(300, 800, 2, 1.5f, 1), 30) << "the skill's x ap_base";
    EXPECT_EQ(Rules::rageAfterGain(0, Rules::rageGift(300, 800, 0, 1.0f, 1), false), 30);
}

TEST(PvpRulesTest, HealsOfTheHealAllSupportAndThePassive) {
    // Only the id differs between the first and the last line: 100003 heals 600 where 100000 heals
    // the full 1000.
    EXPECT_EQ(FightDamageRules::healAmount(1000, 100003, 0, 1.0f, 1, false, 0.0f), 600);
    EXPECT_EQ(FightDamageRules::healAmount(1000, 100003, 0, 1.0f, 1, true, 0.5f), 840);
    EXPECT_EQ(FightDamageRules::healAmount(1000, 100000, 0, 1.0f, 1, false, 0.0f), 1000);
}

TEST(PvpRulesTest, BuffChancesOnTenThousandAndTheResistanceSplit) {
    // A chance of 1.0 means 6200 in ten thousand for a plain target, half of that (3100) for an
    // elite and a quarter (1550) for a boss. The limit itself still lands: draw 6199 is roll 6200
    // and lands, draw 6200 is roll 6201 and misses.
    struct Case {
        bool boss, elite;
        float resist;
        // Resistance splits the landing range instead of adding a second roll. At 0.5, rolls 1 to
        // 3100 land, 3101 to 6200 show the protection, and higher ones do neither. At 1.0 even the
        // lowest roll only shows the protection.
        int draw;  // random(10000): the roll is draw + 1
        bool lands, shows;
    } cases[] = {
        {false, false, 0.0f, 6199, true, false},  {false, false, 0.0f, 6200, false, false},
        {false, true, 0.0f, 3099, true, false},   {false, true, 0.0f, 3100, false, false},
        {true, false, 0.0f, 1549, true, false},   {true, false, 0.0f, 1550, false, false},
        {false, false, 0.5f, 3099, true, false},  {false, false, 0.5f, 3100, false, true},
        {false, false, 0.5f, 6199, false, true},  {false, false, 0.5f, 6200, false, false},
        {false, false, 1.0f, 0, false, true},
    };
    for (const Case& c : cases) {
        // The script holds a single value, so rollBuff may draw only once per call.
        const FightDamageRules::BuffRoll r =
            FightDamageRules::rollBuff(1.0f, c.boss, c.elite, c.resist, Rules::kBuffRollScale, scripted({c.draw}));
        EXPECT_EQ(r.lands, c.lands) << c.draw << " resist " << c.resist;
        EXPECT_EQ(r.showsProtection, c.shows) << c.draw << " resist " << c.resist;
    }
}

TEST(PvpRulesTest, BuffDurationsAndTicks) {
    EXPECT_EQ(FightBuffRules::spec(102, 25, 0.0f).duration, 4000);
    EXPECT_EQ(FightBuffRules::spec(114, 0, 0.5f).duration, 8500);
    const FightBuffRules::Spec slowBurn = FightBuffRules::spec(104, 20, 0.0f);
    EXPECT_EQ(slowBurn.duration, 6000 + 800 * 2);
    EXPECT_EQ(slowBurn.tick, 1200);
    EXPECT_FLOAT_EQ(slowBurn.ignoreDef, 1.0f);
    FightBuffRules::Caster giver;
    giver.ap = 1000;
    // A negative tick takes health: 0.32 x the giver's AP of 1000.
    EXPECT_FLOAT_EQ(FightBuffRules::change(104, giver, FightBuffRules::Target()).tick, -320.0f);
    giver.tx = 0.2f;
    // The same giver is used again with its AP still set; the expected tick is a tenth of its tx
    // of 0.2.
    EXPECT_FLOAT_EQ(FightBuffRules::change(110, giver, FightBuffRules::Target()).tick, 0.02f);
    EXPECT_EQ(FightBuffRules::spec(111, 0, 1.0f).duration, 0);
}

TEST(PvpRulesTest, SummonsStandAboveEachOtherBeforeTheCaster) {
    const engine::Rect field(0, 0, 2000, 2000);
    // x is the caster's 300 plus the distance of 50. The height of 120 is shared by the three
    // summons, so each stands 40 above the one before, the first level with the caster.
    const engine::Vec2 expected[] = {{350, 200}, {350, 240}, {350, 280}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(FightSkillRules::summonPoint(engine::Vec2(300, 200), true, 50, 0, 120, 3, i, field), expected[i]);
    }
    // Facing the other way, the distance is taken off: 300 - 50 = 250.
    EXPECT_EQ(FightSkillRules::summonPoint(engine::Vec2(300, 200), false, 50, 0, 120, 3, 0, field),
              engine::Vec2(250, 200));
    // The third summon would stand at y 280, but this field ends at 250.
    EXPECT_EQ(FightSkillRules::summonPoint(engine::Vec2(300, 200), true, 50, 0, 120, 3, 2, engine::Rect(0, 0, 400, 250)),
              engine::Vec2(350, 250))
        << "clamped into the field";
}

TEST(PvpRulesTest, GateHitsAndStages) {
    EXPECT_EQ(FightDoor_PVP::damageOf(100, 200), 0) << "a hit never heals";
    EXPECT_EQ(FightDoor_PVP::damageOf(1000, 100), 835);
    // Stage 0 needs more than 80 percent of the hit points, so 800 of 1000 is already stage 1. The
    // two lower limits belong to the healthier stage: 600 is still stage 1 and 200 still stage 2.
    struct Case {
        int hp, stage;
    } cases[] = {{1000, 0}, {801, 0}, {800, 1}, {600, 1}, {599, 2}, {200, 2}, {199, 3}, {1, 3}};
    for (const Case& c : cases) EXPECT_EQ(FightDoor_PVP::stageOf(c.hp, 1000), c.stage) << c.hp;
    EXPECT_EQ(FightDoor_PVP::stageOf(0, 0), 3) << "a gate without hit points shows no health";
}

TEST(PvpRulesTest, GateBeasts) {
    // Grades off the ends still give a value: kind 1 has 0.10 at grade 9 as at grade 5, and kind 0
    // has 0.05 at grade -1. Kinds 6 and -1 give no effect at all.
    struct Case {
        int kind, grade;
        float eff;
    } cases[] = {{1, 5, 0.10f}, {1, 9, 0.10f}, {3, 4, 0.05f}, {6, 0, 0.0f}, {-1, 0, 0.0f},
                 {0, -1, 0.05f}, {2, 2, 0.015f}, {4, 2, 0.015f}, {5, 0, 0.01f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(UI_PVP::getXCEff(c.kind, c.grade), c.eff) << c.kind << "/" << c.grade;
    EXPECT_EQ(UI_PVP::getXCName(0), "XC_QingShi");
    EXPECT_EQ(UI_PVP::getXCName(7), "XC_TianGou");
    EXPECT_EQ(UI_PVP::getXCChangeBoneNum(7), 0);
    EXPECT_EQ(UI_PVP::getXCChangeBoneNum(2), UI_PVP::getXCChangeBoneNum(4));
    EXPECT_EQ(UI_PVP::getXCChangeBoneNum(3), 14);
    EXPECT_EQ(UI_PVP::getXCChangeBoneNum(5), 12);
}

TEST(PvpRulesTest, TheGridAndTheGates) {
    const PvpGeometry g(engine::Size(1136, 640));
    // The three areas join without a gap on a screen 1136 wide: the own gate ends at x 120 where
    // the field starts, and the field ends at 120 + 829 = 949 where the enemy gate starts.
    EXPECT_EQ(g.fightRect, engine::Rect(120, 111, 829, 365));
    EXPECT_EQ(g.myGatePos, engine::Vec2(20, 110));
    EXPECT_EQ(g.myGateRect, engine::Rect(0, 111, 120, 363));
    EXPECT_EQ(g.enGatePos, engine::Vec2(984, 110));
    EXPECT_EQ(g.enGateRect, engine::Rect(949, 111, 187, 363));
    // Half a cell of 138 in from the field's left edge: 120 + 69.
    EXPECT_FLOAT_EQ(g.standPoint(0).x, 189.0f);
    EXPECT_NEAR(g.standPoint(0).y, 389.3f, 1e-3);
    // Ids run row by row from the top and from left to right on the screen. The enemy's half is
    // mirrored, so its ids count down towards the right edge. Just the first and last rows are
    // compared.
    const std::vector<int> top = {0, 1, 2, 102, 101, 100};
    const std::vector<int> bottom = {6, 7, 8, 108, 107, 106};
    const std::vector<int> ids = PvpGeometry::siteIds();
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 6), top);
    EXPECT_EQ(std::vector<int>(ids.end() - 6, ids.end()), bottom);
    // Site 100 + i mirrors site i about the grid's middle.
    const float middle = g.left + 3 * 138.0f;
    for (int i = 0; i < 9; ++i) {
        EXPECT_FLOAT_EQ(middle - g.siteCentre(i).x, g.siteCentre(100 + i).x - middle) << i;
        EXPECT_FLOAT_EQ(g.siteCentre(i).y, g.siteCentre(100 + i).y);
    }
    // The two are there only to receive cellOf's results. Own sites are 0 to 8, so 9 and -1 lie
    // just outside and must be refused.
    int lane = 0, column = 0;
    EXPECT_FALSE(PvpGeometry::cellOf(9, lane, column));
    EXPECT_FALSE(PvpGeometry::cellOf(-1, lane, column));
}

} // namespace
