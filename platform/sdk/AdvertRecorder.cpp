/*
 * Plays the part of the rewarded-video networks by recording calls and answering from flags set
 * beforehand. configureAvailability and setWatchedCallback prepare the outcome; showVideo then
 * runs the callback for a network marked ready and otherwise leaves just the record entry. One
 * mutex guards the flags and the callback, while the record has its own lock.
 */
#include "sdk/AdvertRecorder.h"

#include "globals/GlobalReset.h"
#include "log/PlatformLog.h"

namespace sdk {

AdvertRecorder& AdvertRecorder::standIn() {
    static AdvertRecorder instance;
    return instance;
}

ZAMO_RESET_WITH(instance, [] { AdvertRecorder::standIn().reset(); });

const char* AdvertRecorder::networkName(AdNetwork network) {
    switch (network) {
    case AdNetwork::Chartboost: return "Chartboost";
    case AdNetwork::Vungle: return "Vungle";
    case AdNetwork::UnityAds: return "UnityAds";
    }
    return "unknown";
}

void AdvertRecorder::cacheVideo(AdNetwork network) { record_.add("cacheVideo", {networkName(network)}); }

bool AdvertRecorder::isVideoAvailable(AdNetwork network) {
    record_.add("isVideoAvailable", {networkName(network)});
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = available_.find(static_cast<int>(network));
    // A network with no entry counts as not ready, the same as one configured false.
    return it != available_.end() && it->second;
}

void AdvertRecorder::showVideo(AdNetwork network) {
    record_.add("showVideo", {networkName(network)});
    std::function<void()> watched;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = available_.find(static_cast<int>(network));
        if (it == available_.end() || !it->second) return;
        // Copied so the callback can run after the lock is released: mutex_ is not recursive, and
        // a callback that calls isVideoAvailable or showVideo would otherwise lock it twice.
        watched = watched_;
    }
    PLOG_D("advert", "%s video watched", networkName(network));
    if (watched) watched();
}

void AdvertRecorder::configureAvailability(AdNetwork network, bool available) {
    std::lock_guard<std::mutex> lock(mutex_);
    available_[static_cast<int>(network)] = available;
}

void AdvertRecorder::setWatchedCallback(std::function<void()> callback) {
    std::lock_guard<std::mutex> lock(mutex_);
    watched_ = std::move(callback);
}

void AdvertRecorder::reset() {
    record_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    available_.clear();
    watched_ = nullptr;
}

} // namespace sdk
