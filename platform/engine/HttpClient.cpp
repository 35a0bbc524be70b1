#include "HttpClient.h"

#include "Director.h"
#include "GlobalReset.h"
#include "HttpRequest.h"
#include "HttpResponse.h"
#include "PlatformLog.h"

#include <curl/curl.h>

#include <atomic>

namespace engine {

namespace {

const char* kTag = "HttpClient";

HttpClient* gInstance = nullptr;
std::atomic<uint64_t> gGeneration{0};
std::atomic<bool> gStopping{false};
ZAMO_RESET_KEEP(gGeneration, "tells a destroyed client's completions from a new one's");
ZAMO_RESET_KEEP(gStopping, "set only while a client is being destroyed");
ZAMO_RESET_KEEP(curlReady, "libcurl is set up once per process");

struct Transfer {
    std::vector<char>* body;
    std::vector<std::string>* headers;
    bool tooLarge = false;
    size_t maxBody = HttpClient::kMaxBodyBytes;
    CURL* curl = nullptr;
    curl_off_t readLimitUs = 0;
    bool overDeadline = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    Transfer* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body->size() + n > t->maxBody) {
        t->tooLarge = true;
        return 0;
    }
    t->body->insert(t->body->end(), data, data + n);
    return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    Transfer* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) t->headers->push_back(line);
    return n;
}

// Once the request is on its way, the whole reply must arrive within the
// read time-out, however slowly it trickles.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    if (gStopping.load()) return 1;
    Transfer* t = static_cast<Transfer*>(user);
    curl_off_t started = 0;
    curl_off_t total = 0;
    if (curl_easy_getinfo(t->curl, CURLINFO_PRETRANSFER_TIME_T, &started) == CURLE_OK && started > 0 &&
        curl_easy_getinfo(t->curl, CURLINFO_TOTAL_TIME_T, &total) == CURLE_OK && total - started > t->readLimitUs) {
        t->overDeadline = true;
        return 1;
    }
    return 0;
}

void postToGameThread(std::function<void()> fn) {
    Director::getInstance()->performFunctionInGameThread(fn);
}

} // namespace

const size_t HttpClient::kMaxBodyBytes = 64u * 1024u * 1024u;

HttpClient* HttpClient::getInstance() {
    if (!gInstance) {
        gInstance = new HttpClient();
        Director::getInstance()->addResetHook("HttpClient", &HttpClient::destroyInstance);
    }
    return gInstance;
}

void HttpClient::destroyInstance() {
    HttpClient* c = gInstance;
    if (!c) return;
    gInstance = nullptr;
    delete c;
}

ZAMO_RESET_WITH(gInstance, &HttpClient::destroyInstance);

HttpClient::HttpClient() {
    static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!curlReady) PLOG_E(kTag, "libcurl could not be initialised");
    generation_ = ++gGeneration;
}

HttpClient::~HttpClient() {
    stopWorker();
    // Requests that never completed are dropped without their completion.
    for (auto& kv : inFlight_) kv.second->release();
    inFlight_.clear();
}

void HttpClient::setTimeoutForConnect(int seconds) {
    connectTimeout_ = seconds > 0 ? seconds : 1;
}

void HttpClient::setTimeoutForRead(int seconds) {
    readTimeout_ = seconds > 0 ? seconds : 1;
}

void HttpClient::startWorker() {
    if (worker_.joinable()) return;
    gStopping = false;
    stopping_ = false;
    worker_ = std::thread(&HttpClient::workerLoop, this);
}

void HttpClient::stopWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    gStopping = true;
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    gStopping = false;
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    request->retain();
    Job job;
    job.serial = nextSerial_++;
    job.method = static_cast<int>(request->getRequestType());
    job.url = request->getUrl();
    job.body = request->getRequestData();
    job.headers = request->getHeaders();
    job.connectTimeout = connectTimeout_;
    job.readTimeout = readTimeout_;
    job.followRedirects = request->getFollowRedirects();
    job.maxBodyBytes = request->getMaxResponseBytes();
    inFlight_[job.serial] = request;
    startWorker();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void HttpClient::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        Result result = perform(job);
        if (gStopping.load()) return;
        postResult(generation_, std::move(result));
    }
}

void HttpClient::postResult(uint64_t generation, Result result) {
    auto shared = std::make_shared<Result>(std::move(result));
    postToGameThread([generation, shared]() {
        HttpClient* c = gInstance;
        if (c && c->generation_ == generation) c->deliver(*shared);
    });
}

HttpClient::Result HttpClient::perform(const Job& job) {
    Result r;
    r.serial = job.serial;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "cannot create a transfer";
        return r;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    Transfer t{&r.body, &r.headers};
    t.curl = curl;
    if (job.maxBodyBytes > 0 && job.maxBodyBytes < kMaxBodyBytes) t.maxBody = job.maxBodyBytes;
    t.readLimitUs = static_cast<curl_off_t>(job.readTimeout) * 1000000;
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(job.connectTimeout));
    // Every transfer ends by its deadline, so the worker always moves on: the
    // connect time-out, then the read time-out for the whole exchange.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(job.connectTimeout) + job.readTimeout);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");

    struct curl_slist* headers = nullptr;
    for (const auto& h : job.headers) headers = curl_slist_append(headers, h.c_str());
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    const auto type = static_cast<HttpRequest::Type>(job.method);
    switch (type) {
    case HttpRequest::Type::Get:
        if (!job.followRedirects) break;
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        break;
    case HttpRequest::Type::Post:
    case HttpRequest::Type::Put:
        if (type == HttpRequest::Type::Put) curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.body.empty() ? "" : job.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
        break;
    case HttpRequest::Type::Delete:
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
        break;
    }

    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    r.code = status;
    r.transferOk = code == CURLE_OK;
    if (!r.transferOk) {
        if (t.tooLarge) {
            r.error = "reply larger than the limit";
        } else if (t.overDeadline) {
            r.error = "no whole reply within " + std::to_string(job.readTimeout) + " s";
        } else {
            r.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        }
    }
    if (headers) curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return r;
}

void HttpClient::deliver(Result& result) {
    auto it = inFlight_.find(result.serial);
    if (it == inFlight_.end()) return;
    HttpRequest* request = it->second;
    inFlight_.erase(it);

    HttpResponse* response = new HttpResponse(request);
    bool ok = result.transferOk && result.code >= 200 && result.code < 300;
    response->setSucceed(ok);
    response->setResponseCode(result.code);
    response->setResponseData(std::move(result.body));
    response->setResponseHeaders(std::move(result.headers));
    if (!ok) {
        std::string why = result.error.empty() ? "status " + std::to_string(result.code) : result.error;
        response->setErrorBuffer(why);
        PLOG_W(kTag, "request tag=%s failed: %s", request->getTag().c_str(), why.c_str());
    }
    HttpRequest::Callback callback = request->getCallback();
    if (callback) callback(this, response);
    response->release();
    request->release();
}

} // namespace engine
