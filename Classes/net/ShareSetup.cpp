/*
 * Builds the texts with which the share service is configured and its menu filled. The keys and
 * secrets are read from GameSettings on each call and none is kept here, while the share content
 * is put together from the game's global data. platformConfig and menuPlatforms both take an
 * edition number, and edition 0 adds further platforms in each, so a change to an edition's
 * platforms has to be thought through in both.
 */
#include "net/ShareSetup.h"

#include <cstdio>

#include "data/GameGlobal.h"
#include "data/GameSettings.h"
#include "tool/Tool.h"

namespace {

std::string setting(const char* key) { return GameSettings::getInstance()->getString(key); }

// A setting per edition: key + "0" or key + "1".
std::string editionSetting(const std::string& key, int edition) {
    // Edition 0 reads for example "facebookAppId0"; every other edition number, not just 1, reads
    // "facebookAppId1".
    return GameSettings::getInstance()->getString(key + (edition == 0 ? "0" : "1"));
}

sdk::ShareTexts facebookConfig(int edition) {
    return {{"ConsumerKey", editionSetting("facebookAppId", edition)},
            {"ConsumerSecret", editionSetting("facebookAppSecret", edition)},
            {"display_name", editionSetting("facebookDisplayName", edition)}};
}

sdk::ShareTexts googleConfig(int edition) {
    // The key for edition 0 has no digit at its end, so editionSetting cannot build this pair.
    const std::string clientId = edition == 0 ? setting("signInClientId") : setting("signInClientId1");
    return {{"client_id", clientId}, {"redirect_uri", setting("googleRedirectUri")}};
}

} // namespace

std::string ShareSetup::appKey() { return setting("shareAppKey"); }

std::string ShareSetup::appSecret() { return setting("shareAppSecret"); }

sdk::SharePlatformConfig ShareSetup::platformConfig(int edition) {
    sdk::SharePlatformConfig config;
    config["10"] = facebookConfig(edition);
    config["14"] = googleConfig(edition);
    // Facebook and Google+ are entered above this return, so the other editions still get both.
    if (edition != 0) return config;
    config["1"] = {{"app_key", setting("weiboAppKey")},
                   {"app_secret", setting("weiboAppSecret")},
                   {"redirect_uri", setting("weiboRedirectUri")}};
    config["997"] = {{"app_id", setting("wechatAppId")}, {"app_secret", setting("wechatAppSecret")}};
    config["998"] = {{"app_id", setting("qqAppId")}, {"app_key", setting("qqAppKey")}};
    return config;
}

std::vector<int> ShareSetup::menuPlatforms(int edition) {
    std::vector<int> platforms{sdk::kShareFacebook, sdk::kShareGooglePlus};
    if (edition == 0) {
        for (int p : {sdk::kShareWeChatSession, sdk::kShareWeChatTimeline, sdk::kShareSinaWeibo, sdk::kShareQQ,
                      sdk::kShareQZone, sdk::kShareWeChatFavourite})
            platforms.push_back(p);
    }
    return platforms;
}

sdk::ShareTexts ShareSetup::shareContent() {
    const FENXIANG_CONFIG_INFO& info = fenxiangConfigInfo;
    char query[64];
    // Only the number goes through the fixed buffer: with the longest int the text has 24
    // characters and fits. The channel id can have any length, so it is appended to the string
    // afterwards, URL-encoded because it is a query value.
    std::snprintf(query, sizeof(query), "?uid=%i&cln_id=", game_pc.uid);
    const std::string url = joinUrl(gameNetURL, info.html) + query + Tool::urlEncode(userGameConfigInfo.cln_id);
    return {{"content", info.descr},
            {"image", joinUrl(gameNetURL, info.pic)},
            {"title", info.title},
            {"description", info.title},
            {"url", url},
            {"type", "4"},
            {"siteUrl", gameNetURL},
            {"site", "Duvarine"},
            {"musicUrl", ""},
            {"extInfo", "extInfo"}};
}

std::string ShareSetup::joinUrl(const std::string& base, const std::string& path) {
    // "base/" and "a.html" give "base/a.html", and so does "base" without the slash. An empty base
    // gives "/a.html", since back() must not be called on an empty string.
    if (!base.empty() && base.back() == '/') return base + path;
    return base + "/" + path;
}
