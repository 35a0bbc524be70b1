// A whole stage played headless with the finger: the storyteller, the team
// picked on the field, the start button, a hero dragged onto an enemy, a
// portrait tapped at full rage, and the battle played to its end.
#include <gtest/gtest.h>

#include "engine/NodeDump.h"
#include "engine/Sprite.h"
#include "engine/TouchInput.h"

#include "../fight/FightFixture.h"
#include "PlayDriver.h"
#include "copy/UI_Copy.h"
#include "copy/UI_Copy_DownLayer.h"
#include "copy/UI_Dialog.h"
#include "copy/UI_Fight_Cho.h"
#include "fight/FightBS.h"
#include "fight/FightNPC.h"
#include "tool/UI_TV.h"

using engine::Vec2;

namespace {

class PickPlayTest : public fighttest::FightTest {};

TEST_F(PickPlayTest, AStageIsPlayedFromTheStoryToItsEndByTouch) {
    testsupport::BattleHarness::Options o;
    for (int id : {3, 4, 5, 7})
        o.userSql.push_back("insert into my_fight_npc(id,hp_lvl,atk_lvl,def_lvl,tx_lvl) values(" + std::to_string(id) +
                            ",30,30,30,30)");
    o.userSql.push_back("insert or replace into user_ck(id,star,state) values(1,3,2)");
    o.userSql.push_back("insert or replace into user_ck(id,star,state) values(2,0,1)");
    harness.reset(new testsupport::BattleHarness(o));
    for (USER_HELP_INFO& u : userHelpInfoList) u.state = 1;
    ASSERT_TRUE(harness->enterStage(2, false));
    screen = harness->battle();
    ASSERT_NE(screen, nullptr);
    testsupport::PlayDriver play;

    // The story, one tap a line, then the pick.
    ASSERT_TRUE(play.waitForNode("type=UI_Dialog", 5));
    for (int i = 0; i < 12 && play.find("type=UI_Dialog"); ++i) {
        ASSERT_TRUE(play.tap(Vec2(568, 200)));
        ASSERT_TRUE(play.waitFrames(10));
    }
    UI_Fight_Cho* pick = screen->fightCho;
    ASSERT_NE(pick, nullptr);
    ASSERT_TRUE(harness->waitFor([&] { return pick->isShown(); }, 400, "the pick to open"));

    // Two heroes from the list, then start.
    UI_TV* list = pick->helpPickTV();
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* cell = list->getCell(i);
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(play.tap(cell->convertToWorldSpace(Vec2(cell->getContentSize().width / 2,
                                                             cell->getContentSize().height / 2))));
    }
    ASSERT_EQ(screen->myNPCList.size(), 2u);
    ASSERT_TRUE(play.waitFrames(2));
    ASSERT_TRUE(play.tap("name=menu_f_sub"));
    ASSERT_TRUE(
        harness->waitFor([&] { return screen->gameState == BattleState::kFighting; }, 60 * 30, "the fight to begin"));
    EXPECT_EQ(engine::NodeDump::findAll<UI_Fight_Cho>(screen).size(), 0u);
    ASSERT_EQ(screen->downLayer->bsList.size(), 2u);

    // The first enemy in the field: a hero is dragged onto it.
    FightNPC* target = nullptr;
    ASSERT_TRUE(harness->waitFor(
        [&] {
            for (const auto& e : screen->enNPCList)
                if (e->isInFight && e->dealState == 0 && e->getPositionX() < screen->fightRect.getMaxX()) target = e.get();
            return target != nullptr;
        },
        60 * 60, "an enemy in the field"));
    FightNPC* hero = screen->myNPCList.front().get();
    ASSERT_TRUE(play.drag(hero->getPosition() + Vec2(0, 20), target->getPosition() + Vec2(0, 20), 6));
    if (target->dealState == 0) {
        EXPECT_EQ(hero->targetNPC.get(), target);
    }

    // Full rage: a portrait is tapped once its hero can strike.
    for (FightBS* b : screen->downLayer->bsList)
        if (b->bsNPC) b->bsNPC->addNQ(ATK_NPC_NQ_MAX_NUM);
    bool fired = false;
    for (int frame = 0; frame < 60 * 30 && !fired && screen->gameState == BattleState::kFighting; ++frame) {
        for (FightBS* b : std::vector<FightBS*>(screen->downLayer->bsList)) {
            FightNPC* caster = b->bsNPC.get();
            if (!caster || !b->isNQ || !caster->checkFightNPCCanBS()) continue;
            ASSERT_TRUE(play.tap(screen->downLayer->convertToWorldSpace(b->bsPos)));
            break;
        }
        ASSERT_TRUE(play.waitFrames(1));
        fired = !screen->skillPause.jnNPCMap.empty();
    }
    EXPECT_TRUE(fired) << "a portrait fires its skill";

    // To the end, and the result comes without a freeze.
    ASSERT_TRUE(
        harness->waitFor([&] { return screen->gameState == BattleState::kOver; }, 60 * 300, "the battle to end"));
    ASSERT_TRUE(play.waitFrames(120));
    EXPECT_TRUE(screen->skillPause.jnNPCMap.empty());
}

} // namespace
