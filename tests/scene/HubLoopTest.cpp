// The world hub's loop, stamina and currencies: the refill by elapsed time,
// the rolling labels, the stamina purchase in one transaction (exact price,
// shortage, a failed write), the blocker that holds the refill, the
// level-need notice and the two shop entries of the top bar.
#include "HubFixture.h"

#include "net/QuickPayTool.h"
#include "scene/SceneIds.h"
#include "tool/UI_MsgBoxBase.h"

namespace {

using scenetest::HubTest;

class HubLoopTest : public HubTest {
protected:
    // The account's purse and stamina clock, written before the new start.
    void enterWith(int gold, int stamina, int64_t minutesSinceRefill) {
        enterHub([&] {
            game_pc.gold = gold;
            game_pc.tlz = stamina;
            ASSERT_TRUE(Game_Unpack::tbUserData());
            userSetting.m_tlz = 60;
            userSetting.tlz_time = now_;
            ASSERT_TRUE(Game_Unpack::tbUserSetting());
            tlzTime_ = now_;
            now_ += minutesSinceRefill * 60 * 1000;
        });
    }

    std::string stored() {
        std::vector<Game_Result_Data> rows = testsupport::GameDataEnv::rows(userDB, "select gold, tlz from user");
        return rows.empty() ? "" : rows[0].value(0) + "," + rows[0].value(1);
    }

    static std::vector<UI_MsgBox*> boxesOfKind(int kind) {
        std::vector<UI_MsgBox*> out;
        for (UI_MsgBox* box : all<UI_MsgBox>())
            if (box->getKind() == kind) out.push_back(box);
        return out;
    }

    int64_t tlzTime_ = 0;
};

TEST_F(HubLoopTest, StaminaRefillsByTheTimeElapsedWhenTheHubIsBuilt) {
    ASSERT_NO_FATAL_FAILURE(enterWith(0, 50, 20));
    EXPECT_EQ(labelText(UI_World::kLabelTLZTag), "54/60");
    EXPECT_EQ(userSetting.tlz_time, tlzTime_ + 1200 * 1000);
    EXPECT_EQ(firstInt("select tlz from user"), 54);
    EXPECT_EQ(firstInt("select tlz_time from user_setting"), tlzTime_ + 1200 * 1000);
    // The loop's first pass refilled at once, and nothing was left to add.
    EXPECT_EQ(hub()->getTLZTick(), 0);
    EXPECT_EQ(Game_Unpack::getTLZ(), 54);
    // Five more minutes: one point more at the next tick, 15 s later.
    now_ += 5 * 60 * 1000;
    passes(151);
    EXPECT_EQ(Game_Unpack::getTLZ(), 55);
    EXPECT_EQ(labelText(UI_World::kLabelTLZTag), "55/60");
}

TEST_F(HubLoopTest, BuyingStaminaWithExactlyThePriceLeavesNothingAndGoesPastTheCap) {
    ASSERT_NO_FATAL_FAILURE(enterWith(60, 54, 0));
    engine::AudioEngine::getInstance()->clearRecords();
    ASSERT_TRUE(play_.tap("name=menu_pay_tlz"));
    EXPECT_FALSE(played("a_TouchButton"));  // the stamina "+" has no sound of its own
    UI_MsgBox* box = popupOf<UI_MsgBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLocalZOrder(), UI_World::kPopupZ);
    EXPECT_EQ(box->getKind(), UI_MsgBoxBase::KIND_CONTENT_EVENT);
    ASSERT_TRUE(tapBoxOK());
    EXPECT_EQ(game_pc.gold, 0);
    EXPECT_EQ(game_pc.tlz, 114);
    EXPECT_EQ(stored(), "0,114");
    // The labels roll one stamina point a pass and never pass the account.
    passes(1);
    EXPECT_EQ(labelText(UI_World::kLabelTLZTag), "55/60");
    EXPECT_EQ(labelText(UI_World::kLabelGoldTag), "55");
    passes(70);
    EXPECT_EQ(labelText(UI_World::kLabelGoldTag), "0");
    EXPECT_EQ(labelText(UI_World::kLabelTLZTag), "114/60");
}

TEST_F(HubLoopTest, OnePremiumShortOpensTheShortageBoxAndTakesNothing) {
    ASSERT_NO_FATAL_FAILURE(enterWith(59, 54, 0));
    ASSERT_TRUE(play_.tap("name=menu_pay_tlz"));
    ASSERT_TRUE(tapBoxOK());
    step(2);
    // A player who never paid gets the not-enough box, on the hub and tagged as a popup.
    std::vector<UI_MsgBox*> shortage = boxesOfKind(UI_MsgBoxBase::KIND_NO_DATA);
    ASSERT_EQ(shortage.size(), 1u);
    EXPECT_EQ(shortage[0]->getParent(), hub());
    EXPECT_EQ(shortage[0]->getTag(), UI_World::kPopupTag);
    EXPECT_EQ(shortage[0]->getPayCurrency(), 1);
    EXPECT_EQ(shortage[0]->getPayBackScene(), SceneId::kWorld);
    EXPECT_EQ(game_pc.gold, 59);
    EXPECT_EQ(game_pc.tlz, 54);
    EXPECT_EQ(stored(), "59,54");
}

TEST_F(HubLoopTest, APurchaseWhoseWriteFailsTakesNothingAndGivesNothing) {
    ASSERT_NO_FATAL_FAILURE(enterWith(100, 54, 0));
    sql("create trigger refuse_user before update on user begin select raise(abort, 'refused'); end");
    ASSERT_TRUE(play_.tap("name=menu_pay_tlz"));
    ASSERT_TRUE(tapBoxOK());
    EXPECT_EQ(game_pc.gold, 100);
    EXPECT_EQ(game_pc.tlz, 54);
    EXPECT_EQ(Game_Unpack::getGold(), 100);
    EXPECT_EQ(stored(), "100,54");
    sql("drop trigger refuse_user");
    // The next purchase goes through.
    ASSERT_TRUE(play_.tap("name=menu_pay_tlz"));
    ASSERT_TRUE(tapBoxOK());
    EXPECT_EQ(stored(), "40,114");
}

TEST_F(HubLoopTest, TheBlockerHoldsTheRefillButNotTheLabels) {
    ASSERT_NO_FATAL_FAILURE(enterWith(0, 30, 0));
    hub()->updateNoTouchLayer(true);
    now_ += 10 * 60 * 1000;
    game_pc.money += 1000;
    passes(200);  // 20 s: a tick would have fallen due
    EXPECT_EQ(Game_Unpack::getTLZ(), 30);
    EXPECT_EQ(labelText(UI_World::kLabelMoneyTag), std::to_string(game_pc.money));
    hub()->updateNoTouchLayer(false);
    passes(151);
    EXPECT_EQ(Game_Unpack::getTLZ(), 32);
}

TEST_F(HubLoopTest, TheLevelNeedNoticeLeadsToThePartnerHallWithAdvice) {
    ASSERT_NO_FATAL_FAILURE(enterWith(0, 30, 0));
    hub()->tsTZCkNedLvlUp(12);
    UI_MsgBox* box = popupOf<UI_MsgBox>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(tapBoxOK());
    step(1);
    auto* transition = Scene_Loading::fromScene(running());
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->getTargetId(), SceneId::kPartnerHall);
    EXPECT_EQ(transition->getArgA(), 0);
    EXPECT_EQ(transition->getArgB(), 1);
}

TEST_F(HubLoopTest, TheCurrencyEntriesOpenTheShopPagesAndReturnToTheWorld) {
    const std::pair<const char*, int> cases[] = {{"menu_pay_money", 0}, {"menu_pay_gold", 1}, {"menu_cz_t", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        if (!hub()) {
            ASSERT_NO_FATAL_FAILURE(enterWith(0, 30, 0));
        } else {
            ASSERT_TRUE(reenterWorld(0, 0));
        }
        ASSERT_TRUE(play_.tap(std::string("name=") + c.first));
        step(1);
        auto* transition = Scene_Loading::fromScene(running());
        ASSERT_NE(transition, nullptr);
        EXPECT_EQ(transition->getTargetId(), SceneId::kShop);
        EXPECT_EQ(transition->getArgA(), c.second);
        EXPECT_EQ(transition->getArgB(), 10);
        EXPECT_FALSE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    }
}

} // namespace
