// The endless fighter and its furniture on a fake endless field: every step
// where the endless battle differs from the campaign, with its own numbers
// (kill scores, crit bases, the buff roll in ten-thousandths, boons, the
// level of a form, the cave that is never hit, the immortal's boon without
// a draw, buff 115 without effect, no tutorial), the walk-in to the sites
// and a seeded duel that repeats to the byte.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"

#include "FakeEndlessField.h"
#include "FakeFieldTest.h"
#include "StageSession.h"
#include "TestSupport.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "endless/EndlessFighterRules.h"
#include "endless/EndlessRunRules.h"
#include "endless/FightPieces_WJ.h"
#include "fight/FightDamageRules.h"
#include "fight/FightGeometry.h"
#include "fight/FightRandom.h"
#include "fight/FighterCodes.h"
#include "tool/Tool.h"

namespace {

using engine::Vec2;
using testsupport::FakeEndlessField;
using testsupport::StageSession;

// Tests endless fighters, boons, caves and skill buttons one step at a time, without the real
// battle screen. FakeEndlessField takes the screen's place: it holds the lists of heroes, enemies
// and goods, adds up the score and logs the calls made to it, so a test can also prove that
// something was not asked for. The rule tables call plain functions; the other tests put units
// into a state by hand, run frames or a single step and read the result. Tests that loop over
// cases clear the field's lists between rounds, and the duels at the end depend on the random
// seed.
class EndlessFighterTest : public testsupport::FakeFieldTest<FakeEndlessField> {
protected:
    // A unit of that kind in the field, far right of the heroes.
    FightNPC_WJ* unit(int type, int kind, Vec2 at = Vec2(900, 300)) {
        FightNPC_WJ* u = field->make(record(type), kind, at);
        // Marked as in the field at once, so a test need not wait for the unit to walk in.
        u->isInFight = true;
        return u;
    }
};

// ---- the rules, by the endless numbers

TEST(EndlessFighterRules, TheKillScoreByItsBaseFightNumberAndStageLevel) {
    // Fight 0 at level 0 shows the bare bases 30, 120 and 360, and a unit that is both boss and
    // elite takes the boss's. The result is a whole number, 56.318 giving 56, and a huge fight
    // number has to stop at INT_MAX instead of overflowing.
    const struct {
        const char* name;
        bool boss, elite;
        int fightNo, stageLvl, points;
    } cases[] = {
        {"common, fight 0, level 0", false, false, 0, 0, 30},
        {"elite, fight 0, level 0", false, true, 0, 0, 120},
        {"boss, fight 0, level 0", true, false, 0, 0, 360},
        {"boss and elite: the boss's base", true, true, 0, 0, 360},
        {"common, fight 10, level 30 (56.318)", false, false, 10, 30, 56},
        {"elite, fight 55, level 20", false, true, 55, 20, 252},
        {"boss, fight 1, level 1", true, false, 1, 1, 371},
        {"a fight number far out: the int range's top", true, false, INT_MAX, 24, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EndlessFighterRules::killScore(c.boss, c.elite, c.fightNo, c.stageLvl), c.points);
    }
}

// Kind 0 has 0.05 for rtype 1 and 0.08 for rtype 2; the rows for the other kinds have these two
// the other way round. An rtype outside 0 to 2, such as 5 or -1, gives 0.
TEST(EndlessFighterRules, CritBasesAreLowerForEveryKindButTheEnemy) {
    const struct {
        int kind, rtype;
        float base;
    } cases[] = {
        {0, 0, 0.03f}, {0, 1, 0.05f}, {0, 2, 0.08f}, {0, 5, 0.0f},
        {1, 0, 0.03f}, {1, 1, 0.08f}, {1, 2, 0.05f}, {4, 1, 0.08f}, {2, 2, 0.05f}, {1, -1, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " rtype " + std::to_string(c.rtype));
        EXPECT_FLOAT_EQ(EndlessFighterRules::critBase(c.kind, c.rtype), c.base);
    }
}

// The limit runs from 1000 at TX 0 to 6200 at TX 1, which puts TX 0.5 at 3600, and a boss's is a
// quarter of that, 900. The rows on both sides of each limit hold the arithmetic to a single
// point: 3600 and 900 themselves must fail, while 1000 and 6200 land.
TEST(EndlessFighterRules, TheBuffRollIsOutOfTenThousand) {
    const struct {
        const char* name;
        float tx;
        bool boss;
        int roll;  // 1 .. 10000
        bool lands;
    } cases[] = {
        {"TX 0.5, first", 0.5f, false, 1, true},        {"TX 0.5, 3599 lands", 0.5f, false, 3599, true},
        {"TX 0.5, 3600 fails", 0.5f, false, 3600, false}, {"TX 0.5, last", 0.5f, false, 10000, false},
        {"boss, 899 lands", 0.5f, true, 899, true},     {"boss, 900 fails", 0.5f, true, 900, false},
        {"TX 0: 1000", 0.0f, false, 1000, true},        {"TX 0: 1001", 0.0f, false, 1001, false},
        {"TX 1: 6200", 1.0f, false, 6200, true},        {"TX 1: 6201", 1.0f, false, 6201, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> asked;
        const FightRandom::Draw draw = [&](int n) {
            asked.push_back(n);
            // A draw of n yields 0 to n - 1 and the rule counts from 1, so roll 3599 is handed
            // over as 3598.
            return c.roll - 1;
        };
        const auto r = FightDamageRules::rollBuff(c.tx, c.boss, false, 0.0f, EndlessFighterRules::kBuffRollScale, draw);
        EXPECT_EQ(r.lands, c.lands);
        // Exactly one draw is allowed; a second would shift the random sequence for everything
        // after it.
        EXPECT_EQ(asked, std::vector<int>{10000});
    }
}

// ---- the fighter

TEST_F(EndlessFighterTest, EveryKillOfTheEnemySideScoresOnTheTopBarAndNothingElseDoes) {
    const struct {
        const char* name;
        int type, kind;
        bool boss, elite;
        int fightNo, stageLvl, points;
    } cases[] = {
        {"enemy, fight 10, level 30", 577, FighterKind::kEnemy, false, false, 10, 30, 56},
        {"elite enemy", 577, FighterKind::kEnemy, false, true, 55, 20, 252},
        {"boss enemy", 577, FighterKind::kEnemy, true, false, 1, 1, 371},
        {"boss and elite", 577, FighterKind::kEnemy, true, true, 0, 0, 360},
        {"enemy-side unit (kind 5)", 950, FighterKind::kEnemyUnit, false, false, 0, 0, 30},
        {"ambusher (kind 7)", 577, FighterKind::kAmbusher, false, false, 0, 0, 30},
        {"hero", 3, FighterKind::kHero, true, false, 10, 30, 0},
        {"pet", 801, FighterKind::kPet, false, false, 10, 30, 0},
        {"captive", 901, FighterKind::kCaptive, false, false, 10, 30, 0},
        {"rescued ally", 4, FighterKind::kAssist, false, false, 10, 30, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FIGHT_NPC_INFO info = record(c.type);
        info.isBoss = c.boss ? 1 : 0;
        info.isElite = c.elite ? 1 : 0;
        FightNPC_WJ* u = field->make(info, c.kind, Vec2(800, 300));
        ASSERT_NE(u, nullptr);
        u->isInFight = true;
        // The unit takes the fight number and stage level here, before it dies, because its score
        // is worked out from them at its death.
        u->initDropGoodsPro(c.fightNo, c.stageLvl);
        // The field is shared by the rows and its score keeps growing, so each row looks at the
        // difference.
        const int before = field->score();
        kill(u);
        EXPECT_EQ(u->dealState, FighterLife::kDying);
        EXPECT_EQ(field->score() - before, c.points);
    }
    EXPECT_TRUE(field->called("setGameToJSScale 600")) << "a dying boss still slows the game";
    // Endless kills pay in score alone: no row may have led to a money call.
    for (const std::string& call : field->calls) EXPECT_EQ(call.find("updateMoney"), std::string::npos);
}

// An enemy far into a run (or at a level read from a stored run) fights at
// the highest fight level: its values stay in the int range and a hit takes
// HP off as on any other unit.
TEST_F(EndlessFighterTest, AnEnemyFarIntoARunIsAtTheTopLevelAndTakesItsHits) {
    const FIGHT_NPC_INFO top = record(577, Game_Unpack::kMaxFightLevel);
    // Guards the comparisons below: if the top level itself had overflowed, two equally broken
    // values would still match.
    ASSERT_GT(top.hp_max, 0);
    // The level is tried both as a run works it out from a huge fight number and as a raw INT_MAX.
    for (int level : {EndlessRunRules::enemyLevel(24, INT_MAX), INT_MAX}) {
        SCOPED_TRACE("level " + std::to_string(level));
        FightNPC_WJ* far = field->make(record(577, level), FighterKind::kEnemy, Vec2(800, 300));
        ASSERT_NE(far, nullptr);
        far->isInFight = true;
        EXPECT_EQ(far->npcInfo.hp_max, top.hp_max);
        EXPECT_EQ(far->npcInfo.ap, top.ap);
        const int before = far->getHP();
        // A hit as strong as the unit's own attack must hurt without killing, so the call returns
        // false. With overflowed values HP could rise or drop below zero, which the next two
        // checks would catch.
        EXPECT_FALSE(far->reduceHp(top.ap, 0.0f, 0, true, -1, false, true, 0.0f, 0, nullptr));
        EXPECT_LT(far->getHP(), before);
        EXPECT_GT(far->getHP(), 0);
    }
}

TEST_F(EndlessFighterTest, AUnitThatRevivesScoresOnlyAtItsSecondDeath) {
    // Type 13's passive revives it once.
    FightNPC_WJ* wolf = field->make(record(13), FighterKind::kEnemy, Vec2(800, 300));
    wolf->isInFight = true;
    wolf->initDropGoodsPro(0, 0);
    kill(wolf);
    // The first death leads into the revival state instead of kDying, and the score waits with it.
    ASSERT_EQ(wolf->dealState, FighterLife::kReviving);
    EXPECT_EQ(field->score(), 0);
    // The second kill has to meet a living unit, so the test waits for the revival to finish.
    ASSERT_TRUE(waitFor([&] { return wolf->dealState == FighterLife::kAlive; }, 120, "the revival"));
    kill(wolf);
    EXPECT_EQ(field->score(), 30);
}

TEST_F(EndlessFighterTest, AFormTakesTheFallenUnitsOwnLevelInAllFour) {
    // Type 19's passive turns it into type 119 at its death.
    field->preload(record(119));
    FIGHT_NPC_INFO info = record(19, 3);
    // The test rests on this passive in the game data; if the data changes, it stops here and not
    // later at a form that does not come.
    ASSERT_TRUE(info.tx_info && info.tx_info->c_time == 6 && info.tx_info->eff == 402);
    // Differs on purpose from the 3 the record was made with, so the checks below tell which level
    // the form inherits: 7, from tx_lvl, in all four values.
    info.tx_lvl = 7;
    FightNPC_WJ* lady = field->make(info, FighterKind::kEnemy, Vec2(800, 300));
    lady->isInFight = true;
    kill(lady);
    ASSERT_EQ(lady->dealState, FighterLife::kTransforming);
    // initDropGoodsPro was not called for this unit, so it scores the bare base of a common enemy.
    EXPECT_EQ(field->score(), 30) << "the unit that makes way scores";
    FightNPC_WJ* form = nullptr;
    ASSERT_TRUE(waitFor(
        [&] {
            for (const auto& u : field->enemies) {
                if (u->npcInfo.npc && u->npcInfo.npc->id == 119) form = u.get();
            }
            return form != nullptr;
        },
        300, "the form"));
    EXPECT_EQ(form->npcInfo.hp_lvl, 7);
    EXPECT_EQ(form->npcInfo.atk_lvl, 7);
    EXPECT_EQ(form->npcInfo.def_lvl, 7);
    EXPECT_EQ(form->npcInfo.tx_lvl, 7);
    FIGHT_NPC_INFO expected = record(119, 7);
    // Compared with a fresh record at level 7, which shows that the form's HP was computed for
    // that level and not just its level fields copied.
    EXPECT_EQ(form->npcInfo.hp_max, expected.hp_max);
    EXPECT_EQ(form->npcType, FighterKind::kEnemy);
}

TEST_F(EndlessFighterTest, BoonsFillHPForKindOneAndRageForAnyOther) {
    for (int kind : {1, 2, 4}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        FightNPC_WJ* smith = hero(3, 4);
        // HP at 1 and rage at 0 leave room for both to rise, so the check also sees a boon that
        // fills the wrong one.
        smith->npcInfo.hp = 1;
        smith->nq = 0;
        FightSXGoods_WJ* boon = FightSXGoods_WJ::createGoods(kind, 1);
        ASSERT_NE(boon, nullptr);
        boon->setPosition(smith->getPosition() + Vec2(30, 0));
        // State 1 is a boon that has landed and can be picked up; 2 means it has been taken.
        boon->goodsState = 1;
        field->fightLayer->addChild(boon);
        smith->sxGoods = boon;
        smith->npcState = FighterState::kToGoods;
        ASSERT_TRUE(waitFor([&] { return boon->goodsState == 2; }, 120, "the boon to be taken"));
        if (kind == 1) {
            EXPECT_EQ(smith->getHP(), smith->getMaxHP());
            EXPECT_EQ(smith->nq, 0);
        } else {
            EXPECT_EQ(smith->getHP(), 1);
            EXPECT_EQ(smith->nq, ATK_NPC_NQ_MAX_NUM);
        }
        // Removed before the next round, which puts a new hero on the same site 4.
        smith->removeNPCInfo(true, true);
        field->mine.clear();
    }
}

TEST_F(EndlessFighterTest, AHeroOrderedOntoACaveHitsItsTargetAndLeavesStateEleven) {
    const FightGeometry::Field geometry(field->winSize);
    FightDoor_WJ* cave = FightDoor_WJ::createFightDoor(1, 1, geometry.caveRect(1), geometry.outPoint(1));
    ASSERT_NE(cave, nullptr);
    field->mapLayer->addChild(cave, 10);
    field->doors[1] = cave;
    for (bool onSite : {true, false}) {
        SCOPED_TRACE(onSite ? "on its site" : "walking");
        FightNPC_WJ* monkey = hero(1, 4);
        FightNPC_WJ* target = unit(950, -1, monkey->getPosition() + Vec2(20, 0));
        // Enough HP to outlive the strike, so the hero's next state does not come from losing his
        // target.
        target->npcInfo.hp_max = 100000;
        target->npcInfo.hp = target->getMaxHP();
        if (!onSite) monkey->siteId = -1;
        monkey->targetNPC = target;
        // Puts the hero into the cave state by hand, with the cave's lane 1 as his order.
        monkey->npcState = FighterState::kOnStructure;
        monkey->orderId = 1;
        const int hp = target->getHP();
        // The strike lands when the attack movement completes, so that event is sent directly
        // instead of playing the animation.
        monkey->armatureCheck(monkey->npcArmature, engine::MovementEventType::COMPLETE, ARMATURE_GONGJI_B);
        EXPECT_LT(target->getHP(), hp) << "the strike lands on its target";
        monkey->setNPCArmatureID(FighterMove::kIdle, 0);
        // With the wait between attacks cleared, a single frame is enough for the hero to choose
        // his next state: kSeek from a site, kWait when siteId is -1.
        monkey->atkTime = 0;
        frames(1);
        EXPECT_EQ(monkey->npcState, onSite ? FighterState::kSeek : FighterState::kWait);
        EXPECT_FALSE(monkey->isAtkPoint);
        monkey->removeNPCInfo(true, true);
        target->removeNPCInfo(true, true);
        field->mine.clear();
        field->enemies.clear();
    }
    for (int kind : {FighterKind::kDemo, FighterKind::kAmbusher}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        FightNPC_WJ* u = unit(kind == FighterKind::kDemo ? 1 : 577, kind, standPoint(4));
        frames(1);
        EXPECT_NE(u->npcState, FighterState::kOnStructure) << "never goes for a cave by itself";
        // First the unit is left to itself for a frame, then forced into the state, which it must
        // leave within one more.
        u->npcState = FighterState::kOnStructure;
        u->orderId = 1;
        frames(1);
        EXPECT_EQ(u->npcState, FighterState::kSeek);
    }
    EXPECT_EQ(cave->psIdx, -1) << "the cave never cracks";
    EXPECT_EQ(cave->describe(), "cave=1 crack=-1");
    for (const std::string& call : field->calls) EXPECT_EQ(call.find("atkDoor"), std::string::npos);
}

TEST_F(EndlessFighterTest, TheImmortalsBoonFollowsHisTypeWithoutADraw) {
    field->preload(record(1));
    engine::RefPtr<FightSX_WJ> sx(FightSX_WJ::createFightShenXian());
    ASSERT_NE(sx, nullptr);
    field->uiLayer->addChild(sx.get(), 115);
    const struct {
        int type, kind;
    } cases[] = {{2, 1}, {10, 1}, {11, 2}, {12, 2}, {3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        sx->sxState = 0;
        sx->showShenXian(c.type);
        // The observer below notes the range of each draw. It refers to this local vector, so it
        // has to be taken off again before the round ends.
        std::vector<int> asked;
        FightRandom::setObserver([&](int n, int) { asked.push_back(n); });
        // giveGoods is called directly, so the state in which he drops his boon is set by hand.
        sx->sxState = 2;
        sx->giveGoods();
        FightRandom::setObserver(nullptr);
        EXPECT_EQ(asked, std::vector<int>{3}) << "only the lane it falls onto is drawn";
        ASSERT_EQ(field->goods.size(), 1u);
        EXPECT_EQ(field->goods.front()->goodsKind, c.kind);
        field->goods.front()->removeFromParentAndCleanup(true);
        // The list is emptied because two boons on the field stop him from dropping another, as
        // the part below shows.
        field->goods.clear();
    }
    // Two boons on the field: he flies on and drops nothing.
    for (int i = 0; i < 2; ++i) field->goods.emplace_back(FightSXGoods_WJ::createGoods(1, 1));
    sx->sxState = 0;
    sx->showShenXian(11);
    sx->sxState = 2;
    sx->giveGoods();
    EXPECT_EQ(sx->sxState, 3);
    EXPECT_EQ(field->goods.size(), 2u);
    sx->removeFromParentAndCleanup(true);
}

TEST_F(EndlessFighterTest, ABoonLandsAndAButtonLightsWithoutATutorialStep) {
    FightNPC_WJ* smith = hero(5, 4);  // a healer: ready with any target alive
    smith->targetNPC = unit(950, -1);
    engine::RefPtr<FightBS_WJ> button(FightBS_WJ::createFightBS(smith, Vec2(300, 48)));
    ASSERT_NE(button, nullptr);
    field->uiLayer->addChild(button.get());
    smith->nq = ATK_NPC_NQ_MAX_NUM;
    ASSERT_TRUE(waitFor(
        [&] {
            // The condition also moves the button on: nothing else calls its check here, so it
            // gets one frame's time per turn.
            button->check(StageSession::kFrame);
            return button->isNQ;
        },
        200, "the glow"));
    FightSXGoods_WJ* boon = FightSXGoods_WJ::createGoods(2, 1);
    ASSERT_NE(boon, nullptr);
    boon->setPosition(Vec2(500, 500));
    field->uiLayer->addChild(boon, 118);
    boon->initGoods();
    ASSERT_TRUE(waitFor([&] { return boon->goodsState == 1; }, 120, "the landing"));
    // The boon starts on uiLayer and has to change its parent to fightLayer on the way down.
    EXPECT_EQ(boon->getParent(), field->fightLayer);
    EXPECT_EQ(boon->getPositionY(), field->fightRect.getMinY()) << "no cave on its lane: the field's bottom";
    for (const std::string& call : field->calls) EXPECT_EQ(call.find("checkHelp"), std::string::npos) << call;
    button->touchBS();
    EXPECT_TRUE(field->called("touchJN " + std::to_string(smith->npcInfo.id))) << "the skill starts on the field";
    // The button lets go of its hero before it is taken off the layer.
    button->releaseHero();
    button->removeFromParentAndCleanup(true);
    boon->removeFromParentAndCleanup(true);
}

TEST_F(EndlessFighterTest, Buff115EndsAtItsFirstCheckAndChangesNothing) {
    FightNPC_WJ* fox = hero(9, 1);
    FightNPC_WJ* target = unit(950, -1);
    engine::RefPtr<Buff_WJ> burn(Buff_WJ::createBuff(fox, fox->npcInfo.atk->pid, 115, 0, true));
    ASSERT_NE(burn, nullptr);
    const int hp = target->getHP();
    const int def = target->getDef();
    burn->initBuff(target);
    // initBuff must leave no mark on the target; the checks further down then cover HP and defence
    // after the buff's first check.
    EXPECT_EQ(target->buffState, 0);
    int ms = 16;
    EXPECT_FALSE(burn->checkBuff(ms)) << "it ends at its first check";
    EXPECT_EQ(target->getHP(), hp);
    EXPECT_EQ(target->getDef(), def);
    frames(10);
}

TEST_F(EndlessFighterTest, AUnitInTheSkillPauseIsNeverStunnedOrFrozen) {
    FightNPC_WJ* fox = hero(9, 1);
    FightNPC_WJ* caster = hero(3, 5);
    field->touchJN(caster);
    FIGHT_ATK_INFO* own = fox->npcInfo.atk;
    // The attack record is reached through a pointer, so the test changes a copy and leaves the
    // original alone.
    FIGHT_ATK_INFO holding = *own;
    fox->npcInfo.atk = &holding;
    for (int kind : {103, 105}) {
        SCOPED_TRACE("buff " + std::to_string(kind));
        holding.fz_eff = kind;
        // Emptied so that the second round cannot pick up a buff made for the first.
        fox->buffPool.clear();
        caster->setBuff(fox, false, FighterSource::kAttack);
        EXPECT_TRUE(caster->buffList.empty());
    }
    // Puts the original back before the copy goes out of scope; otherwise the fox would keep a
    // dangling pointer into teardown.
    fox->npcInfo.atk = own;
}

TEST_F(EndlessFighterTest, TheHeroesDashToTheirSitesAndAHeldSiteSendsOneOn) {
    FightNPC_WJ* first = hero(1, 4);
    FightNPC_WJ* second = hero(3, 5);
    FightNPC_WJ* wolf = unit(577, FighterKind::kEnemy);
    wolf->npcState = FighterState::kGoHome;
    wolf->orderId = 4;
    const Vec2 wolfAt = wolf->getPosition();
    // The step returns 1 for the wolf as well, so the return value does not tell whether a unit
    // moved; its position and state do.
    EXPECT_EQ(wolf->doEditSite(StageSession::kFrame), 1);
    EXPECT_EQ(wolf->getPosition(), wolfAt) << "only a hero walks in";
    EXPECT_EQ(wolf->npcState, FighterState::kGoHome);
    wolf->removeNPCInfo(true, true);
    field->enemies.clear();
    for (FightNPC_WJ* h : {first, second}) {
        h->homeSiteId = h->orderId = 4;  // both want site 4
        h->npcState = FighterState::kGoHome;
        // Both start half a screen to the left; the next step moves the first 200 points ahead,
        // which decides who gets the site.
        h->setPosition(h->getPosition() - Vec2(field->winSize.width / 2, 0));
    }
    first->setPosition(first->getPosition() + Vec2(200, 0));  // it arrives first
    // The screen's walk-in calls doEditSite alone, frame by frame.
    int steps = 0;
    while (steps < 900 && !(first->npcState == FighterState::kSeek && second->npcState == FighterState::kSeek)) {
        for (FightNPC_WJ* u : {first, second}) EXPECT_EQ(u->doEditSite(StageSession::kFrame), 1);
        ++steps;
    }
    ASSERT_LT(steps, 900) << "both stand";
    EXPECT_EQ(first->siteId, 4);
    // Whoever arrives second finds site 4 held and must end on another one, exactly on its stand
    // point, and not stay without a site (-1).
    EXPECT_NE(second->siteId, 4);
    EXPECT_NE(second->siteId, -1);
    EXPECT_EQ(second->getPosition(), standPoint(second->siteId));
    EXPECT_EQ(first->isRight, 1);
    EXPECT_EQ(first->armatureID, FighterMove::kIdle);
    // State 4: to the walk-to point, then home.
    first->movePoint = first->getPosition() + Vec2(-100, 0);
    first->npcState = FighterState::kWalkTo;
    for (steps = 0; steps < 200 && first->npcState != FighterState::kGoHome; ++steps) first->doEditSite(StageSession::kFrame);
    EXPECT_EQ(first->npcState, FighterState::kGoHome) << "at the walk-to point";
    EXPECT_EQ(first->idleTime, 0);
}

// ---- a duel of endless fighters

struct DuelLog {
    // HP of the five units, appended frame by frame in a fixed order, so two runs that part at a
    // single hit no longer compare equal.
    std::vector<int> hp;
    int score = 0;
    int frames = 0;
    bool heroesWon = false;
    std::string dump;
};

class EndlessDuelTest : public EndlessFighterTest {
protected:
    DuelLog duel(long seed) {
        DuelLog log;
        // Seeded before the units are made, so that draws during their creation repeat too.
        Tool::seedRandom(seed);
        // Holds the fallen as well: the field drops them from its lists, but their HP is still
        // read every frame.
        std::vector<engine::RefPtr<FightNPC_WJ>> all;
        all.emplace_back(hero(3, 4));
        all.emplace_back(hero(4, 3));
        for (int i = 0; i < 3; ++i) {
            // The wolves stand at x 900, 940 and 980, level with sites 2, 5 and 8, which are all
            // different from the heroes' sites 4 and 3.
            FightNPC_WJ* wolf = unit(577, FighterKind::kEnemy, Vec2(900 + 40 * i, standPoint(3 * i + 2).y));
            wolf->initDropGoodsPro(10, 30);
            all.emplace_back(wolf);
        }
        const bool ended = session().waitFor(
            [&] {
                // The condition also keeps the log, so it adds one set of values per evaluation,
                // including the last one, in which a side is gone.
                for (const auto& u : all) log.hp.push_back(u->getHP());
                ++log.frames;
                return field->mine.empty() || field->enemies.empty();
            },
            60 * 120);
        EXPECT_TRUE(ended) << "a wipe-out within two minutes";
        log.heroesWon = field->enemies.empty();
        log.score = field->score();
        log.dump = session().dump();
        return log;
    }
    // A new field for the next duel.
    void newField() {
        // Destroys the old field before the new one is built; passing the new field to a single
        // reset would let both exist for a moment.
        field.reset();
        field.reset(new FakeEndlessField());
        frames(1);
    }
};

TEST_F(EndlessDuelTest, ASeededDuelRunsToAWipeOutAndRepeatsToTheByte) {
    const DuelLog first = duel(11);
    // Shows that a real fight took place; two duels that ended at once would also be equal.
    ASSERT_GT(first.frames, 60);
    ASSERT_TRUE(first.heroesWon) << "two heroes beat three wolves with this seed";
    // Fight 10 at level 30 makes 56 points a wolf, so 168 in total; more would mean that a kill
    // was counted twice.
    EXPECT_EQ(first.score, 3 * EndlessFighterRules::killScore(false, false, 10, 30)) << "each kill scored once";
    newField();
    const DuelLog again = duel(11);
    EXPECT_EQ(again.frames, first.frames);
    EXPECT_EQ(again.hp, first.hp);
    EXPECT_EQ(again.score, first.score);
    EXPECT_EQ(again.dump, first.dump);
}

}  // namespace
