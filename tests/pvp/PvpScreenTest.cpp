// The PVP battle screen against the local game server, played by touch:
// an opponent injected into the offer, the challenge, the walk-in and the
// banner, the fight with its skill buttons, the opponent's own casts and
// the speed button, each end rule (own team empty, opponent empty, the
// clock) with exactly one report (act 1037) and the result; a fallen gate's
// tint ending with its fight; the formation editing on the grid by drag and
// by tap then site. (The roads of a report to the server: ModeOutcomeTest.)
#include "PvpScreenFixture.h"

#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scheduler.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "endless/ModeOutcome.h"
#include "fight/FighterCodes.h"
#include "net/NetActTable.h"
#include "pvp/FightDoor_PVP.h"
#include "pvp/FightNPC_PVP.h"
#include "pvp/FightPieces_PVP.h"
#include "pvp/UI_Loading_PVP.h"
#include "pvp/UI_PVP.h"
#include "pvp/UI_PVP_DownLayer.h"
#include "pvp/UI_PVP_Ready.h"
#include "pvp/UI_PVP_Result.h"
#include "pvp/UI_PVP_TopLayer.h"
#include "tool/UI_MsgBox.h"

namespace {

using engine::Vec2;
using modetest::kFrame;
using pvptest::opponentHero;
using Units = UI_PVP::Units;

class PvpScreenTest : public pvptest::PvpScreenFixture {};

TEST_F(PvpScreenTest, AWonFightIsReportedOnceAndOpensTheResult) {
    offer({opponentHero(3, 5, 1)});
    ASSERT_NE(enter(), nullptr);
    ASSERT_EQ(screen_->myNPCList.size(), 3u) << "the attack formation on the grid";
    EXPECT_NE(screen_->loadingLayer, nullptr);
    // The opponent is stronger by nothing: level 1 against three heroes.
    for (const auto& f : screen_->myNPCList) {
        f->npcInfo.ap *= 20;
        f->npcInfo.hp = f->getMaxHP();
    }
    ASSERT_TRUE(challenge());
    strongGates();
    EXPECT_EQ(screen_->pvpReady, nullptr);
    ASSERT_EQ(screen_->enNPCList.size(), 1u);
    EXPECT_EQ(screen_->enNPCList.front()->siteId, 105);
    EXPECT_EQ(screen_->topLayer->timeLabel->getString(), "2:30");
    for (const auto& f : screen_->myNPCList) EXPECT_EQ(f->npcState, FighterState::kSeek) << "every hero stands";
    EXPECT_EQ(screen_->downLayer->bsList.size(), 3u);
    // The ranged archer's button comes first.
    EXPECT_EQ(screen_->downLayer->bsList.front()->bsNPC->npcInfo.id, 4);
    const float x = screen_->myNPCList.front()->getPositionX();
    step(kFrame, 30);
    EXPECT_GT(screen_->myNPCList.front()->getPositionX(), x) << "the heroes walk right";
    // Speed up, and the end sets the scale back.
    ASSERT_TRUE(tap(screen_->topLayer->speedNormal));
    EXPECT_FLOAT_EQ(timeScale(), 1.5f);
    ASSERT_TRUE(fightEnds());
    EXPECT_TRUE(screen_->isWin) << "the opponent's team is empty";
    ASSERT_TRUE(resultShown());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    const auto sent = reports();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("p1"), "30001");
    EXPECT_EQ(sent[0].field("p2"), "1");
    EXPECT_EQ(sent[0].field("p3"), "1");
    EXPECT_FALSE(ModeOutcome::isWaiting(MODE_OUTCOME_PVP)) << "the server has it";
    // Once the rewards are in, the tap goes back to a new lobby through the curtain.
    ASSERT_TRUE(pumpUntil([&] { return screen_->resultLayer->getTapEnabled(); }, 600));
    ASSERT_TRUE(tapAt(Vec2(568, 320)));
    ASSERT_TRUE(pumpUntil([&] { return screen_->pvpReady != nullptr; }, 300));
    ASSERT_TRUE(curtainOpen());
    EXPECT_EQ(screen_->myNPCList.size(), 3u);
    EXPECT_TRUE(screen_->enNPCList.empty());
    EXPECT_EQ(reports().size(), 1u);
}

// A gate that falls keeps its tint to the end of its fight; back in the
// lobby the tint is off, so the next fight's first hit tints the gate again
// and the end of its shake takes the tint off.
TEST_F(PvpScreenTest, AFallenGatesTintEndsWithItsFight) {
    const engine::Color3B white(255, 255, 255);
    offer({opponentHero(3, 5, 1)});
    ASSERT_NE(enter(), nullptr);
    ASSERT_TRUE(challenge());
    strongGates();
    FightDoor_PVP* gate = screen_->enDoor;
    const engine::Color3B tint = gate->hitTint;
    gate->showDoor(100, 0);
    ASSERT_TRUE(gate->atkDoor(50));
    EXPECT_FALSE(gate->atkDoor(1000)) << "it falls while the first hit's flash runs";
    EXPECT_TRUE(gate->tinted);
    EXPECT_EQ(gate->tower->getColor(), tint);
    ASSERT_TRUE(fightEnds());
    ASSERT_TRUE(resultShown());
    EXPECT_TRUE(gate->tinted) << "the tint stays on a fallen gate";
    ASSERT_TRUE(pumpUntil([&] { return screen_->resultLayer->getTapEnabled(); }, 600));
    ASSERT_TRUE(tapAt(Vec2(568, 320)));
    ASSERT_TRUE(pumpUntil([&] { return screen_->pvpReady != nullptr; }, 300));
    ASSERT_TRUE(curtainOpen());
    EXPECT_FALSE(gate->tinted);
    for (engine::Node* part : gate->getChildren()) EXPECT_EQ(part->getColor(), white) << part->typeName();
    EXPECT_EQ(gate->getPosition(), gate->homePos);
    // The next fight.
    ASSERT_TRUE(challenge());
    strongGates();
    ASSERT_TRUE(gate->atkDoor(100));
    EXPECT_TRUE(gate->tinted);
    EXPECT_EQ(gate->tower->getColor(), tint);
    step(kFrame, 10);  // the shake's end
    EXPECT_FALSE(gate->tinted);
    EXPECT_EQ(gate->tower->getColor(), white);
}

TEST_F(PvpScreenTest, ALostTeamAndTheClockEachEndTheFightAsLost) {
    struct Case {
        const char* what;
        int opponentLevel;
        bool clock;
    } cases[] = {{"own team empty", 40, false}, {"the clock", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_->clearRecords();
        offer({opponentHero(1, 4, c.opponentLevel), opponentHero(13, 3, c.opponentLevel)});
        ASSERT_NE(enter(), nullptr);
        ASSERT_TRUE(challenge());
        strongGates();
        if (c.clock) {
            for (const Units* team : {&screen_->myNPCList, &screen_->enNPCList}) {
                for (const auto& f : *team) f->buffState |= 0x1;  // nobody moves
            }
            screen_->topLayer->fightTime = PVP_MAX_TIME - 1000;
        }
        ASSERT_TRUE(fightEnds());
        EXPECT_FALSE(screen_->isWin);
        if (c.clock) EXPECT_EQ(screen_->topLayer->timeLabel->getString(), "0:00");
        else EXPECT_TRUE(screen_->myNPCList.empty());
        ASSERT_TRUE(resultShown());
        const auto sent = reports();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].field("p2"), "0");
        leave();
    }
}

TEST_F(PvpScreenTest, SkillsFireFromTheButtonsAndTheOpponentCastsByItself) {
    // The thunder lord summons: his skill is ready whenever his rage is full.
    userDB->updateData("insert into my_fight_npc(id,star,hp_lvl,atk_lvl,def_lvl,tx_lvl) values(12,1,1,1,1,1)");
    pvpSetting.pvp_atk_f_n_list = "12,4|3,1";
    offer({opponentHero(12, 4, 1)});
    ASSERT_NE(enter(), nullptr);
    ASSERT_TRUE(challenge());
    strongGates();
    FightNPC_PVP* rival = screen_->enNPCList.front().get();
    rival->nq = ATK_NPC_NQ_MAX_NUM;
    ASSERT_TRUE(pumpUntil([&] { return screen_->isInJNNPCMap(rival); }, 120)) << "the opponent casts";
    ASSERT_TRUE(pumpUntil([&] { return screen_->skillPause.jnNPCMap.empty(); }, 600));
    // A hero with full rage: its button lights, and a tap casts.
    FightBS_PVP* button = nullptr;
    for (const auto& b : screen_->downLayer->bsList) {
        if (b->bsNPC && b->bsNPC->npcInfo.id == 12) button = b.get();
    }
    ASSERT_NE(button, nullptr);
    FightNPC_PVP* hero = button->bsNPC.get();
    hero->nq = ATK_NPC_NQ_MAX_NUM;
    ASSERT_TRUE(pumpUntil([&] { return button->isNQ && screen_->skillPause.jnNPCMap.empty(); }, 120));
    const engine::Rect r = button->bsRect;
    const Vec2 at = screen_->downLayer->convertToWorldSpace(Vec2(r.getMidX(), r.getMidY()));
    ASSERT_TRUE(tapAt(at));
    EXPECT_TRUE(screen_->isInJNNPCMap(hero));
    EXPECT_EQ(hero->nq, 0);
}

TEST_F(PvpScreenTest, TheSkillPauseHoldsTheFieldUntilTheLastCasterEnds) {
    offer({opponentHero(12, 4, 1), opponentHero(12, 1, 1)});
    ASSERT_NE(enter(), nullptr);
    ASSERT_TRUE(challenge());
    strongGates();
    FightNPC_PVP* first = screen_->enNPCList[0].get();
    FightNPC_PVP* second = screen_->enNPCList[1].get();
    FightNPC_PVP* hero = screen_->myNPCList[0].get();
    screen_->touchJN(first);
    EXPECT_TRUE(screen_->skillPause.isJNPause);
    EXPECT_TRUE(screen_->skillPause.blackMask->isVisible());
    EXPECT_TRUE(hero->isPaused()) << "the rest of the field stops";
    EXPECT_FALSE(first->isPaused());
    EXPECT_TRUE(first->isJN);
    screen_->touchJN(second);
    EXPECT_FALSE(second->isPaused()) << "a second caster moves at once";
    screen_->touchJNEnd(first);
    EXPECT_TRUE(first->isPaused()) << "the first waits, still, while the second casts";
    EXPECT_TRUE(screen_->skillPause.isJNPause);
    const float x = hero->getPositionX();
    step(kFrame, 10);
    EXPECT_FLOAT_EQ(hero->getPositionX(), x) << "nobody else acts";
    screen_->touchJNEnd(second);
    EXPECT_FALSE(screen_->skillPause.isJNPause);
    EXPECT_FALSE(screen_->skillPause.blackMask->isVisible());
    EXPECT_FALSE(hero->isPaused());
    EXPECT_FALSE(first->isPaused());
    EXPECT_TRUE(screen_->skillPause.colorNodeList.empty()) << "every tint taken off";
    screen_->touchJNEnd(second);  // not casting: nothing
    // The speed-up multiplies once; slow motion does nothing in the PVP battle.
    screen_->updateGameScaleTime(4);
    screen_->updateGameScaleTime(4);
    EXPECT_FLOAT_EQ(timeScale(), 1.5f);
    screen_->setGameToJSScale(600);
    EXPECT_FLOAT_EQ(timeScale(), 1.5f);
    screen_->updateGameScaleTime(8);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

TEST_F(PvpScreenTest, TheFormationIsEditedByDragAndByTapThenSite) {
    ASSERT_NE(enter(), nullptr);
    auto heroOn = [&](int site) -> FightNPC_PVP* {
        for (const auto& f : screen_->myNPCList) {
            if (f->siteId == site) return f.get();
        }
        return nullptr;
    };
    auto standPoint = [&](int site) { return screen_->getFightSite(site)->standPoint; };
    auto raised = [&](int site) { return standPoint(site) + Vec2(0, 40); };
    auto settle = [&] {
        return pumpUntil([&] {
            for (const auto& f : screen_->myNPCList) {
                if (f->npcState != FighterState::kSeek) return false;
            }
            return true;
        }, 600);
    };
    FightNPC_PVP* monkey = heroOn(4);
    FightNPC_PVP* archer = heroOn(3);
    ASSERT_NE(monkey, nullptr);
    ASSERT_NE(archer, nullptr);
    ASSERT_TRUE(tap(named(screen_->pvpReady, "pvp_menu_edit_site")));
    testsupport::PlayDriver finger;
    // Onto another hero: the two trade sites.
    ASSERT_TRUE(finger.drag(testsupport::Where(raised(4)), testsupport::Where(raised(3)), 10));
    EXPECT_EQ(monkey->siteId, 3);
    EXPECT_EQ(archer->siteId, 4);
    ASSERT_TRUE(settle());
    EXPECT_EQ(monkey->getPosition(), standPoint(3));
    EXPECT_EQ(archer->getPosition(), standPoint(4));
    // Onto an empty site: it goes there.
    ASSERT_TRUE(finger.drag(testsupport::Where(raised(3)), testsupport::Where(raised(0)), 10));
    EXPECT_EQ(monkey->orderId, 0);
    EXPECT_EQ(monkey->npcState, FighterState::kToOrderedSite);
    // A walking hero dropped on an empty site makes it pulse until it arrives.
    step(kFrame, 2);
    ASSERT_EQ(monkey->siteId, -1);
    ASSERT_TRUE(finger.drag(testsupport::Where(monkey->getPosition() + Vec2(0, 40)), testsupport::Where(raised(6)), 3));
    FightSite_PVP* six = screen_->getFightSite(6);
    EXPECT_TRUE(six->isPulse);
    ASSERT_TRUE(settle());
    step(kFrame, 2);
    EXPECT_EQ(heroOn(6), monkey);
    EXPECT_FALSE(six->isPulse);
    // Tap a hero, then an empty site.
    ASSERT_TRUE(tapAt(raised(4)));
    ASSERT_TRUE(tapAt(raised(8)));
    EXPECT_EQ(archer->orderId, 8);
    ASSERT_TRUE(settle());
    EXPECT_EQ(heroOn(8), archer);
    // The OK: the editor stops once every hero stands.
    ASSERT_TRUE(tap(named(screen_->pvpReady, "pvp_menu_edit_site_ok")));
    step(kFrame, 2);
    EXPECT_FALSE(screen_->pvpReady->siteEditDone);
}

} // namespace
