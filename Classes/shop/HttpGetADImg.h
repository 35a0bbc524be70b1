#pragma once
// The advert picture downloader: fetches a picture by address and, when it
// is a PNG of a sensible size, shows it in the advert popup over the running
// scene (never over the transition scene). One download at a time; a call
// while one runs is dropped. Lives for the rest of the run once made.
//
// Only https addresses of the advert host (setting "adImageHost") are
// fetched, without redirects; the setting "adImageAllowLocal" ("true") also
// allows the local server (127.0.0.1). A body longer than "adImageMaxBytes"
// or a picture larger than kMaxSide on a side shows nothing.
#include <string>
#include <vector>

#include "engine/Layer.h"

namespace engine {
class HttpClient;
class HttpResponse;
}

class HttpGetADImg : public engine::Layer {
public:
    static constexpr int kTimeoutSeconds = 20;
    static constexpr int kPopupZ = 1800000;
    static constexpr int kMaxSide = 2048;
    static constexpr size_t kDefaultMaxBytes = 1024 * 1024;

    static HttpGetADImg* getInstance();

    const char* typeName() const override { return "HttpGetADImg"; }

    // Starts a download unless one runs or the address is not allowed.
    void getADImg(const std::string& url, const std::string& link);
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    // Whether an address may be fetched under the current settings.
    static bool isAllowedAddress(const std::string& url);
    static size_t maxBytes();

    bool isBusy() const { return busy; }
    const std::string& getUrl() const { return url; }
    const std::string& getLink() const { return link; }

private:
    friend class engine::FactoryAccess;
    HttpGetADImg() = default;

    // The popup for a body that holds an acceptable PNG; null otherwise.
    void showPicture(const std::vector<char>& body);

    std::string url;
    std::string link;
    bool busy = false;
};
