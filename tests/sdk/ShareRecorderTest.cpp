#include "log/PlatformLog.h"
#include "sdk/ShareRecorder.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace {

using sdk::ShareAnswer;
using sdk::ShareDict;
using sdk::ShareRecorder;
using sdk::ShareService;

// One delivered result, with the thread that delivered it.
struct Delivered {
    // The id that the request call returned, which ties an answer to its request when several are
    // under way.
    int request = 0;
    // The tests use 1 for success, 2 for failure and 3 for cancelled.
    int state = 0;
    int platform = 0;
    // A copy, because the handler receives the dictionary by reference and the test reads it later
    // on another thread.
    ShareDict result;
    std::thread::id thread;
};

class ShareRecorderTest : public ::testing::Test {
protected:
    void SetUp() override { ShareRecorder::standIn().reset(); }
    void TearDown() override {
        ShareService::setCurrent(nullptr);
        ShareRecorder::standIn().reset();
    }

    // Builds a handler that runs on the answering thread. It captures the fixture, so the answers
    // must have arrived before the fixture is destroyed.
    sdk::ShareResultHandler collect() {
        return [this](int request, int state, int platform, const ShareDict& result) {
            std::lock_guard<std::mutex> lock(mutex_);
            delivered_.push_back(Delivered{request, state, platform, result, std::this_thread::get_id()});
        };
    }
    std::vector<Delivered> delivered() {
        // The wait must come before the lock. Waiting with the mutex held would block the handlers
        // that need it to store their results, and neither side could go on.
        ShareRecorder::standIn().waitForAnswers();
        std::lock_guard<std::mutex> lock(mutex_);
        return delivered_;
    }
    static std::string text(const ShareDict& d, const std::string& key) {
        auto it = d.find(key);
        return it == d.end() ? "<none>" : std::get<std::string>(it->second);
    }

    std::mutex mutex_;
    std::vector<Delivered> delivered_;
};

struct SignInCase {
    const char* label;
    int platform;
    ShareAnswer answer;
    int state;
    const char* nameKey;  // where the name is, or null
};

TEST_F(ShareRecorderTest, SignInAnswersAsConfiguredOnAnotherThread) {
    const SignInCase cases[] = {
        {"facebook", 10, ShareAnswer::signedIn(10, "fb-100", "Ann"), 1, "name"},
        {"google", 14, ShareAnswer::signedIn(14, "g-200", "Bob"), 1, "DisplayName"},
        {"failure", 10, ShareAnswer::failed("network down"), 2, nullptr},
        {"cancel", 14, ShareAnswer::cancelled(), 3, nullptr},
    };
    for (const SignInCase& c : cases) {
        SCOPED_TRACE(c.label);
        ShareRecorder::standIn().reset();
        // No lock is needed here: the previous round's delivered() waited for its answers, so no
        // handler is running when the list is cleared.
        delivered_.clear();
        ShareRecorder::standIn().configureSignIn(c.platform, c.answer);
        int request = ShareService::current().getUserInfo(c.platform, collect());
        auto got = delivered();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].request, request);
        EXPECT_EQ(got[0].state, c.state);
        EXPECT_EQ(got[0].platform, c.platform);
        // The answer must arrive on another thread than the caller's, so a handler cannot assume
        // that it runs where the request was made.
        EXPECT_NE(got[0].thread, std::this_thread::get_id());
        if (c.nameKey) {
            // A successful sign-in carries exactly two entries, the id and the name. The name's
            // key depends on the platform: "name" for 10 and "DisplayName" for 14.
            EXPECT_EQ(got[0].result.size(), 2u);
            EXPECT_NE(text(got[0].result, c.nameKey), "<none>");
            EXPECT_NE(text(got[0].result, "id"), "<none>");
        }
    }
}

// An answer configured for 14 must not serve platform 10, which gets state 3 and an empty result.
TEST_F(ShareRecorderTest, UnconfiguredPlatformCancels) {
    ShareRecorder::standIn().configureSignIn(14, ShareAnswer::signedIn(14, "g-1", "G"));
    ShareService::current().getUserInfo(10, collect());
    auto got = delivered();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].state, 3);
    EXPECT_TRUE(got[0].result.empty());
}

TEST_F(ShareRecorderTest, FailureAnswerCarriesTypedValues) {
    ShareRecorder::standIn().configureSignIn(10, ShareAnswer::failed("denied"));
    ShareService::current().getUserInfo(10, collect());
    auto got = delivered();
    ASSERT_EQ(got.size(), 1u);
    // The code is stored as an int and the message as a string; reading either with the other type
    // would throw.
    EXPECT_EQ(std::get<int>(got[0].result.at("error_code")), 1);
    EXPECT_EQ(text(got[0].result, "error_msg"), "denied");
}

TEST_F(ShareRecorderTest, RequestsGetIncreasingIdsAndAreRecordedInOrder) {
    ShareService& s = ShareService::current();
    // The nested settings are flattened in the recorded text to platform, dot, key, so ConsumerKey
    // under 10 reads 10.ConsumerKey=k.
    s.registerAppAndSetPlatformConfig("app-key", "app-secret",
                                      {{"10", {{"ConsumerKey", "k"}, {"display_name", "D"}}}, {"14", {{"client_id", "c"}}}});
    int r1 = s.getUserInfo(10, collect());
    int r2 = s.showShareMenu({10, 14, 22}, {{"title", "T"}, {"type", "4"}}, 100, 100, true, collect());
    // A null handler is allowed: the request still gets an id and is recorded.
    int r3 = s.getUserInfo(14, nullptr);
    EXPECT_LT(r1, r2);
    EXPECT_LT(r2, r3);
    std::vector<std::string> expected = {
        "registerAppAndSetPlatformConfig(app-key, app-secret, 10.ConsumerKey=k, 10.display_name=D, 14.client_id=c)",
        "getUserInfo(10)",
        "showShareMenu(10 14 22, title=T, type=4, 100, 100, true)",
        "getUserInfo(14)",
    };
    EXPECT_EQ(ShareRecorder::standIn().texts(), expected);
    EXPECT_EQ(delivered().size(), 2u);  // the request without a handler delivers nothing
}

TEST_F(ShareRecorderTest, ShareMenuSucceedsUnlessConfigured) {
    ShareService::current().showShareMenu({10, 14}, {}, 100, 100, true, collect());
    // The first request may still be on its way when this is set. Its expected state of 1 means
    // that its answer was already fixed when it was made.
    ShareRecorder::standIn().configureShareResult(ShareAnswer::cancelled());
    ShareService::current().showShareMenu({14}, {}, 100, 100, true, collect());
    auto got = delivered();
    ASSERT_EQ(got.size(), 2u);
    // Deliveries run on their own threads, so their order is not fixed.
    if (got[0].request > got[1].request) std::swap(got[0], got[1]);
    EXPECT_EQ(got[0].state, 1);
    // A menu offering several platforms is answered for the first of them, here 10 out of 10 and
    // 14.
    EXPECT_EQ(got[0].platform, 10);
    EXPECT_EQ(got[1].state, 3);
    EXPECT_NE(got[0].thread, std::this_thread::get_id());
}

TEST_F(ShareRecorderTest, CredentialsAreNotLogged) {
    platform::LogCapture cap;
    ShareRecorder::standIn().configureSignIn(10, ShareAnswer::signedIn(10, "fb-secret-id", "N"));
    ShareService::current().registerAppAndSetPlatformConfig("k-123", "s-456", {{"10", {{"ConsumerSecret", "s-789"}}}});
    ShareService::current().getUserInfo(10, collect());
    // Called for its wait, not its result: the answering thread has to finish before the log is
    // searched, so that anything it writes is included.
    delivered();
    for (const char* secret : {"k-123", "s-456", "s-789", "fb-secret-id"}) EXPECT_FALSE(cap.contains(secret)) << secret;
}

TEST_F(ShareRecorderTest, HandlerMayAskAgainFromItsThread) {
    std::mutex m;
    std::vector<int> states;
    ShareRecorder::standIn().configureSignIn(10, ShareAnswer::failed("x"));
    ShareService::current().getUserInfo(10, [&](int, int state, int, const ShareDict&) {
        {
            std::lock_guard<std::mutex> lock(m);
            states.push_back(state);
        }
        if (state == 2) {
            ShareService::current().getUserInfo(14, [&](int, int s2, int, const ShareDict&) {
                std::lock_guard<std::mutex> lock(m);
                states.push_back(s2);
            });
        }
    });
    // The wait has to cover the nested request as well, because both handlers refer to locals of
    // this test.
    ShareRecorder::standIn().waitForAnswers();
    std::lock_guard<std::mutex> lock(m);
    // The order is fixed here, unlike with independent requests: the second one is made only after
    // 2 has been stored. Its platform has no configured answer, so it adds 3.
    EXPECT_EQ(states, (std::vector<int>{2, 3}));
}

} // namespace
