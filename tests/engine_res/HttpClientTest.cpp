/*
 * Runs the HTTP client against a real server on the loopback interface and checks what its
 * completions report. A typical test builds a request whose callback copies the response into an
 * Outcome on the test's own stack, sends it, then steps the Director's main loop until the
 * callback has run, because completions are delivered from inside a frame. Server handlers run on
 * other threads, and an atomic flag lets the test release the replies they hold back. The server
 * is a fixture member, so it outlives the client, which is destroyed in TearDown.
 */
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Node.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace engine;

namespace {

// A local server on 127.0.0.1 answering from a few fixed routes.
class LocalServer {
public:
    // Routes are registered and the port is bound before the thread starts, so no handler is added
    // while requests are being served, and url() is valid once the constructor returns.
    LocalServer() {
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"a\":1}", "application/json");
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            std::string h = req.get_header_value("X-Test");
            // The bar separates body from header. Without an X-Test header the value is empty and
            // the reply simply ends in the bar.
            res.set_content(req.body + "|" + h, "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server_.Post("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("boom", "text/plain");
        });
        server_.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
        server_.Get("/large", [](const httplib::Request&, httplib::Response& res) {
            std::string body(3 * 1024 * 1024, 'x');
            // Stamps the first byte of each 4096-byte block with a letter that cycles through a to
            // z, so a lost or shifted block shows up in the received body. Block 3, for example,
            // starts with 'd'.
            for (size_t i = 0; i < body.size(); i += 4096) body[i] = static_cast<char>('a' + (i / 4096) % 26);
            res.set_content(body, "application/octet-stream");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Holds the reply until the test lets it go (or for a few seconds).
            for (int i = 0; i < 400 && !release_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
        server_.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            // Five bytes a second for eight seconds: above any low-speed rule.
            res.set_chunked_content_provider("text/plain", [this](size_t sent, httplib::DataSink& sink) {
                // The count sent so far is the only progress kept: 40 bytes at one per 200 ms make
                // the eight seconds. A release ends the reply at the next call, so shutdown does
                // not wait for the rest.
                if (release_ || sent >= 40) {
                    sink.done();
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                return sink.write("x", 1);
            });
        });
        server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            // set_redirect answers 302 unless told otherwise, which is the code the transfer table
            // expects when a redirect is not followed.
            res.set_redirect("file:///etc/hostname");
        });
        server_.Post("/redirect", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/ok");
        });
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/ok");
        });
        // The system picks the port, so test processes running side by side do not collide.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits at most about 1 s (500 steps of 2 ms) for the listening thread to come up.
        for (int i = 0; i < 500 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The order matters: the flag frees handlers still looping in /slow or /trickle, stop() ends
    // the listening, and only then can join() return promptly. Leaving the thread unjoined would
    // terminate the process when thread_ is destroyed.
    ~LocalServer() {
        release_ = true;
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Nothing sets the flag back, so from here on this server answers /slow at once. Each test
    // gets its own server with its fixture, so the effect does not carry over.
    void releaseSlow() { release_ = true; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    // Atomic because the test thread sets it while handler threads poll it.
    std::atomic<bool> release_{false};
};

// Binds to port 0 so that the system assigns a number, reads that number back, and closes the
// socket without ever listening. The port is known to be free only at that moment. Returns 0 if
// binding or reading back fails.
int freePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    ::close(fd);
    return port;
}

// What one completion reported. Callbacks hold it by reference, so it has to live until the
// completion has run or the client has been destroyed. The defaults describe a request not yet
// completed.
struct Outcome {
    bool done = false;
    bool succeed = false;
    long code = 0;
    std::string body;
    std::string error;
    std::string tag;
    // The thread and frame number in which the callback itself ran, not those of the transfer.
    std::thread::id thread;
    unsigned long frame = 0;
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->reset(); }
    // By now the Outcomes of the test body are gone, so destroying the client must not deliver
    // what is still in flight. The shutdown test below checks exactly that.
    void TearDown() override {
        HttpClient::destroyInstance();
        Director::getInstance()->reset();
    }

    // The callback writes to out by reference. Tests that need other bookkeeping set their own
    // callback on the returned request before sending it.
    HttpRequest* makeRequest(HttpRequest::Type type, const std::string& url, Outcome& out, Ref* target = nullptr) {
        HttpRequest* r = HttpRequest::create();
        r->setRequestType(type);
        r->setUrl(url);
        r->setTag("7|8");
        r->setResponseCallback(target, [&out](HttpClient*, HttpResponse* resp) {
            out.done = true;
            out.succeed = resp->isSucceed();
            out.code = resp->getResponseCode();
            out.body = resp->getResponseDataString();
            out.error = resp->getErrorBuffer();
            out.tag = resp->getHttpRequest()->getTag();
            out.thread = std::this_thread::get_id();
            out.frame = Director::getInstance()->getTotalFrames();
        });
        return r;
    }

    // Runs frames until the completion ran; a guard of many frames keeps a
    // broken client from hanging the suite.
    void pumpUntil(const Outcome& out, int maxFrames = 3000) {
        // Each pass runs one frame and then sleeps 5 ms, so 3000 frames allow at least 15 s of
        // real time; the 1/60 passed to the loop is not the real pace. It also returns when the
        // frames run out, so callers check done afterwards.
        for (int i = 0; i < maxFrames && !out.done; ++i) {
            Director::getInstance()->mainLoop(1.0f / 60.0f);
            if (!out.done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    LocalServer server;
};

// One row of the transfer table: the request to make and the outcome it must report. The name
// becomes part of the test's name.
struct TransferCase {
    const char* name;
    HttpRequest::Type type;
    const char* path;
    bool succeed;
    long code;
    const char* body;
};

class HttpTransfers : public HttpClientTest, public ::testing::WithParamInterface<TransferCase> {};

TEST_P(HttpTransfers, ReportOutcome) {
    const TransferCase& c = GetParam();
    Outcome out;
    HttpClient::getInstance()->send(makeRequest(c.type, server.url(c.path), out));
    pumpUntil(out);
    ASSERT_TRUE(out.done);
    EXPECT_EQ(out.succeed, c.succeed);
    EXPECT_EQ(out.code, c.code);
    EXPECT_EQ(out.body, c.body);
    EXPECT_EQ(out.tag, "7|8");
    // The error text must be empty exactly when the request succeeded, so a 404 or 500 that
    // arrived whole still has to carry an error.
    EXPECT_EQ(out.error.empty(), c.succeed);
}

// Failed replies keep their code and body: /missing reports 404 together with "not here". The two
// redirects that are not followed, a POST and one leading to a file address, end as failures with
// the 302 itself.
INSTANTIATE_TEST_SUITE_P(
    LocalServer, HttpTransfers,
    ::testing::Values(TransferCase{"Get", HttpRequest::Type::Get, "/ok", true, 200, "{\"a\":1}"},
                      TransferCase{"NotFound", HttpRequest::Type::Get, "/missing", false, 404, "not here"},
                      TransferCase{"ServerError", HttpRequest::Type::Post, "/fail", false, 500, "boom"},
                      TransferCase{"EmptyBody", HttpRequest::Type::Get, "/empty", true, 200, ""},
                      TransferCase{"GetFollowsRedirect", HttpRequest::Type::Get, "/redirect", true, 200, "{\"a\":1}"},
                      TransferCase{"PostDoesNotFollowRedirect", HttpRequest::Type::Post, "/redirect", false, 302, ""},
                      TransferCase{"NoRedirectToAFile", HttpRequest::Type::Get, "/to-file", false, 302, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, PostSendsBodyBytesAndHeaders) {
    Outcome out;
    HttpRequest* r = makeRequest(HttpRequest::Type::Post, server.url("/echo"), out);
    // The length is given because the text contains a zero byte: a string built from the bare
    // literal would stop after 9 characters and lose the zero and the 'z'.
    std::string body("a=1&b=%E4\0z", 11);
    r->setRequestData(body.data(), body.size());
    r->setHeaders({"X-Test: yes"});
    HttpClient::getInstance()->send(r);
    pumpUntil(out);
    ASSERT_TRUE(out.succeed);
    EXPECT_EQ(out.body, body + "|yes");
}

TEST_F(HttpClientTest, LargeBodyArrivesWhole) {
    Outcome out;
    HttpClient::getInstance()->send(makeRequest(HttpRequest::Type::Get, server.url("/large"), out));
    pumpUntil(out);
    ASSERT_TRUE(out.succeed);
    ASSERT_EQ(out.body.size(), 3u * 1024u * 1024u);
    // Offset 12288 is the start of block 3, which the server stamped with 'a' + 3.
    EXPECT_EQ(out.body[4096 * 3], 'd');
}

TEST_F(HttpClientTest, RefusedConnectionFails) {
    // A port that was just free: nothing listens there.
    int port = freePort();
    Outcome out;
    HttpClient::getInstance()->send(
        makeRequest(HttpRequest::Type::Get, "http://127.0.0.1:" + std::to_string(port) + "/x", out));
    pumpUntil(out);
    ASSERT_TRUE(out.done);
    EXPECT_FALSE(out.succeed);
    // No reply ever came, so there is no HTTP status and the code stays 0.
    EXPECT_EQ(out.code, 0);
    EXPECT_FALSE(out.error.empty());
}

TEST_F(HttpClientTest, ReadTimeOutFails) {
    // Time-outs are set before send(), since a request keeps the values in force when it was sent.
    HttpClient::getInstance()->setTimeoutForRead(1);
    Outcome out;
    HttpClient::getInstance()->send(makeRequest(HttpRequest::Type::Get, server.url("/slow"), out));
    pumpUntil(out);
    // Lets the held handler finish now instead of sitting out its 4 s while the server shuts down.
    server.releaseSlow();
    ASSERT_TRUE(out.done);
    EXPECT_FALSE(out.succeed);
    EXPECT_EQ(out.code, 0);
}

// A reply trickled in slowly still ends by its deadline, and a request sent
// after it is answered meanwhile: nothing waits behind a slow server.
TEST_F(HttpClientTest, ASlowTrickleHoldsUpNoOtherRequestAndEndsByItsDeadline) {
    // Bytes arrive every 200 ms, so a 1 s limit on silence alone would never trigger; only a limit
    // on the whole transfer can end this reply early.
    HttpClient::getInstance()->setTimeoutForConnect(1);
    HttpClient::getInstance()->setTimeoutForRead(1);
    Outcome slow, quick;
    HttpClient::getInstance()->send(makeRequest(HttpRequest::Type::Get, server.url("/trickle"), slow));
    HttpClient::getInstance()->send(makeRequest(HttpRequest::Type::Get, server.url("/ok"), quick));
    // Steps frames only until the quick reply is in, so the next checks see the slow one while it
    // is still running.
    pumpUntil(quick, 1000);
    ASSERT_TRUE(quick.done);
    EXPECT_TRUE(quick.succeed);
    EXPECT_FALSE(slow.done) << "the trickle is still coming";
    pumpUntil(slow, 1000);  // some 5 s at most
    server.releaseSlow();
    ASSERT_TRUE(slow.done);
    EXPECT_FALSE(slow.succeed);
    EXPECT_NE(slow.error.find("within 1 s"), std::string::npos) << slow.error;
}

// Each request keeps the time-outs it was sent with: of two held replies the
// one sent second, with 1 s, fails first, the one sent first, with 3 s,
// later; a quick one sent last is answered before both.
TEST_F(HttpClientTest, EachRequestKeepsItsOwnTimeOuts) {
    HttpClient* client = HttpClient::getInstance();
    std::vector<std::string> order;
    // Builds a callback that logs its label in order of delivery. The label is kept as a pointer,
    // which is fine for string literals, while order and out are held by reference and must
    // outlive the requests.
    auto note = [&order](const char* name, Outcome& out) {
        return [&order, name, &out](HttpClient*, HttpResponse* resp) {
            out.done = true;
            out.succeed = resp->isSucceed();
            order.push_back(name);
        };
    };
    Outcome shortWait, longWait, quick;
    HttpRequest* first = makeRequest(HttpRequest::Type::Get, server.url("/slow"), longWait);
    first->setResponseCallback(nullptr, note("3 s", longWait));
    client->setTimeoutForRead(3);
    client->send(first);
    HttpRequest* second = makeRequest(HttpRequest::Type::Get, server.url("/slow"), shortWait);
    second->setResponseCallback(nullptr, note("1 s", shortWait));
    client->setTimeoutForRead(1);
    client->send(second);
    HttpRequest* last = makeRequest(HttpRequest::Type::Get, server.url("/ok"), quick);
    last->setResponseCallback(nullptr, note("quick", quick));
    client->send(last);
    // The 3 s request should finish last, so waiting for it covers the other two. The handler's
    // hold of about 4 s leaves roughly a second before the server would answer it.
    pumpUntil(longWait, 2000);
    server.releaseSlow();
    EXPECT_EQ(order, (std::vector<std::string>{"quick", "1 s", "3 s"}));
    EXPECT_FALSE(shortWait.succeed);
    EXPECT_FALSE(longWait.succeed);
}

// Requests that fail at once (nothing listens) fail the same way each run,
// delivered in the order they were sent.
TEST_F(HttpClientTest, RequestsRefusedTogetherAreDeliveredInTheOrderSent) {
    const std::string refused = "http://127.0.0.1:" + std::to_string(freePort()) + "/x";
    std::vector<int> order;
    Outcome outs[6];
    for (int i = 0; i < 6; ++i) {
        HttpRequest* r = makeRequest(HttpRequest::Type::Post, refused, outs[i]);
        r->setResponseCallback(nullptr, [&order, &outs, i](HttpClient*, HttpResponse* resp) {
            outs[i].done = true;
            outs[i].succeed = resp->isSucceed();
            outs[i].error = resp->getErrorBuffer();
            order.push_back(i);
        });
        HttpClient::getInstance()->send(r);
    }
    pumpUntil(outs[5]);
    // Normally returns at once for each entry. It matters if the last request was delivered before
    // an earlier one, so that the order check below sees a full list.
    for (int i = 0; i < 6; ++i) pumpUntil(outs[i]);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    for (const Outcome& o : outs) {
        EXPECT_FALSE(o.succeed);
        // Leaves out the first letter so that both "Connect" and "connect" match.
        EXPECT_NE(o.error.find("onnect"), std::string::npos) << o.error;
    }
}

TEST_F(HttpClientTest, OnlyHttpAddressesAreFetched) {
    testsupport::TempDir dir;
    // The file really exists and can be read, so the failure comes from the kind of address and
    // not from a missing file.
    testsupport::writeFile(dir.file("secret.txt"), "secret");
    Outcome out;
    HttpClient::getInstance()->send(makeRequest(HttpRequest::Type::Get, "file://" + dir.file("secret.txt"), out));
    pumpUntil(out);
    ASSERT_TRUE(out.done);
    EXPECT_FALSE(out.succeed);
    EXPECT_EQ(out.body, "");
}

TEST_F(HttpClientTest, CompletionRunsOnGameThreadInALaterFrame) {
    Outcome out;
    unsigned long sentAt = Director::getInstance()->getTotalFrames();
    HttpClient::getInstance()->send(makeRequest(HttpRequest::Type::Get, server.url("/ok"), out));
    // However long the transfer takes, nothing runs outside the frame loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(out.done);
    // A request counts as pending until its completion has run, even if its transfer finished
    // during the sleep.
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 1u);
    pumpUntil(out);
    ASSERT_TRUE(out.done);
    EXPECT_EQ(out.thread, std::this_thread::get_id());
    EXPECT_GT(out.frame, sentAt);
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
}

TEST_F(HttpClientTest, TargetIsRetainedUntilCompletion) {
    Outcome out;
    Node* target = Node::create();
    target->retain();
    HttpClient::getInstance()->send(makeRequest(HttpRequest::Type::Get, server.url("/ok"), out, target));
    // Read while the caller's own reference is still held. After the release below the test no
    // longer touches the pointer, because the completion may drop the last reference.
    unsigned held = target->getReferenceCount();
    target->release();  // the caller lets go; the request keeps it
    EXPECT_GE(held, 2u);
    pumpUntil(out);
    ASSERT_TRUE(out.done);
    Director::getInstance()->mainLoop(0.0f);
}

TEST_F(HttpClientTest, ShutdownWithRequestsInFlightDoesNotHangOrDeliver) {
    Outcome slow, queued;
    long before = Ref::liveCount();
    HttpClient::getInstance()->send(makeRequest(HttpRequest::Type::Get, server.url("/slow"), slow));
    HttpClient::getInstance()->send(makeRequest(HttpRequest::Type::Get, server.url("/ok"), queued));
    // Gives the quick reply time to arrive, so that the client is likely destroyed with one
    // transfer still held and another finished but undelivered.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    HttpClient::destroyInstance();
    // Gives anything already posted to the Director a chance to run, which would show up in the
    // done flags below.
    for (int i = 0; i < 10; ++i) Director::getInstance()->mainLoop(1.0f / 60.0f);
    EXPECT_EQ(Ref::liveCount(), before);  // the dropped requests are freed
    EXPECT_FALSE(slow.done);
    EXPECT_FALSE(queued.done);
    server.releaseSlow();
}

TEST_F(HttpClientTest, CompletionMaySendAgain) {
    Outcome second;
    bool firstDone = false;
    HttpRequest* r = HttpRequest::create();
    r->setUrl(server.url("/ok"));
    // Sends from inside a delivery. The second request exists only if this callback ran, so
    // pumping until the second is done covers both.
    r->setResponseCallback(nullptr, [&](HttpClient* client, HttpResponse*) {
        firstDone = true;
        client->send(makeRequest(HttpRequest::Type::Get, server.url("/empty"), second));
    });
    HttpClient::getInstance()->send(r);
    pumpUntil(second);
    EXPECT_TRUE(firstDone);
    EXPECT_TRUE(second.succeed);
}

} // namespace

namespace {

TEST_F(HttpClientTest, AwaitingPostedCompletionsPutsEachReplyInTheNextFrame) {
    HttpClient::awaitPostedCompletions();  // nothing sent: returns at once
    Outcome slow, fast;
    HttpClient::getInstance()->send(makeRequest(HttpRequest::Type::Get, server.url("/slow"), slow));
    HttpClient::getInstance()->send(makeRequest(HttpRequest::Type::Get, server.url("/ok"), fast));
    const unsigned long sentAt = Director::getInstance()->getTotalFrames();
    // The release has to come from another thread, because this one is blocked in
    // awaitPostedCompletions() until both replies are posted.
    std::thread releaser([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        server.releaseSlow();
    });
    HttpClient::awaitPostedCompletions();
    releaser.join();
    EXPECT_FALSE(slow.done);  // posted, not run: completions run in a frame
    Director::getInstance()->mainLoop(1.0f / 60.0f);
    EXPECT_TRUE(slow.done);
    EXPECT_TRUE(fast.done);
    EXPECT_EQ(slow.body, "late");
    // No frame ran during the wait, and the frame counter has already gone up by one when
    // completions run, hence exactly sentAt + 1.
    EXPECT_EQ(slow.frame, sentAt + 1);
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
}

TEST_F(HttpClientTest, AwaitingARefusedRequestReturnsOnceItsFailureIsPosted) {
    Outcome refused;
    HttpClient::getInstance()->send(makeRequest(HttpRequest::Type::Get, "http://127.0.0.1:" +
                                                std::to_string(freePort()) + "/", refused));
    // A failure is posted like a reply, so the wait ends for it too and a single frame is enough
    // to deliver it.
    HttpClient::awaitPostedCompletions();
    Director::getInstance()->mainLoop(1.0f / 60.0f);
    EXPECT_TRUE(refused.done);
    EXPECT_FALSE(refused.succeed);
}

}  // namespace
