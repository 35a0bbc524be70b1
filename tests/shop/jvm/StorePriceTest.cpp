// The prices the shop and the month-card offer show, as the platform's store
// reports them through the Java test activity in a real JVM.
#include "ShopFixture.h"

#include "android/JavaVMHolder.h"
#include "TestJvm.h"
#include "net/OfferPopups.h"
#include "net/ToolBridge.h"
#include "shop/UI_Vip.h"

namespace shoptest {
namespace {

using testjvm::TestJvm;

class StorePrice : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // The JVM has to run before its answers can be reset, and the answers are reset before the
        // store query is installed, so no price from an earlier test can be read through it.
        TestJvm::start();
        TestJvm::resetAll();
        Tool::installStoreQuery();
    }
    void TearDown() override {
        TestJvm::resetAll();
        // The query is global and leads into Java; taking it out keeps later tests in this process
        // from asking the store.
        Game_Unpack::setStoreQuery(nullptr);
        ShopFixture::TearDown();
    }

    // The pay ids of the store's price questions since the last call.
    static std::vector<int> askedPrices() {
        std::vector<int> ids;
        // Taking the calls also clears them, so each use sees only new questions. The number is
        // read right after the opening bracket, and atoi stops at the first character that is no
        // digit.
        std::string calls = TestJvm::takeCalls();
        const std::string prefix = "getItemPriceStringbyIdx(";
        for (size_t at = calls.find(prefix); at != std::string::npos; at = calls.find(prefix, at + 1))
            ids.push_back(std::atoi(calls.c_str() + at + prefix.size()));
        return ids;
    }
};

TEST_F(StorePrice, TheMonthCardShowsTheStoresPriceBesideSevenTimesIt) {
    TestJvm::setAnswer("getItemPriceStringbyIdx", "4.99");
    TestJvm::setAnswer("getItemCurrencybyIdx", "USD");
    TestJvm::setAnswer("getItemShowPricebyIdx", "US$4.99");
    TestJvm::takeCalls();
    UI_Vip* popup = dynamic_cast<UI_Vip*>(OfferPopups::openMonthCard());
    ASSERT_NE(popup, nullptr);
    scene_->addChild(popup);
    // Seven times 4.99 is 34.93, shown rounded as $35. The price beside it is the store's own
    // text, unchanged.
    EXPECT_EQ(popup->getStruckPrice()->getString(), "$35");
    EXPECT_EQ(popup->getPriceLabel()->getString(), "US$4.99");
    EXPECT_EQ(popup->getShownPrice(), "US$4.99");
    // Products are refreshed in table order up to and including the month card.
    EXPECT_EQ(askedPrices(), (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150,
                                               160, 170, 31, 81}));
    EXPECT_EQ(Game_Unpack::getPayInfo(82)->currency, "CNY");  // after the card: untouched

    // Opening the card again asks the store again: the new currency and price give 7 * 30 = 210,
    // with the code CNY in front where USD had a sign.
    TestJvm::setAnswer("getItemCurrencybyIdx", "CNY");
    TestJvm::setAnswer("getItemPriceStringbyIdx", "30");
    UI_Vip* again = dynamic_cast<UI_Vip*>(OfferPopups::openMonthCard());
    scene_->addChild(again);
    EXPECT_EQ(again->getStruckPrice()->getString(), "CNY210");
}

TEST_F(StorePrice, TheShopListsTheStoresPriceTextsOnItsTopUpPage) {
    TestJvm::setAnswer("getItemShowPricebyIdx", "HK$38.00");
    TestJvm::setAnswer("getItemCurrencybyIdx", "HKD");
    TestJvm::setAnswer("getItemPriceStringbyIdx", "38");
    Scene_Pay* shop = openShop(Scene_Pay::kPageTopUp);
    ASSERT_NE(shop, nullptr);
    for (const PAY_INFO* p : shop->getTopUpList()) {
        EXPECT_EQ(p->show_price, "HK$38.00") << p->id;
        EXPECT_EQ(p->currency, "HKD") << p->id;
        EXPECT_DOUBLE_EQ(p->store_price, 38.0) << p->id;
    }
    size_t shown = 0;
    for (engine::Node* child : shop->getTopUpGrid()->getContentLayer()->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child);
        // Adds one for each label with the store's text; other children fail the cast and add
        // nothing. The sum must equal the number of products, so no cell may keep an old price.
        shown += label && label->getString() == "HK$38.00";
    }
    EXPECT_EQ(shown, shop->getTopUpList().size());
}

} // namespace
} // namespace shoptest
