// Movements a fighter waits for that are missing or loop, and an effect
// whose animation is missing: the battle logs once and goes on as if they
// had ended. Also the order of a frame the battle relies on, and the walk
// of the team pick.
#include "FightFixture.h"

#include "engine/ActionInstant.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "log/PlatformLog.h"

#include "fight/LongRange.h"

namespace fighttest {
namespace {

using engine::Vec2;

// Takes away a movement, an effect or the start animation, or makes one loop, and then lets the
// battle run to show that it does not get stuck. Each wait for an end has to finish anyway, and
// the log or the harness's list of missing names has to show the gap once, however often it is
// met. The gap is set up before the fighter is made or the fight begins, since names have to be
// allowed as missing before anything asks for them. The last two tests use complete animations and
// check frame order and the walk to a site.
class MovementFallbackTest : public FightTest {
protected:
    // Hero 3 on a site with a body that lacks one movement, the fight begun.
    FightNPC* smithWithout(const std::string& movement, const std::string& body, int site) {
        harness->allowMissing(movement);
        FightNPC* smith = make(withBody(3, body, without(movement)), 1, standPoint(site), site);
        // A check that only reports is used because the fatal form returns without a value and so
        // cannot stand in a function that returns a pointer.
        EXPECT_TRUE(startFight());
        return smith;
    }
    int missingCount(const std::string& what) const {
        int n = 0;
        // Names are compared whole, in the form body/movement, so each body in these tests is
        // counted apart from the others.
        for (const std::string& m : harness->missing()) n += m == what ? 1 : 0;
        return n;
    }
};

TEST_F(MovementFallbackTest, AJumpWithoutItsLandingStillLands) {
    start();
    FightNPC* smith = smithWithout("dun_e", "NPC_3_NoLanding", 0);
    smith->homeSiteId = 8;
    // State 3 with a home site other than the present one sends the smith off by itself. The test
    // never calls jump, so the whole way from walking to landing is covered.
    smith->npcState = 3;
    ASSERT_TRUE(harness->waitFor([&] { return smith->isJump; }, 60, "the jump home"));
    ASSERT_TRUE(harness->waitFor([&] { return !smith->isJump; }, 300, "the landing"));
    EXPECT_EQ(smith->siteId, 8);
    EXPECT_EQ(smith->npcState, 0);
    EXPECT_EQ(smith->getPosition(), standPoint(8));
    EXPECT_FALSE(smith->isHurt);
    EXPECT_EQ(missingCount("NPC_3_NoLanding/dun_e"), 1);
}

TEST_F(MovementFallbackTest, ALoopingStrikeStillLandsAndTheAttacksGoOn) {
    start();
    const FIGHT_NPC_INFO info = withBody(3, "NPC_3_LoopStrike", [](const std::string& text) {
        // Turns loop="0" into loop="1" for the strike movements. The replacement needs the
        // two-digit form $01 followed by a 1, since $11 would be read as group eleven.
        return std::regex_replace(text, std::regex("(name=\"gongji_b[^\"]*\" duration=\"[^\"]*\" loop=\")0"), "$011");
    });
    FightNPC* smith = make(info, 1, standPoint(4), 4);
    FightNPC* flag = make(950, -1, standPoint(4) + Vec2(80, 0));
    // Assigns from right to left: hp_max grows tenfold first and hp takes the new value, so the
    // banner starts full and lasts through all the strikes.
    flag->npcInfo.hp = flag->npcInfo.hp_max *= 10;
    platform::LogCapture log;
    ASSERT_TRUE(startFight());
    int drops = 0;
    int hp = flag->getHP();
    for (int frame = 0; frame < 900; ++frame) {
        frames(1);
        // Counts frames in which health fell, not the amount. The old value is renewed every
        // frame, so one strike is not counted again in the next.
        if (flag->getHP() < hp) ++drops;
        hp = flag->getHP();
    }
    EXPECT_GE(drops, 6) << "strikes in combos, attack after attack";
    // Named once each, however often they played.
    for (const char* m : {"gongji_b ", "gongji_b_1 ", "gongji_b1 ", "gongji_b1_1 "})
        EXPECT_LE(log.count(std::string("movement ") + m + "loops"), 1u) << m;
    EXPECT_GE(log.count("loops; taken as ended"), 1u);
    EXPECT_EQ(smith->dealState, 0);
}

TEST_F(MovementFallbackTest, AMissingMovementPlaysIdleAndIsNamedOnce) {
    start();
    FightNPC* smith = smithWithout("shouji", "NPC_3_NoReaction", 4);
    // The second hit matters: the reaction has to start and end again, yet the missing movement
    // must not be reported a second time.
    for (int hit = 0; hit < 2; ++hit) {
        smith->reduceHp(smith->getMaxHP() / 2, 1.0f, 0, false, -1, false, true, 0.0f, 1, nullptr);
        EXPECT_TRUE(smith->isHurt);
        EXPECT_EQ(smith->armatureID, 2) << "only what plays is recorded";
        EXPECT_EQ(smith->npcArmature->getAnimation()->getCurrentMovementID(), "daiji");
        // With no movement to wait for, the end of the reaction comes within two frames; without
        // it the smith would stay hurt and never act again.
        frames(2);
        EXPECT_FALSE(smith->isHurt) << "the reaction ends as if it had played";
    }
    EXPECT_EQ(missingCount("NPC_3_NoReaction/shouji"), 1);
}

TEST_F(MovementFallbackTest, AShooterWithoutItsProjectileIdlesWithOneLogLine) {
    start(plainStage({"update fight_npc_atk set pid=999 where id=4"}));
    harness->allowMissing("Atk_999");
    platform::LogCapture log;
    FightNPC* archer = hero(4, 3);
    FightNPC* flag = make(950, -1, standPoint(3) + Vec2(300, 0));
    auto shotsPooled = [archer] {
        int n = 0;
        // Only poolType 0, the shots of the plain attack, is counted, because the skill's
        // projectiles may still be in the same pool.
        for (const auto& l : archer->longRangePool) n += l->poolType == 0 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shotsPooled(), 0) << "a null is never pooled";
    ASSERT_TRUE(startFight());
    bool idled = false;
    int shots = 0;
    std::string last;
    for (int frame = 0; frame < 600; ++frame) {
        frames(1);
        const std::string now = archer->npcArmature->getAnimation()->getCurrentMovementID();
        // A shot is counted when the movement changes to a shooting one, not for each frame it
        // plays. The search by part of the name accepts its variants too.
        if (now != last && now.find("l_gongji_b") != std::string::npos) ++shots;
        idled = idled || (shots > 0 && archer->armatureID == 2);
        last = now;
    }
    EXPECT_GE(shots, 3);
    EXPECT_TRUE(idled);
    // The shooting movement plays but nothing flies, so the banner in front of the archer keeps
    // its full health.
    EXPECT_EQ(flag->getHP(), flag->getMaxHP());
    EXPECT_TRUE(screen->longRangeList.empty());
    EXPECT_EQ(shotsPooled(), 0);
    EXPECT_EQ(log.count("'Atk_999' is not loaded"), 1u);
}

TEST_F(MovementFallbackTest, TheFightBeginsWithoutItsStartAnimation) {
    start();
    screen->fight(nullptr, engine::MovementEventType::START, "b");
    EXPECT_EQ(screen->gameState, BattleState::kBefore) << "only the end of the start animation counts";
    screen->beginArm->removeFromParentAndCleanup(true);
    // The pointer is cleared by hand after the removal, because readyFight decides by it whether
    // there is an animation to wait for.
    screen->beginArm = nullptr;
    platform::LogCapture log;
    screen->readyFight();
    EXPECT_EQ(screen->gameState, BattleState::kFighting);
    EXPECT_TRUE(screen->isScheduled("mainThread"));
    EXPECT_EQ(log.count("no start animation"), 1u);
}

TEST_F(MovementFallbackTest, ALoopingStartAnimationBeginsTheFightOnce) {
    start();
    FightNPC* smith = hero(3, 4);
    // The value 1 serves as a marker. Beginning the fight fills the health, so a full bar shows
    // that the beginning ran, and a 1 that stays after the second event shows that it did not run
    // again.
    smith->npcInfo.hp = 1;
    screen->fight(screen->beginArm, engine::MovementEventType::LOOP_COMPLETE, "b");
    EXPECT_EQ(screen->gameState, BattleState::kFighting);
    EXPECT_EQ(smith->getHP(), smith->getMaxHP());
    smith->npcInfo.hp = 1;
    screen->fight(screen->beginArm, engine::MovementEventType::COMPLETE, "b");
    EXPECT_EQ(smith->getHP(), 1) << "a second end does not begin it again";
}

// Movement events of a frame come before its timers, and an action an
// event adds first runs in the next frame: what a hero's form joining its
// side in the event itself (not through an action) depends on.
TEST_F(MovementFallbackTest, EventsComeBeforeTimersAndTheirActionsRunNextFrame) {
    start();
    // Each entry pairs what ran with the number of the frame it ran in, so the order within a
    // frame and across two frames can be read afterwards.
    std::vector<std::pair<std::string, int>> order;
    engine::Armature* flash = engine::Armature::create("F_DaJi");
    ASSERT_NE(flash, nullptr);
    screen->fightLayer->addChild(flash);
    flash->getAnimation()->setMovementEventCallFunc(
        [&](engine::Armature* a, engine::MovementEventType e, const std::string&) {
            // Other events are skipped, since the start of the movement would otherwise add an
            // entry of its own.
            if (e != engine::MovementEventType::COMPLETE) return;
            order.emplace_back("event", harness->framesRun());
            a->runAction(engine::CallFunc::create([&] { order.emplace_back("action", harness->framesRun()); }));
        });
    screen->schedule([&](float) { order.emplace_back("timer", harness->framesRun()); }, "probe");
    flash->getAnimation()->play("b");
    auto actionThenTimer = [&] {
        // Waits for an action directly followed by a timer, which means the frame after the event
        // has been recorded to its end.
        for (size_t i = 0; i + 1 < order.size(); ++i) {
            if (order[i].first == "action" && order[i + 1].first == "timer") return true;
        }
        return false;
    };
    ASSERT_TRUE(harness->waitFor(actionThenTimer, 30, "the event and its action"));
    // The timer writes to a local list, so it has to stop before the test returns; the flash is
    // removed at the end for the same reason.
    screen->unschedule("probe");
    size_t at = 0;
    while (at < order.size() && order[at].first != "event") ++at;
    // Guards the three reads below. If the event comes in frame 12, the entries have to be event
    // 12, timer 12, action 13, timer 13.
    ASSERT_LT(at + 3, order.size());
    const int frame = order[at].second;
    EXPECT_EQ(order[at + 1], std::make_pair(std::string("timer"), frame));
    EXPECT_EQ(order[at + 2], std::make_pair(std::string("action"), frame + 1));
    EXPECT_EQ(order[at + 3], std::make_pair(std::string("timer"), frame + 1));
    flash->removeFromParentAndCleanup(true);
}

TEST_F(MovementFallbackTest, TheTeamPickWalksAHeroToItsSite) {
    start();
    FightNPC* smith = make(record(3), 1, Vec2(200, 200), -1);
    smith->homeSiteId = 5;
    smith->isRight = 0;
    // Setting isRight alone changes only the field; this call turns the body to match, so the hero
    // really starts out facing left.
    smith->changeDirection(smith->npcArmature);
    // Calls the step directly without running frames or starting the fight. The limit of 600
    // steps, ten seconds of walking, keeps a hero that never arrives from hanging the test.
    for (int i = 0; i < 600 && smith->siteId == -1; ++i) {
        smith->doChoSite(1.0f / 60.0f);
        // The walk is checked only while no site is taken, because the step that arrives already
        // switches to idle.
        if (smith->siteId == -1) {
            EXPECT_EQ(smith->armatureID, 17);
        }
    }
    EXPECT_EQ(smith->siteId, 5);
    EXPECT_EQ(smith->getPosition(), standPoint(5));
    // On arrival the hero is turned to the right, whichever way it faced before.
    EXPECT_EQ(smith->isRight, 1);
    EXPECT_EQ(smith->armatureID, 2);
    smith->doChoSite(1.0f / 60.0f);  // on its site nothing happens
    EXPECT_EQ(smith->armatureID, 2);
}

} // namespace
} // namespace fighttest
