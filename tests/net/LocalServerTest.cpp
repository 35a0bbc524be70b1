// The local game server's own limits: it takes what the game can send (a
// returning player's act 1000 snapshot is far over cpp-httplib's 8 KB form
// limit), and what it turns away before any act sees it (a body over its
// limit, an unknown address) is counted and told, beside the per-act counts.
#include <httplib.h>

#include <algorithm>

#include "NetFixture.h"

using namespace nettest;

namespace {

class LocalServer : public NetFixture {};

TEST_F(LocalServer, AReturningPlayersSnapshotIsTakenWhole) {
    // What a player with a full bag and many mails sends at start, and more.
    const std::string snapshot = "{\"goodsList\":[" + std::string(300000, '7') + "]}";
    CurlHttp* layer = addLayer();
    layer->sendData(NetAct::kUserSnapshot, NetMode::kSilent, 0, 0, 0, 0, 0, snapshot.c_str());
    ASSERT_TRUE(pumpIdle());
    const auto sent = server_->requestsOf(NetAct::kUserSnapshot);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].signatureOk);
    EXPECT_EQ(sent[0].field("p_str1"), snapshot);
    EXPECT_TRUE(server_->refusedRequests().empty());
    EXPECT_GE(gameserver::GameServer::kMaxRequestBytes, 16u * 1024u * 1024u);
}

TEST_F(LocalServer, WhatItTurnsAwayIsCountedAndNotTakenForAnAct) {
    gameserver::GameServer small(salt_);
    small.setMaxRequestBytes(4096);
    ASSERT_TRUE(small.start());
    httplib::Client client("127.0.0.1", small.port());
    const std::string base = gameserver::GameServer::kBasePath;
    struct Case {
        const char* what;
        std::string path;
        size_t bytes;
        int status;
    } cases[] = {
        {"a request over the limit", base + "/zevServlet", 5000, 413},
        {"an upload over the limit", base + "/uploadfile", 5000, 413},
        {"an unknown address", base + "/elsewhere", 10, 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto res = client.Post(c.path.c_str(), std::string(c.bytes, 'x'), "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
    }
    // The game's own request over that limit fails as a request.
    CurlHttp::setServerBaseURL(small.baseUrl());
    CurlHttp* layer = addLayer();
    int calls = 0;
    CurlHttp::addEventListener(NetAct::kUserSnapshot, [&](const NetPayload&) { ++calls; });
    layer->sendData(NetAct::kUserSnapshot, NetMode::kSilent, 0, 0, 0, 0, 0, std::string(5000, 'x').c_str());
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(small.requests().empty()) << "no act saw any of them";
    EXPECT_TRUE(small.uploadParts().empty());
    const auto refused = small.refusedRequests();
    // Each refusal is noted once its answer has gone, so close ones may be
    // noted in any order.
    ASSERT_EQ(refused.size(), 4u);
    const auto noted = [&](const std::string& path, int status, const std::string& length) {
        return std::count_if(refused.begin(), refused.end(), [&](const gameserver::RefusedRequest& r) {
            return r.path == path && r.status == status && r.method == "POST" && r.contentLength == length;
        });
    };
    EXPECT_EQ(noted(base + "/zevServlet", 413, "5000"), 1);
    EXPECT_EQ(noted(base + "/uploadfile", 413, "5000"), 1);
    EXPECT_EQ(noted(base + "/elsewhere", 404, "10"), 1);
    EXPECT_EQ(std::count_if(refused.begin(), refused.end(), [](const gameserver::RefusedRequest& r) { return r.status == 413; }), 3)
        << "the game's own too";
    // A request it answers, even with a refusal of its own (a bad signature),
    // is an act's, not a turned-away one.
    auto bad = client.Post((base + "/zevServlet").c_str(), "uid=0&act_id=1&md5=0", "application/x-www-form-urlencoded");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 403);
    EXPECT_EQ(small.requests().size(), 1u);
    EXPECT_EQ(small.refusedRequests().size(), 4u);
    small.stop();
}

} // namespace
