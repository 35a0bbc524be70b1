// After a PVP fight's end no control acts: the hero buttons stand (their
// rage bars fill no more, none lights up) and a finger put down on the speed
// button during the fight and lifted after its end leaves the speed alone.
#include "PvpScreenFixture.h"

#include "engine/Sprite.h"
#include "engine/TouchInput.h"

#include "data/GameGlobal.h"
#include "pvp/FightPieces_PVP.h"
#include "pvp/UI_PVP_DownLayer.h"
#include "pvp/UI_PVP_TopLayer.h"

namespace {

using engine::Vec2;
using pvptest::opponentHero;

class PvpFightEndTest : public pvptest::PvpScreenFixture {};

TEST_F(PvpFightEndTest, TheHeroButtonsAndTheSpeedStandOnceTheFightIsOver) {
    offer({opponentHero(3, 5, 1)});
    ASSERT_NE(enter(), nullptr);
    ASSERT_TRUE(challenge());
    strongGates();
    ASSERT_FALSE(screen_->downLayer->bsList.empty());
    FightBS_PVP* button = screen_->downLayer->bsList.front().get();
    FightNPC_PVP* hero = button->bsNPC.get();
    ASSERT_NE(hero, nullptr);
    hero->nq = 24;
    ASSERT_TRUE(pumpUntil([&] { return button->showNQ == 24; }, 60));
    const engine::Rect r = screen_->topLayer->speedRect();
    const Vec2 speed = engine::TouchInput::windowPoint(
        screen_->topLayer->convertToWorldSpace(Vec2(r.getMidX(), r.getMidY())));
    ASSERT_TRUE(engine::TouchInput::began(7, speed.x, speed.y));

    // Full rage in the frame the fight ends: the bar keeps what it showed.
    hero->nq = ATK_NPC_NQ_MAX_NUM;
    screen_->fightOver(true);
    for (int i = 0; i < 30; ++i) step();
    EXPECT_EQ(button->showNQ, 24);
    EXPECT_FALSE(button->isNQ);
    engine::TouchInput::ended(7, speed.x, speed.y);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(screen_->topLayer->speedNormal->isVisible());
    ASSERT_TRUE(resultShown());
    EXPECT_EQ(button->showNQ, 24);
}

} // namespace
