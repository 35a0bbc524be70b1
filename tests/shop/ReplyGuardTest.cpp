// The reply guard: a screen's listener takes only the answer to its own
// accepted request, through its own layer, and only that act's child.
#include "ShopFixture.h"

#include "shop/ReplyGuard.h"

namespace shoptest {
namespace {

class ReplyGuardTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        layer_ = addLayer();
        listener_ = CurlHttp::addEventListener(
            NetAct::kRedeemCode, [this](const NetPayload& p) { accepted_.push_back(guard_.accept(p) != nullptr); });
    }
    void TearDown() override {
        CurlHttp::removeEventListener(NetAct::kRedeemCode, listener_);
        ShopFixture::TearDown();
    }

    ReplyGuard guard_{NetAct::kRedeemCode};
    CurlHttp* layer_ = nullptr;
    NetCallBack* listener_ = nullptr;
    std::vector<bool> accepted_;
};

TEST_F(ReplyGuardTest, AModalSendDroppedByTheLayerAwaitsNothing) {
    server_->setFault(0, gameserver::Fault::Hold);
    layer_->sendData(NetAct::kMailList, NetMode::kModal);  // another modal request is out
    EXPECT_FALSE(guard_.send(layer_, NetMode::kModal, 0, 0, 0, 0, 0, "CODE"));
    EXPECT_FALSE(guard_.isWaiting());
    server_->clearFaults();
    server_->releaseHeld();
    ASSERT_TRUE(pumpIdle());
    EXPECT_TRUE(server_->requestsOf(NetAct::kRedeemCode).empty());
    parse(layer_, NetAct::kRedeemCode, R"({"zev30":{"status":1}})");
    EXPECT_EQ(accepted_, std::vector<bool>{false});
}

TEST_F(ReplyGuardTest, EachAcceptedSendIsAnsweredOnceWhateverTheAnswerCarries) {
    server_->setReply(NetAct::kRedeemCode, R"({"zev30":{"status":1}})");
    ASSERT_TRUE(guard_.send(layer_, NetMode::kSilent));
    ASSERT_TRUE(guard_.send(layer_, NetMode::kSilent));
    EXPECT_TRUE(guard_.isWaiting());
    ASSERT_TRUE(answered(NetAct::kRedeemCode, 2));
    EXPECT_EQ(accepted_, (std::vector<bool>{true, true}));
    EXPECT_FALSE(guard_.isWaiting());

    ASSERT_TRUE(guard_.send(layer_, NetMode::kSilent));
    parse(layer_, NetAct::kRedeemCode, R"({"zev1045":{"fxTit":"x"}})");  // answers no request of the guard
    parse(layer_, NetAct::kRedeemCode, R"({"zev30":{"status":1}})");     // nor does this one
    ASSERT_TRUE(pumpIdle());  // the answer to the request itself
    EXPECT_EQ(accepted_, (std::vector<bool>{true, true, false, false, true}));
    EXPECT_FALSE(guard_.isWaiting());
}

// A wait belongs to the request it was for: after a failed try that is given
// up, an answer to some other request of the act on the same layer is not
// credited; the retry box's resend is the same request and its answer is.
TEST_F(ReplyGuardTest, AnAnswerIsCreditedOnlyToTheRequestItAnswers) {
    ReplyGuard guard(NetAct::kSupportMessage);
    std::vector<bool> accepted;
    NetCallBack* listener = CurlHttp::addEventListener(
        NetAct::kSupportMessage, [&](const NetPayload& p) { accepted.push_back(guard.accept(p) != nullptr); });
    server_->setReply(NetAct::kSupportMessage, R"({"zev1001":{"status":1}})");
    // A silent try that fails is forgotten.
    server_->setFault(NetAct::kSupportMessage, gameserver::Fault::ServerError, 1);
    ASSERT_TRUE(guard.send(layer_, NetMode::kSilent));
    ASSERT_TRUE(pumpIdle());
    EXPECT_FALSE(guard.isWaiting());
    // A modal try that fails, its retry box closed without a resend.
    server_->setFault(NetAct::kSupportMessage, gameserver::Fault::ServerError, 1);
    ASSERT_TRUE(guard.send(layer_, NetMode::kModal, 0, 0, 0, 0, 0, "hello"));
    ASSERT_TRUE(pumpIdle());
    ASSERT_EQ(boxesOf(layer_).size(), 1u);
    EXPECT_TRUE(guard.isWaiting()) << "the box may still send it again";
    boxesOf(layer_).front()->bkSH(nullptr);
    step(0.1f, 4);
    EXPECT_TRUE(boxesOf(layer_).empty());
    EXPECT_FALSE(guard.isWaiting());
    // The replayed answers: another request of the act on the same layer, and
    // a reply parsed without a request.
    layer_->sendData(NetAct::kSupportMessage, NetMode::kSilent);
    ASSERT_TRUE(pumpIdle());
    parse(layer_, NetAct::kSupportMessage, R"({"zev1001":{"status":1}})");
    EXPECT_EQ(accepted, (std::vector<bool>{false, false}));

    // A modal try answered unreadably and sent again from the box: the
    // resend's answer counts.
    server_->setFault(NetAct::kSupportMessage, gameserver::Fault::NotJson, 1);
    ASSERT_TRUE(guard.send(layer_, NetMode::kModal, 0, 0, 0, 0, 0, "hello"));
    ASSERT_TRUE(pumpIdle());
    ASSERT_EQ(boxesOf(layer_).size(), 1u);
    EXPECT_TRUE(guard.isWaiting());
    boxesOf(layer_).front()->touchSubmit(nullptr);
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(server_->requestsOf(NetAct::kSupportMessage).size(), 5u);
    EXPECT_EQ(accepted, (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(guard.isWaiting());
    CurlHttp::removeEventListener(NetAct::kSupportMessage, listener);
}

} // namespace
} // namespace shoptest
