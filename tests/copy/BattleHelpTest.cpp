// The battle's tutorial hooks: which step a unit's state on which stage
// brings up, and the battle holding still while a step shows.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Armature.h"

#include "../fight/FightFixture.h"
#include "PlayDriver.h"
#include "copy/UI_Copy.h"
#include "data/GameGlobal.h"
#include "fight/FightNPC.h"
#include "fight/FightSX.h"
#include "tool/UI_Help.h"

using engine::Vec2;
using fighttest::FightTest;

namespace {

// Each test plays a real stage battle until a tutorial step comes up or the frames run out.
// begin() builds a fresh harness, leaves one tutorial open, enters the stage and starts the fight;
// the test then places units or sets a state, and shownStep() reads the result from the help layer
// while frames run. The harness and screen come from the fixture and are replaced by each begin(),
// so a pointer to a unit or the screen must not be kept across it. The helpers work on the current
// battle and need a begin() that succeeded.
class BattleHelpTest : public FightTest {
protected:
    // The fixture stage with the immortal, who never comes by himself.
    static testsupport::BattleHarness::Options withImmortal() {
        return plainStage({"insert into ck_p_npc(id,pid,type,npcid,siteId,em_time,em_interval,num) "
                           "values(9912,991,2,0,0,100000000,1000,1)"});
    }

    // The battle of a stage begun, every tutorial done but the one of that
    // type, whose first step is due.
    ::testing::AssertionResult begin(int stageId, int type, const testsupport::BattleHarness::Options& options) {
        // The table test calls this once per case, so the battle of the case before is closed
        // here. The screen pointer is cleared first because its battle goes with the harness, and
        // a failed tear-down is returned so that leftovers of one case do not go unnoticed in the
        // next.
        if (harness) {
            screen = nullptr;
            ::testing::AssertionResult left = harness->tearDown();
            if (!left) return left;
        }
        harness.reset(new testsupport::BattleHarness(options));
        bool found = false;
        // The list is global and edited through references, before the stage is entered. State 0
        // is open and 1 is done: for type 19 only the entry with id 19 gets 0, and level 1 makes
        // its first step due.
        for (USER_HELP_INFO& u : userHelpInfoList) {
            u.state = u.id == type ? 0 : 1;
            if (u.id == type) {
                u.lvl = 1;
                found = true;
            }
        }
        // Without this a mistyped type would leave every tutorial done, and a case that expects no
        // step would pass without testing anything.
        if (!found) return ::testing::AssertionFailure() << "no tutorial of type " << type;
        ::testing::AssertionResult entered = harness->enterStage(stageId, true);
        if (!entered) return entered;
        screen = harness->battle();
        if (!screen) return ::testing::AssertionFailure() << "no battle";
        return startFight();
    }

    // The step on the screen, 0 while none shows.
    int shownStep() const {
        // A help layer may exist without showing or without a step, so each link is checked before
        // the next is followed. The screen itself must be there.
        const UI_Help* help = screen->help;
        if (!help || !help->getIsShowing() || !help->getShowInfo() || !help->getShowInfo()->help) return 0;
        return help->getShowInfo()->help->id;
    }

    // A still enemy of that type in the field at p.
    FightNPC* stillEnemy(int typeId, Vec2 p) {
        FightNPC* e = make(typeId, 0, p);
        e->isInFight = true;
        // The bit is or-ed in so that other buff bits stay; it keeps the enemy where the case put
        // it, at a known distance from the hero.
        e->buffState |= 0x1;
        return e;
    }
};

// The cases reach the fixture's helpers.
class BattleHooks : public BattleHelpTest {
public:
    using BattleHelpTest::hero;
    using BattleHelpTest::make;
    using BattleHelpTest::screen;
    using BattleHelpTest::stillEnemy;
};

// setUp takes the fixture as an argument because the table is built before the first battle
// exists; the screen and units are looked up only when it runs, after begin().
struct HookCase {
    const char* what;
    int stage;
    int type;  // the tutorial left open
    int step;  // the step that shows; 0 none
    std::function<void(BattleHooks&)> setUp;
};

TEST_F(BattleHooks, EachHookShowsItsStepForItsStageAndUnits) {
    constexpr int kPlain = testsupport::StageSession::kPlainStage;
    using T = BattleHooks;
    // A step's number is its type times 100 plus 1, so type 12 brings up 1201. Cases with step 0
    // repeat the units of the case before them and change one condition, the stage or one hit
    // point, to pin down the limit.
    const HookCase cases[] = {
        {"an enemy in the field of the demonstration (9)", kPlain, 12, 1201,
         [](T& t) {
             t.screen->isDemo = true;
             FightNPC* h = t.hero(3, 4);
             t.stillEnemy(573, Vec2(h->getPositionX() + 300, h->getPositionY()));
         }},
        {"the bonus intro ends (10)", kPlain, 16, 1601,
         [](T& t) {
             UI_Copy* s = t.screen;
             s->isBonusPause = true;
             s->slCheck(nullptr, engine::MovementEventType::COMPLETE, "e");
         }},
        {"a captive walks into the field (11)", kPlain, 17, 1701,
         [](T& t) {
             UI_Copy* s = t.screen;
             // He starts 1 inside the right edge and not yet in the fight, so his entry has to
             // happen while the frames run.
             FightNPC* c = t.make(901, 3, Vec2(s->fightRect.getMaxX() - 1, 250));
             c->isInFight = false;
         }},
        {"the immortal's goods land (12)", kPlain, 18, 1801,
         [](T& t) {
             BattleHooks& b = t;
             b.hero(3, 4);
             ASSERT_NE(b.screen->fightSX, nullptr);
             b.screen->fightSX->showShenXian(2);
         }},
        {"an enemy in the field of stage 2 with a ranged hero (14)", 2, 15, 1501,
         [](T& t) {
             FightNPC* h = t.hero(4, 3);
             t.stillEnemy(573, Vec2(h->getPositionX() + 500, h->getPositionY()));
         }},
        {"an enemy in the field of stage 3 shows nothing", 3, 15, 0,
         [](T& t) {
             FightNPC* h = t.hero(4, 3);
             t.stillEnemy(573, Vec2(h->getPositionX() + 500, h->getPositionY()));
         }},
        {"a front-line hero 20 below his maximum with a healer (15)", kPlain, 19, 1901,
         [](T& t) {
             FightNPC* h = t.hero(3, 4);
             h->npcInfo.hp = h->npcInfo.hp_max - 20;
             t.hero(5, 1);
         }},
        {"a front-line hero 19 below his maximum shows nothing", kPlain, 19, 0,
         [](T& t) {
             FightNPC* h = t.hero(3, 4);
             h->npcInfo.hp = h->npcInfo.hp_max - 19;
             t.hero(5, 1);
         }},
        {"the giant near a front-line hero on stage 4 (16)", 4, 20, 2001,
         [](T& t) {
             FightNPC* h = t.hero(3, 4);
             t.stillEnemy(535, Vec2(h->getPositionX() + 200, h->getPositionY()));
         }},
    };
    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(begin(c.stage, c.type, c.stage == kPlain ? withImmortal() : testsupport::BattleHarness::Options()));
        c.setUp(*this);
        // A failed ASSERT inside setUp only leaves the lambda, so the test has to stop here
        // itself.
        if (HasFatalFailure()) return;
        // The wait's result is not checked, since running out of frames is the wanted end for step
        // 0. It ends on any step, so a wrong one is reported by its number below.
        harness->waitFor([&] { return shownStep() != 0; }, c.step == 0 ? 120 : 900, "a step");
        EXPECT_EQ(shownStep(), c.step);
        EXPECT_EQ(screen->isHelpLock, c.step != 0);
    }
}

// While a step shows the battle holds: nobody moves, no wave time passes;
// the tap that ends the step lets it go on.
TEST_F(BattleHelpTest, TheBattleHoldsWhileAStepShows) {
    ASSERT_TRUE(begin(testsupport::StageSession::kPlainStage, 19, plainStage()));
    FightNPC* h = hero(3, 4);
    hero(5, 1);
    // Unlike the still enemies this one is free to walk, so his standing still later can only come
    // from the hold.
    FightNPC* walker = make(573, 0, Vec2(screen->fightRect.getMaxX() - 10, h->getPositionY()));
    walker->isInFight = true;
    h->npcInfo.hp = h->npcInfo.hp_max - 20;
    ASSERT_TRUE(harness->waitFor([&] { return shownStep() == 1901; }, 120, "the healer's step"));
    // Both values are taken once the step shows, and must be exactly the same 120 frames later.
    const Vec2 at = walker->getPosition();
    const int waveTime = screen->ckpList.front().e_time;
    frames(120);
    EXPECT_EQ(walker->getPosition(), at);
    EXPECT_EQ(screen->ckpList.front().e_time, waveTime);
    EXPECT_TRUE(screen->isHelpLock);

    testsupport::PlayDriver finger;
    ASSERT_TRUE(finger.tap(Vec2(568, 600)));  // any touch ends this step
    EXPECT_EQ(shownStep(), 0);
    EXPECT_FALSE(screen->isHelpLock);
    frames(60);
    // Enemies walk to the left, so a smaller x shows that the battle goes on again.
    EXPECT_LT(walker->getPositionX(), at.x);
    EXPECT_NE(screen->ckpList.front().e_time, waveTime);
}

} // namespace
