// The server day on the login-bonus screen, against the local game server:
// a later day gives the free shots again and makes a seven-day reward due;
// the same day, an earlier one, 0, a negative or a non-numeric day change
// nothing. The seven-day popup over seven server days by touches: its
// rewards, bar and glow; nothing claimable before the first server day; an
// owned unique item or hero; the evolution tip; a failed write.
#include "LoginBonusFixture.h"

#include <algorithm>

#include "engine/Label.h"
#include "engine/MenuItemSprite.h"
#include "hero/UI_Hunter_Evo.h"

namespace shoptest {
namespace {

// Plays server days against the login-bonus screen and checks what a new day brings: free shots
// and a seven-day reward. A day travels as a time reply through the screen's own request layer,
// changes the settings, and may open the popup, whose claim then changes purse, items, heroes and
// the claim count. Most checks compare memory with the database, since both must agree after a
// claim. Days are yyyymmdd numbers that are compared as integers; the days sent by dayArrives()
// are small additions to this one, which stay inside January and so remain real dates.
constexpr int kDay = 20240101;

// Starts on a day that is already used up: one shot fired, and the reward claimed on kDay. A test
// that wants a reward due must therefore bring a later server day or set the fields itself.
class SevenDayBonus : public LoginBonusFixture {
protected:
    void SetUp() override {
        LoginBonusFixture::SetUp();
        setToday(kDay);  // the device's day; server days are taken near it
        netTimeConfigInfo.serverDay = kDay;
        userSetting.lb_num = 1;
        userSetting.lb_time = kDay;
        userSetting.d7_time = kDay;
        ASSERT_TRUE(Game_Unpack::tbUserSetting());
    }

    // The server's time answer to the screen's own request.
    bool serverTime(const std::string& reply) {
        server_->setReply(NetAct::kServerTime, reply);
        const size_t sent = server_->requestsOf(NetAct::kServerTime).size();
        screen_->getRequestLayer()->sendData(NetAct::kServerTime, NetMode::kSilent);
        return answered(NetAct::kServerTime, sent + 1);
    }

    bool dayArrives(int day) {
        // The device's day moves first, because a server day is only taken when it lies near it.
        setToday(day);
        return serverTime("{\"zev10\":{\"systime\":\"" + std::to_string(day) + "\",\"sRtnTime\":\"360\"}}");
    }

    UI_7D* popup() const { return dynamic_cast<UI_7D*>(screen_->getChildByTag(Scene_Login_Bonus::kSevenDayTag)); }

    int popupCount() const {
        int n = 0;
        // Counts by type over the children, as a lookup by tag returns one node and would not show
        // a second popup.
        for (engine::Node* child : screen_->getChildren()) n += dynamic_cast<UI_7D*>(child) ? 1 : 0;
        return n;
    }

    // Claims by touch and closes the reward box; the box's kind and the
    // texts it showed ("" when no box came).
    std::pair<int, std::string> claim() {
        UI_7D* open = popup();
        // The negative kinds tell failures apart: -1 when there is no popup or its button cannot
        // be touched, -2 when the touch opened no box. A refused claim thus shows up as a wrong
        // kind in the caller's check.
        if (!open || !tap(open->getClaimButton())) return {-1, ""};
        std::vector<UI_MsgBox*> boxes = boxesOf(screen_);
        if (boxes.empty()) return {-2, ""};
        UI_MsgBox* box = boxes.back();
        // Gathered before the OK touch, which closes the box and takes its labels away.
        std::string texts;
        for (engine::Node* child : box->getContentLayer()->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) texts += label->getString() + "|";
        }
        const int kind = box->getKind();
        tap(box->getOkItem());
        step(0.5f);
        return {kind, texts};
    }

    bool analyticsHas(const std::string& text) const {
        const std::vector<std::string> calls = analytics();
        return std::find(calls.begin(), calls.end(), text) != calls.end();
    }

    int count(const std::string& sql) { return firstInt(sql); }
};

TEST_F(SevenDayBonus, ALaterServerDayGivesTheFreeShotsAgainAndOpensThePopupOnce) {
    ASSERT_NE(enter(), nullptr);
    EXPECT_EQ(popup(), nullptr);  // today's reward was claimed
    EXPECT_EQ(movementOf(screen_->getTryIcon(0)), "e");
    EXPECT_EQ(screen_->getTriesLabel()->getString(),
              Tool::getStringFormat("TODAY_LOGIN_BONUS_NED_GOLD", {UserLoginBonusNedGold}));

    // The new day must reset lb_num to 0 in memory and in the table, and the first icon changes
    // from movement e, a used shot, to e_2.
    ASSERT_TRUE(serverTime(fixture("10_next.json")));
    step(kFrame, 2);
    EXPECT_EQ(netTimeConfigInfo.serverDay, kDay + 1);
    EXPECT_EQ(userSetting.lb_num, 0);
    EXPECT_EQ(count("select lb_num from user_setting"), 0);
    EXPECT_EQ(movementOf(screen_->getTryIcon(0)), "e_2");
    EXPECT_EQ(screen_->getTriesLabel()->getString(), Tool::getString("TODAY_LOGIN_BONUS_FREE"));
    ASSERT_EQ(popupCount(), 1);
    EXPECT_EQ(popup()->getLocalZOrder(), Scene_Login_Bonus::kSevenDayZ);
    EXPECT_TRUE(popup()->getClaimButton()->isVisible());

    ASSERT_TRUE(serverTime(fixture("10_next.json")));  // the popup is there: no second one
    step(kFrame, 2);
    EXPECT_EQ(popupCount(), 1);

    // The shot of the new day is free.
    game_pc.gold = 0;
    // The popup has to be gone before the shot is fired. With gold at 0 the shot can only succeed
    // as a free one.
    ASSERT_TRUE(tap(popup()->getCloseButton()));
    step(0.5f);
    ASSERT_EQ(popup(), nullptr);
    ASSERT_TRUE(fireAt(3.0f));
    EXPECT_EQ(userSetting.lb_num, 1);
}

TEST_F(SevenDayBonus, TheSameAnEarlierAZeroANegativeOrANonNumericDayChangeNothing) {
    ASSERT_NE(enter(), nullptr);
    for (const char* reply : {"10_same.json", "10_earlier.json", "10_zero.json", "10_negative.json", "10_text.json"}) {
        ASSERT_TRUE(serverTime(fixture(reply))) << reply;
        step(kFrame, 2);
        EXPECT_EQ(userSetting.lb_num, 1) << reply;
        EXPECT_EQ(userSetting.lb_time, kDay) << reply;
        EXPECT_EQ(count("select lb_num from user_setting"), 1) << reply;
        EXPECT_FALSE(UI_7D::checkCanGet7DBonus()) << reply;
        EXPECT_EQ(popup(), nullptr) << reply;
        EXPECT_EQ(movementOf(screen_->getTryIcon(0)), "e") << reply;
    }
    // The earlier day from the second reply is stored, since it is positive, but it is not later
    // than lb_time or d7_time and so gives nothing. The zero, negative and text replies after it
    // leave it as it was.
    EXPECT_EQ(netTimeConfigInfo.serverDay, 20231231);  // only a positive day is taken
}

TEST_F(SevenDayBonus, SevenServerDaysGiveTheSevenRewardsWithTheBarAndTheGlow) {
    setPurse(0, 0, 10);
    ASSERT_EQ(count("select count(*) from user_goods where gid=68"), 0);
    ASSERT_EQ(count("select count(*) from my_fight_npc where id=1"), 0);
    ASSERT_NE(enter(), nullptr);
    struct Day {
        const char* shown;  // the amount the reward box shows, or "" for an item or a hero
        int money, gold, items, heroes;  // after the claim
        int bar;
    };
    // Totals after each claim: coins go 1000, then 1000 + 6000 = 7000, then 22000, and gold 40,
    // then 40 + 60 = 100. Day 2 gives item 68 and day 7 hero 1. The bar is claims x 100 / 6, cut
    // and held at 100: 16, 33, 50, 66, 83, 100, and 100 again on day 7.
    const Day days[] = {{"+1000", 1000, 0, 0, 0, 16},   {"", 1000, 0, 1, 0, 33},
                        {"+40", 1000, 40, 1, 0, 50},     {"+6000", 7000, 40, 1, 0, 66},
                        {"+60", 7000, 100, 1, 0, 83},    {"+15000", 22000, 100, 1, 0, 100},
                        {"", 22000, 100, 1, 1, 100}};
    for (int i = 0; i < 7; ++i) {
        const Day& d = days[i];
        ASSERT_TRUE(dayArrives(kDay + 1 + i)) << i;
        step(kFrame, 2);
        ASSERT_NE(popup(), nullptr) << i;
        step(0.3f);  // popped in
        EXPECT_TRUE(popup()->getClaimButton()->isVisible()) << i;
        // The glow moves 113 to the right per claimed day, from 338 left of the background's
        // centre on day 1 to 340 right of it on day 7.
        if (popup()->getGlow()) {
            EXPECT_FLOAT_EQ(popup()->getGlow()->getPositionX(),
                            popup()->getBackground()->getPositionX() - 338 + 113 * i) << i;
        }
        const std::pair<int, std::string> box = claim();
        EXPECT_EQ(box.first, UI_MsgBox::KIND_GET_BONUS) << i;
        // An empty string is found in any text, so for days 2 and 7 this line proves nothing; the
        // item and hero counts below do.
        EXPECT_NE(box.second.find(d.shown), std::string::npos) << i << " " << box.second;
        EXPECT_EQ(userSetting.d7_num, i + 1) << i;
        EXPECT_EQ(userSetting.d7_time, kDay + 1 + i) << i;
        EXPECT_EQ(count("select d7_num from user_setting"), i + 1) << i;
        EXPECT_EQ(count("select d7_time from user_setting"), kDay + 1 + i) << i;
        EXPECT_EQ(game_pc.money, d.money) << i;
        EXPECT_EQ(game_pc.gold, d.gold) << i;
        EXPECT_EQ(count("select money from user"), d.money) << i;
        EXPECT_EQ(count("select count(*) from user_goods where gid=68"), d.items) << i;
        EXPECT_EQ(count("select count(*) from my_fight_npc where id=1"), d.heroes) << i;
        EXPECT_FALSE(popup()->getClaimButton()->isVisible()) << i;
        EXPECT_EQ(popup()->getTargetProgress(), d.bar) << i;
        // The target is set at once, but the shown value runs up to it over time, so it is
        // compared only after this step.
        step(2.0f);
        EXPECT_FLOAT_EQ(popup()->getShownProgress(), static_cast<float>(d.bar)) << i;
        EXPECT_FLOAT_EQ(popup()->getBar()->getPercentage(), static_cast<float>(d.bar)) << i;
        EXPECT_TRUE(analyticsHas("event(get_7d, eventKey=" + std::to_string(i + 1) + ")")) << i;
    }
    EXPECT_FALSE(popup()->getGlow()->isVisible());
    EXPECT_FALSE(UI_7D::checkCanGet7DBonus());
    ASSERT_TRUE(dayArrives(kDay + 9));  // nothing is left to claim
    step(kFrame, 2);
    EXPECT_FALSE(popup()->getClaimButton()->isVisible());
    // Called directly because the hidden button cannot be touched: the claim itself must also
    // refuse an eighth reward.
    popup()->getBonus(nullptr);
    EXPECT_EQ(userSetting.d7_num, 7);

    // Opened again after all seven: full bar, no glow, no claim, the text at once.
    ASSERT_TRUE(tap(popup()->getCloseButton()));
    step(0.5f);
    ASSERT_TRUE(tap(screen_->getSevenDayButton()));
    ASSERT_NE(popup(), nullptr);
    EXPECT_FLOAT_EQ(popup()->getShownProgress(), 100.0f);
    EXPECT_EQ(popup()->getGlow(), nullptr);
    EXPECT_FALSE(popup()->getClaimButton()->isVisible());
}

TEST_F(SevenDayBonus, NothingIsClaimableWhileTheServerDayIsUnknown) {
    netTimeConfigInfo.serverDay = 0;
    // With server day 0 neither a player who has not claimed yet nor one with an older claim gets
    // a reward. The popup does not open by itself, so the button opens it below.
    for (int stored : {0, kDay - 5}) {
        userSetting.d7_time = stored;
        EXPECT_FALSE(UI_7D::checkCanGet7DBonus()) << stored;
        ASSERT_NE(enter(), nullptr);
        EXPECT_EQ(popup(), nullptr) << stored;
        ASSERT_TRUE(tap(screen_->getSevenDayButton()));
        ASSERT_NE(popup(), nullptr) << stored;
        EXPECT_FALSE(popup()->getClaimButton()->isVisible()) << stored;
        popup()->getBonus(nullptr);
        EXPECT_EQ(userSetting.d7_num, 0) << stored;
        EXPECT_EQ(game_pc.money, Game_Unpack::getMoney());
        EXPECT_EQ(count("select d7_num from user_setting"), 0) << stored;
    }
}

TEST_F(SevenDayBonus, AnOwnedUniqueItemOrHeroIsNotGivenAgainButTheClaimCounts) {
    ASSERT_TRUE(Game_Unpack::insertUserGoods(68, 0));
    ASSERT_TRUE(Game_Unpack::insertUserFightNPC(1));
    // Level 12 is a mark: if the claim wrote the hero anew, the level would not survive.
    ASSERT_TRUE(userDB->insertData("update my_fight_npc set hp_lvl=12 where id=1"));
    ASSERT_FALSE(Game_Unpack::checkGoodsCanAdd(&npcGoodsInfoMap[68]));
    // The claims so far choose the reward: 1 leads to day 2, item 68, and 6 leads to day 7, hero
    // 1. Both are owned already, yet the count goes on to 2 and 7, so the player is not stuck on
    // that day.
    for (int claimed : {1, 6}) {
        userSetting.d7_num = claimed;
        userSetting.d7_time = kDay;
        netTimeConfigInfo.serverDay = kDay + claimed;
        ASSERT_NE(enter(), nullptr);
        ASSERT_NE(popup(), nullptr) << claimed;
        step(0.3f);
        const std::pair<int, std::string> box = claim();
        EXPECT_EQ(box.first, UI_MsgBox::KIND_GET_BONUS) << claimed;  // the box still shows
        EXPECT_EQ(userSetting.d7_num, claimed + 1) << claimed;
        EXPECT_EQ(count("select count(*) from user_goods where gid=68"), 1) << claimed;
        EXPECT_EQ(count("select count(*) from my_fight_npc where id=1"), 1) << claimed;
        EXPECT_EQ(count("select hp_lvl from my_fight_npc where id=1"), 12) << claimed;
    }
}

TEST_F(SevenDayBonus, TheEvolutionTipFollowsTheItemRewardOnlyInTheInternationalEdition) {
    for (int edition : {0, 1}) {
        languageType = edition;
        userSetting.d7_num = 1;
        userSetting.d7_time = kDay;
        netTimeConfigInfo.serverDay = kDay + 1;
        ASSERT_NE(enter(), nullptr);
        step(0.3f);
        claim();
        UI_Hunter_Evo* tip = nullptr;
        for (engine::Node* child : popup()->getChildren()) {
            if (auto* t = dynamic_cast<UI_Hunter_Evo*>(child)) tip = t;
        }
        EXPECT_EQ(tip != nullptr, edition == 1) << edition;
        if (tip) {
            EXPECT_EQ(tip->getLocalZOrder(), UI_7D::kEvolutionTipZ);
            ASSERT_TRUE(tap(tip->getButton()));  // hero 3 is not ready: the tip only closes
            step(kFrame, 15);                    // its slide out (0.18 s)
            for (engine::Node* child : popup()->getChildren()) EXPECT_EQ(dynamic_cast<UI_Hunter_Evo*>(child), nullptr);
        }
        // Takes the item away from the table and the list, so that the second edition's claim
        // starts without it, as the first did.
        userDB->insertData("delete from user_goods");
        userGoodsList.clear();
    }
    languageType = 0;
}

TEST_F(SevenDayBonus, AClaimWhoseWriteFailsGivesNothingAndKeepsTheCount) {
    netTimeConfigInfo.serverDay = kDay + 1;
    setPurse(0, 0, 10);
    ASSERT_NE(enter(), nullptr);
    ASSERT_NE(popup(), nullptr);
    step(0.3f);
    // Makes SQLite refuse updates of user_setting while the user table stays writable. Money must
    // still be 0 there, which shows that the reward is not kept when the count cannot be saved.
    ASSERT_TRUE(userDB->insertData(
        "create trigger refuse_setting before update on user_setting begin select raise(abort, 'disk full'); end"));
    ASSERT_TRUE(tap(popup()->getClaimButton()));
    EXPECT_EQ(userSetting.d7_num, 0);
    EXPECT_EQ(userSetting.d7_time, kDay);
    EXPECT_EQ(game_pc.money, 0);
    EXPECT_EQ(count("select money from user"), 0);
    EXPECT_EQ(boxText(screen_), Tool::getString("STR_TS_SAVE_FAILED"));
    EXPECT_TRUE(popup()->getClaimButton()->isVisible());  // it may be tried again

    ASSERT_TRUE(tap(boxesOf(screen_).back()->getOkItem()));
    ASSERT_TRUE(userDB->insertData("drop trigger refuse_setting"));
    EXPECT_EQ(claim().first, UI_MsgBox::KIND_GET_BONUS);
    // The retry gives the day 1 reward once: 1000, not 2000, with the count at 1.
    EXPECT_EQ(game_pc.money, 1000);
    EXPECT_EQ(userSetting.d7_num, 1);
}

} // namespace
} // namespace shoptest
