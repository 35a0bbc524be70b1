// Gift-pack and quick top-up offers, opened the way the screens below the
// shop open them (the offer seam): the chain to the value pack, closing from
// the button and from the payment path, and the open offer the path reaches.
#include "ShopFixture.h"

#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Layer.h"
#include "engine/LayerColor.h"
#include "net/Data_OCCB.h"
#include "net/OfferPopups.h"
#include "shop/UI_LiBao.h"

namespace shoptest {
namespace {

class GiftPackOffer : public ShopFixture {
protected:
    // An offer as the hub or a result screen opens it, on a parent of its own.
    UI_LiBao* open(int payId, int openedByPlayer, const char* bg = "lib_hh_bg.png") {
        auto* offer = dynamic_cast<UI_LiBao*>(OfferPopups::openGiftPack(bg, payId, openedByPlayer));
        if (offer) parent_->addChild(offer, UI_LiBao::kPopupZ);
        return offer;
    }

    std::vector<UI_LiBao*> offersOnScreen() const {
        std::vector<UI_LiBao*> out;
        for (engine::Node* child : parent_->getChildren()) {
            if (auto* offer = dynamic_cast<UI_LiBao*>(child)) out.push_back(offer);
        }
        return out;
    }

    static void settle() { step(0.3f); }

    void SetUp() override {
        ShopFixture::SetUp();
        parent_ = addScreen();
    }

    engine::Layer* parent_ = nullptr;
};

TEST_F(GiftPackOffer, AnAutomaticLuxuryPackClosedWhileTheValuePackIsUnboughtChainsToIt) {
    UI_LiBao* luxury = open(80, 0);
    ASSERT_NE(luxury, nullptr);
    ASSERT_TRUE(tap(luxury->getCloseButton()));
    settle();
    std::vector<UI_LiBao*> shown = offersOnScreen();
    ASSERT_EQ(shown.size(), 1u);
    UI_LiBao* value = shown.front();
    EXPECT_EQ(value->getPayId(), 70);
    EXPECT_EQ(value->getBgFrame(), "lib_cz_bg.png");
    EXPECT_EQ(value->getLocalZOrder(), UI_LiBao::kPopupZ);
    EXPECT_EQ(value->getOpenedByPlayer(), 1);
    EXPECT_EQ(UI_LiBao::getInstance(), value);  // the closed 80 did not clear it

    Data_OCCB::insertPLog("GPA.70-0001", 5);  // the store reports a purchase
    settle();
    EXPECT_TRUE(offersOnScreen().empty());
    EXPECT_EQ(UI_LiBao::getInstance(), nullptr);
}

// The hub counts itself covered by a child with its popup tag: the value pack
// that follows a tagged offer carries the same tag.
TEST_F(GiftPackOffer, TheValuePackTakesTheTagOfTheOfferItFollows) {
    constexpr int kHubPopupTag = 118880;
    UI_LiBao* luxury = open(80, 0);
    ASSERT_NE(luxury, nullptr);
    luxury->setTag(kHubPopupTag);
    ASSERT_TRUE(tap(luxury->getCloseButton()));
    settle();
    std::vector<UI_LiBao*> shown = offersOnScreen();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front()->getPayId(), 70);
    EXPECT_EQ(shown.front()->getTag(), kHubPopupTag);
}

struct ChainCase {
    const char* name;
    int openedByPlayer;
    int valuePackBought;
    bool pressBuy;
    bool chains;
};

class ChainRule : public GiftPackOffer, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ChainRule, WhatFollowsAClosedLuxuryPack) {
    const ChainCase& c = GetParam();
    userSetting.pay_s_lb = c.valuePackBought;
    UI_LiBao* luxury = open(80, c.openedByPlayer);
    if (c.pressBuy) {
        ASSERT_TRUE(tap(luxury->getBuyButton()));
        Data_OCCB::insertPLog("GPA.80-0001", 5);
    } else {
        ASSERT_TRUE(tap(luxury->getCloseButton()));
    }
    settle();
    std::vector<UI_LiBao*> shown = offersOnScreen();
    ASSERT_EQ(shown.size(), c.chains ? 1u : 0u);
    if (!c.chains) return;
    ASSERT_TRUE(tap(shown.front()->getCloseButton()));  // closing the value pack opens nothing
    settle();
    EXPECT_TRUE(offersOnScreen().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ChainRule,
                         ::testing::Values(ChainCase{"GameOpenedValueUnbought", 0, 0, false, true},
                                           ChainCase{"GameOpenedValueBought", 0, 1, false, false},
                                           ChainCase{"GameOpenedBuyPressed", 0, 0, true, false},
                                           ChainCase{"PlayerOpened", 1, 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GiftPackOffer, ACloseAndAPayLogTogetherRunTheCallbackOnce) {
    UI_LiBao* luxury = open(80, 0);
    step(0.3f);
    takeSounds();
    luxury->closeUI(luxury->getCloseButton());
    step(0.1f);
    Data_OCCB::insertPLog("GPA.80-0002", 5);  // restarts the pop-out
    EXPECT_EQ(takeSounds().size(), 2u);        // the payment path's close still sounds
    settle();
    std::vector<UI_LiBao*> shown = offersOnScreen();
    ASSERT_EQ(shown.size(), 1u);  // one value pack, not two
    EXPECT_EQ(shown.front()->getPayId(), 70);
}

// A player who keeps tapping the close button while the offer goes: every
// tap sounds, the offer still goes 0.23 s after the first, and its close
// (the chain to the value pack) runs once.
TEST_F(GiftPackOffer, TappingCloseWhileItGoesStillClosesItOnce) {
    UI_LiBao* luxury = open(80, 0);
    ASSERT_NE(luxury, nullptr);
    const engine::RefPtr<UI_LiBao> keep(luxury);
    step(0.3f);
    takeSounds();
    testsupport::PlayDriver finger;
    int taps = 0;
    for (; taps < 10 && luxury->getParent(); ++taps) {
        const engine::Node* close = luxury->getCloseButton();
        const engine::Size size = close->getContentSize();
        ASSERT_TRUE(finger.tap(close->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2))));
        EXPECT_TRUE(finger.lastPressClaimed());
        step(0.1f);
    }
    EXPECT_EQ(luxury->getParent(), nullptr) << "still on screen after " << taps << " taps";
    EXPECT_EQ(taps, 3);  // at 0, 0.1 and 0.2 s; gone by 0.3 s
    EXPECT_EQ(takeSounds().size(), static_cast<size_t>(taps));
    std::vector<UI_LiBao*> shown = offersOnScreen();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front()->getPayId(), 70);
}

TEST_F(GiftPackOffer, ASecondOfferTakesTheInstanceAndTheFirstStillClosesByItsButton) {
    UI_LiBao* first = open(70, 1, "lib_cz_bg.png");
    UI_LiBao* second = open(82, 1, "lib_ultimate_bg.png");
    EXPECT_EQ(UI_LiBao::getInstance(), second);
    ASSERT_TRUE(tap(second->getCloseButton()));  // the front one takes the touch
    settle();
    EXPECT_EQ(UI_LiBao::getInstance(), nullptr);
    ASSERT_EQ(offersOnScreen(), std::vector<UI_LiBao*>{first});

    UI_LiBao* third = open(80, 1);
    ASSERT_TRUE(first->isRunning());
    first->closeUI(nullptr);
    settle();
    EXPECT_EQ(UI_LiBao::getInstance(), third);  // the later offer stays reachable
    OfferPopups::closeGiftPack(80);
    settle();
    EXPECT_TRUE(offersOnScreen().empty());
}

TEST_F(GiftPackOffer, TheUltimatePackClosesFortyPointsFurtherRight) {
    UI_LiBao* luxury = open(80, 1);
    UI_LiBao* ultimate = open(82, 1, "lib_hh_bg.png");
    EXPECT_FLOAT_EQ(ultimate->getCloseButton()->getPositionX() - luxury->getCloseButton()->getPositionX(), 40);
    EXPECT_FLOAT_EQ(ultimate->getCloseButton()->getPositionY(), luxury->getCloseButton()->getPositionY());
}

TEST_F(GiftPackOffer, QuickTopUpsShowTheirProductsAmountsAndBuyThem) {
    game_pc.uid = 55;
    UI_LiBao* premium = open(100, 1, "lib_spd_pay_bg.png");
    std::vector<std::string> texts;
    for (engine::Node* child : premium->getContentLayer()->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{Tool::getString("STR_SPD_GOLD_LIBAO"), "+330",
                                               Tool::getStringFormat("STR_SPD_TS_PAY_GOLD", {330, 30})}));
    ASSERT_TRUE(tap(premium->getBuyButton()));
    ASSERT_NE(UI_Net_Main_Thread::getInstance(), nullptr);
    EXPECT_EQ(UI_Net_Main_Thread::getInstance()->getPayId(), 100);
}

TEST_F(GiftPackOffer, AnOfferWithoutAProductOpensAndBuysNothing) {
    game_pc.uid = 55;
    UI_LiBao* offer = open(999, 1, "lib_spd_pay_bg.png");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getProduct(), nullptr);
    EXPECT_NE(offer->getBuyButton(), nullptr);
    EXPECT_EQ(UI_LiBao::getInstance(), offer);
    ASSERT_TRUE(tap(offer->getBuyButton()));
    EXPECT_EQ(UI_Net_Main_Thread::getInstance()->getPayId(), 0);
    EXPECT_EQ(offer->getOpenedByPlayer(), 1);
}

TEST_F(GiftPackOffer, ThePopupClaimsEveryTouchWhileOpen) {
    int below = 0;
    engine::LayerColor* under = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    scene_->addChild(under, -1);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&below](engine::Touch*, engine::Event*) { return ++below, true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, under);
    UI_LiBao* offer = open(70, 1, "lib_cz_bg.png");
    const engine::RefPtr<UI_LiBao> keep(offer);  // read after it has left the screen
    step(0.3f);
    testsupport::PlayDriver finger;
    ASSERT_TRUE(finger.tap(testsupport::Where(engine::Vec2(5, 5))));
    EXPECT_EQ(below, 0);
    offer->closeUI(nullptr);
    settle();
    EXPECT_FALSE(offer->hasTouchListener());
    ASSERT_TRUE(finger.tap(testsupport::Where(engine::Vec2(5, 5))));
    EXPECT_EQ(below, 1);
}

} // namespace
} // namespace shoptest
