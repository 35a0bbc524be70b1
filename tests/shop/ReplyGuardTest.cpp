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
    parse(layer_, NetAct::kRedeemCode, R"({"zev1045":{"fxTit":"x"}})");  // answered with another act's child
    parse(layer_, NetAct::kRedeemCode, R"({"zev30":{"status":1}})");     // nothing awaited any more
    ASSERT_TRUE(pumpIdle());  // the server's own answer comes too late
    EXPECT_EQ(accepted_, (std::vector<bool>{true, true, false, false, false}));
}

} // namespace
} // namespace shoptest
