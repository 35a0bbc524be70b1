// The time-limited promotion: its countdown text, the popup's shown state,
// the buy button once the time is up, and the delivery that doubles only a
// running offer naming the bought product.
#include "ShopFixture.h"

#include "net/OfferPopups.h"
#include "scene/CXTimeText.h"
#include "shop/UI_CX.h"

namespace shoptest {
namespace {

// The function depends only on the limit in seconds and the elapsed milliseconds, so it needs no
// fixture and no clock.
TEST(CXTimeText, ShowsTheTimeLeftLessThreeSecondsUntilTheLimit) {
    struct Case {
        int limit;
        long long elapsedMs;
        const char* text;
        bool running;
    };
    // The text and the running flag have different ends: the text reaches zero three seconds
    // early, while the flag drops only at the limit. At 7199999 ms one second is left, 1 - 3 is
    // held at zero, and the offer still runs. For 400000 the remaining 399997 s are 111 h 6 min 37
    // s, of which only the hours are capped.
    const Case cases[] = {
        {7200, 100000, "01:58:17", true},      // 7200 - 100 - 3
        {7200, 100999, "01:58:17", true},      // whole seconds
        {7200, 7198000, "00:00:00", true},     // within the last three seconds
        {7200, 7199999, "00:00:00", true},
        {7200, 7200000, "00:00:00", false},    // the limit reached
        {10, 0, "00:00:07", true},
        {400000, 0, "99:06:37", true},         // hours stop at 99, the rest counts on
        {3723 + 3, 0, "01:02:03", true},
    };
    for (const Case& c : cases) {
        const CXTimeText shown = cxTimeText(c.limit, c.elapsedMs);
        EXPECT_EQ(shown.text, c.text) << c.limit << " " << c.elapsedMs;
        EXPECT_EQ(shown.running, c.running) << c.limit << " " << c.elapsedMs;
    }
}

class PromotionOffer : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        screen_ = addScreen();
    }

    // The start is in milliseconds and the running time, 7200, in seconds. The pointer is to the
    // entry inside the shared list, so tests see state changes made by the popup or a delivery; it
    // must not be used after the list is cleared.
    USER_CX_P_INFO* addOffer(int64_t id, int state, int64_t startMs, int pidx) {
        USER_CX_P_INFO r;
        r.id = id;
        r.state = state;
        r.time = startMs;
        r.mtime = 7200;
        r.pidx = pidx;
        r.pdesc = "twice the jade";
        Game_Unpack::insertUserCXPInfo(r);
        return &userCxpInfoList.back();
    }

    // The popup as the hub's promotion button opens it.
    UI_CX* open(USER_CX_P_INFO* offer) {
        // The popup has no parent yet and is added here. It keeps working on the offer that was
        // passed in, whose state it changes on opening and closing.
        auto* popup = dynamic_cast<UI_CX*>(OfferPopups::openPromotion(offer));
        if (popup) screen_->addChild(popup, UI_CX::kPopupZ);
        return popup;
    }

    // A confirmed pay record of a product, as a reply lists it; delivered on
    // the next frames.
    void confirm(int64_t id, int payId) {
        // Each call needs a fresh record id, because a record that was already delivered gives
        // nothing again.
        parse(screenLayer_, NetAct::kStatusPoll,
              R"({"zev1060":{"pList":[{"id":")" + std::to_string(id) + R"(","pidx":)" + std::to_string(payId) + "}]}}");
        step(kFrame, 2);
    }

    engine::Layer* screen_ = nullptr;
};

TEST_F(PromotionOffer, OpeningAndClosingKeepsTheOfferRunningAndItsStart) {
    const int64_t start = now_ - 100000;
    USER_CX_P_INFO* offer = addOffer(61, 1, start, 31);
    UI_CX* popup = open(offer);
    ASSERT_NE(popup, nullptr);
    // Opening moves the offer from running (1) to shown (4), and closing moves it back.
    EXPECT_EQ(offer->state, 4);
    EXPECT_EQ(UI_CX::getInstance(), popup);
    EXPECT_EQ(popup->getCountdownLabel()->getString(), "01:58:17");
    EXPECT_EQ(Game_Unpack::getUserCXPInfo(true), offer);  // shown: never expires on the way
    ASSERT_TRUE(tap(popup->getCloseButton()));
    step(0.3f);
    EXPECT_EQ(UI_CX::getInstance(), nullptr);
    EXPECT_EQ(offer->state, 1);
    // The start is untouched by opening and closing, so a player cannot gain time by reopening the
    // popup.
    EXPECT_EQ(offer->time, start);
    EXPECT_EQ(firstValue("select state||','||time from user_cxp where id=61"), "1," + std::to_string(start));
}

TEST_F(PromotionOffer, TheCountdownTicksEachSecondAndAtZeroTheBuyButtonIsOff) {
    // With a user id present a purchase would begin at once, so the pay id of 0 at the end shows
    // that none was started.
    game_pc.uid = 55;
    // 7190 s have passed, so the text is 7200 - 7190 - 3 = 7 seconds.
    USER_CX_P_INFO* offer = addOffer(61, 1, now_ - 7190000, 31);
    UI_CX* popup = open(offer);
    EXPECT_EQ(popup->getCountdownLabel()->getString(), "00:00:07");
    EXPECT_TRUE(popup->getBuyButton()->isEnabled());
    setNow(now_ + 2000);
    step(1.0f, 2);
    EXPECT_EQ(popup->getCountdownLabel()->getString(), "00:00:05");
    // Together with the 2 s before, the elapsed time is now exactly 7200 s. That is the limit
    // itself, where the offer stops running and the button goes off.
    setNow(now_ + 8000);
    step(1.0f, 2);
    EXPECT_EQ(popup->getCountdownLabel()->getString(), "00:00:00");
    EXPECT_FALSE(popup->getBuyButton()->isEnabled());
    tap(popup->getBuyButton());
    EXPECT_EQ(UI_Net_Main_Thread::getInstance()->getPayId(), 0);
    EXPECT_EQ(UI_CX::getInstance(), popup);  // the popup stays until it is closed
}

TEST_F(PromotionOffer, ItShowsTheDoubledAmountThePriceAndTheTitle) {
    // Product 100 gives 300 and costs 30, so the doubled amount is 600, and the title names the
    // 300 and the equal extra.
    UI_CX* popup = open(addOffer(61, 1, now_, 100));
    std::vector<std::string> texts;
    for (engine::Node* child : popup->getContentLayer()->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "600"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "30" + Tool::getString("RMB_STR")), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), Tool::getStringFormat("PAY_CX_TITLE", {300, 300})), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "twice the jade"), texts.end());

    // No product has this id, so the amount, price and title are left out, but the popup still
    // opens.
    UI_CX* noProduct = open(addOffer(62, 1, now_, 12345));
    size_t labels = 0;
    for (engine::Node* child : noProduct->getContentLayer()->getChildren())
        labels += dynamic_cast<engine::Label*>(child) != nullptr;
    EXPECT_EQ(labels, 2u);  // the countdown and the description only
}

TEST_F(PromotionOffer, APurchaseDeliveredWhileItRunsDoublesOnceSavesBoughtAndClosesThePopup) {
    earlierPremiumPurchase(1);
    USER_CX_P_INFO* offer = addOffer(61, 1, now_ - 100000, 31);
    open(offer);
    const int gold = game_pc.gold;
    confirm(9201, 31);
    // A running offer gives the amount twice, 12960, in place of the plain 6480 + 1500 = 7980.
    EXPECT_EQ(game_pc.gold - gold, 6480 * 2);
    EXPECT_EQ(offer->state, 3);
    EXPECT_EQ(firstInt("select state from user_cxp where id=61"), 3);
    step(0.3f);
    EXPECT_EQ(UI_CX::getInstance(), nullptr);
    // The close normally puts a shown offer back to running; it must leave a bought one (3) alone,
    // or the next purchase would be doubled again.
    EXPECT_EQ(offer->state, 3);  // closing does not make it running again

    confirm(9202, 31);  // the same product again: no running offer any more
    EXPECT_EQ(game_pc.gold - gold, 6480 * 2 + 6480 + 1500);
}

TEST_F(PromotionOffer, AnAnnouncedOrExpiredOfferGivesThePlainAmount) {
    earlierPremiumPurchase(1);
    struct Case {
        const char* name;
        int state;
        int64_t startMs;
    };
    // Both timed cases started 7201 s ago, one second past the limit. Their states still say
    // running or shown, so the delivery has to check the time and not just the state.
    const Case cases[] = {
        {"announced", 0, 0},
        {"runningTimeUp", 1, now_ - 7201000},
        {"shownTimeUp", 4, now_ - 7201000},
    };
    int64_t payId = 9300;
    for (const Case& c : cases) {
        // The list and the table are both emptied, so no offer from the previous case can take
        // part in the next delivery.
        userCxpInfoList.clear();
        ASSERT_TRUE(userDB->deleteData("delete from user_cxp"));
        addOffer(71, 0, 0, 31);  // an announced offer listed first
        addOffer(72, c.state, c.startMs, 31);
        const int gold = game_pc.gold;
        confirm(++payId, 31);
        EXPECT_EQ(game_pc.gold - gold, 6480 + 1500) << c.name;
        // The last entry is the offer of this case; it must not be marked as bought when it
        // doubled nothing.
        EXPECT_NE(userCxpInfoList.back().state, 3) << c.name;
    }
}

TEST_F(PromotionOffer, ARunningOfferListedAfterAnAnnouncedOneIsDoubled) {
    earlierPremiumPurchase(1);
    addOffer(71, 0, 0, 31);
    // Both offers name product 31, so the search must pass over the announced one and not stop at
    // the first match.
    USER_CX_P_INFO* running = addOffer(72, 1, now_ - 1000, 31);
    const int gold = game_pc.gold;
    confirm(9401, 31);
    EXPECT_EQ(game_pc.gold - gold, 6480 * 2);
    EXPECT_EQ(running->state, 3);
    EXPECT_EQ(userCxpInfoList.front().state, 0);
}

TEST_F(PromotionOffer, APurchaseDeliveredDuringTheCloseAnimationStaysBought) {
    earlierPremiumPurchase(1);
    USER_CX_P_INFO* offer = addOffer(61, 1, now_ - 100000, 31);
    UI_CX* popup = open(offer);
    step(0.3f);
    popup->closeUI(nullptr);
    // The delivery falls inside the closing animation, after the close was requested and before
    // its callback sets the final state.
    step(0.05f);
    confirm(9501, 31);
    step(0.3f);
    EXPECT_EQ(offer->state, 3);
    EXPECT_EQ(UI_CX::getInstance(), nullptr);
}

TEST_F(PromotionOffer, ASecondCloseLeavesThePopOutRunningAndTheCallbackRunsOnce) {
    USER_CX_P_INFO* offer = addOffer(61, 1, now_ - 100000, 31);
    UI_CX* popup = open(offer);
    const engine::RefPtr<UI_CX> keep(popup);
    step(0.3f);
    popup->closeUI(nullptr);
    step(0.1f);
    popup->closeUI(nullptr);
    step(0.1f);
    // 0.2 s after the first close. The pop-out needs 0.23 s, so the popup is still on the screen.
    EXPECT_EQ(popup->getParent(), screen_);  // still closing
    // Now 0.25 s since the first close, but only 0.15 s since the second. Had the second call
    // restarted the animation, the popup would still have its parent.
    step(0.05f);
    EXPECT_EQ(popup->getParent(), nullptr);  // 0.23 s after the first close
    EXPECT_TRUE(popup->isClosed());
    // Set by hand, so that a callback running again would show itself by writing another state
    // over it.
    offer->state = 3;
    popup->closeUICallBack();  // a late call changes nothing
    EXPECT_EQ(offer->state, 3);
}

} // namespace
} // namespace shoptest
