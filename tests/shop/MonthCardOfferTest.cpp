// The month-card offer: its tip, its prices, its buttons, closing once, and a
// second card that gives no second hero.
#include "ShopFixture.h"

#include "net/Data_OCCB.h"
#include "net/OfferPopups.h"
#include "shop/UI_Vip.h"

#include <algorithm>

namespace shoptest {
namespace {

class MonthCardOffer : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        screen_ = addScreen();
    }

    // The popup comes back without a parent, so it is added here on top of the screen. A null
    // result or one of another class is passed on as null, and the callers assert on it.
    UI_Vip* open() {
        auto* popup = dynamic_cast<UI_Vip*>(OfferPopups::openMonthCard());
        if (popup) screen_->addChild(popup, 1000000);
        return popup;
    }

    engine::Layer* screen_ = nullptr;
};

TEST_F(MonthCardOffer, TheTipShowsWhileTheCardsHeroIsNotOwned) {
    UI_Vip* without = open();
    ASSERT_NE(without, nullptr);
    EXPECT_NE(without->getTip(), nullptr);
    EXPECT_EQ(UI_Vip::getInstance(), without);
    // The long step outlasts the closing animation and one more frame follows it. The instance has
    // to be gone before the second popup opens below, now with the card's hero owned.
    without->removeAction();
    step(0.35f);
    step();
    EXPECT_EQ(UI_Vip::getInstance(), nullptr);

    ASSERT_TRUE(Game_Unpack::insertUserFightNPC(MONTHLY_CARD_SEND_NPC_ID));
    UI_Vip* with = open();
    EXPECT_EQ(with->getTip(), nullptr);
}

TEST_F(MonthCardOffer, TheStruckPriceIsSevenTimesTheStorePriceWithNoDecimals) {
    EXPECT_EQ(UI_Vip::struckPriceText("USD", 4.99), "$35");
    // 30.0 times 7 is 210, and this currency is written as its code in front of the number, where
    // USD gets its sign.
    EXPECT_EQ(UI_Vip::struckPriceText("CNY", 30.0), "CNY210");
    EXPECT_EQ(UI_Vip::struckPriceText("EUR", 0.5), "EUR4");  // 3.5 rounds to even
    UI_Vip* popup = open();
    ASSERT_NE(popup->getProduct(), nullptr);
    EXPECT_EQ(popup->getProduct()->id, 81);
    EXPECT_EQ(popup->getStruckPrice()->getString(), "CNY210");  // no store: the built-in 30 CNY
    EXPECT_EQ(popup->getPriceLabel()->getString(), "30" + Tool::getString("RMB_STR"));
    EXPECT_TRUE(popup->getBuyButton()->isEnabled());
}

TEST_F(MonthCardOffer, WithoutTheCardProductThePricesStayEmptyAndBuyIsOff) {
    // The product has to leave the list before open(), so that the popup finds none while it is
    // built.
    gamePayList.erase(std::remove_if(gamePayList.begin(), gamePayList.end(), [](const PAY_INFO& p) { return p.id == 81; }),
                      gamePayList.end());
    UI_Vip* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getProduct(), nullptr);
    EXPECT_EQ(popup->getShownPrice(), "0");
    EXPECT_EQ(popup->getStruckPrice()->getString(), "");
    EXPECT_EQ(popup->getPriceLabel()->getString(), "");
    EXPECT_FALSE(popup->getBuyButton()->isEnabled());
}

TEST_F(MonthCardOffer, BuyStartsThePurchaseAndACloseWithAPayLogRemovesItOnce) {
    game_pc.uid = 55;
    UI_Vip* popup = open();
    // The reference keeps the popup alive after its removal, so getParent() can still be read
    // below. The instance must read null even though this reference still holds the object.
    const engine::RefPtr<UI_Vip> keep(popup);
    ASSERT_TRUE(tap(popup->getBuyButton()));
    EXPECT_EQ(UI_Net_Main_Thread::getInstance()->getPayId(), 81);
    EXPECT_EQ(popup->getParent(), screen_);
    ASSERT_TRUE(tap(popup->getCloseButton()));
    step(0.1f);
    // The pay log arrives 0.1 s into the close that the tap began, so a second reason to close
    // meets a running one.
    Data_OCCB::insertPLog("GPA.81-0001", 5);
    step(0.35f);
    EXPECT_EQ(popup->getParent(), nullptr);
    step();
    EXPECT_EQ(UI_Vip::getInstance(), nullptr);
}

TEST_F(MonthCardOffer, ASecondMonthCardGivesNoSecondHero) {
    // Two different record ids for the same product, so neither is a repeat of the other. Both
    // records must end as delivered (state 1), although the hero row is inserted only for the
    // first.
    for (int64_t id : {9601, 9602}) {
        parse(screenLayer_, NetAct::kStatusPoll,
              R"({"zev1060":{"pList":[{"id":")" + std::to_string(id) + R"(","pidx":81}]}})");
        step(kFrame, 2);
        EXPECT_EQ(userNetPayInfoMap[id].state, 1) << id;
    }
    EXPECT_EQ(firstInt("select count(*) from my_fight_npc where id=9"), 1);
    EXPECT_EQ(firstInt("select count(*) from user_net_pay where state=1 and pt=7"), 2);
}

} // namespace
} // namespace shoptest
