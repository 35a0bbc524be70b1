// The battle rules that need no node, by tables of their own numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/GameRecords.h"
#include "fight/FightBuffRules.h"
#include "fight/FightDoorRules.h"
#include "fight/FightGeometry.h"
#include "fight/FightMoveRules.h"
#include "fight/CampaignFighterRules.h"
#include "fight/FighterRules.h"

namespace {

using engine::Rect;
using engine::Vec2;

// ---- kinds and the start of a fighter

struct KindCase {
    // A kind of -1 makes kindOf fall back on the camp: {-1, 3} gives 3. Any other kind in the
    // table wins over the camp, so {0, 1} stays 0.
    int kind;
    int camp;
    int expectKind;
    // True for kinds 0, 5 and 7 in the table and false for the other five.
    bool enemySide;
    // 0 for kinds 0 and 3, 1 for the rest. It does not follow the side: kinds 5 and 7 are on the
    // enemy side and still expect 1.
    int facing;
    // Kinds 0, 3 and 7 start outside the field, the others inside it.
    bool inField;
};

TEST(FighterRules, KindsSidesFacingAndField) {
    // The first eight rows name each kind from 0 to 7 outright; the last four pass -1 and reach
    // the same answers through the camp.
    const KindCase cases[] = {
        {0, 1, 0, true, 0, false},  {1, 0, 1, false, 1, true},  {2, 0, 2, false, 1, true},
        {3, 0, 3, false, 0, false}, {4, 0, 4, false, 1, true},  {5, 0, 5, true, 1, true},
        {6, 0, 6, false, 1, true},  {7, 0, 7, true, 1, false},  {-1, 3, 3, false, 0, false},
        {-1, 0, 0, true, 0, false}, {-1, 1, 1, false, 1, true}, {-1, 5, 5, true, 1, true},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " camp " + std::to_string(c.camp));
        // The kind worked out here, not the one in the table, goes into the three later calls, so
        // one wrong kind can fail several lines at once.
        const int kind = FighterRules::kindOf(c.kind, c.camp);
        EXPECT_EQ(kind, c.expectKind);
        EXPECT_EQ(FighterRules::onEnemySide(kind), c.enemySide);
        EXPECT_EQ(FighterRules::facingAtCreation(kind), c.facing);
        EXPECT_EQ(FighterRules::inFieldAtCreation(kind), c.inField);
    }
}

struct BarCase {
    int kind;
    bool boss;
    bool elite;
    const char* frame;
    const char* front;
    const char* trail;
    float x, y;
    // Only the boss and elite bars start with rage, 50 and 25.
    int rage;
    const char* ring;
};

// The boss and elite flags count only for kinds 0 and 7: {1, true, true} still gets the plain bar.
// Where both are set the boss wins, as {7, true, true} shows. Kinds 3 and 6 differ from the other
// plain bars by their frame alone.
TEST(FighterRules, HpBarByKindBossAndElite) {
    const BarCase cases[] = {
        {3, false, false, "f_n_hp_nm_bg", "f_n_hp_m", "f_n_hp_m_m", 4, 2.2f, 0, ""},
        {6, true, false, "f_n_hp_nm_bg", "f_n_hp_m", "f_n_hp_m_m", 4, 2.2f, 0, ""},
        {1, true, true, "f_n_hp_bg", "f_n_hp_m", "f_n_hp_m_m", 4, 2.2f, 0, ""},
        {2, false, false, "f_n_hp_bg", "f_n_hp_m", "f_n_hp_m_m", 4, 2.2f, 0, ""},
        {4, false, true, "f_n_hp_bg", "f_n_hp_m", "f_n_hp_m_m", 4, 2.2f, 0, ""},
        {5, true, false, "f_n_hp_bg", "f_n_hp_m", "f_n_hp_m_m", 4, 2.2f, 0, ""},
        {0, true, false, "f_n_b_hp_bg", "f_n_hp_b", "f_n_hp_b_m", 6, 4.2f, 50, "Boss_Ring"},
        {7, true, true, "f_n_b_hp_bg", "f_n_hp_b", "f_n_hp_b_m", 6, 4.2f, 50, "Boss_Ring"},
        {0, false, true, "f_n_e_hp_bg", "f_n_hp_e_e", "f_n_hp_e_m", 4, 2.6f, 25, "Elit_Ring"},
        {7, false, false, "f_n_hp_bg", "f_n_hp_e", "f_n_hp_m_m", 4, 2.2f, 0, ""},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + (c.boss ? " boss" : "") + (c.elite ? " elite" : ""));
        const FighterRules::HpBarStyle s = FighterRules::hpBarStyle(c.kind, c.boss, c.elite);
        EXPECT_EQ(s.frame, c.frame);
        EXPECT_EQ(s.front, c.front);
        EXPECT_EQ(s.trail, c.trail);
        EXPECT_FLOAT_EQ(s.offsetX, c.x);
        EXPECT_FLOAT_EQ(s.offsetY, c.y);
        EXPECT_EQ(s.startRage, c.rage);
        EXPECT_EQ(s.ring, c.ring);
    }
}

// When the first flag is set the scale is 1 whatever the second says; the second only chooses
// between 0.85 and 0.78 when the first is clear.
TEST(FighterRules, BodyScale) {
    EXPECT_FLOAT_EQ(FighterRules::bodyScale(true, false), 1.0f);
    EXPECT_FLOAT_EQ(FighterRules::bodyScale(true, true), 1.0f);
    EXPECT_FLOAT_EQ(FighterRules::bodyScale(false, true), 0.85f);
    EXPECT_FLOAT_EQ(FighterRules::bodyScale(false, false), 0.78f);
}

struct PassiveCase {
    // Only a cTime of 0 gives an always-on rate. The rows with 1 and 5 repeat effects that work at
    // 0 and expect nothing from them.
    int cTime, eff;
    float tx;
    float ap, def, gs, hp, bj, ignore;
};

TEST(FighterRules, AlwaysOnPassives) {
    const PassiveCase cases[] = {
        {0, 200, 0.3f, 0.3f, 0, 0, 0, 0, 0},      {0, 201, 0.3f, 0, 0.3f, 0, 0, 0, 0},
        {0, 202, 0.3f, 0, 0, 0.3f, 0, 0, 0},      {0, 203, 0.3f, 0, 0, 0, 0.3f, 0, 0},
        {0, 204, 0.3f, 0, 0, 0, 0, 0, 0.3f},      {0, 205, 0.3f, 0, 0, 0, 0, 0.3f, 0},
        {0, 206, 0.4f, -0.45f, 0, 0, 0, 0, 0.4f}, {0, 206, 1.7f, -0.45f, 0, 0, 0, 0, 1.0f},
        {0, 207, 0.3f, 0, 0, 0, 0, 0, 0},         {0, 199, 0.3f, 0, 0, 0, 0, 0, 0},
        {1, 200, 0.3f, 0, 0, 0, 0, 0, 0},         {5, 203, 0.3f, 0, 0, 0, 0, 0, 0},
    };
    for (const PassiveCase& c : cases) {
        SCOPED_TRACE("c_time " + std::to_string(c.cTime) + " eff " + std::to_string(c.eff));
        // All six rates are compared in each row, so a passive that also leaks into a second rate
        // fails here.
        const FighterRules::PassiveStart p = FighterRules::passiveStart(c.cTime, c.eff, c.tx);
        EXPECT_FLOAT_EQ(p.txAP, c.ap);
        EXPECT_FLOAT_EQ(p.txDef, c.def);
        EXPECT_FLOAT_EQ(p.txGS, c.gs);
        EXPECT_FLOAT_EQ(p.txHP, c.hp);
        EXPECT_FLOAT_EQ(p.txBJ, c.bj);
        EXPECT_FLOAT_EQ(p.ignoreDef, c.ignore);
    }
}

// The crit chance comes in two steps. The campaign's rule picks a base by kind and a second
// number, then the shared rule adjusts that base for the passive effect and the count passed last.
TEST(FighterRules, CriticalBase) {
    using R = CampaignFighterRules;
    EXPECT_FLOAT_EQ(R::critBase(0, 0), 0.03f);
    EXPECT_FLOAT_EQ(R::critBase(0, 1), 0.05f);
    EXPECT_FLOAT_EQ(R::critBase(0, 2), 0.08f);
    EXPECT_FLOAT_EQ(R::critBase(1, 1), 0.10f);
    EXPECT_FLOAT_EQ(R::critBase(4, 2), 0.06f);
    EXPECT_FLOAT_EQ(R::critBase(7, 1), 0.10f) << "only kind 0 has the enemy's bases";
    // A second argument of 3 lies beyond the 0, 1 and 2 used above and gives no base at all, not
    // the nearest one.
    EXPECT_FLOAT_EQ(R::critBase(1, 3), 0.0f);
    // The base is spread over the last argument: 0.03 / 3 = 0.01.
    EXPECT_FLOAT_EQ(FighterRules::critBase(0.03f, 0, 0, false, 3), 0.01f);
    // With a time of 0, effects 206 and 204 take the whole base away. They are the same two that
    // give ignored defence in the passive table. With a time of 1 the effect is not always on, and
    // the 0.10 stays.
    EXPECT_FLOAT_EQ(FighterRules::critBase(0.10f, 0, 206, true, 1), 0.0f);
    EXPECT_FLOAT_EQ(FighterRules::critBase(0.10f, 0, 204, true, 1), 0.0f);
    EXPECT_FLOAT_EQ(FighterRules::critBase(0.10f, 1, 206, true, 1), 0.10f);
    // A count of 0 must not be divided by; the base comes back unchanged.
    EXPECT_FLOAT_EQ(FighterRules::critBase(0.10f, 0, 0, false, 0), 0.10f);
}

TEST(FighterRules, EffectiveStats) {
    // The same rates object gathers values through the whole test, so the order of the lines
    // matters: each result is computed with every rate set above it.
    FighterRules::Rates r;
    EXPECT_EQ(FighterRules::maxHP(1000, r), 1000);
    r.hpB = 0.1f;
    r.txHP = 0.22f;
    // Rates are added before they multiply: 1000 * (1 + 0.1 + 0.22) = 1320. Applied one after the
    // other they would give 1342.
    EXPECT_EQ(FighterRules::maxHP(1000, r), 1320);
    r.txAP = -0.45f;
    EXPECT_EQ(FighterRules::attack(200, r), 110);
    r.defB = 0.5f;
    // 31 * 1.5 is 46.5 and comes out as 46, not rounded up.
    EXPECT_EQ(FighterRules::defence(31, r), 46);
    r.txGS = 0.2f;
    r.gsB = 0.1f;
    // Speed rates shorten the interval by their sum: 1500 * (1 - 0.2 - 0.1) = 1050. Dividing by
    // 1.3 would give about 1153.
    EXPECT_EQ(FighterRules::attackInterval(1500.0f, r), 1050);
    r.txB = 0.5f;
    EXPECT_FLOAT_EQ(FighterRules::effectStrength(0.2f, r), 0.3f);
    r.spB = 0.25f;
    EXPECT_FLOAT_EQ(FighterRules::speed(80.0f, r), 100.0f);
}

// ---- buffs by the caster's strength

TEST(FightBuffRules, DurationsTicksTintsAndIgnoredDefence) {
    struct Case {
        int kind, level;
        float tx;
        // Both are in milliseconds. A tick of 0 means the buff does nothing at intervals; kind 115
        // with 3600 and 600 has room for six ticks.
        int duration, tick;
        engine::Color3B tint;
        // This does not follow from having a tick: kind 110 ticks every 2500 and expects 0, while
        // 113 has no tick and expects 1.
        float ignore;
    } cases[] = {
        {101, 25, 0.1f, 7000, 0, {100, 220, 255}, 0}, {102, 9, 0.1f, 2000, 0, {0, 0, 0}, 0},
        {103, 30, 0.1f, 2500, 0, {0, 0, 0}, 0},       {104, 10, 0.1f, 6800, 1200, {117, 241, 120}, 1},
        {105, 50, 0.1f, 5000, 0, {100, 220, 255}, 0}, {106, 20, 0.1f, 7200, 1000, {255, 158, 100}, 1},
        {109, 10, 0.1f, 16000, 1500, {0, 0, 0}, 1},   {110, 10, 0.1f, 17000, 2500, {0, 0, 0}, 0},
        {111, 10, 0.1f, 0, 0, {0, 0, 0}, 0},          {113, 10, 0.1f, 17000, 0, {255, 158, 100}, 1},
        {114, 0, 0.25f, 6000, 0, {0, 0, 0}, 0},       {115, 40, 0.1f, 3600, 600, {219, 219, 219}, 1},
        {0, 40, 0.1f, 0, 0, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        // Kinds 111 and 0 expect zeros throughout, so a kind without a timed effect still gets a
        // usable, empty answer.
        const FightBuffRules::Spec s = FightBuffRules::spec(c.kind, c.level, c.tx);
        EXPECT_EQ(s.duration, c.duration);
        EXPECT_EQ(s.tick, c.tick);
        EXPECT_TRUE(s.tint == c.tint);
        EXPECT_FLOAT_EQ(s.ignoreDef, c.ignore);
    }
}

// ---- caves

TEST(FightDoorRules, PaymentsInWholeTens) {
    // 100 coins: full to 55 % pays 40, then to 0 the remaining 60.
    FightDoorRules::Payout p = FightDoorRules::pay(1.0f, 550.0f / 1000.0f, 100);
    // 45 coins are due, but only whole tens are paid, one piece for each ten: 40 coins in 4
    // pieces.
    EXPECT_EQ(p.coins, 40);
    EXPECT_EQ(p.pieces, 4);
    // The next payment must start from the returned dropPro, not from the door's real 0.55. It
    // marks what has been paid, so the 5 coins held back are still owed: 60 come out here, where
    // 0.55 would give only 50.
    p = FightDoorRules::pay(p.dropPro, 0.0f, 100);
    EXPECT_EQ(p.coins, 60);
    // 95 coins pay 90 in all.
    EXPECT_EQ(FightDoorRules::pay(1.0f, 0.0f, 95).coins, 90);
    // Nothing due, nothing paid.
    EXPECT_EQ(FightDoorRules::pay(1.0f, 0.0f, 0).coins, 0);
    // 5 coins are due, less than one piece, so nothing is paid yet.
    EXPECT_EQ(FightDoorRules::pay(1.0f, 0.95f, 100).coins, 0);
    // The door stands higher than the mark already paid to. That gives 0, never a negative
    // payment.
    EXPECT_EQ(FightDoorRules::pay(0.5f, 0.6f, 100).coins, 0);
    // Small steps add up: ten hits of a tenth pay 10 each.
    float paidTo = 1.0f;
    int total = 0;
    // Ten steps, from 900 down to 0, each owing exactly one piece. A share that came out a hair
    // under a tenth and was simply cut would lose a whole ten, which the total would show.
    for (int hp = 900; hp >= 0; hp -= 100) {
        p = FightDoorRules::pay(paidTo, static_cast<float>(hp) / 1000.0f, 100);
        total += p.coins;
        // Carries the mark to the next step, as a caller has to.
        paidTo = p.dropPro;
    }
    EXPECT_EQ(total, 100);
}

TEST(FightDoorRules, CrackStages) {
    struct Case {
        int hp;
        int stage;
    } cases[] = {{1000, -1}, {801, -1}, {800, 0}, {600, 0}, {599, 1}, {200, 1}, {199, 2}, {0, 2}};
    // The cases sit on both sides of each bound: 800 and 600 both belong to stage 0, 200 still to
    // stage 1, and -1 means no crack yet. The same float division is used for each, so the bounds
    // must hold for values such as 0.6 that a float cannot store exactly.
    for (const Case& c : cases) {
        EXPECT_EQ(FightDoorRules::crackStage(static_cast<float>(c.hp) / 1000.0f), c.stage) << c.hp;
    }
}

TEST(FightDoorRules, AttackPointsAndTheirOrder) {
    const Rect door(949, 232, 187, 121);
    const Vec2 out(986, 268.3f);
    // The x of 914 equals 949 - 35, the door's left edge less half of the 70. Point 6 takes the
    // height of the out point, which is 0.3 of the way up the door.
    EXPECT_EQ(FightDoorRules::attackPoint(door, out, 70, 6), Vec2(914, 268.3f));
    // Points 7 to 10 stand at 0.1, 0.5, 0.7 and 0.9 of the door's height of 121, for example 0.1 *
    // 121 = 12.1.
    EXPECT_FLOAT_EQ(FightDoorRules::attackPoint(door, out, 70, 7).y, 232 + 12.1f);
    EXPECT_FLOAT_EQ(FightDoorRules::attackPoint(door, out, 70, 8).y, 232 + 60.5f);
    EXPECT_FLOAT_EQ(FightDoorRules::attackPoint(door, out, 70, 9).y, 232 + 84.7f);
    EXPECT_FLOAT_EQ(FightDoorRules::attackPoint(door, out, 70, 10).y, 232 + 108.9f);
    // 3 is none of the door's points 6 to 10 and falls back to point 6.
    EXPECT_EQ(FightDoorRules::attackPoint(door, out, 70, 3), FightDoorRules::attackPoint(door, out, 70, 6));
    // The second list holds the distance of the point at the same index. 8 and 7 are both at 3 and
    // keep the order in which they were given.
    EXPECT_EQ(FightDoorRules::byDistance({6, 8, 7, 9, 10}, {5, 3, 3, 1, 9}), (std::vector<int>{9, 8, 7, 6, 10}));
    // A point named twice stays in the answer twice, and the three at distance 2 keep their order
    // 8, 6, 8.
    EXPECT_EQ(FightDoorRules::byDistance({8, 6, 8, 7}, {2, 2, 2, 1}), (std::vector<int>{7, 8, 6, 8}));
}

// ---- movement

TEST(FightMoveRules, WalkingStepsAndTheClamp) {
    // A speed of 60 for a sixtieth of a second is a step of one unit, which makes the expected
    // positions easy to read.
    FightMoveRules::Step s = FightMoveRules::walkStep(Vec2(100, 100), Vec2(110, 100), 60, 1.0f / 60);
    EXPECT_FALSE(s.arrived);
    EXPECT_FLOAT_EQ(s.position.x, 101.0f);
    s = FightMoveRules::walkStep(Vec2(100, 100), Vec2(100.5f, 100), 60, 1.0f / 60);  // would overshoot
    EXPECT_TRUE(s.arrived);
    EXPECT_EQ(s.position, Vec2(100.5f, 100));
    // Already at the goal: there is no direction to compute from a distance of zero, and the step
    // must simply report arrival.
    s = FightMoveRules::walkStep(Vec2(5, 5), Vec2(5, 5), 60, 1.0f / 60);
    EXPECT_TRUE(s.arrived);
    s = FightMoveRules::walkStep(Vec2(100, 100), Vec2(100, 200), 60, 1.0f / 60);  // straight up
    EXPECT_FLOAT_EQ(s.position.x, 100.0f);
    EXPECT_FLOAT_EQ(s.position.y, 101.0f);
    const Rect field(120, 111, 829, 365);
    // The field spans 120 to 949 in x and 111 to 476 in y; each axis is clamped by itself.
    EXPECT_EQ(FightMoveRules::clampInto(Vec2(0, 600), field), Vec2(120, 476));
    EXPECT_EQ(FightMoveRules::clampInto(Vec2(2000, 0), field), Vec2(949, 111));
    EXPECT_EQ(FightMoveRules::clampInto(Vec2(500, 300), field), Vec2(500, 300));
}

TEST(FightMoveRules, NearOrFarOnlyForHeroesAndAssistHeroes) {
    for (int kind = 0; kind <= 7; ++kind) {
        const bool far = kind == 1 || kind == 4;
        // 120 is the first distance that counts as far. Below it even kinds 1 and 4 stay near.
        EXPECT_FALSE(FightMoveRules::choosesFar(kind, 119.0f)) << kind;
        EXPECT_EQ(FightMoveRules::choosesFar(kind, 120.0f), far) << kind;
        EXPECT_EQ(FightMoveRules::choosesFar(kind, 500.0f), far) << kind;
    }
}

TEST(FightMoveRules, JumpCurves) {
    // Level or downward: thirds of the way, raised by the jump height.
    FightMoveRules::JumpCurve c = FightMoveRules::jumpCurve(Vec2(0, 300), Vec2(300, 180), 20);
    // The straight line is at 260 after one third, and the jump height of 20 lifts it to 280.
    // After two thirds 220 becomes 240.
    EXPECT_EQ(c.control1, Vec2(100, 280));
    EXPECT_EQ(c.control2, Vec2(200, 240));
    EXPECT_EQ(c.end, Vec2(300, 180));
    c = FightMoveRules::jumpCurve(Vec2(0, 100), Vec2(300, 100), 0);
    EXPECT_EQ(c.control1, Vec2(100, 100));
    // Upward: along the target's height.
    c = FightMoveRules::jumpCurve(Vec2(0, 100), Vec2(300, 221), 20);
    // Going up, the first control point is at the target's height without the 20. The second is
    // 0.8 of the way along, not two thirds, and does carry it: 221 + 20 = 241.
    EXPECT_EQ(c.control1, Vec2(100, 221));
    EXPECT_EQ(c.control2, Vec2(240, 241));
}

TEST(FightMoveRules, Rectangles) {
    FIGHT_RAID_INFO raid;
    raid.raid_posy = 20;
    raid.raid_w = 100;
    raid.raid_h = 60;
    raid.b_raid_w = 70;
    raid.b_raid_h = 130;
    const Vec2 feet(500, 200);
    // The range is centred vertically on raid_posy above the feet: 200 + 20 - 30 = 190. Type 2 is
    // centred on the feet in x as well, while type 3 starts at the feet and reaches out to the
    // side the unit faces.
    EXPECT_EQ(FightMoveRules::raidRect(feet, raid, 2, true), Rect(450, 190, 100, 60));
    EXPECT_EQ(FightMoveRules::raidRect(feet, raid, 3, true), Rect(500, 190, 100, 60));
    EXPECT_EQ(FightMoveRules::raidRect(feet, raid, 3, false), Rect(400, 190, 100, 60));
    EXPECT_EQ(FightMoveRules::bodyRect(feet, raid), Rect(465, 200, 70, 130));
    // The width is raised to 130 and the height cut to 100; the next case, 200 by 60, is within
    // both limits and is kept.
    EXPECT_EQ(FightMoveRules::touchRect(feet, 90, 160), Rect(435, 200, 130, 100));
    EXPECT_EQ(FightMoveRules::touchRect(feet, 200, 60), Rect(400, 200, 200, 60));
    // A projectile flying right meets the right half, flying left the left half.
    EXPECT_EQ(FightMoveRules::projectileTargetRect(feet, raid, 1), Rect(500, 200, 35, 130));
    EXPECT_EQ(FightMoveRules::projectileTargetRect(feet, raid, 0), Rect(465, 200, 35, 130));
}

TEST(FightMoveRules, CircleAgainstRectangle) {
    const Rect r(100, 100, 50, 40);
    struct Case {
        Vec2 centre;
        float radius;
        bool hit;
    } cases[] = {
        {{120, 120}, 1, true},   // inside
        {{97, 97}, 5, true},     // near a corner
        {{96, 97}, 5, true},     // touching the corner exactly (3-4-5)
        {{95, 96}, 5, false},    // just beyond the corner
        {{95, 120}, 5, true},    // left side within the radius
        {{94, 120}, 5, false},
        {{125, 145}, 5, true},   // top side within the radius
        {{125, 146}, 5, false},
        {{160, 160}, 5, false},
    };
    for (const Case& c : cases) {
        // What counts is the distance to the nearest point of the rectangle, and touching is a
        // hit. Comparing bounding boxes would not do: the circle at (95, 96) reaches x 100 and y
        // 101, yet the corner is about 6.4 away.
        EXPECT_EQ(FightMoveRules::arcRectCollides(c.centre, c.radius, r), c.hit)
            << c.centre.x << "," << c.centre.y << " r " << c.radius;
    }
}

TEST(FightMoveRules, MovementNames) {
    struct Case {
        int id, variant, combo;
        const char* name;
        // The id the call writes back. It equals the one asked for except where an id has no
        // movement: 0 and 26 both play "daiji" and record 2.
        int recorded;
    } cases[] = {
        {1, 0, 0, "chongci", 1},   {2, 3, 3, "daiji", 2},        {3, 0, 0, "gongji_jn_xl", 3},
        {6, 0, 0, "b", 6},         {13, 2, 1, "gongji_b2_1", 13}, {13, 0, 2, "gongji_b_2", 13},
        {14, 1, 0, "gongji_e1", 14}, {14, 0, 0, "gongji_e", 14},  {15, 1, 2, "l_gongji_b1_2", 15},
        {16, 0, 0, "l_gongji_e", 16}, {17, 0, 0, "zou", 17},      {20, 0, 0, "dun_b", 20},
        {21, 0, 0, "dun_e", 21},   {22, 0, 0, "tiao", 22},       {23, 0, 0, "siwang", 23},
        {25, 0, 0, "zhuanhuan", 25}, {0, 0, 0, "daiji", 2},       {26, 0, 0, "daiji", 2},
    };
    for (const Case& c : cases) {
        // -1 is no movement's id, so a call that forgot to write the result would be noticed.
        int recorded = -1;
        // A variant of 0 adds no digit, 13 with variant 2 and combo 1 gives "gongji_b2_1". "daiji"
        // ignores both numbers.
        EXPECT_EQ(FightMoveRules::movementName(c.id, c.variant, c.combo, &recorded), c.name) << c.id;
        EXPECT_EQ(recorded, c.recorded) << c.id;
    }
    // For id 13 the second argument decides: 0 uses the attack speed, 1 does not.
    EXPECT_TRUE(FightMoveRules::usesAttackSpeed(13, 0));
    EXPECT_FALSE(FightMoveRules::usesAttackSpeed(13, 1));
    EXPECT_TRUE(FightMoveRules::usesAttackSpeed(15, 1));
    EXPECT_FALSE(FightMoveRules::usesAttackSpeed(17, 0));
}

TEST(FightMoveRules, FreeSiteNearATakenOne) {
    bool taken[9] = {};
    taken[4] = true;
    EXPECT_EQ(FightMoveRules::freeSiteNear(4, -1, taken), 3);  // s - 1 first
    EXPECT_EQ(FightMoveRules::freeSiteNear(4, 7, taken), 7);   // the old home when it is a free neighbour
    // Leaves 5 as the only free neighbour of 4, so the last place in the search order is reached.
    taken[3] = taken[1] = taken[7] = true;
    EXPECT_EQ(FightMoveRules::freeSiteNear(4, -1, taken), 5);  // then s - 3, s + 3, s + 1
    // Sites 1 and 3 are taken and the other neighbours do not exist, so the search falls back to
    // the lowest free site. Site 0 is not marked taken here and is still not offered: the site
    // asked about is left out.
    EXPECT_EQ(FightMoveRules::freeSiteNear(0, -1, taken), 2);  // outside 0..8 never free
    bool all[9] = {true, true, true, true, true, true, true, true, true};
    // With nothing free the answer is 0, which is also the number of a site. The old home is not
    // given back either, as it is taken.
    EXPECT_EQ(FightMoveRules::freeSiteNear(4, 4, all), 0);
    bool onlyEight[9] = {true, true, true, true, true, true, true, true, false};
    EXPECT_EQ(FightMoveRules::freeSiteNear(0, -1, onlyEight), 8);  // the lowest free site
}

// ---- the field

TEST(FightGeometry, FieldOfTwoWindows) {
    const FightGeometry::Field wide(engine::Size(1136, 640));
    EXPECT_EQ(wide.fightRect, Rect(120, 111, 829, 365));
    EXPECT_FLOAT_EQ(wide.emWarnPosx, 258);
    // Site 8 is the third column of the bottom lane: 120 + 2 * 138 = 396. Its stand point is the
    // middle of that width and 0.3 of the lane's height: 111 + 36.3 = 147.3.
    EXPECT_EQ(wide.siteRect(8), Rect(396, 111, 138, 121));
    EXPECT_FLOAT_EQ(wide.standPoint(8).x, 465);
    EXPECT_FLOAT_EQ(wide.standPoint(8).y, 147.3f);
    // The cave begins where the field ends, 120 + 829 = 949, and fills the rest of the 1136 wide
    // window.
    EXPECT_EQ(wide.caveRect(2), Rect(949, 111, 187, 121));
    EXPECT_EQ(wide.outPoint(0), Vec2(986, 389.3f));
    // Lane 2's bottom is the field's bottom; lane 0 ends 2 px below its top.
    const FightGeometry::Field narrow(engine::Size(960, 640));
    EXPECT_FLOAT_EQ(narrow.laneBottom(2), narrow.fightRect.getMinY());
    // Three lanes of 121 make 363 of the field's 365, which leaves the 2 at the top.
    EXPECT_FLOAT_EQ(narrow.siteRect(0).getMaxY(), narrow.fightRect.getMaxY() - 2);
    // (640 - 389.3) * 10 = 2507, so a point lower in the window gets a larger number.
    EXPECT_EQ(FightGeometry::groundZ(640, 389.3f), 2507);
}

TEST(FightGeometry, DragLine) {
    struct Case {
        Vec2 unit, point;
        float width;
        float rotation, scale;
    } cases[] = {
        {{100, 100}, {200, 100}, 50, 0, 2},   {{100, 100}, {100, 200}, 100, -90, 1},
        {{100, 100}, {100, 0}, 100, 90, 1},   {{100, 100}, {0, 100}, 25, 180, 4},
        {{100, 100}, {100, 100}, 50, 0, 0},   {{0, 0}, {30, -40}, 10, 53.13010f, 5},
    };
    for (const Case& c : cases) {
        // The scale is the distance over the picture's width: from (0, 0) to (30, -40) is 50, and
        // 50 / 10 = 5. Angles run clockwise, so straight up is -90. A line of no length gets 0 for
        // both.
        const FightGeometry::LinePose p = FightGeometry::dragLine(c.unit, c.point, c.width);
        EXPECT_NEAR(p.rotation, c.rotation, 1e-3) << c.point.x << "," << c.point.y;
        EXPECT_FLOAT_EQ(p.scaleX, c.scale) << c.point.x << "," << c.point.y;
    }
}

} // namespace
