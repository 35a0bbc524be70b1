// The stage screen's side of the fight: the start, the frame driver's unit
// steps, enemies fading in from the right, the screen shake, hits on caves
// and the fight numbers.
#include "FightFixture.h"

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/SpriteBatchNode.h"

#include "copy/UI_Copy_TopLayer.h"
#include "fight/FightDoor.h"

namespace fighttest {
namespace {

using engine::Vec2;

class StageDriverTest : public FightTest {};

TEST_F(StageDriverTest, TheStartBringsTheBarsInAndFieldsTheTeam) {
    start();
    FightNPC* smith = hero(3, 4);
    // HP is lowered and its bar hidden beforehand so that the refill and the bar's return checked
    // below can only come from the start itself.
    smith->npcInfo.hp = 10;
    smith->hpBg->setVisible(false);
    EXPECT_FALSE(screen->isScheduled("mainThread"));
    screen->readyFight();
    EXPECT_TRUE(screen->beginArm->isVisible());
    EXPECT_EQ(screen->gameState, BattleState::kBefore);
    for (const auto& entry : screen->armResMap) EXPECT_EQ(entry.second, 1) << entry.first;
    ASSERT_TRUE(
        harness->waitFor([&] { return screen->gameState == BattleState::kFighting; }, 120, "the start animation"));
    EXPECT_EQ(smith->getHP(), smith->getMaxHP());
    EXPECT_EQ(smith->showHP, smith->getMaxHP());
    EXPECT_TRUE(smith->hpBg->isVisible());
    EXPECT_EQ(screen->fightNPCNum, 1);
    EXPECT_TRUE(screen->isScheduled("mainThread"));
    // The start animation is over by now, but its node stays on the screen for a while; the 90
    // frames that follow let the bars slide into place and the node go.
    EXPECT_EQ(screen->npcInArm, nullptr);
    frames(90);
    EXPECT_EQ(screen->topLayer->getPosition(), Vec2(0, 0));
    EXPECT_EQ(screen->beginArm, nullptr);
    EXPECT_EQ(screen->otherLayer->getChildByName("KaiShi"), nullptr) << "the start animation is gone";
}

TEST_F(StageDriverTest, EnemiesFadeInFromTheRightAndWaitTheirFirstSecondAndAHalf) {
    start();
    bystander();
    ASSERT_TRUE(startFight());
    FightNPC* wolf = make(577, -1, outPoint(1));
    const Vec2 from = wolf->getPosition();
    const float right = screen->fightRect.getMaxX();
    // The stretch over which an enemy fades in, from the field's right edge to the point where its
    // opacity reaches 0.
    const float span = screen->winSize.width / 2 + fNPCPosx - right;
    // Integer division gives 93 frames; counted at 16 ms each they make 1488 ms, the last frame
    // still inside the wait of 1500 ms.
    frames(1500 / 16);
    EXPECT_EQ(wolf->getPosition(), from) << "outside the field it waits its first 1500 ms";
    bool fadedIn = false;
    for (int i = 0; i < 200 && !wolf->isInFight; ++i) {
        frames(1);
        const float x = wolf->getPositionX();
        // The unit may enter the field during this very frame. It is then fully opaque and no
        // longer right of the edge, so the checks below would not hold for it.
        if (wolf->isInFight) break;
        EXPECT_GT(x, right);
        // Opacity falls linearly with the distance from the edge: 255 at the edge, 127 halfway
        // along the span and 0 at its end. The cast cuts the fraction, and the lower bound of 0
        // covers positions further out.
        EXPECT_EQ(wolf->npcArmature->getOpacity(),
                  std::max(0, static_cast<int>(255.0f - (x - right) * 255.0f / span)));
        fadedIn = fadedIn || wolf->npcArmature->getOpacity() > 0;
    }
    // Without this the loop could pass on a unit that stayed at opacity 0 until it jumped into the
    // field.
    EXPECT_TRUE(fadedIn);
    ASSERT_TRUE(wolf->isInFight);
    EXPECT_LE(wolf->getPositionX(), right);
    EXPECT_EQ(wolf->npcArmature->getOpacity(), 255);
    EXPECT_EQ(wolf->armatureID, 17) << "it walks left";
}

TEST_F(StageDriverTest, TheMapShakesOnACriticalHit) {
    start();
    // The shake lasts five frames at most: one to see the layer moved off its origin, four more to
    // see it back at exactly (0, 0).
    screen->windowShock(3, true);
    frames(1);
    EXPECT_LT(screen->mapLayer->getPositionX(), 0.0f);
    EXPECT_GT(screen->mapLayer->getPositionY(), 0.0f);
    frames(4);
    EXPECT_EQ(screen->mapLayer->getPosition(), Vec2(0, 0));
    // A critical hit with a shake index shakes, mirrored for a defender
    // facing left.
    FightNPC* wolf = make(577, 0, Vec2(700, 300));
    // The unit is placed straight inside the field instead of walking in, so the flag is set by
    // hand.
    wolf->isInFight = true;
    wolf->reduceHp(100, 0.0f, 1, true, 0, true, true, 0.0f, 0, nullptr);
    frames(1);
    EXPECT_LT(screen->mapLayer->getPositionX(), 0.0f);
    EXPECT_EQ(screen->mapLayer->getPositionY(), 0.0f);
    frames(4);
    // The same hit as above except for the fourth argument, which is what makes it critical.
    wolf->reduceHp(100, 0.0f, 1, false, 0, true, true, 0.0f, 0, nullptr);
    frames(1);
    EXPECT_EQ(screen->mapLayer->getPosition(), Vec2(0, 0)) << "no shake without a critical hit";
}

TEST_F(StageDriverTest, HeroesHitACaveOnlyInBonusTime) {
    start();
    FightDoor* cave = screen->getFightDoor(1);
    ASSERT_NE(cave, nullptr);
    const int full = cave->hp;
    // A direct call takes HP although bonus time is off: that condition belongs to the hero's
    // order, not to atkDoor.
    screen->atkDoor(1, 50);
    EXPECT_EQ(cave->hp, full - 50);
    FightNPC* smith = hero(3, 5);
    ASSERT_TRUE(startFight());
    // State 11 with orderId 1 is the order to strike cave 1.
    smith->npcState = 11;
    smith->orderId = 1;
    frames(2);
    EXPECT_EQ(smith->npcState, 0) << "without bonus time the order is dropped";
    screen->isBonusTime = true;
    // The order was dropped above, so it is given again, this time with bonus time on.
    smith->npcState = 11;
    smith->orderId = 1;
    // The direct hit already took 50, so a drop below full - 50 proves a strike by the hero.
    ASSERT_TRUE(harness->waitFor([&] { return cave->hp < full - 50; }, 900, "a strike on the cave"));
    EXPECT_TRUE(smith->isAtkPoint);
    EXPECT_GE(smith->atkPointFx, 6);
    // A broken cave takes no more hits and the order moves to a standing one.
    screen->atkDoor(1, cave->hp);
    EXPECT_EQ(cave->hp, 0);
    screen->atkDoor(1, 50);
    EXPECT_EQ(cave->hp, 0);
    ASSERT_TRUE(harness->waitFor([&] { return smith->orderId != 1; }, 60, "a new cave"));
    // The wait ends on any value but 1, so this makes sure the new order names one of the two
    // other caves.
    EXPECT_TRUE(smith->orderId == 0 || smith->orderId == 2);
}

TEST_F(StageDriverTest, FightNumbersRiseAndGo) {
    start();
    FightNPC* smith = hero(3, 4);
    ASSERT_TRUE(startFight());
    smith->addFightNum(-25, 0, 0.0f);
    ASSERT_EQ(screen->numBatch->getChildrenCount(), 1u);
    auto* number = screen->numBatch->getChildren().front();
    // Read before another frame runs, while the number is still where it was put: 40 points above
    // the unit's body.
    EXPECT_EQ(number->getPosition().y, smith->getPositionY() + smith->bodyHeight + 40.0f);
    // The order falls as the height grows, so a number lower on the screen is drawn in front of a
    // higher one.
    EXPECT_EQ(number->getLocalZOrder(), static_cast<int>(screen->winSize.height - number->getPositionY()));
    ASSERT_TRUE(harness->waitFor([&] { return screen->numBatch->getChildrenCount() == 0; }, 120, "the number to go"));
}

} // namespace
} // namespace fighttest
