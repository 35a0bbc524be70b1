#pragma once
// The share and sign-in stand-in: records every call in order and answers
// each request on a thread of its own with the configured answer: per
// platform for sign-in (cancelled unless configured), one answer for the
// share menu (success unless configured). Recorded arguments stay in memory
// and are never logged.
#include "sdk/CallRecord.h"
#include "sdk/ShareAnswer.h"
#include "sdk/ShareService.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace sdk {

class ShareRecorder : public ShareService {
public:
    static ShareRecorder& standIn();
    ~ShareRecorder() override;

    void registerAppAndSetPlatformConfig(const std::string& appKey, const std::string& appSecret,
                                         const SharePlatformConfig& config) override;
    int getUserInfo(int platform, ShareResultHandler handler) override;
    int showShareMenu(const std::vector<int>& platforms, const ShareTexts& content, int x, int y, bool arrowUp,
                      ShareResultHandler handler) override;

    void configureSignIn(int platform, const ShareAnswer& answer);
    void configureShareResult(const ShareAnswer& answer);

    // Blocks until every answer sent so far has been delivered (not to be
    // called from a result handler).
    void waitForAnswers();
    std::vector<SdkCall> calls() const { return record_.calls(); }
    std::vector<std::string> texts() const { return record_.texts(); }
    // Waits for the answers, then forgets records and configuration.
    void reset();

private:
    struct Delivery {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    int answer(int platform, const ShareAnswer& answer, ShareResultHandler handler);
    // Joins the deliveries that have finished; the caller holds mutex_.
    void joinFinished();

    CallRecord record_;
    std::mutex mutex_;
    std::map<int, ShareAnswer> signIn_;
    ShareAnswer shareResult_ = ShareAnswer::succeeded();
    int lastRequest_ = 0;
    std::vector<Delivery> deliveries_;
};

} // namespace sdk
