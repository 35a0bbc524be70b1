#pragma once
// The outcome of one request, handed to its completion on the game thread.
// Succeeded means the transfer completed with a status code of 200 to 299.
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace engine {

class HttpRequest;

class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return request_; }
    bool isSucceed() const { return succeed_; }
    long getResponseCode() const { return code_; }
    std::vector<char>* getResponseData() { return &body_; }
    const std::vector<char>& getResponseDataBytes() const { return body_; }
    std::string getResponseDataString() const { return std::string(body_.begin(), body_.end()); }
    const std::vector<std::string>& getResponseHeaders() const { return headers_; }
    // Why the transfer failed; empty on success.
    const std::string& getErrorBuffer() const { return error_; }

    void setSucceed(bool v) { succeed_ = v; }
    void setResponseCode(long v) { code_ = v; }
    void setResponseData(std::vector<char> body) { body_ = std::move(body); }
    void setResponseHeaders(std::vector<std::string> h) { headers_ = std::move(h); }
    void setErrorBuffer(const std::string& e) { error_ = e; }

private:
    HttpRequest* request_ = nullptr;
    bool succeed_ = false;
    long code_ = 0;
    std::vector<char> body_;
    std::vector<std::string> headers_;
    std::string error_;
};

} // namespace engine
