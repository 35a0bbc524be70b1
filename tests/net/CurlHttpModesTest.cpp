// Modes of the request layer: drop rules, the modal touch block, the waiting
// animation, both kinds of retry box and the failures of a transfer.
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayerColor.h"
#include "NetFixture.h"
#include "engine/TouchInput.h"

using namespace nettest;

namespace {

// The modes are plain numbers, named by each row's label: 8 is modal, 4 silent, 2 one at a time
// and 16 blocking. secondPosted tells whether the second request goes out while the first is still
// unanswered.
struct DropCase {
    const char* name;
    int firstMode;
    int secondMode;
    bool secondPosted;
};

class DropRules : public NetFixture, public ::testing::WithParamInterface<DropCase> {};

} // namespace

TEST_P(DropRules, SecondRequestWhileTheFirstIsOut) {
    const DropCase& c = GetParam();
    // Set for act 0, the fault holds both acts used here, so the first request is certain to be
    // out when the second is sent.
    server_->setFault(0, gameserver::Fault::Hold);
    CurlHttp* layer = addLayer();
    layer->sendData(1041, c.firstMode, 1);
    layer->sendData(1052, c.secondMode, 2);
    EXPECT_EQ(engine::HttpClient::getInstance()->pendingCount(), c.secondPosted ? 2u : 1u);
    if (c.firstMode == NetMode::kModal) {
        // The saved request is the one a retry would send. It stays 1041 whether the second call
        // was dropped or went out in another mode.
        EXPECT_EQ(layer->getSavedAct(), 1041);
    }
    // Faults are cleared before the held replies go, so a request that reaches the server only now
    // is not held in turn.
    server_->clearFaults();
    server_->releaseHeld();
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(server_->requestsOf(1052).size(), c.secondPosted ? 1u : 0u);
    EXPECT_EQ(layer->getBusyModes(), 0);
}

// A modal request is dropped only behind another modal one, while one-at-a-time gives way to both
// a modal request and its own kind. The lambda puts the row's name into the test name, so names
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Modes, DropRules,
    ::testing::Values(DropCase{"ModalThenModal", 8, 8, false}, DropCase{"ModalThenSilent", 8, 4, true},
                      DropCase{"ModalThenOneAtATime", 8, 2, false}, DropCase{"ModalThenBlocking", 8, 16, true},
                      DropCase{"OneAtATimeTwice", 2, 2, false}, DropCase{"OneAtATimeThenModal", 2, 8, true},
                      DropCase{"BlockingThenModal", 16, 8, true}, DropCase{"SilentThenModal", 4, 8, true},
                      DropCase{"SilentTwice", 4, 4, true}),
    [](const auto& info) { return std::string(info.param.name); });

class ModalRequest : public NetFixture {
protected:
    // A full-window node under the layer that counts the touches it gets.
    engine::Node* addTouchCounter(int* count) {
        engine::LayerColor* under = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
        scene_->addChild(under, 0);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // The lambda keeps the pointer, so the counter must outlive the node. Returning true
        // claims the touch.
        listener->onTouchBegan = [count](engine::Touch*, engine::Event*) {
            ++*count;
            return true;
        };
        // With scene graph priority, a touch goes first to what is drawn on top. The counter
        // therefore sees only the taps that the request layer above lets through.
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, under);
        return under;
    }

    // The null check matters: a layer without a waiting animation counts as not visible.
    static bool armVisible(CurlHttp* layer) { return layer->getLoadingArm() && layer->getLoadingArm()->isVisible(); }
};

TEST_F(ModalRequest, WaitingAnimationAppearsAfterOneSecondOfFrames) {
    server_->setFault(0, gameserver::Fault::Hold);
    CurlHttp* layer = addLayer();
    ASSERT_NE(layer->getLoadingArm(), nullptr);
    int touches = 0;
    addTouchCounter(&touches);
    layer->sendData(1041, NetMode::kModal);
    EXPECT_TRUE(layer->isTouchBlocked());
    step(0.1f, 9);  // 0.9 s of frames
    EXPECT_FALSE(armVisible(layer));
    // The block starts with sendData, not with the animation. A tap during the first second is
    // already swallowed.
    engine::TouchInput::tap(100, 100);
    EXPECT_EQ(touches, 0);
    // Two more frames bring the sum to 1.1 s. Stopping at 1.0 would leave the result to the
    // rounding of ten added 0.1 steps.
    step(0.1f, 2);
    EXPECT_TRUE(armVisible(layer));
    EXPECT_TRUE(layer->getLoadingArm()->getAnimation()->isPlaying());

    server_->releaseHeld();
    ASSERT_TRUE(pumpIdle());
    EXPECT_FALSE(armVisible(layer));
    EXPECT_FALSE(layer->isTouchBlocked());
    EXPECT_EQ(layer->getBusyModes(), 0);
    // The same tap at the same place now reaches the node below, which shows that the block was
    // what stopped the first one.
    engine::TouchInput::tap(100, 100);
    EXPECT_EQ(touches, 1);
}

TEST_F(ModalRequest, QuickReplyNeverShowsTheAnimationAndListenersRunBeforeTheBlockEnds) {
    CurlHttp* layer = addLayer();
    bool blockedDuringListener = false;
    int calls = 0;
    CurlHttp::addEventListener(1041, [&](const NetPayload&) {
        ++calls;
        // Records the state from inside the listener: the block must still hold while the reply is
        // being handled, so that no tap falls in between.
        blockedDuringListener = layer->isTouchBlocked();
    });
    layer->sendData(1041, NetMode::kModal);
    bool everVisible = false;
    // Small frames: the reply arrives long before 1 s of frame time.
    for (int i = 0; i < 3000 && engine::HttpClient::getInstance()->pendingCount() > 0; ++i) {
        // Even all 3000 passes add up to only 0.6 s of frame time, so the animation cannot come
        // due. The sleep gives the transfer at least as much real time to finish.
        step(0.0002f);
        everVisible = everVisible || armVisible(layer);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(blockedDuringListener);
    EXPECT_FALSE(everVisible);
    EXPECT_FALSE(layer->isTouchBlocked());
}

// A slow server holding the status poll holds up no tap: the mail the player
// asks for meanwhile reaches the server, its reply is handled and the touch
// block ends while the poll still waits.
TEST_F(ModalRequest, AHeldPollHoldsUpNoModalRequest) {
    server_->setFault(NetAct::kStatusPoll, gameserver::Fault::Hold);
    CurlHttp* layer = addLayer();
    int polls = 0, mails = 0;
    CurlHttp::addEventListener(NetAct::kStatusPoll, [&](const NetPayload&) { ++polls; });
    CurlHttp::addEventListener(1041, [&](const NetPayload&) { ++mails; });
    layer->sendData(NetAct::kStatusPoll, NetMode::kSilent);
    // Waits until the poll has reached the server and is held there. Without this the mail could
    // be sent first and the test would prove nothing.
    ASSERT_TRUE(waitForRequests(1));
    layer->sendData(1041, NetMode::kModal);
    // pumpIdle would not do here, since it waits for the poll as well. Pumping stops as soon as
    // the mail's listener has run.
    ASSERT_TRUE(pumpUntil([&] { return mails == 1; }));
    EXPECT_FALSE(layer->isTouchBlocked());
    EXPECT_EQ(polls, 0);
    EXPECT_EQ(engine::HttpClient::getInstance()->pendingCount(), 1u) << "the poll still waits";
    server_->releaseHeld();
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(polls, 1);
}

TEST_F(ModalRequest, SilentFailureShowsNothingAndIsNotRetried) {
    server_->setFault(1, gameserver::Fault::ServerError);
    CurlHttp* layer = addLayer();
    int calls = 0;
    CurlHttp::addEventListener(1, [&](const NetPayload&) { ++calls; });
    layer->sendData(1, NetMode::kSilent);
    ASSERT_TRUE(pumpIdle());
    // Gives a box or a resend that comes late half a second of frame time to show itself before
    // the checks.
    step(0.5f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(boxesOf(layer).empty());
    EXPECT_EQ(server_->requestsOf(1).size(), 1u);
}

TEST_F(ModalRequest, RefusedConnectionOpensTheRetryBox) {
    server_->refuseConnections();
    CurlHttp* layer = addLayer();
    layer->sendData(1041, NetMode::kModal, 3, 0, 0, 0, 0, "t1");
    ASSERT_TRUE(pumpIdle());
    ASSERT_EQ(boxesOf(layer).size(), 1u);
    EXPECT_TRUE(layer->isErrBoxShown());
    EXPECT_FALSE(layer->isTouchBlocked());

    // The server has to listen again before OK is pressed, or the resend would be refused as well.
    // It never saw the refused attempt, so the count below is one, not two.
    ASSERT_TRUE(server_->reopen());
    boxesOf(layer).front()->touchSubmit(nullptr);
    ASSERT_TRUE(pumpIdle());
    ASSERT_EQ(server_->requestsOf(1041).size(), 1u);
    EXPECT_EQ(server_->requestsOf(1041).front().field("p1"), "3");
    EXPECT_EQ(server_->requestsOf(1041).front().field("p_str1"), "t1");
}

// One way of closing the box. viaSendData2 picks the call that sends the request, and with it the
// kind of box that opens on failure. resent tells whether the server should see the request a
// second time.
struct RetryCase {
    const char* name;
    bool viaSendData2;
    bool pressOk;
    int expectedKind;
    bool resent;
};

class RetryBox : public ModalRequest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RetryBox, ClosingTheBox) {
    const RetryCase& c = GetParam();
    server_->setFault(1037, gameserver::Fault::ServerError, 1);
    CurlHttp* layer = addLayer();
    int calls = 0;
    CurlHttp::addEventListener(1037, [&](const NetPayload&) { ++calls; });
    if (c.viaSendData2)
        layer->sendData2(1037, NetMode::kModal, true, 11, 1, 2, 0, 0, "team", nullptr, "x y");
    else
        layer->sendData(1037, NetMode::kModal, 11, 1, 2, 0, 0, "team", nullptr, "x y");
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(calls, 0);
    auto boxes = boxesOf(layer);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front()->getKind(), c.expectedKind);
    EXPECT_EQ(boxes.front()->getLocalZOrder(), CurlHttp::kBoxZ);

    // touchSubmit is the box's OK and bkSH closes it without OK. After sendData only OK sends
    // again. After sendData2 both do.
    if (c.pressOk)
        boxes.front()->touchSubmit(nullptr);
    else
        boxes.front()->bkSH(nullptr);
    step(0.1f, 4);  // the box's close animation
    // The pump comes after the close animation, so a resend that starts only as the box goes away
    // is still counted.
    ASSERT_TRUE(pumpIdle());
    EXPECT_TRUE(boxesOf(layer).empty());
    const auto seen = server_->requestsOf(1037);
    ASSERT_EQ(seen.size(), c.resent ? 2u : 1u);
    EXPECT_EQ(calls, c.resent ? 1 : 0);
    if (c.resent) {
        // The bodies are compared whole, so every parameter, the empty ones and the text with a
        // space included, must be sent again exactly as before.
        EXPECT_EQ(seen.back().body, seen.front().body);
        EXPECT_FALSE(layer->isErrBoxShown());
        EXPECT_EQ(layer->getRetryOnClose(), c.viaSendData2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RetryBox,
    ::testing::Values(RetryCase{"SendDataOk", false, true, UI_MsgBox::KIND_CONTENT_EVENT, true},
                      RetryCase{"SendDataClose", false, false, UI_MsgBox::KIND_CONTENT_EVENT, false},
                      RetryCase{"SendData2Ok", true, true, UI_MsgBox::KIND_CONTENT_EVENT2, true},
                      RetryCase{"SendData2Close", true, false, UI_MsgBox::KIND_CONTENT_EVENT2, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The box holds on to the request it was opened for. By the time OK is pressed the layer's saved
// act is 1052, yet 1037 goes out again with its p1 of 5, and 1052 is not repeated.
TEST_F(ModalRequest, RetryBoxResendsTheFailedRequestEvenAfterANewerOne) {
    server_->setFault(1037, gameserver::Fault::ServerError, 1);
    CurlHttp* layer = addLayer();
    layer->sendData(1037, NetMode::kModal, 5);
    ASSERT_TRUE(pumpIdle());
    ASSERT_EQ(boxesOf(layer).size(), 1u);
    layer->sendData(1052, NetMode::kModal, 6);  // the layer is idle: accepted
    EXPECT_EQ(layer->getSavedAct(), 1052);
    ASSERT_TRUE(pumpIdle());
    boxesOf(layer).front()->touchSubmit(nullptr);
    ASSERT_TRUE(pumpIdle());
    const auto resent = server_->requestsOf(1037);
    ASSERT_EQ(resent.size(), 2u);
    EXPECT_EQ(resent.back().field("p1"), "5");
    EXPECT_EQ(server_->requestsOf(1052).size(), 1u);
}

// The late resend has to work for both send calls, which differ in the kind of retry box they
// open.
struct LateResendCase {
    const char* name;
    bool viaSendData2;
};

class LateResend : public ModalRequest, public ::testing::WithParamInterface<LateResendCase> {};

TEST_P(LateResend, OkWhileAnotherModalRequestIsOutSendsAfterIt) {
    server_->setFault(1051, gameserver::Fault::ServerError, 1);
    CurlHttp* layer = addLayer();
    int results = 0;
    CurlHttp::addEventListener(1051, [&](const NetPayload&) { ++results; });
    if (GetParam().viaSendData2)
        layer->sendData2(1051, NetMode::kModal, true, 900, 3, 0, 0, 0, "team");
    else
        layer->sendData(1051, NetMode::kModal, 900, 3, 0, 0, 0, "team");
    ASSERT_TRUE(pumpIdle());
    ASSERT_EQ(boxesOf(layer).size(), 1u);
    server_->setFault(1041, gameserver::Fault::Hold);
    layer->sendData(1041, NetMode::kModal);  // the layer is idle while the box is open
    // Two requests have arrived: the failed 1051 and the held 1041. Only now is it certain that OK
    // is pressed while a modal request is out.
    ASSERT_TRUE(waitForRequests(2));
    // A modal request sent behind another is normally dropped, as the DropRules cases show. The
    // player's OK must not be lost that way, so the resend waits until 1041 is answered.
    boxesOf(layer).front()->touchSubmit(nullptr);
    step(0.1f, 4);  // the box closes while 1041 is out
    EXPECT_TRUE(boxesOf(layer).empty());
    server_->clearFaults();
    server_->releaseHeld();
    // Waits for both the second arrival at the server and the listener's call, as the resend
    // starts only after the reply to 1041 has been handled.
    ASSERT_TRUE(pumpUntil([&] { return server_->requestsOf(1051).size() == 2u && results == 1; }));
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(server_->requestsOf(1051).back().field("p1"), "900");
    EXPECT_EQ(server_->requestsOf(1051).back().field("p_str1"), "team");
    EXPECT_EQ(layer->getRetryOnClose(), GetParam().viaSendData2);
    EXPECT_EQ(layer->getBusyModes(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LateResend,
                         ::testing::Values(LateResendCase{"SendData", false}, LateResendCase{"SendData2", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModalRequest, DroppedSendData2LeavesTheRetryKindAlone) {
    server_->setFault(0, gameserver::Fault::Hold);
    CurlHttp* layer = addLayer();
    layer->sendData(1041, NetMode::kModal);
    layer->sendData2(1037, NetMode::kModal, true, 1);  // dropped
    layer->sendData2(1, NetMode::kSilent, true);       // not the saved request
    // Only a call that becomes the saved request may change what closing the box does. Neither
    // sendData2 above did, so the setting from sendData stands.
    EXPECT_FALSE(layer->getRetryOnClose());
    EXPECT_EQ(layer->getSavedAct(), 1041);
    server_->clearFaults();
    server_->releaseHeld();
    ASSERT_TRUE(pumpIdle());
}

TEST_F(ModalRequest, OneAtATimeIsDroppedWhileTheRetryBoxIsOpen) {
    server_->setFault(1041, gameserver::Fault::ServerError, 1);
    CurlHttp* layer = addLayer();
    layer->sendData(1041, NetMode::kModal);
    ASSERT_TRUE(pumpIdle());
    ASSERT_TRUE(layer->isErrBoxShown());
    // No transfer is running any more, but the open box still counts as busy for this mode. A
    // modal request is accepted in the same state, as the newer request 1052 shows above.
    layer->sendData(1052, NetMode::kOneAtATime);
    EXPECT_EQ(engine::HttpClient::getInstance()->pendingCount(), 0u);
}

// One kind of answer and what follows from it. nullPayload is looked at only when the listener was
// called, so it carries no meaning in rows with zero calls.
struct ReplyCase {
    const char* name;
    gameserver::Fault fault;
    int listenerCalls;
    bool nullPayload;
    bool retryBox;  // an unreadable answer counts as a failed request; an empty one is handled
};

class ReplyBodies : public ModalRequest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ReplyBodies, ModalBlockEndsAndOnlyAnUnreadableNonEmptyAnswerOpensTheRetryBox) {
    const ReplyCase& c = GetParam();
    // The fault holds for a single answer, so the resend at the end of the test gets a readable
    // one.
    server_->setFault(1001, c.fault, 1);
    CurlHttp* layer = addLayer();
    int calls = 0;
    bool gotNull = false;
    CurlHttp::addEventListener(1001, [&](const NetPayload& payload) {
        ++calls;
        gotNull = payload.isNull();
    });
    layer->sendData(1001, NetMode::kModal, 0, 0, 0, 0, 0, "hello");
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(calls, c.listenerCalls);
    if (calls) {
        EXPECT_EQ(gotNull, c.nullPayload);
    }
    EXPECT_EQ(boxesOf(layer).size(), c.retryBox ? 1u : 0u);
    EXPECT_EQ(layer->isErrBoxShown(), c.retryBox);
    EXPECT_FALSE(layer->isTouchBlocked());
    EXPECT_EQ(layer->getBusyModes(), 0);
    // Code waiting for this reply asks mayBeAnswered whether to go on. While the retry box is open
    // an answer can still come. In the other cases the wait is over, even for an empty body that
    // called no listener.
    EXPECT_EQ(layer->mayBeAnswered(layer->lastRequestId()), c.retryBox) << "a wait for it ends unless it is retried";
    if (!c.retryBox) return;
    // The box's OK sends the request again; the readable answer reaches the listener.
    boxesOf(layer).front()->touchSubmit(nullptr);
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(server_->requestsOf(1001).size(), 2u);
    // One call in all: rows that open the box had none before, and the readable answer adds it.
    EXPECT_EQ(calls, 1);
}

// An empty body and an empty object differ: the first calls no listener, the second calls it with
// a null payload. The last row has no fault and serves as the normal answer, with one call and a
// payload.
INSTANTIATE_TEST_SUITE_P(
    Bodies, ReplyBodies,
    ::testing::Values(ReplyCase{"NotJson", gameserver::Fault::NotJson, 0, false, true},
                      ReplyCase{"DeepNesting", gameserver::Fault::DeepNesting, 0, false, true},
                      ReplyCase{"EmptyBody", gameserver::Fault::EmptyBody, 0, false, false},
                      ReplyCase{"EmptyObject", gameserver::Fault::EmptyObject, 1, true, false},
                      ReplyCase{"DefaultChild", gameserver::Fault::None, 1, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The same answer to a modal request opens the retry box. A silent one must neither show a box nor
// be sent again.
TEST_F(ModalRequest, AnUnreadableAnswerToASilentRequestShowsNothing) {
    server_->setFault(30, gameserver::Fault::NotJson);
    CurlHttp* layer = addLayer();
    int calls = 0;
    CurlHttp::addEventListener(30, [&](const NetPayload&) { ++calls; });
    layer->sendData(30, NetMode::kSilent);
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(boxesOf(layer).empty());
    EXPECT_EQ(server_->requestsOf(30).size(), 1u);
}

TEST_F(ModalRequest, ReplyAfterTheScreenClosedReachesTheListenersStillRegistered) {
    server_->setFault(0, gameserver::Fault::Hold);
    engine::Node* screen = engine::Node::create();
    scene_->addChild(screen);
    CurlHttp* layer = addLayer(screen);
    int calls = 0;
    CurlHttp::addEventListener(1041, [&](const NetPayload&) { ++calls; });
    layer->sendData(1041, NetMode::kModal);
    // Takes the request layer off the scene with its parent while the request is still out.
    // Listeners are registered on the class, not on the layer, so the reply can still be
    // delivered; the layer pointer is not used from here on.
    screen->removeFromParent();
    step();
    server_->releaseHeld();
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(calls, 1);
}

TEST_F(ModalRequest, TimeoutsAreTwentySeconds) {
    CurlHttp* layer = addLayer();
    layer->sendData(1, NetMode::kSilent);
    // The client is shared by all layers, so these limits are read from it and not from the layer.
    EXPECT_EQ(engine::HttpClient::getInstance()->getTimeoutForConnect(), 20);
    EXPECT_EQ(engine::HttpClient::getInstance()->getTimeoutForRead(), 20);
    ASSERT_TRUE(pumpIdle());
}
