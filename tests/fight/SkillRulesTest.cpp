// The rules of special skills and buffs that need no node, by tables of
// their own numbers: what each phase does by thread type, when the timed
// hits fall, which skills need no target, skill damage, the buff kind of a
// skill, where summons stand, and the change each buff kind makes.
#include <gtest/gtest.h>

#include <string>

#include "fight/FightBuffRules.h"
#include "fight/FightSkillRules.h"

namespace {

using engine::Rect;
using engine::Vec2;
namespace S = FightSkillRules;
namespace B = FightBuffRules;

// Each row gives the flags wanted at the end of the wind-up and at the end of the main movement.
// Types 1, 4 and 5 report that the extra animation ends the flow. Type 6 also starts an extra one,
// at the wind-up's end, yet reports false, so the last column can't be derived from the flags.
TEST(SkillRules, WhatEachPhaseDoesByThreadType) {
    struct Case {
        int thread;
        S::Phase windUp, main;
        bool extraEnds;
    } cases[] = {
        // {hit, timed, extra, attach}
        {0, {false, false, false, false}, {true, false, false, false}, false},
        {1, {false, false, false, false}, {false, false, true, false}, true},
        {2, {false, true, false, false}, {false, false, false, false}, false},
        {3, {false, false, false, false}, {false, true, false, false}, false},
        {4, {false, false, false, true}, {false, false, false, false}, true},
        {5, {false, false, false, false}, {false, true, true, false}, true},
        {6, {false, true, true, false}, {false, false, false, false}, false},
    };
    // Compares the four flags by hand, so a flag added to Phase has to be added here too or the
    // table will not notice it.
    auto same = [](const S::Phase& a, const S::Phase& b) {
        return a.hit == b.hit && a.timedHits == b.timedHits && a.extra == b.extra && a.attach == b.attach;
    };
    for (const Case& c : cases) {
        // The comparisons below yield a bare true or false, so this trace is what names the
        // failing row.
        SCOPED_TRACE("thread_t " + std::to_string(c.thread));
        EXPECT_TRUE(same(S::atWindUpEnd(c.thread), c.windUp));
        EXPECT_TRUE(same(S::atMainEnd(c.thread), c.main));
        EXPECT_EQ(S::extraAnimationEnds(c.thread), c.extraEnds);
    }
}

// Hit i falls at b + i * n, except that the last of several comes en after the one before. For
// five hits with b 100, n 150 and en 200 that is 100, 250, 400, 550, and then 550 + 200 = 750. A
// single hit falls at b.
TEST(SkillRules, TimedHitsFallAtTheirTimes) {
    struct Case {
        int atkNum, b, n, en;
        std::vector<int> at;
    } cases[] = {
        {5, 100, 150, 200, {100, 250, 400, 550, 750}},  // the last one en after the one before
        {1, 300, 0, 0, {300}},
        {2, 200, 300, 300, {200, 500}},
        {3, 200, 300, 300, {200, 500, 800}},
    };
    for (const Case& c : cases) {
        // Reads c.at up to atkNum without a bounds check, so a new row must list as many times as
        // it has hits.
        for (int i = 0; i < c.atkNum; ++i)
            EXPECT_EQ(S::timedHitAt(i, c.atkNum, c.b, c.n, c.en), c.at[static_cast<size_t>(i)]) << c.atkNum << "/" << i;
    }
}

// In the last column 0 stands for no buff. Types 1021 and 1022 hand back the passive kind they are
// given, here 101, while 1050, 1051, 1052 and 1060 have a fixed kind of their own that ignores it.
// Type 1022 differs from 1021 in needing a target.
TEST(SkillRules, EffectIdsByWhatTheyNeedAndDo) {
    struct Case {
        int type;
        bool noTarget, summon, damage, extra;
        int buffKind;  // with a passive eff of 101
    } cases[] = {
        {0, false, false, true, false, 0},       {1, true, true, false, false, 0},
        {801, true, true, false, false, 0},      {1000, true, true, false, false, 0},
        {1005, false, false, true, true, 0},     {1006, false, false, true, true, 0},
        {1007, false, false, true, false, 0},    {1010, false, false, false, false, 0},
        {1011, false, false, true, false, 0},    {1020, true, false, false, false, 0},
        {1021, true, false, false, false, 101},  {1022, false, false, false, false, 101},
        {1023, true, false, false, false, 0},    {1050, true, false, false, false, 108},
        {1051, true, false, false, false, 106},  {1052, true, false, false, false, 102},
        {1060, true, false, false, false, 114},  {1100, false, false, false, false, 0},
        {1200, false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("bs_type " + std::to_string(c.type));
        EXPECT_EQ(S::castsWithoutTarget(c.type), c.noTarget);
        EXPECT_EQ(S::isSummon(c.type), c.summon);
        EXPECT_EQ(S::isDamage(c.type), c.damage);
        EXPECT_EQ(S::usesExtraAnimation(c.type), c.extra);
        EXPECT_EQ(S::skillBuffKind(c.type, 101), c.buffKind);
    }
}

// Skill damage is attack times factor times the third argument, as a whole number: 100 * 2.5 * 2 =
// 500, and 7 * 1.3 = 9.1 gives 9.
TEST(SkillRules, SkillDamageAndSummonPoints) {
    EXPECT_EQ(S::skillDamage(100, 1.6f, 1), 160);
    EXPECT_EQ(S::skillDamage(100, 2.5f, 2), 500);
    EXPECT_EQ(S::skillDamage(7, 1.3f, 1), 9);
    EXPECT_EQ(S::skillDamage(0, 3.0f, 1), 0);

    // Position and size, so the field runs from x 120 to 949 and from y 111 to 476. Those edges
    // are the clamped results in the last two rows.
    const Rect field(120, 111, 829, 365);
    struct Case {
        Vec2 caster;
        bool right;
        int count, i;
        Vec2 expect;
    } cases[] = {
        {Vec2(500, 250), true, 2, 0, Vec2(540, 260)},
        {Vec2(500, 250), true, 2, 1, Vec2(540, 310)},  // one step of height / count up
        {Vec2(500, 250), false, 1, 0, Vec2(460, 260)},  // x mirrored facing left
        {Vec2(940, 460), true, 3, 2, Vec2(949, 476)},   // clamped into the field
        {Vec2(100, 50), false, 1, 0, Vec2(120, 111)},
    };
    for (const Case& c : cases) {
        // The point is the caster's x plus or minus 40 and its y plus 10, then i steps of 100 /
        // count. In the fourth row 940 + 40 = 980 is cut to 949, and 460 + 10 + 2 * 33.3 = 536.7
        // is cut to 476.
        const Vec2 p = S::summonPoint(c.caster, c.right, 40.0f, 10.0f, 100.0f, c.count, c.i, field);
        EXPECT_FLOAT_EQ(p.x, c.expect.x);
        EXPECT_FLOAT_EQ(p.y, c.expect.y);
    }
}

TEST(BuffRules, WhatEachKindDoesToItsTarget) {
    B::Caster caster;
    caster.ap = 100;
    caster.tx = 0.5f;
    caster.txLevel = 25;  // tier 2
    // Base and current values differ on purpose of the check: the slow of 101 takes 0.65 of the
    // base speed 60, which is 39, while 113 takes 0.45 of the current speed 70, which is 31.5 cut
    // to 31. Mixing up the two would change the expected numbers.
    B::Target target;
    target.baseAP = 80;
    target.baseDef = 40;
    target.baseSP = 60.0f;
    target.ap = 90;
    target.def = 50;
    target.sp = 70.0f;
    struct Case {
        int kind;
        int bit, ap, def;
        float sp, tick;
    } cases[] = {
        {101, 0, 0, 0, -39.0f, 0.0f},         // min(0.9, 0.5 * 0.5 + 0.4) of the base speed
        {102, B::kRooted, 0, 0, 0.0f, 0.0f},  {103, B::kStunned, 0, 0, 0.0f, 0.0f},
        {104, 0, 0, 0, 0.0f, -32.0f},         {105, B::kFrozen, 0, 0, 0.0f, 0.0f},
        {106, 0, 0, 0, 0.0f, -26.0f},         {107, 0, 0, 32, 0.0f, 0.0f},  // int(100 * 0.325)
        {108, 0, 13, 0, 0.0f, 0.0f},          // the target's 90 * (2 * 0.024 + 0.1)
        {109, 0, 0, 0, 0.0f, -40.0f},         {110, 0, 0, 0, 0.0f, 0.035f},
        {111, 0, 0, 0, 0.0f, 0.0f},           {112, 0, 0, -15, 0.0f, 0.0f},  // the target's 50 * 0.3
        {113, 0, -22, 0, -31.0f, 0.0f},       // raw level 25: 100 * 0.225, 70 * 0.45
        {114, B::kInvulnerable, 0, 0, 0.0f, 0.0f}, {115, 0, 0, 0, 0.0f, -25.0f},
        {0, 0, 0, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        const B::Change ch = B::change(c.kind, caster, target);
        EXPECT_EQ(ch.stateBit, c.bit);
        EXPECT_EQ(ch.ap, c.ap);
        EXPECT_EQ(ch.def, c.def);
        EXPECT_FLOAT_EQ(ch.sp, c.sp);
        EXPECT_FLOAT_EQ(ch.tick, c.tick);
    }
}

// The limits of the formulas. For kind 101 a tx of 2.0 gives 0.5 * 2 + 0.4 = 1.4, which is held to
// 0.9, so a base speed of 20 loses 18 even though the current speed is just 1.
TEST(BuffRules, SmallCastersAndSmallTargets) {
    B::Caster weak;
    weak.ap = 2;
    weak.tx = 2.0f;
    weak.txLevel = 0;
    B::Target t;
    t.baseAP = 10;
    t.baseSP = 20.0f;
    t.ap = 10;
    t.sp = 1.0f;
    // A tick is at least 1 before the damage rules.
    for (int kind : {104, 106, 109, 115}) EXPECT_FLOAT_EQ(B::change(kind, weak, t).tick, -1.0f) << kind;
    // A slow takes at most 0.9 of the speed; a weakness at least 1 and no
    // more than there is.
    EXPECT_FLOAT_EQ(B::change(101, weak, t).sp, -18.0f);
    // Even at the 0.225 that level 25 gives, an attack of 2 would lose 0.45, which cuts to 0. The
    // minimum turns that into 1.
    const B::Change w = B::change(113, weak, t);
    EXPECT_EQ(w.ap, -1);
    EXPECT_FLOAT_EQ(w.sp, -1.0f);
    B::Caster strong;
    strong.ap = 1000;
    strong.txLevel = 100;
    EXPECT_EQ(B::change(113, strong, t).ap, -10) << "no more attack than the base";
}

} // namespace
