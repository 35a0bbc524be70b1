// The game-thread work of the Java exports.
#include "BridgeFixture.h"

#include "net/BridgeSeams.h"
#include "data/DBTool.h"
#include "net/Data_OCCB.h"
#include "data/GameGlobal.h"
#include "android/GameJ2C.h"
#include "log/PlatformLog.h"

namespace {

using bridgetest::BridgeTest;

// Runs the real Java handlers but replaces the two popup hooks with counters, so a test can tell
// how often each was asked for.
class JavaExports : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        Data_OCCB::installJavaHandlers();
        BridgeSeams::hooks().showPayWaitNotice = [this] {
            ++payWaitNotices;
            return true;
        };
        BridgeSeams::hooks().closeOfferPopups = [this] { ++offerCloses; };
    }
    int payWaitNotices = 0;
    int offerCloses = 0;
};

TEST_F(JavaExports, SameOrderTwiceStoresOnePayLogButNotifiesTwice) {
    openUserDatabase();
    // Starts at 0 so that the last check can see the handler move it up to the interval.
    netTimeConfigInfo.payLogElapsed = 0;
    android::GameJ2C::postInsertPLog("GPA.1234-5678", 5);
    android::GameJ2C::postInsertPLog("GPA.1234-5678", 5);
    EXPECT_TRUE(userClientPLogMap.empty());  // nothing before the game thread runs
    step();
    // The order id is the key of the map and the second post finds it taken. The notice and the
    // popup close do not depend on that and run once per post, hence 2 each.
    ASSERT_EQ(userClientPLogMap.size(), 1u);
    const USER_CLIENT_PLOG_INFO& log = userClientPLogMap.at("GPA.1234-5678");
    EXPECT_EQ(log.pt, 5);
    EXPECT_EQ(log.state, 0);
    std::vector<Game_Result_Data> rows;
    userDB->getDataInfo("select porder, pt, state from user_client_plog", rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value(0), "GPA.1234-5678");
    EXPECT_EQ(payWaitNotices, 2);
    EXPECT_EQ(offerCloses, 2);
    EXPECT_EQ(netTimeConfigInfo.payLogElapsed, netTimeConfigInfo.payLogInterval);
}

TEST_F(JavaExports, OrderTextIsStoredAsData) {
    openUserDatabase();
    // The quote would end a text literal if the order were pasted into the statement, and the drop
    // would then run. One row with the very same text shows that it was stored as a value.
    const std::string order = "x'); drop table user_client_plog; --";
    // Called directly and not posted, so no step() is needed before reading the table.
    Data_OCCB::insertPLog(order, 3);
    std::vector<Game_Result_Data> rows;
    userDB->getDataInfo("select porder from user_client_plog", rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value(0), order);
}

TEST_F(JavaExports, ClosePayUIShowsTheWaitNoticeForFlagOneOnly) {
    android::GameJ2C::postClosePayUI(0);
    // Flag 2 stays quiet as well, so the handler must compare with 1 and not just test for
    // non-zero.
    android::GameJ2C::postClosePayUI(2);
    step();
    EXPECT_EQ(payWaitNotices, 0);
    android::GameJ2C::postClosePayUI(1);
    step();
    EXPECT_EQ(payWaitNotices, 1);

    // Drops the counting hook; closePayUI then has to cope with no hook at all, and the count
    // stays at 1.
    BridgeSeams::reset();  // no worker
    Data_OCCB::closePayUI(1);
    EXPECT_EQ(payWaitNotices, 1);
}

TEST_F(JavaExports, SoundRewardAndUploadRunInOrderOnTheGameThread) {
    platform::LogCapture log;
    android::GameJ2C::postUpdateGameSound(1);
    android::GameJ2C::postVideoAdReward();
    android::GameJ2C::postUploadData();
    android::GameJ2C::postUpdateGameSound(0);
    // Four posts are waiting and none has run. The sound is posted as 1 first and 0 last, so
    // ending on 0 shows that they run in the order posted.
    EXPECT_EQ(applictionEditSound, -1);
    step();
    EXPECT_EQ(applictionEditSound, 0);
    EXPECT_TRUE(isComplateViewAD);
    EXPECT_TRUE(log.contains("view videoAD Complate"));
    EXPECT_TRUE(log.contains("JAVA_CALL_CPLUS_UPLOAD_DATA"));
    EXPECT_TRUE(log.contains("no user database open: nothing uploaded"));
}

} // namespace
