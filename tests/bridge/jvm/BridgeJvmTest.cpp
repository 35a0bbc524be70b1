// The wrappers against the Java test activity in a real JVM: method names,
// signatures, arguments, and what the game makes of the answers.
#include "../BridgeFixture.h"

#include "sdk/AdjustRecorder.h"
#include "sdk/AdvertRecorder.h"
#include "net/Data_OCCB.h"
#include "data/GameGlobal.h"
#include "log/PlatformLog.h"
#include "net/SDKTool.h"
#include "TestJvm.h"
#include "tool/Tool.h"
#include "net/ToolBridge.h"

namespace {

using bridgetest::BridgeTest;
using testjvm::TestJvm;

PAY_INFO product(int id, int price) {
    PAY_INFO p;
    p.id = id;
    p.price = price;
    return p;
}

// Each test starts with a running JVM, reset answers and call record, two currency texts, and one
// product: id 10 at price 5. The reset comes after the base set-up and before the base tear-down,
// so no scripted answer or missing instance carries over into the next test.
class BridgeJvm : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        TestJvm::start();
        TestJvm::resetAll();
        writeTexts({{"USB_STR", "US$"}, {"RMB_STR", " yuan"}});
        gamePayList = {product(10, 5)};
    }
    void TearDown() override {
        TestJvm::resetAll();
        BridgeTest::TearDown();
    }
};

// A store text counts only if it parses to a usable positive number. "4.99" gives 4.99 and " 12.5"
// gives 12.5 despite its leading space, while "0", "abc", "nan", empty and null all give the
// product's own price, 5.0.
TEST_F(BridgeJvm, StorePriceTextOrTheProductsPrice) {
    const std::pair<const char*, double> cases[] = {
        {"4.99", 4.99}, {"0", 5.0}, {"abc", 5.0}, {"", 5.0}, {nullptr, 5.0}, {" 12.5", 12.5}, {"nan", 5.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first ? c.first : "<null>");
        TestJvm::setAnswer("getItemPriceStringbyIdx", c.first);
        EXPECT_EQ(Tool::getPriceByIdx(10), c.second);
        // Taking the calls also empties the record, so each pass sees just its own call.
        EXPECT_EQ(TestJvm::takeCalls(), "getItemPriceStringbyIdx(10)");
    }
}

TEST_F(BridgeJvm, CurrencyAndDisplayPriceFallBackWhenEmpty) {
    languageType = 0;
    TestJvm::setAnswer("getItemCurrencybyIdx", "");
    EXPECT_EQ(Tool::getCurrencyByIdx(10), "CNY");
    TestJvm::setAnswer("getItemCurrencybyIdx", "EUR");
    EXPECT_EQ(Tool::getCurrencyByIdx(10), "EUR");

    languageType = 1;
    TestJvm::setAnswer("getItemShowPricebyIdx", "");
    // The fallback joins USB_STR from SetUp with 4.99, although the product's price is 5.
    EXPECT_EQ(Tool::getShowPriceByIdx(10), "US$4.99");
    // The last three bytes are the euro sign in UTF-8. Both they and the decimal comma must come
    // back from Java unchanged, since this text is shown and not parsed.
    TestJvm::setAnswer("getItemShowPricebyIdx", "4,99 \xE2\x82\xAC");
    EXPECT_EQ(Tool::getShowPriceByIdx(10), "4,99 \xE2\x82\xAC");
}

TEST_F(BridgeJvm, DeviceAndChannelIdsFromTheActivity) {
    TestJvm::setAnswer("getUUID", "java-device-1");
    TestJvm::setAnswer("getChannelId", "gp_store");
    Tool::pushClnData();
    EXPECT_EQ(userGameConfigInfo.udid, "java-device-1");
    EXPECT_EQ(userGameConfigInfo.cln_id, "gp_store");

    TestJvm::setAnswer("getUUID", nullptr);
    // The scripted channel answer is still "gp_store" here, so the channel_C_Null expected below
    // comes from the missing instance and not from an empty answer.
    TestJvm::setInstancePresent(false);
    Tool::pushClnData();
    EXPECT_EQ(userGameConfigInfo.udid.size(), 32u);  // the stored id
    EXPECT_EQ(userGameConfigInfo.cln_id, "channel_C_Null");
}

TEST_F(BridgeJvm, VideoIsReadyOnlyForOne) {
    const std::pair<const char*, bool> cases[] = {{"1", true}, {"0", false}, {"2", false}};
    for (const auto& c : cases) {
        TestJvm::setAnswer("getVungleVideoAavailable", c.first);
        TestJvm::setAnswer("getChartboostVideoAavailable", c.first);
        TestJvm::setAnswer("getUnityAdsAavailable", c.first);
        EXPECT_EQ(Tool::isVungleADAvailable(), c.second) << c.first;
        EXPECT_EQ(Tool::isChartboostADAvailable(), c.second) << c.first;
        EXPECT_EQ(Tool::isUnityAdsAvailable(), c.second) << c.first;
    }
    platform::LogCapture log;
    TestJvm::setAnswer("getVungleVideoAavailable", "2");
    EXPECT_FALSE(Tool::isVungleADAvailable());
    EXPECT_TRUE(log.contains("AD get========2"));  // the answer as Java gave it
    // Drops the availability queries made above, so that the next check sees only the cache and
    // show calls.
    TestJvm::takeCalls();
    Tool::cacheVungleVideoAD();
    Tool::showUnityAd();
    EXPECT_EQ(TestJvm::takeCalls(), "cacheVungleVideoAd()\nshowUnityAD()");
    EXPECT_TRUE(sdk::AdvertRecorder::standIn().calls().empty());
}

// The third argument picks the route: 5 goes to gameToPay, which takes the product id before the
// name; 11 calls rtnActivity and then zfbPay with only the message, order and amount 3; 4 makes no
// Java call at all.
TEST_F(BridgeJvm, PurchasesByPayType) {
    SDKTool::pay("msg", "ord-1", 5, 30, "Jade pack", 10);
    EXPECT_EQ(TestJvm::takeCalls(), "gameToPay(msg|ord-1|5|30|10|Jade pack)");
    Tool::toPay("m2", "ord-2", 11, 3, 6, "Card");
    EXPECT_EQ(TestJvm::takeCalls(), "rtnActivity()\nzfbPay(m2|ord-2|3)");
    SDKTool::pay("m3", "ord-3", 4, 6, "Other", 12);
    EXPECT_EQ(TestJvm::takeCalls(), "");
}

TEST_F(BridgeJvm, RatingClipboardAndAdjustReachJava) {
    game_pc.uid = 77;
    Tool::userTouchPJ();
    Tool::copyStrToPhone("INVITE-42");
    Tool::recordAdjustEvent("k2mzq4");
    Tool::tbPayToTalkingData("Jade pack", 4.99, "USD", 330);
    // The third revenue field is the uid and the clock joined without a separator: 77 followed
    // directly by kNowMs. The product name and 330 are not passed on.
    EXPECT_EQ(TestJvm::takeCalls(), "launchAppDetail()\ncopyStrToPhone(INVITE-42)\nrecordAdjustEvent(k2mzq4)\n"
                                    "callAdjustRevenue(USD|4.99|77" +
                                        std::to_string(bridgetest::kNowMs) + ")");
    EXPECT_TRUE(sdk::AdjustRecorder::standIn().calls().empty());
}

TEST_F(BridgeJvm, ExportsFromAJavaThreadDoTheirWorkOnTheGameThread) {
    openUserDatabase();
    Data_OCCB::installJavaHandlers();
    TestJvm::callExportsFromJavaThread("GPA.77-1");
    // Still empty after the exports were called: their work waits for the game thread, and step()
    // runs it.
    EXPECT_TRUE(userClientPLogMap.empty());
    step();
    EXPECT_EQ(userClientPLogMap.size(), 1u);
    EXPECT_EQ(userClientPLogMap.count("GPA.77-1"), 1u);
    EXPECT_EQ(applictionEditSound, 0);
    EXPECT_TRUE(isComplateViewAD);
}

} // namespace
