/*
 * Records share and sign-in requests and delivers the configured answers on separate threads. A
 * request is recorded, its answer is copied under the lock, and answer() gives it an id and starts
 * a thread that runs the handler. Started threads stay in deliveries_ until they are joined:
 * finished ones at the next request, the rest in waitForAnswers(). mutex_ guards the
 * configuration, the id counter and that list; the record has its own lock.
 */
#include "sdk/ShareRecorder.h"

#include "globals/GlobalReset.h"
#include "log/PlatformLog.h"

namespace sdk {

namespace {

const char* const kTag = "share";

std::string platformList(const std::vector<int>& platforms) {
    std::string out;
    for (int p : platforms) out += (out.empty() ? "" : " ") + CallRecord::number(p);
    return out;
}

// Flattens the nested maps to platform.key=value, so key "id" with value "x" under "10" becomes
// 10.id=x.
std::vector<std::string> configArgs(const SharePlatformConfig& config) {
    std::vector<std::string> out;
    for (const auto& platform : config)
        for (const auto& kv : platform.second) out.push_back(platform.first + "." + kv.first + "=" + kv.second);
    return out;
}

} // namespace

ShareRecorder& ShareRecorder::standIn() {
    static ShareRecorder instance;
    return instance;
}

ZAMO_RESET_WITH(instance, [] { ShareRecorder::standIn().reset(); });

// Destroying a std::thread that is still joinable ends the program, so the deliveries are joined
// first.
ShareRecorder::~ShareRecorder() { waitForAnswers(); }

void ShareRecorder::registerAppAndSetPlatformConfig(const std::string& appKey, const std::string& appSecret,
                                                    const SharePlatformConfig& config) {
    PLOG_D(kTag, "register app with %zu platforms", config.size());
    std::vector<std::string> args{appKey, appSecret};
    for (std::string& a : configArgs(config)) args.push_back(std::move(a));
    record_.add("registerAppAndSetPlatformConfig", args);
}

int ShareRecorder::getUserInfo(int platform, ShareResultHandler handler) {
    PLOG_D(kTag, "user info of platform %d", platform);
    record_.add("getUserInfo", {CallRecord::number(platform)});
    ShareAnswer a;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = signIn_.find(platform);
        // With no entry for the platform, the answer keeps its default state, cancelled.
        if (it != signIn_.end()) a = it->second;
    }
    return answer(platform, a, std::move(handler));
}

int ShareRecorder::showShareMenu(const std::vector<int>& platforms, const ShareTexts& content, int x, int y,
                                 bool arrowUp, ShareResultHandler handler) {
    PLOG_D(kTag, "share menu for %zu platforms", platforms.size());
    std::vector<std::string> args{platformList(platforms)};
    for (const auto& kv : content) args.push_back(kv.first + "=" + kv.second);
    args.push_back(CallRecord::number(x));
    args.push_back(CallRecord::number(y));
    args.push_back(arrowUp ? "true" : "false");
    record_.add("showShareMenu", args);
    ShareAnswer a;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        a = shareResult_;
    }
    // The menu answers for the platform the player picked: the first offered.
    return answer(platforms.empty() ? 0 : platforms.front(), a, std::move(handler));
}

int ShareRecorder::answer(int platform, const ShareAnswer& answer, ShareResultHandler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    int request = ++lastRequest_;
    joinFinished();
    if (handler) {
        auto done = std::make_shared<std::atomic<bool>>(false);
        // The thread holds copies, so a later configure call does not alter an answer on its way.
        // It runs the handler without mutex_, which lets the handler make a new request.
        std::thread t([request, platform, answer, handler, done]() {
            handler(request, answer.state, platform, answer.result);
            // Set after the handler returns, so joinFinished does not wait for a running handler,
            // nor try to join its own thread when a handler makes a request.
            done->store(true);
        });
        deliveries_.push_back(Delivery{std::move(t), done});
    }
    return request;
}

void ShareRecorder::joinFinished() {
    for (auto it = deliveries_.begin(); it != deliveries_.end();) {
        if (it->done->load()) {
            it->thread.join();
            it = deliveries_.erase(it);
        } else {
            ++it;
        }
    }
}

void ShareRecorder::configureSignIn(int platform, const ShareAnswer& answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    signIn_[platform] = answer;
}

void ShareRecorder::configureShareResult(const ShareAnswer& answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    shareResult_ = answer;
}

void ShareRecorder::waitForAnswers() {
    for (;;) {
        std::vector<Delivery> running;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Swapped out so the joins happen unlocked: a running handler may need mutex_ to make
            // a request. The loop goes round again to catch threads started that way.
            running.swap(deliveries_);
        }
        if (running.empty()) return;
        for (Delivery& d : running) d.thread.join();
    }
}

void ShareRecorder::reset() {
    // Waits before clearing, as a running handler could still add to the record, and before
    // locking, as waitForAnswers takes mutex_ itself.
    waitForAnswers();
    record_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    signIn_.clear();
    shareResult_ = ShareAnswer::succeeded();
    lastRequest_ = 0;
}

} // namespace sdk
