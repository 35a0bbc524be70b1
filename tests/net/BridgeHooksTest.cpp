// What the platform bridge reaches of the server link through its seams.
#include "NetFixture.h"

using namespace nettest;

namespace {

class BridgeHooks : public NetFixture {};

// Looks at direct children only. The comparison yields a bool, so each child that is a CurlHttp
// adds 1.
size_t layersOn(engine::Node* node) {
    size_t n = 0;
    for (engine::Node* child : node->getChildren()) n += dynamic_cast<CurlHttp*>(child) != nullptr;
    return n;
}

// Returns the first request layer among the direct children, or null, so callers assert on it
// before use.
CurlHttp* layerOn(engine::Node* node) {
    for (engine::Node* child : node->getChildren())
        if (auto* layer = dynamic_cast<CurlHttp*>(child)) return layer;
    return nullptr;
}

} // namespace

TEST_F(BridgeHooks, BackupQueryGoesThroughALayerOfItsOwnThatLeavesAfterTheReply) {
    CurlHttp::createCurlHttp();  // any layer installs the hooks
    int calls = 0;
    CurlHttp::addEventListener(101, [&](const NetPayload& payload) { calls += !payload.isNull(); });
    // An unescaped "&" would end the form field early. The id must reach the server whole, as the
    // p_str1 check below shows.
    BridgeSeams::sendBackupQuery(2, "g-id&1");
    EXPECT_EQ(layersOn(scene_), 1u);
    ASSERT_TRUE(pumpIdle());
    // One more frame runs after the reply, before the layers are counted.
    step();
    const auto sent = server_->requestsOf(101);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().field("p1"), "2");
    EXPECT_EQ(sent.front().field("p_str1"), "g-id&1");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(layersOn(scene_), 0u);
}

TEST_F(BridgeHooks, FailedBackupQueryKeepsItsLayerForTheRetryBox) {
    CurlHttp::createCurlHttp();
    // The last argument limits the fault to one request, so the resend from the box is answered
    // normally.
    server_->setFault(101, gameserver::Fault::ServerError, 1);
    BridgeSeams::sendBackupQuery(0, "dev");
    ASSERT_TRUE(pumpIdle());
    // The reply has failed, yet the layer stays because the retry box hangs on it. Only after the
    // successful resend and the close animation does it leave.
    ASSERT_EQ(layersOn(scene_), 1u);
    CurlHttp* layer = nullptr;
    for (engine::Node* child : scene_->getChildren()) {
        if (auto* l = dynamic_cast<CurlHttp*>(child)) layer = l;
    }
    ASSERT_EQ(boxesOf(layer).size(), 1u);
    boxesOf(layer).front()->touchSubmit(nullptr);
    ASSERT_TRUE(pumpIdle());
    step(0.1f, 4);  // the box's close animation
    EXPECT_EQ(server_->requestsOf(101).size(), 2u);
    EXPECT_EQ(layersOn(scene_), 0u);
}

TEST_F(BridgeHooks, BackupQueryLayerStaysWhileItsNoticeIsOpen) {
    CurlHttp::createCurlHttp();
    server_->setNotice(1, "maintenance at noon", "");
    server_->setFault(101, gameserver::Fault::Notice, 1);
    BridgeSeams::sendBackupQuery(0, "dev");
    ASSERT_TRUE(pumpIdle());
    step();
    CurlHttp* layer = layerOn(scene_);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(boxesOf(layer).size(), 1u);
    // Here OK only closes the notice. The layer must outlive the reply, as it carries the box, and
    // goes when the box does.
    boxesOf(layer).front()->touchSubmit(nullptr);
    step(0.1f, 4);  // the box's close animation
    EXPECT_EQ(layersOn(scene_), 0u);
}

TEST_F(BridgeHooks, RetryBoxClosedWithoutRetryingTakesTheLayerWithIt) {
    CurlHttp::createCurlHttp();
    server_->setFault(101, gameserver::Fault::ServerError, 1);
    BridgeSeams::sendBackupQuery(0, "dev");
    ASSERT_TRUE(pumpIdle());
    CurlHttp* layer = layerOn(scene_);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(boxesOf(layer).size(), 1u);
    boxesOf(layer).front()->bkSH(nullptr);  // closed: the query is given up
    step(0.1f, 4);
    EXPECT_EQ(layersOn(scene_), 0u);
    // The count is still one: closing the box sent nothing again.
    EXPECT_EQ(server_->requestsOf(101).size(), 1u);
}

TEST_F(BridgeHooks, ServerAddressOfTheHost) {
    // The trailing slash is dropped, and both addresses take the same value.
    CurlHttp::setServerBaseURL("http://127.0.0.1:1234/");
    EXPECT_EQ(gameNetURL, "http://127.0.0.1:1234");
    EXPECT_EQ(internationURL, "http://127.0.0.1:1234");
}
