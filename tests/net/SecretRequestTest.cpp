// Requests whose texts are secrets the player typed (a prepaid card, a
// redeem code): sent as given, but never kept for a resend and never logged;
// a failure shows a box that cannot send them again.
#include "NetFixture.h"
#include "log/PlatformLog.h"

using namespace nettest;

namespace {

struct SecretCase {
    const char* name;
    int act;
};

// The log level is lowered to Debug so that a text leaked in a debug line reaches the capture too.
// The level is static and outlives the test, so the former one is stored in SetUp and put back in
// TearDown.
class SecretRequest : public NetFixture, public ::testing::WithParamInterface<SecretCase> {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        level_ = platform::PlatformLog::minLevel();
        platform::PlatformLog::setMinLevel(platform::LogLevel::Debug);
    }
    void TearDown() override {
        platform::PlatformLog::setMinLevel(level_);
        NetFixture::TearDown();
    }
    platform::LogLevel level_ = platform::LogLevel::Info;
};

const char* const kNumber = "CARD-4711-0815";
const char* const kPassword = "PIN-93017";

} // namespace

TEST_P(SecretRequest, FailureKeepsNoTextLogsNoneAndOffersNoResend) {
    const int act = GetParam().act;
    // Starts before the layer is made and the request sent, so the lines of both are captured.
    platform::LogCapture log;
    server_->setFault(act, gameserver::Fault::ServerError, 1);
    CurlHttp* layer = addLayer();
    layer->sendData(act, NetMode::kModal, 81, 2, 50, 0, 0, kNumber, kPassword);
    ASSERT_TRUE(pumpIdle());

    ASSERT_EQ(server_->requestsOf(act).size(), 1u);
    EXPECT_EQ(server_->requestsOf(act).front().field("p_str1"), kNumber);  // the server still gets them
    EXPECT_TRUE(layer->isSavedSecret());
    EXPECT_EQ(layer->getSavedAct(), act);
    EXPECT_EQ(layer->getSavedParam(1), 81);
    // Only the texts are dropped; the act and the numbers stay saved. Saved numbers and texts
    // count from 1, so getSavedParam(1) is the 81 passed first.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(layer->getSavedText(i), "") << i;

    auto boxes = boxesOf(layer);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front()->getKind(), UI_MsgBox::KIND_CONTENT);
    // Both ways to a resend are tried, the box's button and a direct refSendData call; the
    // server's count must stay at 1 after them.
    boxes.front()->touchSubmit(nullptr);
    step(0.1f, 4);
    layer->refSendData(nullptr);
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(server_->requestsOf(act).size(), 1u);
    EXPECT_TRUE(boxesOf(layer).empty());

    // An empty capture would pass the two checks below without proving anything, so some line must
    // have been logged.
    EXPECT_FALSE(log.lines().empty());
    EXPECT_FALSE(log.contains(kNumber));
    EXPECT_FALSE(log.contains(kPassword));
}

INSTANTIATE_TEST_SUITE_P(Acts, SecretRequest,
                         ::testing::Values(SecretCase{"CardPayment", NetAct::kCardPay},
                                           SecretCase{"RedeemCode", NetAct::kRedeemCode}),
                         [](const auto& info) { return std::string(info.param.name); });

// The secret mark belongs to the last saved request, not to the layer: a later ordinary modal
// request must clear it and have its text kept. The two requests seen for 1037 are the failed one
// and the resend from the box, while the card request counts under its own act.
TEST_F(NetFixture, AnOrdinaryModalRequestAfterASecretOneIsKeptForTheRetryBoxAgain) {
    server_->setFault(1037, gameserver::Fault::ServerError, 1);
    CurlHttp* layer = addLayer();
    layer->sendData(NetAct::kCardPay, NetMode::kModal, 81, 2, 50, 0, 0, kNumber, kPassword);
    ASSERT_TRUE(pumpIdle());
    layer->sendData(1037, NetMode::kModal, 11, 0, 0, 0, 0, "team");
    ASSERT_TRUE(pumpIdle());
    EXPECT_FALSE(layer->isSavedSecret());
    EXPECT_EQ(layer->getSavedText(1), "team");
    boxesOf(layer).front()->touchSubmit(nullptr);
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(server_->requestsOf(1037).size(), 2u);
}

// The replying layer is set only while a reply is being handled and is null again afterwards, so a
// listener must ask for it during its call. The replies come in the reverse order of creation, so
// an answer that always named the first or the newest layer would fail.
TEST_F(NetFixture, ListenersLearnWhichLayerTheirReplyCameThrough) {
    CurlHttp* first = addLayer();
    CurlHttp* second = addLayer();
    std::vector<const CurlHttp*> seen;
    CurlHttp::addEventListener(30, [&](const NetPayload&) { seen.push_back(CurlHttp::replyingLayer()); });
    parse(second, 30, R"({"zev30":{"status":0}})");
    parse(first, 30, R"({"zev30":{"status":0}})");
    EXPECT_EQ(seen, (std::vector<const CurlHttp*>{second, first}));
    EXPECT_EQ(CurlHttp::replyingLayer(), nullptr);
}
