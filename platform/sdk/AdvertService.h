#pragma once
// The rewarded-video networks. On the phone they are reached through the
// activity's Java methods; this interface is what answers where no Java side
// is attached. current() is the service in use; without one set it is the
// recording stand-in.
namespace sdk {

enum class AdNetwork { Chartboost = 1, Vungle = 2, UnityAds = 3 };

class AdvertService {
public:
    virtual ~AdvertService() = default;

    virtual void cacheVideo(AdNetwork network) = 0;
    virtual bool isVideoAvailable(AdNetwork network) = 0;
    virtual void showVideo(AdNetwork network) = 0;

    static AdvertService& current();
    // Null goes back to the stand-in. The service must outlive its use.
    static void setCurrent(AdvertService* service);
};

} // namespace sdk
