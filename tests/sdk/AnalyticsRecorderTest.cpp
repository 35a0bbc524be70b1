#include "sdk/AdjustRecorder.h"
#include "sdk/AdvertRecorder.h"
#include "sdk/AnalyticsRecorder.h"
#include "log/PlatformLog.h"

#include <gtest/gtest.h>

namespace {

using sdk::AdNetwork;
using sdk::AdjustRecorder;
using sdk::AdjustService;
using sdk::AdvertRecorder;
using sdk::AdvertService;
using sdk::AnalyticsRecorder;
using sdk::AnalyticsService;

class AnalyticsRecorderTest : public ::testing::Test {
protected:
    void SetUp() override { AnalyticsRecorder::standIn().reset(); }
    // The installed service is cleared before the reset. A test may have installed a local object,
    // which is already destroyed by now, and current() must not go on pointing at it.
    void TearDown() override {
        AnalyticsService::setCurrent(nullptr);
        AnalyticsRecorder::standIn().reset();
    }
};

TEST_F(AnalyticsRecorderTest, RecordsEveryCallInOrderWithItsArguments) {
    AnalyticsService& a = AnalyticsService::current();
    a.setAccount("1234");
    a.setAccountName("code-77");
    a.setAccountType(11);
    a.setGameServer("Server_ID_US");
    a.setLevel(9);
    a.missionBegin("101");
    a.missionCompleted("101");
    a.missionFailed("102", "fail");
    a.chargeRequest("12341700000000123", "Jade pack", 4.99, "USD", 60, "channel_C_Null");
    a.chargeSuccess("12341700000000123");
    a.itemPurchase("stamina", 2, 0.5);
    // The parameters are recorded in key order, not in the order given: eventKey is passed first,
    // yet the text has a=b before eventKey=7.
    a.event("unlock_ck", {{"eventKey", "7"}, {"a", "b"}});
    // Without parameters the text is the name alone, with no trailing separator.
    a.event("empty", {});

    std::vector<std::string> expected = {
        "setAccount(1234)",
        "setAccountName(code-77)",
        "setAccountType(11)",
        "setGameServer(Server_ID_US)",
        "setLevel(9)",
        "missionBegin(101)",
        "missionCompleted(101)",
        "missionFailed(102, fail)",
        "chargeRequest(12341700000000123, Jade pack, 4.99, USD, 60, channel_C_Null)",
        "chargeSuccess(12341700000000123)",
        "itemPurchase(stamina, 2, 0.5)",
        "event(unlock_ck, a=b, eventKey=7)",
        "event(empty)",
    };
    EXPECT_EQ(AnalyticsRecorder::standIn().texts(), expected);
}

// The default id is the same on each request. A configured id is visible through the service
// interface, and reset() drops it and brings the same default back.
TEST_F(AnalyticsRecorderTest, DeviceIdIsStableUntilConfigured) {
    AnalyticsRecorder& rec = AnalyticsRecorder::standIn();
    std::string first = rec.deviceId();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(rec.deviceId(), first);
    rec.setDeviceId("td-device-9");
    EXPECT_EQ(AnalyticsService::current().deviceId(), "td-device-9");
    rec.reset();
    EXPECT_EQ(rec.deviceId(), first);
}

TEST_F(AnalyticsRecorderTest, ArgumentsAreNeverLogged) {
    // The capture has to exist before the calls are made, since it is searched for their arguments
    // afterwards.
    platform::LogCapture cap;
    AnalyticsService::current().setAccountName("secret-account-code");
    AnalyticsService::current().setAccount("4321");
    EXPECT_FALSE(cap.contains("secret-account-code"));
    EXPECT_FALSE(cap.contains("4321"));
}

// A service the game may install in place of the stand-in.
class CountingAnalytics : public AnalyticsRecorder {
public:
    void setLevel(int level) override { last = level; }
    // Starts at a value that neither level sent in the test can produce, so an unreached override
    // is noticed.
    int last = -1;
};

TEST_F(AnalyticsRecorderTest, InstalledServiceReplacesTheStandInUntilCleared) {
    CountingAnalytics mine;
    // Only the address is installed, so this local object must stay alive until
    // setCurrent(nullptr) below takes it out again.
    AnalyticsService::setCurrent(&mine);
    AnalyticsService::current().setLevel(4);
    EXPECT_EQ(mine.last, 4);
    EXPECT_TRUE(AnalyticsRecorder::standIn().calls().empty());
    AnalyticsService::setCurrent(nullptr);
    AnalyticsService::current().setLevel(5);
    EXPECT_EQ(mine.last, 4);
    EXPECT_EQ(AnalyticsRecorder::standIn().texts(), std::vector<std::string>{"setLevel(5)"});
}

TEST(AdjustRecorder, RecordsEventsAndRevenueWithSingleFloatPrice) {
    AdjustRecorder& rec = AdjustRecorder::standIn();
    // This test has no fixture, so it resets the shared recorder itself at both ends.
    rec.reset();
    AdjustService::current().recordEvent("kw7tpa");
    // The price is a single float. Widened to double, 4.99f is about 4.98999977, so the text 4.99
    // comes out only if the number is formatted with single precision in mind.
    AdjustService::current().recordRevenue("USD", 4.99f, "12341700000000123");
    EXPECT_EQ(rec.texts(), (std::vector<std::string>{"recordEvent(kw7tpa)",
                                                      "recordRevenue(USD, 4.99, 12341700000000123)"}));
    rec.reset();
}

class AdvertRecorderTest : public ::testing::Test {
protected:
    void SetUp() override { AdvertRecorder::standIn().reset(); }
    void TearDown() override { AdvertRecorder::standIn().reset(); }
};

// Availability is kept per network: making Vungle ready leaves UnityAds unready, and it can be
// withdrawn again.
TEST_F(AdvertRecorderTest, NoNetworkIsReadyUntilConfigured) {
    AdvertService& ads = AdvertService::current();
    for (AdNetwork n : {AdNetwork::Chartboost, AdNetwork::Vungle, AdNetwork::UnityAds})
        EXPECT_FALSE(ads.isVideoAvailable(n)) << AdvertRecorder::networkName(n);
    AdvertRecorder::standIn().configureAvailability(AdNetwork::Vungle, true);
    EXPECT_TRUE(ads.isVideoAvailable(AdNetwork::Vungle));
    EXPECT_FALSE(ads.isVideoAvailable(AdNetwork::UnityAds));
    AdvertRecorder::standIn().configureAvailability(AdNetwork::Vungle, false);
    EXPECT_FALSE(ads.isVideoAvailable(AdNetwork::Vungle));
}

TEST_F(AdvertRecorderTest, ShowingAReadyVideoRunsTheWatchedCallbackOnce) {
    AdvertRecorder& rec = AdvertRecorder::standIn();
    int watched = 0;
    // The callback refers to a local counter, so the recorder must not run it after this test. The
    // reset in TearDown comes before any other test shows a video.
    rec.setWatchedCallback([&] { ++watched; });
    rec.configureAvailability(AdNetwork::Chartboost, true);
    AdvertService::current().cacheVideo(AdNetwork::Chartboost);
    // UnityAds was not made ready, so this show is recorded but does not count as watched. Only
    // the ready Chartboost video raises the counter to 1.
    AdvertService::current().showVideo(AdNetwork::UnityAds);
    EXPECT_EQ(watched, 0);
    AdvertService::current().showVideo(AdNetwork::Chartboost);
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(rec.texts(), (std::vector<std::string>{"cacheVideo(Chartboost)", "showVideo(UnityAds)",
                                                      "showVideo(Chartboost)"}));
}

TEST_F(AdvertRecorderTest, ShowWithoutCallbackDoesNotCrash) {
    AdvertRecorder::standIn().configureAvailability(AdNetwork::UnityAds, true);
    AdvertService::current().showVideo(AdNetwork::UnityAds);
    // Getting this far is the main check. The count of 1 also shows that configuring availability
    // is not recorded as a call.
    EXPECT_EQ(AdvertRecorder::standIn().calls().size(), 1u);
}

} // namespace
