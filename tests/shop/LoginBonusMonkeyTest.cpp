// The login bonus's monkeys and drops on the screen: the fall or squat on
// the monkey's own slot, the hop to the prize slot with its scale, the miss
// that wraps round the table, and the drops: whole units per drop, the
// premium drop mirrored, the counters ending at the balances.
#include "LoginBonusFixture.h"

#include "engine/SpriteBatchNode.h"
#include "shop/UI_LB_Drop_Goods.h"

namespace shoptest {
namespace {

class LoginBonusMonkey : public LoginBonusFixture {
protected:
    // The first seed whose next random(1000) is above 700 (or not).
    static long seedFor(bool above700) {
        for (long seed = 1; seed < 1000; ++seed) {
            Tool::seedRandom(seed);
            if ((Tool::random(1000) > 700) == above700) return seed;
        }
        return -1;
    }

    LBMonkey* addMonkey(int delay, int aimed, int prize) {
        LBMonkey* m = LBMonkey::createLBMonkey(delay, aimed, prize);
        if (m) screen_->addChild(m, Scene_Login_Bonus::kMonkeyZ);
        return m;
    }

    // Frames for `seconds`, scaling the monkey each frame as the screen does
    // for the monkeys of its shot.
    static void hopFrames(LBMonkey* m, float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            step();
            m->scaleByHop();
        }
    }

    engine::Vec2 slot(int id) const {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        const LOGIN_BONUS_INFO row = screen_->getLBInfo(id);
        return engine::Vec2(win.width / 2 + row.posx, win.height / 2 + row.posy);
    }

    std::vector<UI_LB_Drop_Goods*> drops() const {
        std::vector<UI_LB_Drop_Goods*> out;
        for (engine::Node* child : screen_->getDropBatch()->getChildren()) {
            if (auto* d = dynamic_cast<UI_LB_Drop_Goods*>(child)) out.push_back(d);
        }
        return out;
    }
};

TEST_F(LoginBonusMonkey, OnItsOwnSlotAMonkeyFallsOverAboveSevenHundredAndSquatsOtherwise) {
    ASSERT_NE(enter(), nullptr);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    for (bool falls : {true, false}) {
        const long seed = seedFor(falls);
        ASSERT_GT(seed, 0);
        Tool::seedRandom(seed);
        LBMonkey* m = addMonkey(500, 3, 3);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->getState(), LBMonkey::kActing);
        EXPECT_EQ(movementOf(m), "tiao");
        EXPECT_FLOAT_EQ(m->getPositionX(), slot(3).x);
        EXPECT_GT(m->getPositionY(), win.height);  // just above the top edge
        EXPECT_FLOAT_EQ(m->getScale(), screen_->getLBInfo(3).tb_sc);
        step(0.5f);
        EXPECT_GT(m->getPositionY(), win.height);  // still waiting out its delay
        step(0.3f + kFrame);
        EXPECT_EQ(m->getPosition(), slot(3));
        EXPECT_FALSE(m->isHopping());
        EXPECT_EQ(movementOf(m), falls ? "shuai" : "dun_e") << seed;
        step(0.6f);
        EXPECT_EQ(movementOf(m), "gaoxing_2");
        step(0.7f);
        EXPECT_EQ(m->getState(), LBMonkey::kCheering);
        EXPECT_EQ(movementOf(m), "gaoxing_1");
        m->removeFromParent();
    }
    EXPECT_TRUE(missing_.empty()) << missing_.front();
}

TEST_F(LoginBonusMonkey, AMissedMonkeyHopsToItsPrizeSlotScalingWithItsHeight) {
    // Slot 1 low and small, slot 2 high and large, slot 3 level with slot 2.
    setPrizeTable({"1,-200,-100,-200,-60,0,0.5,1,'0,100',0", "2,100,100,100,140,0,1.5,1,'0,100',0",
                   "3,300,100,300,140,0,0.8,1,'0,100',0"});
    ASSERT_NE(enter(), nullptr);
    LBMonkey* m = addMonkey(0, 1, 2);
    ASSERT_NE(m, nullptr);
    step(0.3f + kFrame);  // landed on the aimed slot 1
    ASSERT_TRUE(m->isHopping());
    EXPECT_EQ(movementOf(m), "gun");
    EXPECT_EQ(m->getHopStart(), slot(1));
    EXPECT_EQ(m->getHopTarget(), slot(2));
    EXPECT_FLOAT_EQ(m->getStartScale(), 0.5f);
    EXPECT_FLOAT_EQ(m->getEndScale(), 1.5f);
    const float seconds = Tool::getToPointDistance(slot(1), slot(2)) / 1000.0f;
    hopFrames(m, seconds / 2);
    const float t = std::min(1.0f, std::fabs(m->getPositionY() - slot(1).y) / std::fabs(slot(2).y - slot(1).y));
    EXPECT_NEAR(m->getScale(), 0.5f + 1.0f * t, 1e-4);
    EXPECT_GT(m->getScale(), 0.5f);
    hopFrames(m, seconds / 2 + 2 * kFrame);
    EXPECT_FALSE(m->isHopping());
    EXPECT_EQ(m->getPosition(), slot(2));
    EXPECT_EQ(movementOf(m), "shuai");
    EXPECT_FLOAT_EQ(m->getStartScale(), 1.5f);

    // A level hop keeps the scale it has.
    LBMonkey* level = addMonkey(0, 2, 3);
    ASSERT_NE(level, nullptr);
    step(0.3f + kFrame);
    ASSERT_TRUE(level->isHopping());
    hopFrames(level, Tool::getToPointDistance(slot(2), slot(3)) / 1000.0f + 2 * kFrame);
    EXPECT_FALSE(level->isHopping());
    EXPECT_FLOAT_EQ(level->getScale(), 1.5f);
    hopFrames(level, 0.6f);
    EXPECT_FLOAT_EQ(level->getScale(), 1.5f);  // also after landing
}

TEST_F(LoginBonusMonkey, AMissWrapsRoundTheTableAndAnUnknownSlotCountsFromTheFirstRow) {
    ASSERT_NE(enter(), nullptr);
    const std::vector<LOGIN_BONUS_INFO>& table = screen_->getPrizeTable();
    ASSERT_GE(table.size(), 3u);
    const int first = table.front().id, second = table[1].id, last = table.back().id;
    struct Case {
        int from;
        int step;
        int to;
    };
    const Case cases[] = {{first, -1, last}, {last, +1, first}, {first, +1, second}, {second, -1, first},
                          {999, +1, second}, {999, -1, last}};
    for (const Case& c : cases) EXPECT_EQ(screen_->getNextLBInfo(c.from, c.step).id, c.to) << c.from << c.step;
    EXPECT_EQ(screen_->getLBInfo(999).id, first);

    // A monkey aimed one slot before the first prize comes down on the last slot.
    LBMonkey* m = addMonkey(0, screen_->getNextLBInfo(first, -1).id, first);
    ASSERT_NE(m, nullptr);
    step(0.3f + kFrame);
    EXPECT_EQ(m->getHopStart(), slot(last));
    EXPECT_EQ(m->getHopTarget(), slot(first));
}

TEST_F(LoginBonusMonkey, DropsCarryWholeUnitsAndTheCountersEndAtTheBalances) {
    setPrizeTable({"1,0,0,0,0,0,1.0,1,'0,250|1,2|4,12',0"});
    setPurse(1000, 5, 20);
    ASSERT_NE(enter(), nullptr);
    ASSERT_TRUE(fireAt(3.0f));
    EXPECT_EQ(game_pc.money, 1250);
    EXPECT_EQ(game_pc.gold, 7);
    EXPECT_EQ(game_pc.tlz, 32);
    ASSERT_TRUE(waitFor(Phase::Result, 600));
    // 250 coins make 2 drops, 2 premium 2 drops, 12 stamina 2 drops.
    EXPECT_EQ(screen_->getPendingDrops(), 6);
    ASSERT_TRUE(waitFor(Phase::Idle, 600));
    step();
    std::vector<UI_LB_Drop_Goods*> falling = drops();
    ASSERT_EQ(falling.size(), 3u);  // one of each kind a frame
    for (UI_LB_Drop_Goods* d : falling) {
        const bool premium = d->getKind() == UI_LB_Drop_Goods::kPremium;
        EXPECT_FLOAT_EQ(d->getScaleX(), premium ? -0.75f : 1.0f) << d->getKind();
        EXPECT_FLOAT_EQ(d->getScaleY(), premium ? 0.75f : 1.0f) << d->getKind();
        EXPECT_EQ(d->getAnimationId(), d->getKind());
        EXPECT_EQ(d->getLocalZOrder(),
                  static_cast<int>(engine::Director::getInstance()->getWinSize().height - d->getContentSize().height / 2));
    }
    step();
    EXPECT_EQ(drops().size(), 6u);
    EXPECT_EQ(screen_->getPendingDrops(), 0);
    EXPECT_EQ(screen_->getFlyingDrops(), 6);

    // Each landed drop counts its unit; the last one settles the counters on
    // the balances, which hold the odd 50 coins and 2 stamina too.
    int lastMoneyTarget = screen_->getMoneyTarget();
    bool sawDropCounted = false;
    for (int i = 0; i < 600 && screen_->getFlyingDrops() > 0; ++i) {
        step();
        if (screen_->getFlyingDrops() > 0 && screen_->getMoneyTarget() == lastMoneyTarget + 100) sawDropCounted = true;
        lastMoneyTarget = screen_->getMoneyTarget();
    }
    EXPECT_TRUE(sawDropCounted);
    EXPECT_EQ(screen_->getFlyingDrops(), 0);
    EXPECT_TRUE(drops().empty());
    EXPECT_EQ(screen_->getMoneyTarget(), 1250);
    EXPECT_EQ(screen_->getGoldTarget(), 7);
    EXPECT_EQ(screen_->getTLZTarget(), 32);
    step(kFrame, 120);
    EXPECT_EQ(screen_->getCoinLabel()->getString(), "1250");
    EXPECT_EQ(screen_->getStaminaLabel()->getString(), TextFormat::format("%i/%i", {32, userSetting.m_tlz}));
}

TEST_F(LoginBonusMonkey, ADropOfAKindWithoutCounterStaysWhereItLandedAndAMissingFrameMakesNone) {
    ASSERT_NE(enter(), nullptr);
    EXPECT_EQ(UI_LB_Drop_Goods::createGoods(4), nullptr);  // no such frame
    UI_LB_Drop_Goods* other = UI_LB_Drop_Goods::createGoods(7);
    ASSERT_NE(other, nullptr);
    screen_->getDropBatch()->addChild(other);
    ASSERT_EQ(other->getParent(), screen_->getDropBatch());  // the drop frames share the batch's texture
    step(1.5f);
    const engine::Vec2 landed = other->getPosition();
    step(1.0f);
    EXPECT_EQ(other->getPosition(), landed);
    EXPECT_EQ(other->getParent(), screen_->getDropBatch());
}

} // namespace
} // namespace shoptest
