#pragma once
// The advert stand-in: records every call in order; a network has a video
// ready only when configured so. Showing a ready video counts as watched to
// the end and runs the watched callback (the host sends it the way the Java
// side reports a reward).
#include "sdk/AdvertService.h"
#include "sdk/CallRecord.h"

#include <functional>
#include <map>
#include <mutex>

namespace sdk {

class AdvertRecorder : public AdvertService {
public:
    static AdvertRecorder& standIn();

    void cacheVideo(AdNetwork network) override;
    bool isVideoAvailable(AdNetwork network) override;
    void showVideo(AdNetwork network) override;

    void configureAvailability(AdNetwork network, bool available);
    void setWatchedCallback(std::function<void()> callback);

    std::vector<SdkCall> calls() const { return record_.calls(); }
    std::vector<std::string> texts() const { return record_.texts(); }
    // Forgets records, availability and the callback.
    void reset();

    static const char* networkName(AdNetwork network);

private:
    CallRecord record_;
    std::mutex mutex_;
    std::map<int, bool> available_;
    std::function<void()> watched_;
};

} // namespace sdk
