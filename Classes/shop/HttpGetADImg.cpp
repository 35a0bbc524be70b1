/*
 * Fetches one advert picture over HTTP and hands it, with its link, to a popup on the running
 * scene. getADImg() checks the address, stores it and the link, and sends the request;
 * onHttpRequestCompleted() passes a successful body to showPicture(), which drops it at the first
 * failed check. The busy flag spans the whole path, so url and link still belong to the picture
 * being shown. The allowed host and the byte limit are read from GameSettings at each use, not
 * cached.
 */
#include "shop/HttpGetADImg.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "globals/GlobalReset.h"
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Image.h"
#include "log/PlatformLog.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Texture2D.h"
#include "data/GameSettings.h"
#include "shop/UI_AD.h"

namespace {

const char* const kTag = "HttpGetADImg";
constexpr int kTransitionSceneTag = 10;

engine::RefPtr<HttpGetADImg> downloader;
ZAMO_RESET_TO_START(downloader);

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

struct Address {
    std::string scheme;
    std::string host;
    std::string port;  // empty: the scheme's own
};

// scheme://host[:port][/...] with a plain host name; false for anything else
// (user names, spaces and control characters included).
bool parse(const std::string& url, Address& out) {
    // Bytes up to the space and from 0x7f upwards end the parse at once, so the later steps work
    // on printable ASCII only.
    for (unsigned char c : url) {
        if (c <= 0x20 || c >= 0x7f) return false;
    }
    const size_t colon = url.find("://");
    if (colon == std::string::npos) return false;
    out.scheme = lower(url.substr(0, colon));
    const size_t start = colon + 3;
    // The authority ends at the first slash, question mark or hash, so an address without a path
    // but with a query still yields the right host.
    size_t end = url.find_first_of("/?#", start);
    if (end == std::string::npos) end = url.size();
    std::string authority = url.substr(start, end - start);
    if (authority.empty() || authority.find('@') != std::string::npos) return false;
    // The split is at the first colon: "host:8443" gives host "host" and port "8443", while
    // "host:" fails for its empty port. A second colon ends up in the port and fails the digit
    // test.
    const size_t portAt = authority.find(':');
    if (portAt != std::string::npos) {
        out.port = authority.substr(portAt + 1);
        authority.resize(portAt);
        if (out.port.empty() || out.port.size() > 5) return false;
        for (char c : out.port)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    out.host = lower(authority);
    if (out.host.empty()) return false;
    for (char c : out.host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    return true;
}

} // namespace

HttpGetADImg* HttpGetADImg::getInstance() {
    if (!downloader) {
        downloader = engine::createWith<HttpGetADImg>([](HttpGetADImg& d) {
            d.busy = false;
            return d.init();
        });
    }
    return downloader.get();
}

bool HttpGetADImg::isAllowedAddress(const std::string& url) {
    Address a;
    if (!parse(url, a)) return false;
    GameSettings* settings = GameSettings::getInstance();
    // The setting is lowered like the parsed host, so the comparison ignores case. An empty
    // setting must not match, hence the test for it below; the local server is then the only
    // address left.
    const std::string host = lower(settings->getString("adImageHost"));
    if (a.scheme == "https" && !host.empty() && a.host == host && (a.port.empty() || a.port == "443")) return true;
    const bool local = settings->getString("adImageAllowLocal") == "true";
    return local && (a.scheme == "https" || a.scheme == "http") && a.host == "127.0.0.1";
}

size_t HttpGetADImg::maxBytes() {
    const std::string text = GameSettings::getInstance()->getString("adImageMaxBytes");
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    // The whole text has to be a number from 1 to the client's own limit. "500k" stops at the k,
    // and "-1" wraps to a huge value above the limit; both fall back to the default.
    if (text.empty() || errno != 0 || !end || *end != '\0' || value == 0 || value > engine::HttpClient::kMaxBodyBytes)
        return kDefaultMaxBytes;
    return static_cast<size_t>(value);
}

void HttpGetADImg::getADImg(const std::string& address, const std::string& target) {
    if (busy) return;
    if (!isAllowedAddress(address)) {
        PLOG_W(kTag, "an advert picture address that is not allowed is not fetched");
        return;
    }
    url = address;
    link = target;
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::Get);
    request->setUrl(url);
    // The address check covers only this url; a followed redirect could lead to a host that never
    // went through it.
    request->setFollowRedirects(false);
    request->setMaxResponseBytes(maxBytes());
    request->setResponseCallback(this, [this](engine::HttpClient* c, engine::HttpResponse* r) { onHttpRequestCompleted(c, r); });
    engine::HttpClient* client = engine::HttpClient::getInstance();
    client->setTimeoutForConnect(kTimeoutSeconds);
    client->setTimeoutForRead(kTimeoutSeconds);
    client->send(request);
    busy = true;
}

void HttpGetADImg::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    if (response && response->isSucceed()) showPicture(response->getResponseDataBytes());
    // Cleared after failures as well, otherwise one failed download would block later ones for the
    // rest of the run. It comes after showPicture() because that still reads link.
    busy = false;
}

void HttpGetADImg::showPicture(const std::vector<char>& body) {
    if (body.empty() || body.size() > maxBytes()) {
        PLOG_W(kTag, "an advert picture of no or too many bytes is not shown");
        return;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(body.data());
    int width = 0, height = 0;
    // The size is checked before the picture is decoded, because a small compressed body can
    // unpack to a very large image.
    if (!engine::Image::readPngSize(bytes, body.size(), width, height) || width > kMaxSide || height > kMaxSide) {
        PLOG_W(kTag, "an advert picture that is not a PNG of a sensible size is not shown");
        return;
    }
    engine::Image* image = engine::Image::create();
    if (!image || !image->initWithImageData(bytes, body.size())) return;
    engine::Texture2D* texture = engine::Texture2D::create();
    if (!texture || !texture->initWithImage(image)) return;
    // The scene is looked up only now, since it may have changed while the download ran. During a
    // transition the picture is dropped, not kept for later.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getTag() == kTransitionSceneTag) return;
    if (UI_AD* popup = UI_AD::createADLayer(texture, link)) scene->addChild(popup, kPopupZ);
}
