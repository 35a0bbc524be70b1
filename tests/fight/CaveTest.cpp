// The caves of a battle screen: money by the tens as their HP falls, crack
// stages, the hit tint and shake, coins dropped one a frame, the highlight
// and the attack points.
#include "FightFixture.h"

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AudioEngine.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"

#include "copy/UI_Copy_TopLayer.h"
#include "copy/UI_Fight_Drop_Goods.h"
#include "fight/FightDoor.h"
#include "tool/ColorTintMap.h"

namespace fighttest {
namespace {

using engine::Vec2;

// Each test builds the real screen with start() and then hits either a door the screen already has
// or one made by cave() with known HP and money. The screen is shared within a test, so money paid
// by one cave is still counted when the next one is hit.
class CaveTest : public FightTest {
protected:
    // A cave of exact HP and money on the screen's map layer.
    FightDoor* cave(int hp, int money, int lane = 1) {
        // The new cave borrows the rectangle and exit point of the screen's own door of that lane,
        // so it stands in the same place as that door. It has to be added to the map layer here,
        // because creating it does not put it on the screen.
        FightDoor* d = FightDoor::createFightDoor(lane, 1, screen->getFightDoor(lane)->doorRect,
                                                  screen->getFightDoor(lane)->outPoint, hp, money);
        screen->mapLayer->addChild(d, 10);
        return d;
    }
    int money() const { return screen->topLayer->money; }
    // Counts the children of the batch, so tests compare it with a value read beforehand instead
    // of expecting a fixed number.
    size_t coinsOnField() const { return screen->dropBatch->getChildrenCount(); }
};

TEST_F(CaveTest, BuiltOnTheMapWithItsSeal) {
    start();
    FightDoor* d = screen->getFightDoor(0);
    ASSERT_NE(d->doorSprite, nullptr);
    EXPECT_EQ(d->doorSprite->getResourceName(), "c_map_cave_1.png");
    const engine::Size s = d->doorSprite->getContentSize();
    // The picture is placed by its centre: half its size is added to the corner (949, 353), then
    // the result is shifted 5 left and 25 down. A picture of another size moves doorPos, but not
    // that corner.
    EXPECT_EQ(d->doorPos, Vec2(949 + s.width / 2 - 5, 353 + s.height / 2 - 25));
    ASSERT_NE(d->doorTSSprite, nullptr);
    EXPECT_FALSE(d->doorTSSprite->isVisible());
    EXPECT_FALSE(d->psArmature->isVisible());
    EXPECT_EQ(d->fyArmature->getParent(), screen->uiLayer);
    EXPECT_EQ(d->fyArmature->getAnimation()->getCurrentMovementID(), "e");
    // An untouched cave has stage -1, because 0 is already the first crack.
    EXPECT_EQ(d->psIdx, -1);
    EXPECT_FLOAT_EQ(d->dropPro, 1.0f);
}

TEST_F(CaveTest, PaysInTensAsItsHealthFalls) {
    start();
    // With 1000 HP and 100 money, one tenth of the HP is worth ten coins. The hit of 450 has
    // earned 45, of which 40 is paid at once and counted as 4 pending coin pictures; the last 5
    // waits until more HP is lost.
    FightDoor* d = cave(1000, 100);
    EXPECT_TRUE(d->atkDoor(450));  // to 55 %
    EXPECT_EQ(money(), 40);
    EXPECT_EQ(d->dropMoneyNum, 4);
    // The return value tells whether the cave still stands. The damage is cut to the HP left, so
    // hp ends at 0 and the payment stops at the cave's own 100.
    EXPECT_FALSE(d->atkDoor(5000));  // beyond the HP left
    EXPECT_EQ(d->hp, 0);
    EXPECT_EQ(money(), 100);
    // Money that does not fill a ten is not paid, even when the cave falls: 95 gives 90, on top of
    // the 100 from the first cave.
    FightDoor* odd = cave(1000, 95, 2);
    EXPECT_FALSE(odd->atkDoor(1000));
    EXPECT_EQ(money(), 100 + 90);
    // With no money to share out, the same hits must leave both the player's money and the pending
    // coins unchanged.
    FightDoor* none = cave(1000, 0, 0);
    EXPECT_TRUE(none->atkDoor(0));  // a hit of nothing still tints and shakes
    EXPECT_TRUE(none->isAddColor);
    EXPECT_GT(none->doorSprite->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(none->atkDoor(1000));
    EXPECT_EQ(money(), 190);
    EXPECT_EQ(none->dropMoneyNum, 0);
}

TEST_F(CaveTest, CrackStagesAndTheShatter) {
    start();
    FightDoor* d = cave(1000, 100);
    // Damage adds up from row to row, leaving 900, 800, 600, 599, 200 and 199 HP. The pairs
    // 600/599 and 200/199 pin the limits: exactly 60 % and 20 % still belong to the milder stage,
    // and one HP less moves on. The movement name is the stage plus one.
    struct Step {
        int damage;
        int stage;
        const char* movement;
    } steps[] = {{100, -1, ""}, {100, 0, "1"}, {200, 0, "1"}, {1, 1, "2"}, {399, 1, "2"}, {1, 2, "3"}};
    for (const Step& s : steps) {
        EXPECT_TRUE(d->atkDoor(s.damage));
        EXPECT_EQ(d->psIdx, s.stage) << d->hp;
        EXPECT_EQ(d->psArmature->isVisible(), s.stage >= 0) << d->hp;
        EXPECT_EQ(d->psArmature->getAnimation()->getCurrentMovementID(), s.movement) << d->hp;
    }
    // The last blow finds 199 HP. The door picture and its seal are hidden within the call, while
    // the shatter plays on and hides its armature when it ends, hence the wait.
    EXPECT_FALSE(d->atkDoor(1000));
    EXPECT_EQ(d->psArmature->getAnimation()->getCurrentMovementID(), "4");
    EXPECT_FALSE(d->doorSprite->isVisible());
    EXPECT_FALSE(d->fyArmature->isVisible());
    ASSERT_TRUE(harness->waitFor([&] { return !d->psArmature->isVisible(); }, 60, "the shatter to end"));
    // A single hit from full to nothing plays only the shatter.
    FightDoor* once = cave(1000, 100, 2);
    EXPECT_FALSE(once->atkDoor(1000));
    // The shatter is not recorded as a crack stage, so psIdx keeps the value it had before the
    // blow, here -1.
    EXPECT_EQ(once->psIdx, -1);
    EXPECT_EQ(once->psArmature->getAnimation()->getCurrentMovementID(), "4");
}

TEST_F(CaveTest, QuickHitsKeepOneTintUntilTheLastShakeEnds) {
    start();
    FightDoor* d = cave(1000, 100);
    // Hits come 3 frames, or 0.05 s, apart, which is shorter than the shake of 0.08 s, so a new
    // hit lands while the previous shake is still running.
    d->atkDoor(10);
    frames(3);
    d->atkDoor(10);
    frames(3);
    d->atkDoor(10);
    ColorTintMap::Tints* tints = addColorMap.find(d->doorSprite);
    ASSERT_NE(tints, nullptr);
    EXPECT_EQ(tints->size(), 1u);
    // A new hit starts from doorPos again. If it started from the shaken position, quick hits
    // would add up their offsets and the cave would drift.
    EXPECT_EQ(d->doorSprite->getPosition(), d->doorPos);
    // The second hit's shake would have ended 2 frames after the third hit. The tint surviving 4
    // frames shows that an interrupted shake does not take the tint away from the one that
    // replaced it.
    frames(4);  // 0.067 s after the last hit
    EXPECT_TRUE(d->isAddColor);
    frames(1);  // 0.083 s: the shake of 0.08 s is over
    EXPECT_FALSE(d->isAddColor);
    // The map is asked again because removing the tint may drop the whole entry, after which the
    // earlier pointer could not be used. A missing entry and an empty one are both accepted.
    tints = addColorMap.find(d->doorSprite);
    EXPECT_TRUE(tints == nullptr || tints->empty());
    EXPECT_EQ(d->doorSprite->getPosition(), d->doorPos);
}

TEST_F(CaveTest, PendingCoinsDropOneAFrame) {
    start();
    FightDoor* d = cave(1000, 100);
    d->atkDoor(300);
    // 300 of 1000 HP is 30 % of 100 money, so three tens are pending. The money itself was paid by
    // the hit; what follows concerns the pictures.
    ASSERT_EQ(d->dropMoneyNum, 3);
    const size_t before = coinsOnField();
    // The method is called directly, without running frames, so one call stands for one frame.
    // Calls 1 to 3 add a coin each, and the fourth finds nothing pending and must add none.
    for (int i = 1; i <= 4; ++i) {
        d->checkDropMoney(1.0f / 60);
        EXPECT_EQ(coinsOnField(), before + std::min(i, 3)) << i;
    }
    EXPECT_EQ(d->dropMoneyNum, 0);
    // The last child is taken as the newest coin. The cast also proves that the batch holds a drop
    // object and not a plain sprite.
    auto* coin = dynamic_cast<UI_Fight_Drop_Goods*>(screen->dropBatch->getChildren().back());
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->dropKind, 7);
    EXPECT_EQ(coin->getResourceName(), "DropGoods_7_1.png");
    EXPECT_EQ(coin->dropPoint, d->outPoint + Vec2(0, coin->getContentSize().height / 2));
}

TEST_F(CaveTest, Highlight) {
    start();
    FightDoor* d = screen->getFightDoor(1);
    d->showOnceTS();
    EXPECT_TRUE(d->doorTSSprite->isVisible());
    // 13 frames are about 0.22 s, enough for the brief highlight to switch itself off.
    frames(13);
    EXPECT_FALSE(d->doorTSSprite->isVisible());
    // showTS() holds the highlight until hiddenTS(). A brief highlight asked for meanwhile must
    // not start a timer that ends the held one.
    d->showTS();
    d->showOnceTS();
    frames(13);
    EXPECT_TRUE(d->doorTSSprite->isVisible());  // held on by the drag
    d->hiddenTS();
    EXPECT_FALSE(d->doorTSSprite->isVisible());
    // A second brief highlight restarts the wait.
    d->showOnceTS();
    // The two waits of 8 frames make 16 since the first request, past the 13 that end a brief
    // highlight, yet it is still lit. The next 5 frames bring the second request to 13, and it
    // goes out.
    frames(8);
    d->showOnceTS();
    frames(8);
    EXPECT_TRUE(d->doorTSSprite->isVisible());
    frames(5);
    EXPECT_FALSE(d->doorTSSprite->isVisible());
}

TEST_F(CaveTest, AttackPointsShareTheCave) {
    start();
    FightDoor* d = screen->getFightDoor(1);
    FightNPC* asking = make(3, 1, Vec2(700, d->outPoint.y + 40));
    // The second argument is the point the unit already has, with -1 for none. When points are
    // free, the answer is the nearest one, the front of the list that getShortestFX sorts for this
    // unit.
    const int first = d->getDefPointIdx(asking, -1);
    EXPECT_EQ(first, d->getShortestFX(asking, {6, 8, 7, 9, 10}).front());
    EXPECT_EQ(d->getDefPointIdx(asking, first), first);  // free: arrived
    // Five other attackers of this cave hold every point.
    std::vector<int> points = {6, 7, 8, 9, 10};
    // Points are held in two ways, and both must count: 6, 8 and 10 through defPointFx, 7 and 9
    // through atkPointFx with isAtkPoint set. Order 1 matches the lane of this cave, and state 11
    // makes the unit count as an attacker.
    for (size_t i = 0; i < points.size(); ++i) {
        FightNPC* other = make(6, 1, Vec2(800, 200 + 10 * i));
        other->orderId = 1;
        other->npcState = 11;
        if (i % 2) {
            other->isAtkPoint = true;
            other->atkPointFx = points[i];
        } else {
            other->defPointFx = points[i];
        }
    }
    EXPECT_EQ(d->getDefPointIdx(asking, first), first);  // all taken: it keeps the one it asked with
    EXPECT_EQ(d->getDefPointIdx(asking, 8), 8);
    // Attackers of another cave, dead or in another state do not hold points.
    for (auto& u : screen->myNPCList) {
        // Leaving state 11 is enough to release point 8, although the unit's defPointFx still says
        // 8. The asking unit is skipped so that its own state is not touched.
        if (u.get() != asking && u->defPointFx == 8) u->npcState = 12;
    }
    // It asked with 9, which is still held, and is moved to 8, now the one free point.
    EXPECT_EQ(d->getDefPointIdx(asking, 9), 8);
}

TEST_F(CaveTest, HitSoundsAndShatterSound) {
    start();
    FightDoor* d = cave(1000, 100);
    // Building the screen and the cave may already have played sounds, so the records are emptied
    // just before the hits.
    engine::AudioEngine::getInstance()->clearRecords();
    d->atkDoor(200);
    d->atkDoor(2000);
    std::vector<std::string> effects;
    for (const auto& r : engine::AudioEngine::getInstance()->records()) {
        if (r.call == "playEffect") effects.push_back(r.path);
    }
    // The order matters as well as the names. Both hits cost enough HP to pay tens, so the coin
    // sound leads each time; the deadly hit then plays the shatter in place of the ordinary hit
    // sound.
    EXPECT_EQ(effects, (std::vector<std::string>{"DUV_QOV_RPG/SE/f_DropGoods.mp3", "DUV_QOV_RPG/SE/f_AtkShanDong.mp3",
                                                 "DUV_QOV_RPG/SE/f_DropGoods.mp3",
                                                 "DUV_QOV_RPG/SE/f_ShanDongPoSui.mp3"}));
}

}  // namespace
}  // namespace fighttest
