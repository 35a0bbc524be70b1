#pragma once
// What the share and sign-in service is configured and asked with: the
// per-platform settings of an edition, the platforms of the share menu and
// the share content. Credentials come from the settings file.
#include <string>
#include <vector>

#include "sdk/ShareService.h"

class ShareSetup {
public:
    static std::string appKey();
    static std::string appSecret();
    // Keyed by the platform number in decimal: Facebook and Google+ in every
    // edition; Sina Weibo, WeChat and QQ in edition 0 only.
    static sdk::SharePlatformConfig platformConfig(int edition);
    // Facebook and Google+, then in edition 0 the Chinese platforms.
    static std::vector<int> menuPlatforms(int edition);
    // The share content from fenxiangConfigInfo, the server base address,
    // the player's uid and the channel id.
    static sdk::ShareTexts shareContent();
    // base + "/" + path without doubling a trailing slash of base.
    static std::string joinUrl(const std::string& base, const std::string& path);
};
