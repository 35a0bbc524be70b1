/*
 * Copies the body bytes into the request and keeps one reference on the callback's target, taken
 * when the callback is set and given back by the destructor.
 */
#include "engine/HttpRequest.h"

#include "engine/AutoreleasePool.h"

namespace engine {

HttpRequest::~HttpRequest() {
    if (target_) target_->release();
}

HttpRequest* HttpRequest::create() {
    return createAutoreleased<HttpRequest>();
}

void HttpRequest::setRequestData(const char* data, size_t size) {
    if (data && size > 0) {
        data_.assign(data, data + size);
    } else {
        data_.clear();
    }
}

void HttpRequest::setResponseCallback(Ref* target, Callback callback) {
    setRetained(target_, target);
    callback_ = std::move(callback);
}

} // namespace engine
