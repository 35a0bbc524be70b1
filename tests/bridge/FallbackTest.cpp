// Without a Java VM every call into the activity fails its lookup, and each
// wrapper answers with its fallback.
#include "BridgeFixture.h"

#include "sdk/AdjustRecorder.h"
#include "sdk/AdvertRecorder.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "log/PlatformLog.h"
#include "net/SDKTool.h"
#include "tool/Tool.h"
#include "net/ToolBridge.h"
#include "engine/UserDefault.h"

namespace {

using bridgetest::BridgeTest;

// Sets id and price only, the two fields these tests rely on as input; the rest keeps what
// PAY_INFO starts with.
PAY_INFO product(int id, int price) {
    PAY_INFO p;
    p.id = id;
    p.price = price;
    return p;
}

class NoJavaFallbacks : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        // One text goes before the amount and the other after it, leading space included, as in
        // "US$4.99" and "5 yuan".
        writeTexts({{"USB_STR", "US$"}, {"RMB_STR", " yuan"}});
        // Ids 10 and 20 make up the whole list, which is what turns id 99 in the cases into an
        // unknown product.
        gamePayList = {product(10, 5), product(20, 30)};
    }
};

struct PriceCase {
    int payId;
    int languageType;
    double price;
    const char* currency;
    const char* shown;
};

// languageType 0 selects CNY and 1 selects USD. The number stays the list price in both, but the
// dollar text is one cent lower: 30 is shown as US$29.99. Id 99 matches no product and gets the
// price 0.
const PriceCase kPriceCases[] = {
    {10, 0, 5.0, "CNY", "5 yuan"},
    {10, 1, 5.0, "USD", "US$4.99"},
    {20, 1, 30.0, "USD", "US$29.99"},
    {20, 0, 30.0, "CNY", "30 yuan"},
    {99, 0, 0.0, "CNY", "0 yuan"},
    {99, 1, 0.0, "USD", "US$-0.01"},
};

TEST_F(NoJavaFallbacks, PricesComeFromTheProductList) {
    for (const PriceCase& c : kPriceCases) {
        SCOPED_TRACE("pay id " + std::to_string(c.payId) + " languageType " + std::to_string(c.languageType));
        // The wrappers take only the pay id and read the language from this global, so it has to
        // be set before the calls.
        languageType = c.languageType;
        EXPECT_EQ(Tool::getPriceByIdx(c.payId), c.price);
        EXPECT_EQ(Tool::getCurrencyByIdx(c.payId), c.currency);
        EXPECT_EQ(Tool::getShowPriceByIdx(c.payId), c.shown);
    }
}

TEST_F(NoJavaFallbacks, ProductLoaderGetsTheFallbacksThroughTheStoreQuery) {
    // refreshPayStoreInfo belongs to the data side and reaches Tool's price wrappers through the
    // query installed here, so the install has to come first.
    Tool::installStoreQuery();
    languageType = 1;
    PAY_INFO p = product(10, 5);
    Game_Unpack::refreshPayStoreInfo(p);
    EXPECT_EQ(p.store_price, 5.0);
    EXPECT_EQ(p.currency, "USD");
    EXPECT_EQ(p.show_price, "US$4.99");
}

TEST_F(NoJavaFallbacks, DeviceIdIsMadeOnceAndKept) {
    const std::string id = Tool::getUDID();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(Tool::getUDID(), id);
    // Makes the settings be read again, so the id must also have been written to them.
    engine::UserDefault::getInstance()->reload();
    EXPECT_EQ(Tool::getUDID(), id);  // survives a restart
}

TEST_F(NoJavaFallbacks, RequestHeaderGetsDeviceIdAndNoChannel) {
    // With an old value in place, the check proves that the failed lookup overwrites cln_id
    // instead of leaving it alone.
    userGameConfigInfo.cln_id = "stale";
    Tool::pushClnData();
    EXPECT_EQ(userGameConfigInfo.udid, Tool::getUDID());
    EXPECT_EQ(userGameConfigInfo.cln_id, "channel_C_Null");
}

TEST_F(NoJavaFallbacks, NoVideoIsReadyUnlessTheAdvertServiceHasOne) {
    EXPECT_FALSE(Tool::isVungleADAvailable());
    EXPECT_FALSE(Tool::isChartboostADAvailable());
    EXPECT_FALSE(Tool::isUnityAdsAvailable());

    // Only one network is switched on; the Vungle check below shows that availability is kept per
    // network.
    sdk::AdvertRecorder::standIn().configureAvailability(sdk::AdNetwork::UnityAds, true);
    EXPECT_TRUE(Tool::isUnityAdsAvailable());
    EXPECT_FALSE(Tool::isVungleADAvailable());
}

TEST_F(NoJavaFallbacks, AdvertAndAdjustCallsGoToTheStandIns) {
    Tool::cacheVungleVideoAD();
    Tool::showChartboostAD();
    Tool::recordAdjustEvent("kw7tpa");
    EXPECT_EQ(sdk::AdvertRecorder::standIn().calls().size(), 2u);
    const std::vector<std::string> adjust = sdk::AdjustRecorder::standIn().texts();
    ASSERT_EQ(adjust.size(), 1u);
    EXPECT_NE(adjust[0].find("kw7tpa"), std::string::npos);
}

TEST_F(NoJavaFallbacks, CallsWithoutAnswerDoNothing) {
    platform::LogCapture log;
    Tool::userTouchPJ();
    Tool::copyStrToPhone("INVITE-42");
    Tool::toPay("", "", 10, 5, 5, "pack");
    SDKTool::pay("m", "o", 3, 5, "pack", 10);
    // toPay and pay type 3 each log one refusal. Type 7 is dropped before that point, hence the
    // count of 2 below and not 3.
    SDKTool::pay("m", "o", 7, 5, "pack", 10);  // no such pay type: not even tried
    Tool::intoIOSGameCenter();
    Tool::appSendRedirect("http://example.invalid/");
    SDKTool::login();
    SDKTool::loginCallBack();
    EXPECT_EQ(log.count("not handed to the store"), 2u);
}

} // namespace
