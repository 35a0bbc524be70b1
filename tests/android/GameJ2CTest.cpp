/*
 * Checks that calls arriving from Java or from other host threads are queued and run their
 * handlers on the game thread at the next frame. The fixture's handlers append text to calls_ and
 * note whether they ran on another thread. The ordering tests post work, see that calls_ is still
 * empty, then call runFrame() and compare the list.
 */
#include "engine/Director.h"
#include "android/GameJ2C.h"
#include "log/PlatformLog.h"
#include "TestJvm.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using android::GameJ2C;
using android::GameJ2CHandlers;
using testjvm::TestJvm;

// Installs handlers that record each call with the thread it ran on.
class GameJ2CTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        GameJ2CHandlers h;
        h.closePayUI = [this](int flag) { add("closePayUI(" + std::to_string(flag) + ")"); };
        h.insertPLog = [this](const std::string& order, int payType) {
            add("insertPLog(" + order + ", " + std::to_string(payType) + ")");
        };
        h.updateGameSound = [this](int value) { add("updateGameSound(" + std::to_string(value) + ")"); };
        h.uploadData = [this] { add("uploadData()"); };
        h.videoAdReward = [this] { add("videoAdReward()"); };
        GameJ2C::setHandlers(h);
    }
    void TearDown() override {
        // The handlers hold this, so they are removed before the fixture goes away.
        GameJ2C::clearHandlers();
        engine::Director::getInstance()->reset();
    }

    void add(const std::string& call) {
        calls_.push_back(call);
        // The thread that builds the fixture and calls runFrame() serves as the game thread; game_
        // holds its id.
        if (std::this_thread::get_id() != game_) offGameThread_ = true;
    }
    static void runFrame() { engine::Director::getInstance()->mainLoop(0.0f); }

    std::vector<std::string> calls_;
    std::thread::id game_ = std::this_thread::get_id();
    bool offGameThread_ = false;
};

TEST_F(GameJ2CTest, ExportsFromAJavaThreadRunOnTheGameThreadInOrder) {
    TestJvm::start();
    platform::LogCapture cap;
    TestJvm::callExportsFromJavaThread("GPA.3391-\xE8\xAE\xA2\xE5\x8D\x95");
    EXPECT_TRUE(calls_.empty()) << "work ran before the game thread drained its queue";
    runFrame();
    std::vector<std::string> expected = {
        "closePayUI(1)", "insertPLog(GPA.3391-\xE8\xAE\xA2\xE5\x8D\x95, 5)", "updateGameSound(0)", "uploadData()",
        "videoAdReward()", "closePayUI(0)",
    };
    EXPECT_EQ(calls_, expected);
    EXPECT_FALSE(offGameThread_);
    // One exported call carries no order: it leaves this log line and no entry in the expected
    // list.
    EXPECT_TRUE(cap.contains("inserPLog without an order"));
    // The order text must stay out of the log.
    EXPECT_FALSE(cap.contains("GPA.3391"));
}

TEST_F(GameJ2CTest, WithoutHandlersTheWorkLogsAndDoesNothing) {
    TestJvm::start();
    GameJ2C::clearHandlers();
    platform::LogCapture cap;
    TestJvm::callExportsFromJavaThread("order-2");
    runFrame();
    EXPECT_TRUE(calls_.empty());
    for (const char* name : {"closePayUI", "inserPLog", "updateGameSound", "uploadData", "videoAdReward"})
        EXPECT_TRUE(cap.contains(std::string(name) + ": no handler")) << name;
}

TEST_F(GameJ2CTest, HostPostsTheSameWorkWithoutAVm) {
    std::thread other([] {
        GameJ2C::postInsertPLog("o-1", 3);
        GameJ2C::postVideoAdReward();
    });
    // Joining first fixes the order: both posts from the other thread are queued before the update
    // below.
    other.join();
    GameJ2C::postUpdateGameSound(1);
    EXPECT_TRUE(calls_.empty());
    runFrame();
    EXPECT_EQ(calls_, (std::vector<std::string>{"insertPLog(o-1, 3)", "videoAdReward()", "updateGameSound(1)"}));
    EXPECT_FALSE(offGameThread_);
}

// Handlers are looked up when the queued work runs, not when it is posted, so the set installed in
// between gets the call and the fixture's gets none.
TEST_F(GameJ2CTest, HandlerInstalledBeforeTheFrameIsTheOneThatRuns) {
    GameJ2C::postClosePayUI(1);
    GameJ2CHandlers other;
    int seen = -1;
    other.closePayUI = [&](int flag) { seen = flag; };
    GameJ2C::setHandlers(other);
    runFrame();
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(calls_.empty());
}

} // namespace
