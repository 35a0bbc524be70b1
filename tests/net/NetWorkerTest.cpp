// The network worker's timers (frame time and an injected clock), uploads,
// online time, activation report, owner events and its static instance.
#include "net/Data_OCCB.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayerColor.h"
#include "NetFixture.h"
#include "engine/TouchInput.h"

using namespace nettest;

namespace {

class NetWorker : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        // Replies that change nothing, so that only the timers decide.
        server_->setFault(NetAct::kServerTime, gameserver::Fault::NotJson);
    }

    UI_Net_Main_Thread* addWorker(UI_Net_Main_Thread::OwnerCallBack owner = {}) {
        UI_Net_Main_Thread* worker = UI_Net_Main_Thread::createNetMainThread(nullptr, std::move(owner));
        scene_->addChild(worker, UI_Net_Main_Thread::kWorkerZ);
        return worker;
    }

    // Frames of dt seconds; the wall clock moves with them.
    void advance(float dt, int frames) {
        for (int i = 0; i < frames; ++i) {
            now_ += static_cast<int64_t>(dt * 1000.0f);
            step(dt);
        }
    }

    // Waits (in wall time) until the server has seen n requests of the act.
    bool arrived(int act, size_t n) {
        for (int i = 0; i < 2500 && server_->requestsOf(act).size() < n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return server_->requestsOf(act).size() >= n;
    }

    // The requests of the act the server has seen, once every reply in
    // flight is delivered. The test waits for the replies to arrive and
    // delivers them in a frame that takes no time: the worker's timers count
    // only the frames a test advances, however long a reply takes.
    size_t sent(int act) {
        for (int i = 0; i < 100 && engine::HttpClient::getInstance()->pendingCount() != 0; ++i) {
            engine::HttpClient::awaitPostedCompletions();
            step(0.0f);
        }
        EXPECT_EQ(engine::HttpClient::getInstance()->pendingCount(), 0u);
        return server_->requestsOf(act).size();
    }
};

} // namespace

TEST_F(NetWorker, TimeCheckAndStatusPollRunOnTheirIntervals) {
    addWorker();
    advance(0.1f, 49);
    EXPECT_EQ(sent(10), 0u);
    advance(0.1f, 1);
    EXPECT_EQ(sent(10), 1u);
    advance(0.1f, 50);
    EXPECT_EQ(sent(10), 2u);
    EXPECT_EQ(sent(1), 0u);
    advance(1.0f, 170);
    EXPECT_EQ(sent(1), 1u);
    EXPECT_EQ(server_->requestsOf(1).front().field("p1"), "0");
}

TEST_F(NetWorker, TimeCheckWaitsForTheServersReturnTime) {
    server_->clearFaults();
    server_->setReply(10, "{\"zev10\":{\"systime\":\"20240102\",\"sRtnTime\":\"360\"}}");
    addWorker();
    advance(0.1f, 50);
    ASSERT_EQ(sent(10), 1u);
    EXPECT_EQ(netTimeConfigInfo.returnTime, 360);
    advance(0.1f, 500);  // 50 s later: not yet
    EXPECT_EQ(sent(10), 1u);
    now_ += 320000;  // the clock passes the return time
    advance(0.1f, 50);
    EXPECT_EQ(sent(10), 2u);
}

TEST_F(NetWorker, OnlineTimeIsSavedInWholeSecondsKeepingTheRest) {
    addWorker();
    advance(0.7f, 42);  // 29 400 ms
    EXPECT_EQ(userSetting.u_p_time, 0);
    advance(0.7f, 1);  // 30 100 ms
    EXPECT_EQ(userSetting.u_p_time, 30);
    EXPECT_EQ(netTimeConfigInfo.onlineElapsed, 100);
    EXPECT_EQ(firstInt("select u_p_time from user_setting"), 30);
}

TEST_F(NetWorker, FramesOfASixtiethAddSixteenMilliseconds) {
    addWorker();
    advance(kFrame, 10);
    EXPECT_EQ(netTimeConfigInfo.pollElapsed, 160);
}

TEST_F(NetWorker, ActivationReportRepeatsEveryGapUntilAcknowledged) {
    sdk::AnalyticsRecorder::standIn().setDeviceId("IDFA-1");
    userGameConfigInfo.udid = "dev-9";
    userSetting.u_p_time = 301;
    server_->setReply(10001, "{\"zev10001\":{\"status\":0}}");
    // The first reply comes late, as on a loaded machine: the frames spent
    // waiting for it are no game time.
    server_->setHoldLimitMs(300);
    server_->setFault(10001, gameserver::Fault::Hold, 1);
    addWorker();
    advance(0.1f, 1);
    ASSERT_EQ(sent(10001), 1u);
    const auto report = server_->requestsOf(10001).front();
    EXPECT_EQ(report.field("p_str1"), "IDFA-1");
    EXPECT_EQ(report.field("p_str2"), "dev-9");
    advance(1.0f, 59);
    EXPECT_EQ(sent(10001), 1u);
    advance(1.0f, 1);
    EXPECT_EQ(sent(10001), 2u);
    server_->setReply(10001, "{\"zev10001\":{\"status\":1}}");
    advance(1.0f, 60);
    EXPECT_EQ(sent(10001), 3u);
    EXPECT_EQ(userSetting.u_p_jh, 1);
    advance(1.0f, 130);
    EXPECT_EQ(sent(10001), 3u);
}

TEST_F(NetWorker, ActivationWaitsForOnlineTime) {
    netTimeConfigInfo.activationOnlineSecs = 30;
    addWorker();
    advance(1.0f, 29);
    EXPECT_EQ(sent(10001), 0u);
    advance(1.0f, 1);  // the online save raises u_p_time to 30
    EXPECT_EQ(sent(10001), 1u);
}

TEST_F(NetWorker, PayLogsRotateInOrderTextOrder) {
    Game_Unpack::insertUserClientPLog("B-order", 5, 0);
    Game_Unpack::insertUserClientPLog("A-order", 3, 0);
    Game_Unpack::insertUserClientPLog("C-done", 5, 1);
    addWorker();
    std::vector<std::string> orders;
    // Each upload reaches the server before the next is sent: requests travel
    // side by side, so the server sees them in the order they were sent only so.
    for (size_t run = 0; run < 4; ++run) {
        netTimeConfigInfo.payLogElapsed = netTimeConfigInfo.payLogInterval;  // armed
        advance(0.01f, 1);
        ASSERT_TRUE(arrived(1065, run + 1));
    }
    pumpIdle();
    for (const auto& r : server_->requestsOf(1065)) orders.push_back(r.field("p_str1") + "/" + r.field("p1"));
    EXPECT_EQ(orders, (std::vector<std::string>{"A-order/3", "B-order/5", "A-order/3", "B-order/5"}));
}

TEST_F(NetWorker, ConfirmedPayLogLeavesTheRotation) {
    Game_Unpack::insertUserClientPLog("A-order", 5, 0);
    server_->setReply(1065, "{\"zev1065\":{\"msg\":\"A-order\",\"status\":2}}");
    addWorker();
    advance(1.0f, 5);
    EXPECT_EQ(sent(1065), 1u);
    EXPECT_EQ(userClientPLogMap["A-order"].state, 2);
    advance(1.0f, 10);
    EXPECT_EQ(sent(1065), 1u);
}

TEST_F(NetWorker, PromotionStatesOfExpiredAndBoughtOffersAreUploaded) {
    for (auto idState : {std::pair<int64_t, int>{41, 0}, {42, 3}, {43, 2}}) {
        USER_CX_P_INFO offer;
        offer.id = idState.first;
        offer.state = idState.second;
        Game_Unpack::insertUserCXPInfo(offer);
    }
    addWorker();
    for (size_t minute = 0; minute < 3; ++minute) {
        advance(1.0f, 60);
        ASSERT_TRUE(arrived(1066, minute + 1));  // in the order sent (above)
    }
    pumpIdle();
    std::vector<std::string> sentOffers;
    for (const auto& r : server_->requestsOf(1066)) sentOffers.push_back(r.field("p_str1") + "/" + r.field("p1"));
    EXPECT_EQ(sentOffers, (std::vector<std::string>{"42/3", "43/2", "42/3"}));
}

TEST_F(NetWorker, OwnerEventsForTimeStatusAndRatingReplies) {
    server_->clearFaults();
    std::vector<int> events;
    UI_Net_Main_Thread* worker = addWorker([&](int event, const NetPayload&) { events.push_back(event); });
    advance(0.1f, 50);  // time check
    pumpIdle();
    parse(worker->getRequestLayer(), 1, "{\"zev1\":{}}");
    parse(worker->getRequestLayer(), 100000, "{\"zev100000\":{\"status\":1}}");
    EXPECT_EQ(events, (std::vector<int>{2, 3, 4}));
}

TEST_F(NetWorker, SwitchRequestsAreSilent) {
    UI_Net_Main_Thread* worker = addWorker();
    worker->getNewYearConfig();
    worker->getVipConfig();
    worker->getADConfig();
    EXPECT_EQ(worker->getRequestLayer()->getBusyModes(), 0);
    EXPECT_EQ(sent(100001), 1u);
    EXPECT_EQ(sent(50001), 1u);
    EXPECT_EQ(sent(50000), 1u);
}

TEST_F(NetWorker, NineListenersLiveAsLongAsTheWorker) {
    const int acts[] = {1059, 10, 1, 1088, 100000, 100001, 50001, 50000, 1080};
    UI_Net_Main_Thread* worker = addWorker();
    for (int act : acts) EXPECT_EQ(NetListenerRegistry::count(gameNetListener, act), 1u) << act;
    worker->removeFromParent();
    step();
    for (int act : acts) EXPECT_EQ(NetListenerRegistry::count(gameNetListener, act), 0u) << act;
}

TEST_F(NetWorker, DestroyingAnOlderWorkerKeepsTheNewerOneCurrent) {
    UI_Net_Main_Thread* older = addWorker();
    UI_Net_Main_Thread* newer = addWorker();
    EXPECT_EQ(UI_Net_Main_Thread::getInstance(), newer);
    older->removeFromParent();
    step();
    EXPECT_EQ(UI_Net_Main_Thread::getInstance(), newer);
    newer->removeFromParent();
    step();
    EXPECT_EQ(UI_Net_Main_Thread::getInstance(), nullptr);
}

TEST_F(NetWorker, ScreenLayerIsUsedWhenGiven) {
    CurlHttp* layer = addLayer();
    UI_Net_Main_Thread* worker = UI_Net_Main_Thread::createNetMainThread(layer, {});
    scene_->addChild(worker, UI_Net_Main_Thread::kWorkerZ);
    EXPECT_EQ(worker->getRequestLayer(), layer);
    EXPECT_EQ(worker->getChildrenCount(), 0u);
}

TEST_F(NetWorker, PlatformSignInRevealsTheEnterButton) {
    int reveals = 0;
    UI_Net_Main_Thread::setEnterButtonReveal([&] { ++reveals; });
    UI_Net_Main_Thread* worker = addWorker();
    parse(worker->getRequestLayer(), 1080, "{\"zev1080\":{\"status\":0}}");
    EXPECT_EQ(reveals, 0);
    EXPECT_FALSE(gameSDKLogin);
    parse(worker->getRequestLayer(), 1080, "{\"zev1080\":{\"status\":1}}");
    EXPECT_TRUE(gameSDKLogin);
    EXPECT_EQ(reveals, 1);
    parse(worker->getRequestLayer(), 1080, "{}");
    EXPECT_EQ(reveals, 2);
}

TEST_F(NetWorker, PayTouchBlockSwallowsEveryTouchBelowTheWorker) {
    Data_OCCB::addPNTouchListener();  // no worker: nothing happens
    int touches = 0;
    engine::LayerColor* under = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    scene_->addChild(under, 0);
    auto* counter = engine::EventListenerTouchOneByOne::create();
    counter->onTouchBegan = [&touches](engine::Touch*, engine::Event*) {
        ++touches;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(counter, under);
    engine::TouchInput::tap(100, 100);
    EXPECT_EQ(touches, 1);

    UI_Net_Main_Thread* worker = addWorker();
    Data_OCCB::addPNTouchListener();
    Data_OCCB::addPNTouchListener();  // still one block
    EXPECT_TRUE(worker->hasPayBlockListener());
    engine::TouchInput::tap(100, 100);
    EXPECT_EQ(touches, 1);

    worker->removePNoTouchListener();
    EXPECT_FALSE(worker->hasPayBlockListener());
    engine::TouchInput::tap(100, 100);
    EXPECT_EQ(touches, 2);
}
