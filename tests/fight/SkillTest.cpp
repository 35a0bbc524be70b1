// Special skills on the real screen: every skill record, and every flow a
// record can name, runs from full rage to its end, delivers its hits, ends
// the skill pause at the phase the record names and leaves the field light
// and running, also when a phase movement is missing or loops. Then rage,
// summons, random strikes, area hits by hit, and two skills at once.
#include "FightFixture.h"

#include <deque>
#include <set>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AudioEngine.h"
#include "engine/Sprite.h"

#include "copy/UI_Copy_DownLayer.h"
#include "copy/UI_Fight_Pause.h"
#include "engine/SpriteBatchNode.h"

#include "fight/Buff.h"
#include "fight/FightBS.h"
#include "fight/FightSkillRules.h"

namespace fighttest {
namespace {

using engine::Vec2;

// One run of the flow test. The defaults leave the shipped record as it is. Setting thread also
// writes pause into the record and clears its hit times, so a case that sets thread must set pause
// as well, or -1 ends up in the record.
struct SkillCase {
    const char* name;
    int caster;        // the unit type whose skill record is cast (or a copy of it)
    int thread = -1;   // -1: the record's own
    int pause = -1;
    int hits = -1;     // -1: the record's atk_num
    const char* without = "";       // a phase movement the body lacks
    bool mainLoops = false;         // "gongji_jn_b" loops
    const char* extraWithout = "";  // a movement the extra animation lacks
};

// GoogleTest finds this by argument lookup and prints the case by name in failures. It has to stay
// in the namespace of SkillCase to be found.
void PrintTo(const SkillCase& c, std::ostream* os) { *os << c.name; }

// Every shipped skill record, after the row fixes.
const int kShippedSkills[] = {1,   3,   4,   5,   6,   7,   9,   12,  13,  16,  19,  22,  30, 34,
                              39,  103, 119, 640, 650, 651, 660, 661, 670, 671, 680, 690, 691};

// Shared steps for the skill tests: place a caster and units around it, fill its rage and fire,
// follow the skill frame by frame, then check that the screen's skill pause left nothing behind.
class SkillTest : public FightTest {
protected:
    static constexpr int kBig = 1000000;

    // hp_max is set first because the current health is then read back through getMaxHP(). With a
    // million health the strikes of a test don't fell the unit, so the unit counts and targets
    // stay as they were set up.
    static void makeTough(FightNPC* f) {
        f->npcInfo.hp_max = kBig;
        f->npcInfo.hp = f->getMaxHP();
        f->showHP = f->npcInfo.hp;
    }
    // Something to hit that does nothing by itself: a banner on the enemy
    // side, a stunned smith on the player's.
    FightNPC* dummy(bool enemySide, Vec2 at) {
        // isInFight is set by hand so that the unit counts as standing in the field from the
        // start. The 0x1 bit is the stun, which keeps the smith from acting and disturbing the
        // health values a test compares.
        FightNPC* d = enemySide ? make(950, -1, at) : make(3, 1, at);
        d->isInFight = true;
        if (!enemySide) d->buffState |= 0x1;
        makeTough(d);
        return d;
    }
    // The caster: a hero on site 4, an enemy standing in the field.
    FightNPC* caster(const FIGHT_NPC_INFO& info) {
        FightNPC* c = nullptr;
        // The camp in the record decides the side. A hero gets a site number and is later fired
        // through its portrait; an enemy is placed 200 to the right of the same point and put into
        // the field by hand.
        if (info.npc->camp == 1) {
            c = make(info, 1, standPoint(4), 4);
        } else {
            c = make(info, 0, standPoint(4) + Vec2(200, 0));
            c->isInFight = true;
        }
        makeTough(c);
        return c;
    }
    // Opponents on both sides of the caster and one further ahead, allies
    // beside it; the caster's target is the one ahead.
    void surround(FightNPC* c) {
        const bool enemyCaster = FighterRules::onEnemySide(c->npcType);
        const Vec2 p = c->getPosition();
        // Ahead follows the caster's facing: one opponent stands 60 in front, one 60 behind, and a
        // third 180 in front and 20 higher. A skill that reaches forward, backward or over an area
        // then has something to meet.
        const float ahead = c->isRight == 1 ? 60.0f : -60.0f;
        FightNPC* front = dummy(!enemyCaster, p + Vec2(ahead, 0));
        dummy(!enemyCaster, p + Vec2(-ahead, 0));
        dummy(!enemyCaster, p + Vec2(ahead * 3, 20));
        FightNPC* ally = dummy(enemyCaster, p + Vec2(0, -60));
        if (!enemyCaster) ally->npcInfo.hp = ally->getMaxHP() / 2;
        // Sets the target directly, so the skill does not depend on the caster having chosen one
        // in its own time.
        c->targetNPC = front;
    }
    // Gives null when the hero has no portrait. The tests that call touchBS() on the result
    // directly rely on initPlayer() having run after their heroes were made.
    FightBS* buttonOf(FightNPC* hero) const {
        for (FightBS* b : screen->downLayer->bsList) {
            if (b->bsNPC.get() == hero) return b;
        }
        return nullptr;
    }
    // Full rage; a hero's portrait is tapped, an enemy fires by itself.
    ::testing::AssertionResult fire(FightNPC* c) {
        // Rage goes through addNQ() and not straight into nq, so a unit without a skill record or
        // with the invulnerable bit gains nothing and the wait below fails.
        c->addNQ(ATK_NPC_NQ_MAX_NUM);
        if (c->npcType == 1) {
            screen->downLayer->initPlayer();
            FightBS* button = buttonOf(c);
            if (!button) return ::testing::AssertionFailure() << "no portrait button";
            // The button lights up in a frame update, so a frame has to pass between filling the
            // rage and the tap.
            frames(1);
            if (!button->isNQ) return ::testing::AssertionFailure() << "the button is not lit";
            button->touchBS();
        }
        return harness->waitFor([&] { return screen->isInJNNPCMap(c); }, 10, "the skill to start");
    }

    // Frame numbers count from 1 at the start of watch(). A value of -1 means that the event was
    // not seen within the limit.
    struct Run {
        int xl = -1, leave = -1, end = -1;
        int hits = 0;
    };
    // Frames until the skill has ended (isJN false), noting when the
    // wind-up ended, when the unit's pause ended and the hits.
    Run watch(FightNPC* c, int limit = 600) {
        // The events are sampled after a frame has run, so two that happen in the same frame get
        // the same number. The pause checks of the flow test rest on that: for pause 2 leave must
        // equal end.
        Run r;
        for (int frame = 1; frame <= limit; ++frame) {
            frames(1);
            if (r.xl < 0 && c->armatureID == 4) r.xl = frame;
            if (r.leave < 0 && !screen->isInJNNPCMap(c)) r.leave = frame;
            // Keeps the highest count seen, because bsAtkCount is back at 0 once the skill has
            // ended and reading it afterwards would lose the hits.
            r.hits = std::max(r.hits, c->bsAtkCount);
            if (!c->isJN) {
                r.end = frame;
                break;
            }
        }
        return r;
    }
    ::testing::AssertionResult fieldIsLight() const {
        // Checks the state in turn and reports the first thing left over: casters, darkened nodes,
        // the black layer, the pause flag, the paused layer, and last the units of both sides one
        // by one, since a unit can stay paused after its layer runs again.
        if (!screen->skillPause.jnNPCMap.empty()) return ::testing::AssertionFailure() << "skill units left";
        if (!screen->skillPause.colorNodeList.empty())
            return ::testing::AssertionFailure() << screen->skillPause.colorNodeList.size() << " nodes still dark";
        if (screen->blackSprite->isVisible()) return ::testing::AssertionFailure() << "the black layer shows";
        if (screen->skillPause.isJNPause) return ::testing::AssertionFailure() << "the pause flag is on";
        if (screen->fightLayer->isPaused()) return ::testing::AssertionFailure() << "the fight layer is paused";
        for (const auto* list : {&screen->myNPCList, &screen->enNPCList}) {
            for (const auto& u : *list) {
                if (u->isPaused()) return ::testing::AssertionFailure() << "unit " << u->npcInfo.id << " is paused";
            }
        }
        return ::testing::AssertionSuccess();
    }
    // A copy of a record that lives as long as the test.
    FIGHT_ATK_INFO* recordCopy(const FIGHT_ATK_INFO& bs) {
        records_.push_back(bs);
        return &records_.back();
    }

    // A deque because units hold plain pointers to these records: adding at the end of a deque
    // does not move the elements already there, while a vector could move them and leave the
    // pointers dangling.
    std::deque<FIGHT_ATK_INFO> records_;
};

// Runs a whole skill once for each SkillCase, with the helpers of SkillTest.
class SkillFlowTest : public SkillTest, public ::testing::WithParamInterface<SkillCase> {};

// Prepares the body and the record as the case asks, casts from full rage, and compares what
// watch() saw with the record: the number of hits or summons, the frame at which the pause ended,
// and the state of unit and field afterwards.
TEST_P(SkillFlowTest, RunsFromFullRageToItsEnd) {
    const SkillCase& c = GetParam();
    start();
    FIGHT_NPC_INFO info = record(c.caster);
    ASSERT_NE(info.bs, nullptr);
    // The changed body gets a name of its own, such as NPC_1_No_gongji_jn_e, which keeps it apart
    // from the shipped NPC_1 that other cases use. A case can lack a movement or loop the main
    // one, not both.
    if (*c.without) {
        harness->allowMissing(c.without);
        info = withBody(c.caster, std::string("NPC_") + std::to_string(c.caster) + "_No_" + c.without,
                        without(c.without));
    } else if (c.mainLoops) {
        info = withBody(c.caster, "NPC_" + std::to_string(c.caster) + "_MainLoops", looping("gongji_jn_b"));
    }
    // info.bs points to the shared record, so the changes below go to a copy and don't leak into
    // later cases.
    FIGHT_ATK_INFO* bs = recordCopy(*info.bs);
    if (c.thread >= 0) {
        // A flow of the fixture: the timed hits fall at once, one a frame.
        bs->thread_t = c.thread;
        bs->pause = c.pause;
        bs->b_time = bs->n_time = bs->en_time = 0;
    }
    if (*c.extraWithout) {
        // The new name and the new pid are built alike, so that the record leads to the altered
        // animation: a pid of 12 becomes 912 and the animation Atk_912.
        const std::string name = "Atk_9" + std::to_string(bs->pid);
        harness->allowMissing(c.extraWithout);
        withAnimation("Atk_" + std::to_string(bs->pid), name, without(c.extraWithout));
        bs->pid = std::stoi("9" + std::to_string(bs->pid));
    }
    info.bs = bs;
    FightNPC* c0 = caster(info);
    ASSERT_NE(c0, nullptr);
    surround(c0);
    // Counts the units of both sides before the cast, caster and dummies included. A summoning
    // skill has to add exactly atk_num to this, which also requires that nobody is removed
    // meanwhile.
    const size_t pets = screen->myNPCList.size() + screen->enNPCList.size();
    ASSERT_TRUE(startFight());
    ASSERT_TRUE(fire(c0));
    EXPECT_EQ(c0->nq, 0);
    EXPECT_TRUE(c0->isJN);
    EXPECT_TRUE(screen->blackSprite->isVisible());
    EXPECT_FALSE(c0->hpBg->isVisible());

    const Run r = watch(c0);
    ASSERT_GT(r.end, 0) << "the skill never ended";
    if (FightSkillRules::isSummon(bs->bs_type)) {
        frames(12);  // the summons pop in, then join
        EXPECT_EQ(screen->myNPCList.size() + screen->enNPCList.size(), pets + static_cast<size_t>(bs->atk_num));
    } else {
        EXPECT_EQ(r.hits, c.hits < 0 ? bs->atk_num : c.hits);
    }
    // A missing or looping movement shifts the phases, so the exact end of the pause is checked
    // for complete bodies alone. The other cases still have to end, hit and clean up.
    if (!*c.without && !c.mainLoops && !*c.extraWithout) {
        // Needed before the switch: with no wind-up end seen, xl and leave could both be -1 and a
        // pause of 0 would pass by comparing nothing with nothing.
        ASSERT_GT(r.xl, 0);
        switch (bs->pause) {
        case 0: EXPECT_EQ(r.leave, r.xl) << "the pause ends with the wind-up"; break;
        case 1:
            if (bs->thread_t == 6 && info.bs->bs_type == 1005) {
                // The extra animation's end plays the end movement over the
                // main one: the pause ends with the skill.
                EXPECT_EQ(r.leave, r.end);
                break;
            }
            EXPECT_GT(r.leave, r.xl);
            EXPECT_LT(r.leave, r.end) << "the pause ends with the main movement";
            break;
        default: EXPECT_EQ(r.leave, r.end) << "the pause ends with the skill"; break;
        }
    }
    // Lets the field settle before the leftovers are looked for.
    frames(10);
    EXPECT_TRUE(fieldIsLight());
    EXPECT_FALSE(c0->isJN);
    EXPECT_FALSE(c0->isBSTimeAtk);
    EXPECT_EQ(c0->bsAtkCount, 0);
    EXPECT_TRUE(c0->hpBg->isVisible());
    if (c0->npcType == 1) {
        EXPECT_FLOAT_EQ(c0->npcArmature->getScaleX(), FightNPCScale) << "the body is back to its scale";
    }
    // Skills without an extra animation may leave this null, so the check applies to those that
    // made one.
    if (c0->bsArmature) {
        EXPECT_EQ(c0->bsArmature->getParent(), nullptr) << "the extra animation is gone";
    }
}

// Builds 66 cases: 27 shipped records, 33 flows (21 plain and 12 with an extra animation), three
// with a missing phase movement, and three with a looping main movement or an incomplete extra
// animation.
std::vector<SkillCase> skillCases() {
    // SkillCase keeps a bare pointer to its name, so the strings must outlive this function, and
    // they must not move as more are added. A static deque gives both; in a vector, growth could
    // move short strings and leave the pointers dangling.
    static std::deque<std::string> names;
    std::vector<SkillCase> cases;
    auto named = [](std::string n) { return (names.push_back(std::move(n)), names.back().c_str()); };
    for (int id : kShippedSkills) {
        SkillCase c;
        c.name = named("skill_" + std::to_string(id));
        c.caster = id;
        cases.push_back(c);
    }
    // Each flow with each end of the pause: with a damage record that has
    // no extra animation, and with one that has (1005 for thread types 1,
    // 5 and 6, 1010 for 4).
    for (int thread = 0; thread <= 6; ++thread) {
        for (int pause = 0; pause <= 2; ++pause) {
            SkillCase plain;
            plain.name = named("flow" + std::to_string(thread) + "_pause" + std::to_string(pause));
            plain.caster = 3;
            plain.thread = thread;
            plain.pause = pause;
            plain.hits = thread == 1 ? 0 : -1;  // nothing hits without the extra animation
            cases.push_back(plain);
            // Types 0, 2 and 3 involve no extra animation in any phase, so a second run with
            // another record would add nothing.
            if (thread != 1 && thread != 4 && thread != 5 && thread != 6) continue;
            SkillCase extra = plain;
            extra.name = named("flow" + std::to_string(thread) + "_pause" + std::to_string(pause) + "_extra");
            extra.caster = thread == 4 ? 19 : 1;
            // The copy of plain carries 0 hits for type 1. With an extra animation the hits do
            // fall, so the expectation goes back to the record's number.
            extra.hits = -1;
            cases.push_back(extra);
        }
    }
    // Phase movements that are missing or loop.
    for (const char* m : {"gongji_jn_xl", "gongji_jn_b", "gongji_jn_e"}) {
        SkillCase c;
        c.name = named(std::string("skill_1_without_") + m);
        c.caster = 1;
        c.without = m;
        cases.push_back(c);
    }
    SkillCase loops;
    loops.name = "skill_3_main_loops";
    loops.caster = 3;
    loops.mainLoops = true;
    cases.push_back(loops);
    SkillCase noSecond;
    noSecond.name = "skill_1_extra_without_e";
    noSecond.caster = 1;
    noSecond.extraWithout = "e";
    cases.push_back(noSecond);
    SkillCase noStrike;
    noStrike.name = "skill_19_extra_without_b";
    noStrike.caster = 19;
    noStrike.extraWithout = "b";
    cases.push_back(noStrike);
    return cases;
}

// The case names become part of the test names, so they have to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Skills, SkillFlowTest, ::testing::ValuesIn(skillCases()),
                         [](const ::testing::TestParamInfo<SkillCase>& i) { return std::string(i.param.name); });

TEST_F(SkillTest, TheTableHoldsEveryShippedSkill) {
    start();
    // The cases are built before a test has loaded the records, so they come from a fixed list.
    // Comparing both as sets catches a record missing from the list as well as a listed id that no
    // longer ships.
    std::set<int> listed(std::begin(kShippedSkills), std::end(kShippedSkills));
    std::set<int> shipped;
    for (const auto& entry : fightInfoBSS) shipped.insert(entry.first);
    EXPECT_EQ(listed, shipped);
}

// ---- readiness and rage

TEST_F(SkillTest, ReadyOnlyAtFullRageAndWhenFree) {
    start();
    FightNPC* smith = hero(3, 4);
    surround(smith);
    ASSERT_TRUE(startFight());
    // Sets the rage directly to meet the limit from both sides: 99 is not enough, 100 is.
    smith->nq = 99;
    EXPECT_FALSE(smith->checkFightNPCCanBS());
    smith->nq = 100;
    EXPECT_TRUE(smith->checkFightNPCCanBS());
    struct Case {
        const char* what;
        std::function<void()> set, undo;
    } cases[] = {
        {"in a jump", [&] { smith->isJump = true; }, [&] { smith->isJump = false; }},
        {"stunned", [&] { smith->buffState |= 0x1; }, [&] { smith->buffState &= ~0x1; }},
        {"frozen", [&] { smith->buffState |= 0x10; }, [&] { smith->buffState &= ~0x10; }},
        {"in its skill", [&] { smith->isJN = true; }, [&] { smith->isJN = false; }},
        {"fallen", [&] { smith->dealState = 1; }, [&] { smith->dealState = 0; }},
        {"outside the field", [&] { smith->isInFight = false; }, [&] { smith->isInFight = true; }},
    };
    // Checks readiness again after the undo, which proves that the one state caused the refusal
    // and that nothing carries over into the next row.
    for (const Case& c : cases) {
        c.set();
        EXPECT_FALSE(smith->checkFightNPCCanBS()) << c.what;
        c.undo();
        EXPECT_TRUE(smith->checkFightNPCCanBS()) << c.what;
    }
    // An area skill needs an opponent in its area.
    for (const auto& u : screen->enNPCList) u->isInFight = false;
    EXPECT_FALSE(smith->checkFightNPCCanBS());
}

TEST_F(SkillTest, BossesGainDoubleRageAndTheInvulnerableNone) {
    start();
    FightNPC* bear = make(record(640, true), 0, Vec2(600, 300));
    bear->isInFight = true;
    EXPECT_EQ(bear->nq, 50) << "a boss starts at half rage";
    // Starting from 0 makes the doubled gains readable: 2 for a hit taken, then 24 more for a kill
    // give 26, and the 90 after that runs into the maximum of 100.
    bear->nq = 0;
    bear->addNQ(DEF_NPC_ADD_NQ_NUM);
    EXPECT_EQ(bear->nq, 2);
    bear->addNQ(ATK_DEAL_NPC_ADD_NQ_NUM);
    EXPECT_EQ(bear->nq, 26);
    bear->addNQ(90);
    EXPECT_EQ(bear->nq, 100) << "never above the maximum";
    bear->nq = 10;
    // 0x20 is the invulnerable bit. With it the rage stays at 10 although the same gain gave 24
    // before.
    bear->buffState |= 0x20;
    bear->addNQ(ATK_DEAL_NPC_ADD_NQ_NUM);
    EXPECT_EQ(bear->nq, 10);
    FightNPC* imp = make(573, 0, Vec2(600, 200));
    imp->addNQ(50);
    EXPECT_EQ(imp->nq, 0) << "no skill record, no rage";
}

TEST_F(SkillTest, ABossFromHalfRageFillsByHitsAndCastsByItself) {
    start();
    FightNPC* bear = make(record(640, true), 0, standPoint(5) + Vec2(60, 0));
    bear->isInFight = true;
    makeTough(bear);
    FightNPC* smith = hero(3, 5);
    makeTough(smith);
    ASSERT_TRUE(startFight());
    ASSERT_EQ(bear->nq, 50);
    // Each hit it takes gives it 2.
    int hits = 0;
    // No frame runs inside the loop, so the hits are the sole source of rage: from 50 to 100 at 2
    // a hit takes 25. The limit of 100 keeps a boss that gains nothing from looping forever.
    while (bear->nq < ATK_NPC_NQ_MAX_NUM && hits < 100) {
        bear->reduceHp(10, 0.0f, 1, false, -1, false, true, 0.0f, 0, nullptr);
        ++hits;
    }
    EXPECT_EQ(hits, 25);
    ASSERT_TRUE(harness->waitFor([&] { return screen->isInJNNPCMap(bear); }, 60, "the boss's own cast"));
    EXPECT_EQ(bear->nq, 0);
    ASSERT_TRUE(harness->waitFor([&] { return !bear->isJN; }, 600, "the boss's skill to end"));
    frames(2);
    EXPECT_TRUE(fieldIsLight());
    EXPECT_LT(smith->getHP(), smith->getMaxHP()) << "its strikes hit";
}

// ---- summons, random strikes and area hits

TEST_F(SkillTest, ASecondSummonReplacesTheFirstAndPetsLiveTwentySeconds) {
    start();
    FightNPC* thunder = hero(12, 4);
    surround(thunder);
    ASSERT_TRUE(startFight());
    // Counts pets that still stand. A fallen one can remain in the list for a while, and without
    // the dealState check two would be seen after the second cast.
    auto petsOf = [&] {
        std::vector<FightNPC*> pets;
        for (const auto& u : screen->myNPCList) {
            if (u->npcInfo.id == 801 && u->dealState == 0) pets.push_back(u.get());
        }
        return pets;
    };
    ASSERT_TRUE(fire(thunder));
    ASSERT_TRUE(harness->waitFor([&] { return !thunder->isJN; }, 600, "the first cast"));
    ASSERT_TRUE(harness->waitFor([&] { return petsOf().size() == 1; }, 30, "the first pet"));
    // Holds a reference, since the pet leaves the list after its fall while its state is still
    // read below.
    engine::RefPtr<FightNPC> first(petsOf().front());
    EXPECT_EQ(first->npcType, 2);
    EXPECT_EQ(first->npcState, 2);
    EXPECT_EQ(first->npcInfo.hp_lvl, thunder->npcInfo.tx_lvl);
    EXPECT_TRUE(screen->getFightRect().containsPoint(first->getPosition()));
    ASSERT_TRUE(fire(thunder));
    ASSERT_TRUE(harness->waitFor([&] { return !thunder->isJN; }, 600, "the second cast"));
    // The count alone would be met by the first pet as well, so the wait also asks for a different
    // unit.
    ASSERT_TRUE(harness->waitFor([&] { return petsOf().size() == 1 && petsOf().front() != first.get(); }, 30,
                                 "the new pet"));
    EXPECT_EQ(first->dealState, 1) << "the first pet fell when the second came";
    EXPECT_EQ(screen->dropBatch->getChildrenCount(), 0u) << "without coins";
    engine::RefPtr<FightNPC> second(petsOf().front());
    EXPECT_GE(second->petTime, 0);
    // Keeps petTime from the frame before the fall. At most 19999 before and at least 20000 after
    // shows that the pet falls on the very frame its life runs out, neither early nor late.
    int before = second->petTime;
    for (int frame = 0; frame < 1400 && second->dealState == 0; ++frame) {
        before = second->petTime;
        frames(1);
    }
    EXPECT_EQ(second->dealState, 1) << "a pet falls once its life is over";
    EXPECT_LE(before, 19999);
    EXPECT_GE(second->petTime, 20000);
}

TEST_F(SkillTest, RandomStrikesPickANewEnemyEachTimeAndEndWithNoneLeft) {
    start();
    FightNPC* spear = hero(19, 4);
    std::vector<FightNPC*> foes;
    // Four enemies in a row, 60 to 240 from the caster, so that the random choice has somewhere to
    // go.
    for (int i = 0; i < 4; ++i) foes.push_back(dummy(true, standPoint(4) + Vec2(60.0f + 60.0f * i, 0)));
    spear->targetNPC = foes.front();
    ASSERT_TRUE(startFight());
    std::vector<int> hp;
    for (FightNPC* f : foes) hp.push_back(f->getHP());
    std::vector<const FightNPC*> picked;
    ASSERT_TRUE(fire(spear));
    for (int frame = 0; frame < 600 && spear->isJN; ++frame) {
        const int count = spear->bsAtkCount;
        frames(1);
        // A rise of the hit counter during the frame marks a strike, and the target read right
        // after it is the enemy picked for that strike.
        if (spear->bsAtkCount > count) picked.push_back(spear->targetNPC.get());
    }
    EXPECT_FALSE(spear->isJN);
    ASSERT_EQ(picked.size(), 5u) << "five strikes";
    // The picks are random, so the number of different enemies hurt is not fixed. Two is the least
    // that shows the strikes did not stay on one target.
    int struck = 0;
    for (size_t i = 0; i < foes.size(); ++i) struck += foes[i]->getHP() < hp[i] ? 1 : 0;
    EXPECT_GE(struck, 2) << "the strikes went to random enemies";
    frames(10);
    EXPECT_TRUE(fieldIsLight());

    // With nobody left the skill ends at the first strike.
    for (FightNPC* f : foes) f->isInFight = false;
    // Starts the skill directly, without rage or a tap on the portrait, because the case is about
    // a cast that finds nobody once it runs.
    screen->touchJN(spear);
    int framesTaken = 0;
    while (spear->isJN && framesTaken < 600) {
        frames(1);
        ++framesTaken;
    }
    EXPECT_FALSE(spear->isJN);
    EXPECT_LT(framesTaken, 24 + 18 + 30 + 20) << "wind-up, delay, then the end at once";
    EXPECT_EQ(spear->targetNPC.get(), nullptr);
    frames(10);
    EXPECT_TRUE(fieldIsLight());
}

TEST_F(SkillTest, AnAreaOnlyOnTheHitsItsMaskNames) {
    start();
    FightNPC* smith = hero(3, 4);
    FIGHT_ATK_INFO* bs = recordCopy(*smith->npcInfo.bs);
    bs->thread_t = 3;  // three timed hits at once, one a frame
    bs->atk_num = 3;
    bs->b_time = bs->n_time = bs->en_time = 0;
    // A set bit withholds the area from its hit. 5 is binary 101, so hits 1 and 3 reach the target
    // alone, and hit 2, whose bit is clear, reaches the unit standing aside as well.
    bs->penet = 1;
    bs->penet_xz = 5;  // bits 0 and 2: of hits 1..3 only the 2nd
    smith->npcInfo.bs = bs;
    FightNPC* front = dummy(true, standPoint(4) + Vec2(60, 0));
    FightNPC* aside = dummy(true, standPoint(4) + Vec2(100, 60));
    smith->targetNPC = front;
    ASSERT_TRUE(startFight());
    std::vector<std::pair<bool, bool>> hitsTaken;  // (front, aside) each hit
    ASSERT_TRUE(fire(smith));
    // The health is read once the skill has started and renewed after each hit, so a later hit is
    // compared with the one before and not with the start. This needs the hits to fall in separate
    // frames, hence the cleared times above.
    int frontHP = front->getHP(), asideHP = aside->getHP(), count = 0;
    for (int frame = 0; frame < 600 && smith->isJN; ++frame) {
        frames(1);
        if (smith->bsAtkCount > count) {
            count = smith->bsAtkCount;
            hitsTaken.emplace_back(front->getHP() < frontHP, aside->getHP() < asideHP);
            frontHP = front->getHP();
            asideHP = aside->getHP();
        }
    }
    ASSERT_EQ(hitsTaken.size(), 3u);
    EXPECT_EQ(hitsTaken[0], std::make_pair(true, false)) << "hit 1: the target alone";
    EXPECT_EQ(hitsTaken[1], std::make_pair(true, true)) << "hit 2: the area";
    EXPECT_EQ(hitsTaken[2], std::make_pair(true, false)) << "hit 3: the target alone";
}

// ---- two skills at once

TEST_F(SkillTest, TwoSkillsKeepTheFieldDarkUntilBothEnd) {
    start();
    FightNPC* smith = hero(3, 4);   // pause 0: its pause ends with the wind-up
    FightNPC* monkey = hero(1, 1);  // pause 2: with the skill
    surround(smith);
    surround(monkey);
    FightNPC* bystander = dummy(true, standPoint(8) + Vec2(80, 0));
    ASSERT_TRUE(startFight());
    // The portraits are set up after both heroes exist, so that buttonOf() finds a button for
    // either of them.
    screen->downLayer->initPlayer();
    smith->addNQ(100);
    monkey->addNQ(100);
    frames(1);
    // The monkey is tapped first although it was made second, which separates the order of casting
    // from the order of creation in the check below.
    buttonOf(monkey)->touchBS();
    buttonOf(smith)->touchBS();
    ASSERT_EQ(screen->skillPause.jnNPCMap.size(), 2u);
    EXPECT_EQ(screen->skillPause.jnNPCMap[0].get(), monkey) << "in the order they started";
    EXPECT_FALSE(smith->isPaused());
    EXPECT_FALSE(monkey->isPaused());
    EXPECT_TRUE(bystander->isPaused());
    ASSERT_TRUE(harness->waitFor([&] { return !screen->isInJNNPCMap(smith); }, 200, "the first pause to end"));
    EXPECT_TRUE(screen->blackSprite->isVisible()) << "still dark while the other plays";
    EXPECT_TRUE(smith->isPaused()) << "the first to end waits, paused";
    EXPECT_TRUE(std::any_of(screen->skillPause.colorNodeList.begin(), screen->skillPause.colorNodeList.end(),
                            [&](const engine::RefPtr<engine::Node>& n) { return n.get() == smith; }))
        << "and darkened";
    EXPECT_TRUE(smith->isJN) << "its skill is not over";
    ASSERT_TRUE(harness->waitFor([&] { return screen->skillPause.jnNPCMap.empty(); }, 600, "the second skill to end"));
    EXPECT_TRUE(fieldIsLight());
    // The smith left the pause after its wind-up and then stood paused, so the rest of its skill
    // plays once the monkey's has ended.
    ASSERT_TRUE(harness->waitFor([&] { return !smith->isJN; }, 300, "the first skill to finish"));
    EXPECT_FALSE(bystander->isPaused());
}

TEST_F(SkillTest, ASkillHitThatKillsTheOtherCasterEndsBoth) {
    start();
    FightNPC* monkey = hero(1, 4);
    makeTough(monkey);
    FightNPC* bear = make(record(640), 0, standPoint(4) + Vec2(60, 0));
    bear->isInFight = true;
    bear->npcInfo.hp = 1;
    bear->targetNPC = monkey;
    monkey->targetNPC = bear;
    // A second enemy stays in the field, so the bear's death does not leave the enemy side empty
    // in the middle of the monkey's skill.
    dummy(true, standPoint(4) + Vec2(-60, 0));
    ASSERT_TRUE(startFight());
    screen->downLayer->initPlayer();
    // Sets the health to 1 again after the fight has started, so the monkey's first hit on the
    // bear is enough to fell it.
    bear->npcInfo.hp = 1;
    monkey->addNQ(100);
    bear->addNQ(100);
    ASSERT_TRUE(harness->waitFor([&] { return screen->isInJNNPCMap(bear); }, 10, "the bear's cast"));
    frames(1);
    buttonOf(monkey)->touchBS();
    ASSERT_EQ(screen->skillPause.jnNPCMap.size(), 2u);
    // Keeps the bear readable after its fall, when the screen may drop it from its list.
    engine::RefPtr<FightNPC> keep(bear);
    ASSERT_TRUE(harness->waitFor([&] { return bear->dealState != 0; }, 300, "the monkey's hit on the bear"));
    EXPECT_FALSE(screen->isInJNNPCMap(bear)) << "its death ends its skill";
    ASSERT_TRUE(harness->waitFor([&] { return screen->skillPause.jnNPCMap.empty(); }, 600, "the monkey's skill to end"));
    frames(10);
    EXPECT_TRUE(fieldIsLight());
    EXPECT_FALSE(bear->hpBg->isVisible()) << "a fallen caster keeps its bar hidden";
}

// The screen's skill flash leaves its caster when the skill ends, and also
// when the caster goes while it carries it: the next caster's flash plays.
TEST_F(SkillTest, TheFlashPlaysAgainAfterItsCasterIsGone) {
    start();
    FightNPC* first = hero(1, 4);
    FightNPC* second = hero(1, 1);
    surround(first);
    surround(second);
    ASSERT_TRUE(startFight());
    // The screen has a single flash that moves from caster to caster. A node can have one parent
    // at a time, so a flash left on an old caster could not be attached to the next one.
    engine::Armature* flash = screen->getJNFlashArm();
    ASSERT_NE(flash, nullptr);
    ASSERT_TRUE(fire(first));
    ASSERT_TRUE(harness->waitFor([&] { return flash->getParent() == first; }, 120, "the flash on the first"));
    ASSERT_GT(watch(first).end, 0);
    EXPECT_EQ(flash->getParent(), nullptr) << "off the caster at the skill's end";

    // A caster that falls with the flash on it is removed without it.
    ASSERT_TRUE(fire(first));
    ASSERT_TRUE(harness->waitFor([&] { return flash->getParent() == first; }, 120, "the flash on the first again"));
    // The reference keeps the caster valid through its removal, so a flash without a parent below
    // means it was taken off and not that the caster was destroyed around it.
    engine::RefPtr<FightNPC> keep(first);
    first->reduceHp(-1, 0.0f, 0, false, -1, true, true, 0.0f, 1, nullptr);
    ASSERT_TRUE(harness->waitFor([&] { return !listed(first); }, 300, "the fallen caster's removal"));
    EXPECT_EQ(flash->getParent(), nullptr);

    ASSERT_TRUE(fire(second));
    ASSERT_TRUE(harness->waitFor([&] { return flash->getParent() == second; }, 120, "the flash on the second"));
    // Being attached is not enough, since a paused or finished animation would be attached too.
    // The elapsed time has to move on within three frames.
    const double from = flash->getAnimation()->getElapsed();
    frames(3);
    EXPECT_GT(flash->getAnimation()->getElapsed(), from) << "the flash plays";
}

// A skill whose pause ends with the main movement while another skill
// plays waits with its extra animation, and both run again afterwards.
TEST_F(SkillTest, AnExtraAnimationPausedWithItsUnitRunsAgain) {
    start();
    FightNPC* monkey = hero(1, 1);
    FightNPC* spear = hero(19, 4);
    surround(monkey);
    surround(spear);
    FIGHT_ATK_INFO* bs = recordCopy(*monkey->npcInfo.bs);
    // Type 5 starts the extra animation at the end of the main movement, and a pause of 1 ends
    // there as well. The extra animation therefore begins just as its unit has to wait for the
    // spear.
    bs->thread_t = 5;  // timed hits and the extra animation after the main movement
    bs->pause = 1;
    monkey->npcInfo.bs = bs;
    ASSERT_TRUE(startFight());
    screen->downLayer->initPlayer();
    monkey->addNQ(100);
    spear->addNQ(100);
    frames(1);
    buttonOf(spear)->touchBS();
    buttonOf(monkey)->touchBS();
    ASSERT_TRUE(harness->waitFor([&] { return !screen->isInJNNPCMap(monkey); }, 200, "the monkey's pause to end"));
    // The case needs the spear to outlast the monkey's pause. If it had ended already, nothing
    // would be waiting and the checks below would mean nothing.
    ASSERT_FALSE(screen->skillPause.jnNPCMap.empty()) << "the spear's skill still plays";
    ASSERT_NE(monkey->bsArmature->getParent(), nullptr);
    EXPECT_TRUE(monkey->bsArmature->isPaused()) << "its extra animation waits with it";
    ASSERT_TRUE(harness->waitFor([&] { return screen->skillPause.jnNPCMap.empty(); }, 600, "the spear's skill to end"));
    EXPECT_FALSE(monkey->bsArmature->isPaused());
    ASSERT_TRUE(harness->waitFor([&] { return !monkey->isJN; }, 300, "the monkey's skill to end"));
    frames(10);
    EXPECT_TRUE(fieldIsLight());
}

TEST_F(SkillTest, TheStartHidesTheBarTheHitTintAndTheLowHealthWarning) {
    start();
    FightNPC* smith = hero(3, 4);
    surround(smith);
    ASSERT_TRUE(startFight());
    // A fifth of full health brings up the low health warning, which appears in a frame update and
    // so needs the frames after it.
    smith->npcInfo.hp = smith->getMaxHP() / 5;
    frames(2);
    ASSERT_TRUE(smith->smallHPTS->isVisible());
    smith->reduceHp(1, 1.0f, 0, false, -1, false, true, 0.0f, 1, nullptr);
    // The tint and the warning must be there before the cast, or their absence afterwards would
    // prove nothing.
    ASSERT_TRUE(smith->isRed);
    ASSERT_TRUE(fire(smith));
    EXPECT_FALSE(smith->isRed);
    EXPECT_EQ(smith->redTime, 0);
    EXPECT_FALSE(smith->smallHPTS->isVisible());
    // Hidden is not enough: an action still running on the warning could show it again during the
    // skill.
    EXPECT_EQ(smith->smallHPTS->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(smith->hpBg->isVisible());
    ASSERT_TRUE(harness->waitFor([&] { return !smith->isJN; }, 600, "the skill to end"));
    EXPECT_TRUE(smith->hpBg->isVisible());
}

TEST_F(SkillTest, PauseAndResumeANodeAloneOrWithItsDescendants) {
    start();
    // Three levels, so that the deep variants are seen to reach past the direct children. The
    // steps build on one another: resuming the parent alone has to leave the grandchild paused
    // from the step before.
    engine::Node* parent = engine::Node::create();
    engine::Node* child = engine::Node::create();
    engine::Node* grandchild = engine::Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    screen->fightLayer->addChild(parent);
    UI_Fight_Pause::pause(parent, false);
    EXPECT_TRUE(parent->isPaused());
    EXPECT_FALSE(child->isPaused()) << "alone";
    UI_Fight_Pause::pause(parent, true);
    EXPECT_TRUE(child->isPaused());
    EXPECT_TRUE(grandchild->isPaused());
    UI_Fight_Pause::resume(parent, false);
    EXPECT_FALSE(parent->isPaused());
    EXPECT_TRUE(grandchild->isPaused());
    UI_Fight_Pause::resume(parent, true);
    EXPECT_FALSE(grandchild->isPaused());
    parent->removeFromParentAndCleanup(true);
}

// Once the battle is over a skill that still plays ends but hits nothing.
TEST_F(SkillTest, ASkillPlayingWhenTheBattleEndsHitsNothing) {
    start();
    FightNPC* spear = hero(19, 4);
    surround(spear);
    ASSERT_TRUE(startFight());
    ASSERT_TRUE(fire(spear));
    // Two of the five strikes have fallen, so more are still due when the battle is declared over.
    ASSERT_TRUE(harness->waitFor([&] { return spear->bsAtkCount >= 2; }, 300, "the strikes to begin"));
    screen->gameState = BattleState::kOver;
    // Taken after the state has changed, so the strikes that fell before don't count and a later
    // loss shows up.
    std::vector<int> hp;
    for (const auto& u : screen->enNPCList) hp.push_back(u->getHP());
    for (int frame = 0; frame < 400 && spear->isJN; ++frame) frames(1);
    EXPECT_FALSE(spear->isJN);
    for (size_t i = 0; i < hp.size(); ++i) EXPECT_EQ(screen->enNPCList[i]->getHP(), hp[i]) << i;
    // Puts the fight state back before the test ends, as it was set by hand and not by a finished
    // battle.
    screen->gameState = BattleState::kFighting;
}

// A unit playing its skill under the pause is neither stunned nor frozen.
TEST_F(SkillTest, SkillUnitsIgnoreStunAndFreeze) {
    start();
    FightNPC* monkey = hero(1, 4);
    surround(monkey);
    FightNPC* fox = make(9, 1, standPoint(1), 1);  // its normal attack weakens; use its passive slow
    ASSERT_TRUE(startFight());
    ASSERT_TRUE(fire(monkey));
    // 103 is the stun and 105 the freeze. They set the bits 0x1 and 0x10, and both are tested
    // after either kind.
    for (int kind : {103, 105}) {
        FIGHT_ATK_INFO* atk = recordCopy(*fox->npcInfo.atk);
        atk->fz_eff = kind;
        fox->npcInfo.atk = atk;
        // Empties the pool so that the second kind starts without traces of the first.
        fox->buffPool.clear();
        monkey->setBuff(fox, false, 0);
        EXPECT_EQ(monkey->buffState & (0x1 | 0x10), 0) << kind;
    }
    // The attempts must not stall the skill either: it still has to run to its end and leave the
    // field light.
    const Run r = watch(monkey);
    EXPECT_GT(r.end, 0);
    frames(10);
    EXPECT_TRUE(fieldIsLight());
}

} // namespace
} // namespace fighttest
