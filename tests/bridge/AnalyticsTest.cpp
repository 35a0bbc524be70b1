// What the game reports to the analytics service and to Adjust.
#include "BridgeFixture.h"

#include "sdk/AdjustRecorder.h"
#include "sdk/AnalyticsRecorder.h"
#include "data/GameGlobal.h"
#include "tool/Tool.h"
#include "net/ToolBridge.h"

namespace {

using bridgetest::BridgeTest;
using Texts = std::vector<std::string>;

// The recorded calls in order; they pile up until the recorder is reset.
Texts analytics() { return sdk::AnalyticsRecorder::standIn().texts(); }

class Analytics : public BridgeTest {};

struct AccountCase {
    int uid;
    int uniquetype;
    int areaId;
    Texts expected;
};

TEST_F(Analytics, AccountFollowsUidTypeAndArea) {
    // Uid 0 reports nothing at all. Types 1 and 2 are sent as 11 and 12, while 0 and the unlisted
    // 7 are both sent as 0. Area 0 picks the CN server and area 3 the US one.
    const AccountCase cases[] = {
        {0, 1, 0, {}},
        {42, 0, 0,
         {"setAccount(42)", "setAccountName(code-x)", "setAccountType(0)", "setGameServer(Server_ID_CN)"}},
        {42, 1, 0,
         {"setAccount(42)", "setAccountName(code-x)", "setAccountType(11)", "setGameServer(Server_ID_CN)"}},
        {1234567, 2, 3,
         {"setAccount(1234567)", "setAccountName(code-x)", "setAccountType(12)", "setGameServer(Server_ID_US)"}},
        {42, 7, 0,
         {"setAccount(42)", "setAccountName(code-x)", "setAccountType(0)", "setGameServer(Server_ID_CN)"}},
    };
    for (const AccountCase& c : cases) {
        SCOPED_TRACE("uid " + std::to_string(c.uid) + " type " + std::to_string(c.uniquetype));
        // Without this, a row would be compared with the calls of the rows before it as well.
        sdk::AnalyticsRecorder::standIn().reset();
        game_pc.uid = c.uid;
        game_pc.uniquetype = c.uniquetype;
        game_pc.uniqueno = "code-x";
        game_pc.areaId = c.areaId;
        Tool::setTalkingDataAccount();
        EXPECT_EQ(analytics(), c.expected);
    }
}

TEST_F(Analytics, EventNamesByKind) {
    // Kinds 9 and -1 are not dropped: they still send an event, named "unknow" exactly as spelled
    // here.
    const std::pair<int, const char*> cases[] = {{0, "unlock_ck"},  {1, "unlock_map"}, {2, "get_7d"},
                                                 {3, "fight_lose"}, {4, "fpay_ick"},   {5, "pay_ick"},
                                                 {9, "unknow"},     {-1, "unknow"}};
    for (const auto& c : cases) {
        sdk::AnalyticsRecorder::standIn().reset();
        Tool::tbEventToTalkingData(c.first, 1203);
        EXPECT_EQ(analytics(), Texts{std::string("event(") + c.second + ", eventKey=1203)"}) << c.first;
    }
    sdk::AnalyticsRecorder::standIn().reset();
    Tool::tbCustomEventToTalkingData("lottery-open", "scratch ticket");
    EXPECT_EQ(analytics(), Texts{"event(lottery-open, eventKey=scratch ticket)"});
}

TEST_F(Analytics, MissionsByType) {
    // Five types go in and three texts come out, so at least two types must stay silent. The one
    // comparison at the end also fixes the order of the three.
    for (int type = 0; type <= 4; ++type) Tool::tbCKStatusInfoToTalkingData(type, "ck_7");
    EXPECT_EQ(analytics(), (Texts{"missionBegin(ck_7)", "missionCompleted(ck_7)", "missionFailed(ck_7, fail)"}));
}

TEST_F(Analytics, LevelCountsReachedAndClearedStages) {
    game_pc.uid = 5;
    // These five stages give level 3, so the level is neither the length of the list (5) nor the
    // number of stages with a non-zero state (4).
    for (int state : {1, 2, 0, 2, 3}) {
        USER_CK_INFO stage;
        stage.state = state;
        game_pc.userCKList.push_back(stage);
    }
    Tool::tbUserCKStatusToServer(1);
    EXPECT_EQ(analytics(), (Texts{"setAccount(5)", "setLevel(3)"}));
}

TEST_F(Analytics, PurchaseCarriesOneOrderIdToAnalyticsAndAdjust) {
    game_pc.uid = 77;
    userGameConfigInfo.cln_id = "chan-9";
    Tool::tbPayToTalkingData("Jade pack", 4.99, "USD", 330);
    // The order id is the uid followed by the clock in milliseconds, here "77" and "1710072000000"
    // joined to "771710072000000". It can be predicted because the fixture fixes the clock. The
    // same id has to appear in the request, the success call and the revenue record.
    const std::string order = "77" + std::to_string(bridgetest::kNowMs);
    EXPECT_EQ(analytics(), (Texts{"chargeRequest(" + order + ", Jade pack, 4.99, USD, 330, chan-9)",
                                  "chargeSuccess(" + order + ")"}));
    EXPECT_EQ(sdk::AdjustRecorder::standIn().texts(), Texts{"recordRevenue(USD, 4.99, " + order + ")"});
}

TEST_F(Analytics, TwoPurchasesInOneMillisecondGetDistinctOrderIds) {
    game_pc.uid = 77;
    // The fixed clock gives both purchases the same millisecond, so uid and time alone would
    // produce equal ids.
    Tool::tbPayToTalkingData("Jade pack", 4.99, "USD", 330);
    Tool::tbPayToTalkingData("Jade pack", 4.99, "USD", 330);
    const Texts calls = analytics();
    // Stops the test on a wrong count, since the indexes below would otherwise read past the end.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_NE(calls[1], calls[3]);  // the two chargeSuccess lines
    // rfind() with position 0 is a prefix test: the id must still begin with the uid, whatever
    // makes it distinct.
    EXPECT_EQ(calls[1].rfind("chargeSuccess(77", 0), 0u) << calls[1];
    EXPECT_EQ(calls[3].rfind("chargeSuccess(77", 0), 0u) << calls[3];
}

TEST_F(Analytics, DeviceIdOfTheService) {
    sdk::AnalyticsRecorder::standIn().setDeviceId("idfa-1");
    EXPECT_EQ(Tool::getIDFA(), "idfa-1");
}

} // namespace
