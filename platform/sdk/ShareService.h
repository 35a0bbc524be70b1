#pragma once
// The share and social sign-in service. Results arrive on a thread of the
// service, never the caller's; a handler must post its work to the game
// thread itself. current() is the service in use; without one set it is the
// recording stand-in.
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace sdk {

// Platform numbers of the service.
enum SharePlatform {
    kShareSinaWeibo = 1,
    kShareQZone = 6,
    kShareFacebook = 10,
    kShareGooglePlus = 14,
    kShareWeChatSession = 22,
    kShareWeChatTimeline = 23,
    kShareQQ = 24,
    kShareWeChatFavourite = 37,
    kShareWeChat = 997,
    kShareQQPlatform = 998,
};

// Result states.
enum ShareState { kShareSuccess = 1, kShareFailure = 2, kShareCancel = 3 };

// A value of a result dictionary: text, whole number or real number.
using ShareValue = std::variant<std::string, int, double>;
using ShareDict = std::map<std::string, ShareValue>;
// Text-to-text settings: share content, one platform's configuration.
using ShareTexts = std::map<std::string, std::string>;
// Per-platform configuration keyed by the platform number in decimal.
using SharePlatformConfig = std::map<std::string, ShareTexts>;

using ShareResultHandler =
    std::function<void(int request, int state, int platform, const ShareDict& result)>;

class ShareService {
public:
    virtual ~ShareService() = default;

    virtual void registerAppAndSetPlatformConfig(const std::string& appKey, const std::string& appSecret,
                                                 const SharePlatformConfig& config) = 0;
    // Asks for the signed-in user of a platform; returns the request id.
    virtual int getUserInfo(int platform, ShareResultHandler handler) = 0;
    // Shows the share menu; returns the request id.
    virtual int showShareMenu(const std::vector<int>& platforms, const ShareTexts& content, int x, int y,
                              bool arrowUp, ShareResultHandler handler) = 0;

    static ShareService& current();
    // Null goes back to the stand-in. The service must outlive its use.
    static void setCurrent(ShareService* service);
};

} // namespace sdk
