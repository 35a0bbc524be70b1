// The local game server's settings may change while its thread answers
// requests (the thread-checked build reports a setting written without the
// lock its readers take).
#include "GameServer.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(GameServerSettings, HoldAndTrickleMayChangeWhileRepliesGo) {
    const std::string salt = "salt";
    gameserver::GameServer server(salt);
    ASSERT_TRUE(server.start());
    server.setReply(7, "{\"zev7\":{}}");
    server.setFault(7, gameserver::Fault::Trickle);
    server.setFault(8, gameserver::Fault::Hold);
    server.setTrickleIntervalMs(0);
    // The signature covers the fields together with the salt, so both bodies must be signed with
    // the salt given to the server.
    const std::string trickled = "act_id=7&md5=" + gameserver::GameServer::signatureOf({{"act_id", "7"}}, salt);
    const std::string held = "act_id=8&md5=" + gameserver::GameServer::signatureOf({{"act_id", "8"}}, salt);

    // done is the only variable both threads use at once, hence atomic. bodies belongs to the
    // client thread until join, and only then is it read here.
    std::atomic<bool> done{false};
    std::vector<std::string> bodies;
    std::thread client([&] {
        httplib::Client c("127.0.0.1", server.port());
        for (int i = 0; i < 3; ++i) {
            for (const std::string* body : {&trickled, &held}) {
                auto res = c.Post("/VelmorServer/zevServlet", *body, "application/x-www-form-urlencoded");
                bodies.push_back(res ? res->body : "no reply");
            }
        }
        done = true;
    });
    // Keeps writing both settings, with 0 or 1 and with 0 to 2, for as long as the client is
    // sending.
    for (int i = 0; !done; ++i) {
        server.setTrickleIntervalMs(i % 2);
        server.setHoldLimitMs(i % 3);
        std::this_thread::yield();
    }
    client.join();
    server.stop();
    ASSERT_EQ(bodies.size(), 6u);
    // Three rounds of two requests give six entries. Even indexes hold the trickled replies, which
    // must arrive whole whatever the interval was.
    for (size_t i = 0; i < bodies.size(); i += 2) EXPECT_EQ(bodies[i], "{\"zev7\":{}}");
}

} // namespace
