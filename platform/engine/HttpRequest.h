#pragma once
// One HTTP request: method, address, body bytes, headers, a tag, and the
// completion callback bound to a target that stays retained until the
// completion has run on the game thread.
#include "engine/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { Get, Post, Put, Delete };
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    HttpRequest() = default;
    ~HttpRequest() override;
    // A new request handed to the autorelease pool.
    static HttpRequest* create();
    bool init() { return true; }

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    void setRequestData(const char* data, size_t size);
    const std::vector<char>& getRequestData() const { return data_; }
    // Lines of the form "Name: value".
    void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }

    // A GET follows redirects unless told not to (then a redirect is the reply).
    void setFollowRedirects(bool follow) { followRedirects_ = follow; }
    bool getFollowRedirects() const { return followRedirects_; }
    // A reply body longer than this fails the transfer; 0 (and anything
    // above it) means the client's own limit.
    void setMaxResponseBytes(size_t bytes) { maxResponseBytes_ = bytes; }
    size_t getMaxResponseBytes() const { return maxResponseBytes_; }

    // The target (may be null) is retained while the request lives.
    void setResponseCallback(Ref* target, Callback callback);
    Ref* getTarget() const { return target_; }
    const Callback& getCallback() const { return callback_; }

private:
    Type type_ = Type::Get;
    std::string url_;
    std::vector<char> data_;
    std::vector<std::string> headers_;
    std::string tag_;
    bool followRedirects_ = true;
    size_t maxResponseBytes_ = 0;
    Ref* target_ = nullptr;
    Callback callback_;
};

} // namespace engine
