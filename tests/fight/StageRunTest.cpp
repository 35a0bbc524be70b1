// A stage run to its end: the rules of waves and speed by table, then
// fixture stages played on the battle screen — waves on time, win and loss,
// the battle speed, bonus time, the top bar, the immortal, the monk and the
// pause panel.
#include "FightFixture.h"

#include <cmath>
#include <sstream>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"

#include "PlayDriver.h"

#include "copy/UI_Copy_Result.h"
#include "copy/UI_Copy_TopLayer.h"
#include "copy/UI_Fight_Pause.h"
#include "fight/FightDoor.h"
#include "fight/FightRandom.h"
#include "fight/FightSX.h"
#include "fight/FightSXGoods.h"
#include "fight/FightStageRules.h"

namespace fighttest {
namespace {

using engine::Vec2;

// The scale is read from the engine's scheduler rather than from the battle's own flag, so the
// tests see the speed that really applies.
float timeScale() { return engine::Director::getInstance()->getScheduler()->getTimeScale(); }

// ---- rules by table

CK_P_NPC rule(int type, int siteId, int num, int count, int state = 1) {
    CK_P_NPC r;
    r.type = type;
    r.siteId = siteId;
    r.num = num;
    r.out_num = count;
    r.state = state;
    return r;
}

TEST(StageRules, AWaveStartsWhenTheFieldAndTheEventsStillDueFitItsCount) {
    CK_P_INFO running;
    running.state = 1;
    running.rules = {rule(0, 2, 2, 1)};  // one event due, one lane: counts 2
    CK_P_INFO spentRule;
    spentRule.state = 1;
    // The first rule has five events unfired, yet its state 2 takes it out of the count; the other
    // two are left out by their type.
    spentRule.rules = {rule(0, 7, 5, 0, 2), rule(1, 0, 1, 0), rule(2, 0, 3, 0)};  // spent, bonus, immortal
    struct Case {
        int spNum, enemies;
        std::vector<CK_P_INFO> waves;
        bool starts;
    } cases[] = {
        {-1, 50, {running}, true},  // negative: at once
        {3, 4, {}, false},          // the field alone is too full
        {3, 2, {running}, false},   // 2 + 1 * (1 + 1) = 4 > 3
        {3, 3, {}, true},           // that event has fired: 3 <= 3
        {4, 2, {running}, true},
        {0, 0, {spentRule}, true},  // spent rules and other types owe nothing
    };
    // The field's enemies plus the events due may equal sp_num but not exceed it: with the running
    // rule, 2 + 2 = 4 fits 4 and not 3.
    for (const Case& c : cases)
        EXPECT_EQ(FightStageRules::checkCKPIn(c.spNum, c.enemies, c.waves), c.starts) << c.spNum << " " << c.enemies;
    CK_P_INFO lanes;
    lanes.state = 1;
    // siteId holds one bit per lane: 7 is three lanes, 5 is two and 0 names none. The sum is 8 + 2
    // + 3 = 13, and type 5 is counted like type 0.
    lanes.rules = {rule(0, 7, 3, 1), rule(5, 0, 2, 0), rule(0, 5, 1, 0)};
    EXPECT_EQ(FightStageRules::dueCount({lanes}), 2 * 4 + 2 * 1 + 1 * 3) << "1 plus lanes per event due";
}

TEST(StageRules, TheSpeedIsComputedFromItsBits) {
    using namespace FightStageRules;
    // Each switch has an on bit and an off bit that replace one another: 1 and 2 for slow motion,
    // 4 and 8 for the speed-up. So 5 = 1 + 4 means both are on, 1.5 / 3.2, and 10 = 2 + 8 means
    // both are off. Repeating a step changes nothing, and the extra bit 16 in 26 leaves the scale
    // alone.
    struct Step {
        int type, flag;
        float scale;
    } steps[] = {
        {kSlowOn, 9, 1.0f / 3.2f}, {kSlowOn, 9, 1.0f / 3.2f}, {kFastOn, 5, 1.5f / 3.2f},
        {kSlowOff, 6, 1.5f},       {kFastOff, 10, 1.0f},      {kFastOff, 10, 1.0f},
        {16, 26, 1.0f},
    };
    int flag = kScaleStart;
    for (const Step& s : steps) {
        flag = nextScaleFlag(flag, s.type);
        EXPECT_EQ(flag, s.flag) << s.type;
        EXPECT_EQ(FightStageRules::timeScale(flag), s.scale) << s.type;
    }
    // The scale is worked out anew from the bits rather than multiplied and divided in turn, so no
    // rounding error builds up and the exact comparison below can hold.
    for (int i = 0; i < 1000; ++i) flag = nextScaleFlag(nextScaleFlag(flag, i % 2 ? kSlowOn : kFastOn), i % 2 ? kSlowOff : kFastOff);
    EXPECT_EQ(FightStageRules::timeScale(flag), 1.0f) << "exactly 1 after many toggles";
}

// Two waves: a timed rule and a rule of two events, then, once the second
// wave may start, its one event.
TEST(StageRules, WavesStartInTurnAndTheirRulesFallDueRunTheirTimeAndFire) {
    // For this type em_interval is a running time: the rule starts in the first frame and its
    // timer ends at 300 ms.
    CK_P_NPC timed;
    timed.id = 1;
    timed.type = 1;
    timed.em_interval = 300;
    CK_P_NPC twice;
    twice.id = 2;
    // For this rule em_time is the wait before the first event and em_interval the wait between
    // events.
    twice.em_time = 100;
    twice.em_interval = 200;
    twice.num = 2;
    CK_P_NPC once;
    once.id = 3;
    once.num = 1;
    std::vector<CK_P_INFO> waves(2);
    waves[0].rules = {timed, twice};
    waves[1].rules = {once};
    bool secondMayStart = false;
    std::vector<std::string> log;
    // runWaves keeps the clocks and counters, and reports what happens through these callbacks;
    // here they write a log, so the order of calls within a frame is checked too.
    FightStageRules::WaveSteps steps;
    steps.mayStart = [&](int) { return secondMayStart; };
    // The flag marks rules of the last wave: rule 2 closes the first wave's list and still does
    // not get it.
    steps.ruleStarts = [&](CK_P_NPC& r, bool last) {
        log.push_back("start " + std::to_string(r.id) + (last ? " last" : ""));
    };
    steps.timerEnds = [&](CK_P_NPC& r) { log.push_back("timer " + std::to_string(r.id)); };
    steps.fire = [&](CK_P_NPC& r) { log.push_back("fire " + std::to_string(r.id)); };
    struct Frame {
        std::vector<std::string> log;
        int lastWave;
        long lastTime;
        bool lastSpent;
    };
    // One entry per frame of 100 ms. Rule 2 first fires at 100 and then at 400, not at 300: in the
    // frame where the wait has just reached 200 ms it does not fire yet. The second wave's clock
    // starts from its own first frame, and lastSpent turns true one frame after its last event.
    const Frame expected[] = {
        {{"start 1", "start 2", "fire 2"}, 0, 100, false},
        {{}, 0, 200, false},
        {{"timer 1"}, 0, 300, false},
        {{"fire 2"}, 0, 400, false},
        {{"start 3 last", "fire 3"}, 1, 100, false},
        {{}, 1, 200, true},
    };
    for (size_t f = 0; f < sizeof(expected) / sizeof(expected[0]); ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f + 1);
        // The second wave is held back through the fourth frame, by which time the first has fired
        // all its events.
        secondMayStart = f >= 4;
        log.clear();
        const FightStageRules::WaveFrame frame = FightStageRules::runWaves(waves, 100, steps);
        EXPECT_EQ(log, expected[f].log);
        EXPECT_EQ(frame.lastWave, expected[f].lastWave);
        EXPECT_EQ(frame.lastTime, expected[f].lastTime);
        EXPECT_EQ(frame.lastSpent, expected[f].lastSpent);
    }
    EXPECT_EQ(waves[0].state, 2);
    EXPECT_EQ(waves[1].state, 2);
    EXPECT_EQ(waves[0].rules[1].out_num, 2);
}

TEST(StageRules, UnitsFadeInFromTheCaveAndOutPastTheLeftEdge) {
    EXPECT_EQ(FightStageRules::enteringOpacity(800, 800, 986), 255);
    // Halfway: 255 - 93 * 255 / 186 = 127.5, cut to 127.
    EXPECT_EQ(FightStageRules::enteringOpacity(893, 800, 986), 127);
    EXPECT_EQ(FightStageRules::enteringOpacity(986, 800, 986), 0);
    EXPECT_EQ(FightStageRules::enteringOpacity(1200, 800, 986), 0) << "never below 0";
    // Here the fade has no length, so the plain formula would divide by zero.
    EXPECT_EQ(FightStageRules::enteringOpacity(900, 800, 800), 0) << "a cave at the field's edge";
    EXPECT_EQ(FightStageRules::leavingOpacity(120, 120), 255);
    // The fade out takes 55 points, so 10 points past the edge give 255 - 10 * 255 / 55 = 208.6,
    // cut to 208.
    EXPECT_EQ(FightStageRules::leavingOpacity(110, 120), 208);
    EXPECT_LT(FightStageRules::leavingOpacity(65, 120), 1) << "gone 55 points past the edge";
}

TEST(StageRules, GoodsWaveLengthsColumnsAndTheMonksChance) {
    struct Goods {
        // For type 2 the roll r decides: up to 20 gives kind 4, up to 50 kind 2, and above that
        // kind 1. The pairs 20/21 and 50/51 pin both borders. Type 12 splits at 20 as well, with
        // kind 2 above it.
        int type, r, kind;
    } goods[] = {{2, 1, 4},  {2, 20, 4},  {2, 21, 2},  {2, 50, 2}, {2, 51, 1}, {2, 100, 1}, {10, 1, 1},
                 {11, 99, 2}, {12, 20, 4}, {12, 21, 2}, {7, 5, 1}};
    for (const Goods& g : goods) EXPECT_EQ(FightStageRules::goodsKind(g.type, g.r), g.kind) << g.type << "/" << g.r;
    for (int type = 0; type <= 13; ++type) {
        const bool immortal = type == 2 || type == 10 || type == 11 || type == 12;
        EXPECT_EQ(FightStageRules::isImmortalRule(type), immortal) << type;
    }
    // The drop index counts from 0 while the first column lies one step of 138 inside the edge:
    // 120 + 138 = 258.
    for (int d = 0; d < 5; ++d) EXPECT_EQ(FightStageRules::dropColumn(120.0f, d), 258 + 138 * d);
    // The chance is 100 / (n + 1) in whole numbers. Over three caves broken in turn it goes 33,
    // 50, 100, so he is certain to appear by the third.
    EXPECT_EQ(FightStageRules::ossivChance(2), 33);
    EXPECT_EQ(FightStageRules::ossivChance(1), 50);
    EXPECT_EQ(FightStageRules::ossivChance(0), 100);
    CK_P_INFO wave;
    CK_P_NPC bonus = rule(1, 0, 1, 0);
    bonus.em_time = 1000;
    bonus.em_interval = 8000;
    CK_P_NPC enemies = rule(0, 2, 3, 0);
    enemies.em_time = 2000;
    enemies.em_interval = 1000;
    CK_P_NPC warning = rule(4, 0, 1, 0);
    warning.em_time = 12000;
    wave.rules = {enemies};
    // The last of three events falls at 2000 + 2 * 1000 = 4000, since the first one needs no
    // interval.
    EXPECT_EQ(FightStageRules::waveLength(wave), 4000);
    wave.rules = {enemies, bonus};
    // A wave is as long as its longest rule, not the sum of them: the bonus runs until 1000 + 8000
    // = 9000, past the last enemy.
    EXPECT_EQ(FightStageRules::waveLength(wave), 9000);
    wave.rules = {enemies, bonus, warning};
    EXPECT_EQ(FightStageRules::waveLength(wave), 12000);
}

// ---- stages on the screen

struct Rule {
    // wave is the id of the Wave it belongs to, counted from 1 in these tests, and chance is the
    // percentage for the coins to drop. The tests fill these by position, so the order of the
    // fields matters.
    int wave, type, npcid, siteId, emTime, emInterval, num;
    int dmoney = 0, chance = 0, boss = 0;
};
struct Wave {
    // A negative spNum lets the wave start at once; otherwise it is the limit that enemies and
    // events still due must fit.
    int id, spNum;
};

// Each test describes its stage as waves and rules, which are written as rows into the game's
// tables before the battle starts. The battle then loads them the way it loads a stage of its own.
class StageRunTest : public FightTest {
protected:
    // Builds the options for start(): one row for stage 99, one for each wave and one for each
    // rule. The statements are kept in a list, so a test can append more that change these rows.
    static testsupport::BattleHarness::Options stage(const std::vector<Wave>& waves, const std::vector<Rule>& rules,
                                                     int gtype = 0, long seed = 7) {
        testsupport::BattleHarness::Options o;
        o.seed = seed;
        std::ostringstream ck;
        ck << "insert into ck(id,map_id,name,max_star,em_n_lvl,nl_base,door_num,max_d_money,gtype) "
           << "values(99,1,'fixture',3,1,1.0,1000,100," << gtype << ")";
        o.gameSql.push_back(ck.str());
        for (const Wave& w : waves) {
            std::ostringstream s;
            // The wave's id also serves as its lvl, so numbering the waves upward keeps both in
            // step.
            s << "insert into ck_p(id,ck_id,lvl,sp_num,type) values(" << w.id << ",99," << w.id << "," << w.spNum
              << ",0)";
            o.gameSql.push_back(s.str());
        }
        // Raised before use, so the first rule gets 9901 and each rule in the stage has an id of
        // its own.
        int id = 9900;
        for (const Rule& r : rules) {
            std::ostringstream s;
            s << "insert into ck_p_npc(id,pid,type,npcid,isBoss,siteId,em_time,em_interval,num,dmoney,dmoney_ran) "
              << "values(" << ++id << "," << r.wave << "," << r.type << "," << r.npcid << "," << r.boss << ","
              << r.siteId << "," << r.emTime << "," << r.emInterval << "," << r.num << "," << r.dmoney << ","
              << r.chance << ")";
            o.gameSql.push_back(s.str());
        }
        return o;
    }
    // Both indexes count from 0, so wave id 1 is ruleAt(0, ...). The reference points into the
    // running screen and must not be kept past its teardown.
    CK_P_NPC& ruleAt(size_t wave, size_t k) { return screen->ckpList[wave].rules[k]; }
    // Frames until the battle is over; -1 when it is not within the limit.
    int playToEnd(int limit = 60 * 120) {
        for (int f = 1; f <= limit; ++f) {
            frames(1);
            if (screen->gameState == BattleState::kOver) return f;
        }
        return -1;
    }
};

TEST_F(StageRunTest, AOneLaneStageIsWonAndTheResultGetsTheOutcome) {
    start(stage({{1, 0}}, {{1, 0, 573, 2, 0, 500, 2, 10, 100}}));
    hero(3, 5);
    ASSERT_TRUE(startFight());
    const int end = playToEnd();
    ASSERT_GT(end, 0) << "the stage never ended";
    EXPECT_TRUE(screen->isWin);
    EXPECT_TRUE(screen->isCKPOver);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(screen->copyResult->hasResult) << "the result waits 1.5 s";
    // At 60 frames a second 1.5 s is 90 frames; two more leave some room.
    frames(92);
    EXPECT_TRUE(screen->copyResult->hasResult);
    EXPECT_TRUE(screen->copyResult->isWin);
    EXPECT_TRUE(screen->copyResult->isVisible());
    EXPECT_EQ(screen->topLayer->money, 20) << "two enemies of 10 coins";
}

TEST_F(StageRunTest, TheSameSeedPlaysTheSameBattleAndAnotherSeedAnother) {
    struct Run {
        int frames = 0, money = 0;
        std::string dump;
    };
    const auto play = [this](long seed) {
        Run r;
        // siteId 0 picks a random lane and the coins drop with a chance of 60 percent, so the seed
        // shows in both the fight and the money.
        start(stage({{1, 0}}, {{1, 0, 573, 0, 0, 400, 3, 30, 60}}, 0, seed));
        hero(3, 5);
        hero(4, 3);
        // A lambda that returns a value cannot use ASSERT, which returns nothing, so a failure is
        // recorded and the run goes on.
        EXPECT_TRUE(startFight());
        r.frames = playToEnd();
        r.money = screen->topLayer->money;
        // The dump and the counters are copied out now because the teardown below destroys the
        // battle they come from.
        r.dump = harness->dump();
        // Cleared first, so the fixture holds no pointer to a screen that is about to go.
        screen = nullptr;
        EXPECT_TRUE(harness->tearDown());
        harness.reset();
        return r;
    };
    const Run a = play(11), b = play(11), c = play(12);
    ASSERT_GT(a.frames, 0);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.money, b.money);
    EXPECT_EQ(a.dump, b.dump);
    // One difference is enough; two seeds may well agree on the frames or the money.
    EXPECT_TRUE(a.frames != c.frames || a.money != c.money || a.dump != c.dump) << "another seed, another battle";
}

TEST_F(StageRunTest, TheBattleIsLostByAnEnemyAtTheLineOrAnEmptySide) {
    // A rule due after 100000000 ms, more than a day, stays unfired for the whole test. The stage
    // therefore cannot be won and the end must come from the cause under test.
    start(stage({{1, 0}}, {{1, 0, 573, 2, 100000000, 0, 1}}));
    FightNPC* smith = hero(3, 0);
    ASSERT_TRUE(startFight());
    FightNPC* wolf = make(577, 0, Vec2(screen->fightRect.getMinX() - 49.0f, standPoint(6).y));
    wolf->isInFight = true;
    wolf->buffState |= 0x1;  // stunned: it stays where it is
    frames(2);
    EXPECT_EQ(screen->gameState, BattleState::kFighting) << "49 px past the edge is not yet the line";
    // The line lies 50 px left of the field and reaching it exactly already loses.
    wolf->setPositionX(screen->fightRect.getMinX() - 50.0f);
    frames(1);
    EXPECT_EQ(screen->gameState, BattleState::kOver);
    EXPECT_FALSE(screen->isWin);
    const int hp = wolf->getHP();
    EXPECT_FALSE(wolf->reduceHp(100, 0.0f, 0, false, -1, false, true, 0.0f, 1, smith));
    EXPECT_EQ(wolf->getHP(), hp) << "no HP changes after the end";
    // The second half needs a new battle, so the first is taken down here instead of after the
    // test.
    TearDown();
    harness.reset();

    // No hero is fielded this time, so the player's side is empty from the first frame.
    start(stage({{1, 0}}, {{1, 0, 573, 2, 100000000, 0, 1}}));
    ASSERT_TRUE(startFight());
    frames(1);
    EXPECT_EQ(screen->gameState, BattleState::kOver) << "no player-side unit";
    EXPECT_FALSE(screen->isWin);
}

TEST_F(StageRunTest, ARuleFiresOnTimeAndEachWaitCountsFromThePreviousEvent) {
    start(stage({{1, 0}}, {{1, 0, 573, 2, 2000, 1000, 3}}));
    hero(3, 5);
    ASSERT_TRUE(startFight());
    std::vector<int> at;
    int seen = 0;
    for (int f = 0; f < 400 && at.size() < 3; ++f) {
        frames(1);
        // out_num grows as an event fires, and the time noted is the wave's own clock, so the
        // check does not depend on how many frames the test has run.
        if (ruleAt(0, 0).out_num > seen) {
            seen = ruleAt(0, 0).out_num;
            at.push_back(screen->ckpList[0].e_time);
        }
    }
    ASSERT_EQ(at.size(), 3u);
    EXPECT_GE(at[0], 2000);
    // An event fires in the first frame at or after its time, so it may come up to one frame, 17
    // ms, late.
    EXPECT_LT(at[0], 2000 + 17);
    for (int i = 1; i < 3; ++i) {
        EXPECT_GE(at[i] - at[i - 1], 1000);
        // The next wait starts from the frame in which the last event really fired, so the gap is
        // never short and lateness is not made up.
        EXPECT_LE(at[i] - at[i - 1], 1000 + 2 * 17);
    }
    EXPECT_EQ(ruleAt(0, 0).state, 2);
}

TEST_F(StageRunTest, LanesCaptivesHardMoneyAndUnknownTypes) {
    testsupport::BattleHarness::Options o = stage(
        {{1, -1}}, {{1, 0, 573, 7, 0, 0, 1, 5, 100}, {1, 0, 901, 1, 0, 0, 1}, {1, 0, 573, 0, 0, 0, 1}, {1, 0, 9999, 2, 0, 0, 1}});
    // Appended after the statements from stage(), because the row it updates must already exist.
    o.gameSql.push_back("update ck set k_copy_d_money = 40 where id = 99");
    start(o);
    // Set before the fight starts, so the first wave's units already carry the added money.
    screen->isHard = true;
    hero(3, 5);
    ASSERT_TRUE(startFight());
    frames(2);
    int enemies = 0;
    // Only unit 573 is counted; its two rules send one unit into each of three lanes and one into
    // a lane drawn at random.
    for (const auto& u : screen->enNPCList) {
        if (u->npcInfo.npc->id == 573) ++enemies;
    }
    EXPECT_EQ(enemies, 4) << "three lanes, then one random lane";
    // The front unit comes from the first rule: 40 from the stage plus its own 5.
    EXPECT_EQ(screen->enNPCList.front()->dropMoney, 45) << "k_copy_d_money + dmoney";
    bool captive = false;
    for (const auto& u : screen->myNPCList) captive = captive || u->npcType == 3;
    EXPECT_TRUE(captive) << "a camp-3 unit joins the player's side";
    EXPECT_EQ(screen->ckpList[0].rules.size(), 3u) << "a rule of an unknown unit type is left out";
}

TEST_F(StageRunTest, VictoryWaitsForEveryWaveEvenWhenTheLastOneIsSpentFirst) {
    // Wave 2 starts at once (sp_num -1) and is spent before wave 1's late rule.
    start(stage({{1, 0}, {2, -1}}, {{1, 0, 573, 2, 3000, 0, 1}, {2, 4, 0, 0, 0, 0, 1}}));
    hero(3, 5);
    ASSERT_TRUE(startFight());
    // Thirty frames are about half a second, enough for wave 2's rule at 0 ms and far short of
    // wave 1's at 3000 ms.
    frames(30);
    EXPECT_EQ(screen->ckpList[1].state, 2);
    EXPECT_FALSE(screen->isCKPOver) << "wave 1 still owes its rule";
    EXPECT_EQ(screen->gameState, BattleState::kFighting) << "no enemy on the field, yet no victory";
    ASSERT_TRUE(harness->waitFor([&] { return !screen->enNPCList.empty(); }, 300, "wave 1's enemy"));
    ASSERT_GT(playToEnd(), 0);
    EXPECT_TRUE(screen->isWin);
}

TEST_F(StageRunTest, SlowMotionAndSpeedUpCombineAndEveryEndSetsTheScaleBack) {
    start(stage({{1, 0}}, {{1, 0, 573, 2, 100000000, 0, 1}}));
    hero(3, 5);
    ASSERT_TRUE(startFight());
    // 4 switches the speed-up on and 8, further down, switches it off.
    screen->skillPause.updateGameScaleTime(4);
    EXPECT_FLOAT_EQ(timeScale(), 1.5f);
    screen->setGameToJSScale(600);
    EXPECT_FLOAT_EQ(timeScale(), 1.5f / 3.2f);
    // A second call while slow motion runs must not divide by 3.2 again: the bits stay 1 | 4 = 5.
    screen->setGameToJSScale(600);
    EXPECT_EQ(screen->skillPause.scaleFlag, 1 | 4);
    // When slow motion runs out it gives back 1.5 and not 1, because the speed-up is still on.
    ASSERT_TRUE(harness->waitFor([&] { return screen->skillPause.jsScaleTime == 0; }, 200, "slow motion to end"));
    EXPECT_EQ(timeScale(), 1.5f);
    screen->skillPause.updateGameScaleTime(8);
    EXPECT_EQ(timeScale(), 1.0f);
    // Both are switched on again, so that the end of the battle has two effects to clear.
    screen->skillPause.updateGameScaleTime(4);
    screen->setGameToJSScale(600);
    screen->fightOver(true);
    EXPECT_EQ(timeScale(), 1.0f) << "a boss dying at the end leaves no slow motion";
    EXPECT_EQ(screen->skillPause.jsScaleTime, 0);
    screen->setGameToJSScale(600);
    EXPECT_EQ(timeScale(), 1.0f) << "nothing slows the battle after its end";
}

TEST_F(StageRunTest, TheBonusIntroHoldsTheBattleThenTheCountdownEndsAtZero) {
    // For the bonus, 500 is the wait before it and 3000 its length in ms. The second rule stays
    // unfired and keeps the stage from being won meanwhile.
    start(stage({{1, 0}}, {{1, 1, 0, 0, 500, 3000, 1}, {1, 0, 573, 2, 100000000, 0, 1}}));
    hero(3, 5);
    ASSERT_TRUE(startFight());
    ASSERT_TRUE(harness->waitFor([&] { return screen->isBonusPause; }, 60, "the bonus intro"));
    EXPECT_TRUE(screen->isBonusTime);
    // Noted during the intro to show below that the wave clock stands still for 60 frames.
    const int waveTime = screen->ckpList[0].e_time;
    frames(60);
    EXPECT_EQ(screen->ckpList[0].e_time, waveTime) << "the waves are held";
    EXPECT_EQ(screen->bonusTime, 3000.0f) << "the countdown does not run in the intro";
    ASSERT_TRUE(harness->waitFor([&] { return !screen->isBonusPause; }, 300, "the intro's end"));
    EXPECT_FALSE(screen->bonusMask->isVisible());
    ASSERT_TRUE(harness->waitFor([&] { return !screen->isBonusTime; }, 400, "the bonus end"));
    // The last frame may take more time than is left, so the label must stop at zero instead of
    // going negative.
    EXPECT_EQ(screen->bonusTimeLabel->getString(), "0.00");
}

TEST_F(StageRunTest, ThreeWavesEndTheBarAt99AndCoinsRollWithoutOvershoot) {
    start(stage({{1, 0}, {2, -1}, {3, -1}}, {{1, 0, 573, 2, 1000, 0, 1}, {2, 0, 573, 2, 1000, 0, 1},
                                             {3, 0, 573, 2, 1000, 0, 1}}));
    UI_Copy_TopLayer* bar = screen->topLayer;
    EXPECT_EQ(bar->ckpNum, 3);
    long t = 1000;
    // Index 2 is the third wave and 1000 ms its full length, so this is the end of the whole
    // stage, where the bar shows 99 rather than 100.
    bar->updateTsPosx(2, t);
    EXPECT_FLOAT_EQ(bar->tsBar->getPercentage(), 99.0f);
    ASSERT_NE(bar->moneyBg, nullptr);
    bar->showMoney();
    EXPECT_TRUE(bar->isMoneyShow);
    // Two amounts arrive before the counter moves; it must roll to their sum, 50 + 20 = 70.
    bar->updateShowMoney(nullptr, 50);
    bar->updateShowMoney(nullptr, 20);
    int last = 0;
    for (int i = 0; i < 40 && bar->moneyShowNum != 70; ++i) {
        bar->updateMoneyThread(1.0f / 60);
        EXPECT_LE(bar->moneyShowNum, 70);
        EXPECT_GT(bar->moneyShowNum, last) << "the step grows each frame";
        last = bar->moneyShowNum;
    }
    EXPECT_EQ(bar->moneyShowNum, 70);
    EXPECT_EQ(bar->moneyLabel->getString(), "70");
    int still = 0;
    while (bar->isMoneyShow && still < 400) {
        bar->updateMoneyThread(1.0f / 60);
        ++still;
    }
    // A frame of 1/60 s counts as 16 whole ms. After 187 frames that is 2992, not yet over 2999;
    // the 188th makes 3008 and closes the panel.
    EXPECT_EQ(still, 3008 / 16) << "16 ms frames until more than 2999 ms stood still";
    EXPECT_FALSE(bar->isMoneyShow) << "the panel rises 3 s after the last coin";
}

TEST_F(StageRunTest, TheImmortalDropsOverAColumnButNotWhileTwoGoodsLie) {
    start(stage({{1, 0}}, {{1, 2, 0, 0, 100000000, 0, 1}, {1, 0, 573, 2, 100000000, 0, 1}}));
    FightNPC* smith = hero(3, 5);
    ASSERT_TRUE(startFight());
    FightSX* sx = screen->fightSX;
    ASSERT_NE(sx, nullptr);
    const float left = screen->fightRect.getMinX();
    for (int flight = 0; flight < 3; ++flight) {
        // The stage's own immortal rule is far off, so the test sends him out itself.
        sx->showShenXian(2);
        EXPECT_EQ(sx->sxState, 1);
        // Rounding finds the nearest column; the exact comparison below then shows that the target
        // really lies on it and not just close by.
        const int column = static_cast<int>(std::lround((sx->toPosx - left) / 138.0f));
        EXPECT_GE(column, 1);
        EXPECT_LE(column, 5);
        EXPECT_EQ(sx->toPosx, static_cast<int>(left + column * 138.0f));
        ASSERT_TRUE(harness->waitFor([&] { return sx->sxState != 1; }, 1200, "the drop"));
        const float x = sx->getPositionX();
        // He drops the goods while moving, so his place is compared with a tolerance instead of
        // exactly.
        EXPECT_LE(std::fabs(x - sx->toPosx), FightSX::kGoodsDis + 3.0f);
        // He must be gone before the next flight, or the flights would overlap.
        ASSERT_TRUE(harness->waitFor([&] { return sx->sxState == 0; }, 1800, "the immortal to leave"));
    }
    EXPECT_EQ(screen->sxGoodsList.size(), 2u) << "the third flight drops nothing";
    ASSERT_TRUE(harness->waitFor([&] { return screen->sxGoodsList.front()->goodsState == 1; }, 120, "a landing"));
    FightSXGoods* goods = screen->sxGoodsList.front().get();
    FightNPC* archer = hero(4, 3);
    // Both heroes are sent to the same goods in state 15, so that one taking them can be seen to
    // release the other.
    for (FightNPC* h : {smith, archer}) {
        h->sxGoods.reset(goods);
        h->npcState = 15;
    }
    const int gold = screen->topLayer->gold;
    // HP and nq are put low so that a refill of either shows. Which effect the goods have depends
    // on their kind, so any one of full HP, full nq or 5 more gold is accepted.
    smith->npcInfo.hp = 1;
    smith->nq = 0;
    ASSERT_TRUE(harness->waitFor([&] { return smith->npcState != 15; }, 600, "the hero to take the goods"));
    EXPECT_EQ(goods->goodsState, 2);
    EXPECT_EQ(archer->sxGoods.get(), nullptr) << "taken goods stop every hero walking to them";
    const bool applied = smith->getHP() == smith->getMaxHP() || smith->nq == ATK_NPC_NQ_MAX_NUM ||
                         screen->topLayer->gold == gold + 5;
    EXPECT_TRUE(applied);
    frames(2);
    // Having lost his goods, the archer leaves state 15 by himself within two frames.
    EXPECT_EQ(archer->npcState, 2);
}

TEST_F(StageRunTest, TheMonkComesOutOfABrokenCaveTripsOnceAndLeaves) {
    // The last argument is the stage's gtype; with 1 the stage has the monk.
    start(stage({{1, 0}}, {{1, 0, 573, 2, 100000000, 0, 1}}, 1));
    hero(3, 5);
    ASSERT_TRUE(startFight());
    ASSERT_NE(screen->ossivArm, nullptr);
    // The caves break one after another: by the last one he is surely out.
    for (int lane = 0; lane < 3 && !screen->isOssivOut; ++lane) {
        FightDoor* door = screen->getFightDoor(lane);
        door->hp = 0;
        screen->checkOssivOut(lane);
    }
    ASSERT_TRUE(screen->isOssivOut);
    ASSERT_TRUE(harness->waitFor([&] { return screen->isOssivRun; }, 120, "the monk to run"));
    const float w = screen->winSize.width;
    EXPECT_GE(screen->ossivStopX, 692.9f);
    EXPECT_LE(screen->ossivStopX, 908.81f);
    EXPECT_LE(screen->ossivStopX, w);
    ASSERT_TRUE(harness->waitFor([&] { return screen->isOssivFall; }, 300, "the trip"));
    // He stops exactly at the chosen point, without the overshoot of a frame's step.
    EXPECT_EQ(screen->ossivArm->getPositionX(), screen->ossivStopX);
    EXPECT_EQ(screen->ossivSoundId, 0) << "no run sound during the trip";
    ASSERT_TRUE(harness->waitFor([&] { return screen->ossivArm == nullptr; }, 600, "the monk to leave"));
    EXPECT_FALSE(screen->isOssivRun);
    EXPECT_EQ(screen->ossivSoundId, 0);
}

TEST_F(StageRunTest, ContinueKeepsASkillPauseAndABackgroundPauseAddsNoSecondPanel) {
    start(stage({{1, 0}}, {{1, 0, 573, 2, 100000000, 0, 1}}));
    FightNPC* smith = hero(3, 5);
    FightNPC* archer = hero(4, 3);
    ASSERT_TRUE(startFight());
    // The skill pause stops the fight layer and the archer but leaves smith, who uses the skill,
    // running; the last checks rely on that difference.
    screen->touchJN(smith);
    ASSERT_TRUE(screen->fightLayer->isPaused());
    screen->topLayer->touchPause(nullptr);
    ASSERT_NE(screen->getChildByTag(UI_Copy::kPauseTag), nullptr);
    EXPECT_TRUE(screen->isPaused());
    // The panel's pause goes further than the skill's and stops smith too.
    EXPECT_TRUE(smith->isPaused());
    EXPECT_FALSE(engine::Director::getInstance()->getRunningScene()->isPaused()) << "the curtain runs on";
    // It reports the game as paused although the panel is already open, and must not add another.
    EXPECT_TRUE(UI_Copy::backgroundPause());
    int panels = 0;
    // The comparison adds 1 for each child with the panel's tag.
    for (engine::Node* n : screen->getChildren()) panels += n->getTag() == UI_Copy::kPauseTag;
    EXPECT_EQ(panels, 1);
    auto* panel = static_cast<UI_Fight_Pause*>(screen->getChildByTag(UI_Copy::kPauseTag));
    // Continue lifts what the panel paused and no more: smith moves again, while the layer and the
    // archer stay held by the skill.
    panel->fightResumeGame(nullptr);
    ASSERT_TRUE(harness->waitFor([&] { return !screen->getChildByTag(UI_Copy::kPauseTag); }, 60, "the panel to go"));
    EXPECT_FALSE(screen->isPaused());
    EXPECT_TRUE(screen->fightLayer->isPaused()) << "the skill pause holds on";
    EXPECT_FALSE(smith->isPaused());
    EXPECT_TRUE(archer->isPaused());
}

// End to end with touches on the real screen: the pause button, continue,
// then leave; and a restart on the story dialogue.
TEST_F(StageRunTest, ThePausePanelLeavesToTheHubAndRestartsOnTheDialogue) {
    start(stage({{1, 0}}, {{1, 0, 573, 2, 0, 0, 1}}));
    hero(3, 5);
    ASSERT_TRUE(startFight());
    testsupport::PlayDriver play;
    ASSERT_TRUE(play.waitFrames(90));  // the bars slide in
    ASSERT_TRUE(play.tap("name=menu_stop"));
    ASSERT_TRUE(play.waitForNode("type=UI_Fight_Pause", 5));
    // Gives the panel time to settle before its button is tapped.
    ASSERT_TRUE(play.waitFrames(20));
    ASSERT_TRUE(play.tap("name=menu_resume"));
    ASSERT_TRUE(play.waitFrames(20));
    EXPECT_EQ(play.find("type=UI_Fight_Pause"), nullptr);
    ASSERT_TRUE(play.tap("name=menu_stop"));
    ASSERT_TRUE(play.waitFrames(20));
    ASSERT_TRUE(play.tap("name=menu_resert_f"));
    ASSERT_TRUE(harness->waitCurtain("a new battle"));
    // The old screen went with the scene change, so the pointer is fetched again before anything
    // is checked.
    screen = harness->battle();
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(play.find("type=UI_Dialog"), nullptr) << "the restart opens on the story dialogue";
    EXPECT_EQ(timeScale(), 1.0f);
}

// End to end: a stage played to a win and one to a loss with frames run by
// the touch driver; awaited movements missing or looping would fail it.
TEST_F(StageRunTest, PlayedHeadlessAStageIsWonAndAnotherLost) {
    // Wave 2 waits for its sp_num of 1, so it starts once wave 1 has fired its events and no more
    // than one enemy is left. Its type 4 rule brings no enemy, so the unit at 500 ms must be
    // beaten for the win.
    start(stage({{1, 0}, {2, 1}}, {{1, 0, 573, 2, 0, 800, 2, 10, 100, 1}, {2, 4, 0, 0, 0, 0, 1},
                                   {2, 0, 573, 2, 500, 0, 1}}));
    hero(3, 5);
    hero(4, 3);
    ASSERT_TRUE(startFight());
    testsupport::PlayDriver play;
    // 120 rounds of 60 frames are 7200, the same limit as in playToEnd.
    for (int i = 0; i < 120 && screen->gameState != BattleState::kOver; ++i) ASSERT_TRUE(play.waitFrames(60));
    ASSERT_EQ(screen->gameState, BattleState::kOver);
    EXPECT_TRUE(screen->isWin);
    // The result appears 1.5 s after the end, about 90 frames, so 100 are enough.
    ASSERT_TRUE(play.waitFrames(100));
    EXPECT_TRUE(screen->copyResult->hasResult);
    EXPECT_EQ(timeScale(), 1.0f);
    TearDown();
    harness.reset();

    // Six events in three lanes make 18 enemies within about 1.5 s, far too many for a single
    // hero.
    start(stage({{1, 0}}, {{1, 0, 577, 7, 0, 300, 6}}));
    FightNPC* lone = hero(4, 3);
    // Both values are lowered, because the start fills HP up to its maximum and would undo a
    // change of hp alone.
    lone->npcInfo.hp_max = lone->npcInfo.hp = 1;
    ASSERT_TRUE(startFight());
    testsupport::PlayDriver again;
    for (int i = 0; i < 120 && screen->gameState != BattleState::kOver; ++i) ASSERT_TRUE(again.waitFrames(60));
    ASSERT_EQ(screen->gameState, BattleState::kOver);
    EXPECT_FALSE(screen->isWin);
    ASSERT_TRUE(again.waitFrames(100));
    EXPECT_TRUE(screen->copyResult->hasResult);
    EXPECT_FALSE(screen->copyResult->isWin);
}

} // namespace
} // namespace fighttest
