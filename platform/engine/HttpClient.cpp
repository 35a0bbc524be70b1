/*
 * Runs HTTP requests side by side on one worker thread with libcurl's multi interface and brings
 * each result back to the game thread. send() copies a request into a job, and the worker turns
 * jobs into transfers and posts their results, which deliver() matches to the waiting request by
 * serial number. The job queue and the two counts are shared under mutex_. inFlight_ has no lock,
 * so sending, delivering and destroying the client belong on the game thread. Destruction joins
 * the worker before anything it uses goes away.
 */
#include "engine/HttpClient.h"

#include "engine/Director.h"
#include "globals/GlobalReset.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "log/PlatformLog.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>

namespace engine {

namespace {

const char* kTag = "HttpClient";

HttpClient* gInstance = nullptr;
std::atomic<uint64_t> gGeneration{0};
// Lets the worker and the progress callback notice a stop in the middle of a round without taking
// the client's mutex.
std::atomic<bool> gStopping{false};
ZAMO_RESET_KEEP(gGeneration, "tells a destroyed client's completions from a new one's");
ZAMO_RESET_KEEP(gStopping, "set only while a client is being destroyed");
ZAMO_RESET_KEEP(curlReady, "libcurl is set up once per process");

} // namespace

// One request on its way: the job, the result it fills and libcurl's handle.
struct HttpClient::Transfer {
    Job job;
    Result result;
    bool tooLarge = false;
    size_t maxBody = HttpClient::kMaxBodyBytes;
    CURL* curl = nullptr;
    curl_slist* headers = nullptr;
    curl_off_t readLimitUs = 0;
    bool overDeadline = false;
    char errorBuffer[CURL_ERROR_SIZE] = {0};
};

namespace {

using Transfer = HttpClient::Transfer;

size_t onBody(char* data, size_t size, size_t count, void* user) {
    Transfer* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::vector<char>& body = t->result.body;
    // Tested before the piece is added, so the body never exceeds the limit. With a limit of 100
    // and 90 bytes held, a piece of 10 is taken and one of 11 is refused. Returning less than was
    // offered makes libcurl fail the transfer, and tooLarge lets postFinished() give the real
    // reason.
    if (body.size() + n > t->maxBody) {
        t->tooLarge = true;
        return 0;
    }
    body.insert(body.end(), data, data + n);
    return n;
}

// Called once per header line. Line endings are cut and the blank line that closes the headers is
// dropped, but status lines are kept; after a redirect the list holds the lines of each reply in
// turn.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    Transfer* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) t->result.headers.push_back(line);
    return n;
}

// Once the request is on its way, the whole reply must arrive within the
// read time-out, however slowly it trickles.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    if (gStopping.load()) return 1;
    Transfer* t = static_cast<Transfer*>(user);
    curl_off_t started = 0;
    curl_off_t total = 0;
    // The pre-transfer time stays 0 until the connection is ready, so connecting does not count
    // against the read limit. With a 5 second limit and a start at 400,000 us, the transfer is cut
    // once the total passes 5,400,000 us. The non-zero return makes libcurl abort it.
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
    // Cleared before the delete, so code reached from the destructor, or completions run later,
    // find no client instead of one being torn down.
    gInstance = nullptr;
    delete c;
}

ZAMO_RESET_WITH(gInstance, &HttpClient::destroyInstance);

HttpClient::HttpClient() {
    static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!curlReady) PLOG_E(kTag, "libcurl could not be initialised");
    // Each client gets a number of its own. A completion posted by client 1 but run when client 2
    // exists carries 1, and postResult()'s function drops it.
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

// Does nothing while a worker exists. Both stop flags are lowered before the thread starts, or its
// first round would end at once. If the multi handle cannot be made no thread starts, and the next
// send() tries again.
void HttpClient::startWorker() {
    if (worker_.joinable()) return;
    gStopping = false;
    stopping_ = false;
    multi_ = curl_multi_init();
    if (!multi_) {
        PLOG_E(kTag, "cannot create the transfer worker");
        return;
    }
    worker_ = std::thread(&HttpClient::workerLoop, this);
}

// The order matters: the flags go up first, the wake-up then ends the worker's sleep, and the
// multi handle is freed only after the join, because the leaving worker still removes its
// transfers from it. Waiters in awaitPostedCompletions() are woken because the missing results
// will not come.
void HttpClient::stopWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    posted_.notify_all();
    gStopping = true;
    if (multi_) curl_multi_wakeup(multi_);
    if (worker_.joinable()) worker_.join();
    if (multi_) curl_multi_cleanup(multi_);
    multi_ = nullptr;
    gStopping = false;
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    // This reference keeps the request alive until deliver() or the destructor releases it. The
    // worker sees only the copies in the job, so later changes to the request or to the time-outs
    // do not affect a request already sent.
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
    // Registered and counted before the job is queued: the result needs an entry to find, and
    // postedCount_ must not catch up with sentCount_ while this request is still outstanding.
    inFlight_[job.serial] = request;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++sentCount_;
    }
    startWorker();
    // Reported through postResult() like any other failure, so the request still gets its
    // completion and the two counts still match.
    if (!multi_) {
        Result failed;
        failed.serial = job.serial;
        failed.error = "no transfer worker";
        postResult(std::move(failed));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    curl_multi_wakeup(multi_);
}

// Transfers run side by side: each round starts the jobs sent since the
// last, lets libcurl move every transfer on, posts those that ended, and
// sleeps until a socket is ready, a time-out is due or a job is sent.
void HttpClient::workerLoop() {
    std::map<uint64_t, std::unique_ptr<Transfer>> running;  // by serial
    while (takeJobs(running)) {
        int active = 0;
        curl_multi_perform(multi_, &active);
        postFinished(running);
        if (gStopping.load()) break;
        // The second is only an upper bound on the sleep. A wake-up sent before the poll begins is
        // remembered by libcurl and ends that poll at once, so a job queued after takeJobs() does
        // not have to wait.
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    // Cut short: nothing is posted.
    for (auto& entry : running) {
        curl_multi_remove_handle(multi_, entry.second->curl);
        curl_easy_cleanup(entry.second->curl);
        if (entry.second->headers) curl_slist_free_all(entry.second->headers);
    }
}

bool HttpClient::takeJobs(std::map<uint64_t, std::unique_ptr<Transfer>>& running) {
    // Swapping the queue out keeps the lock short: setting up transfers does not hold up a send()
    // on the other thread.
    std::deque<Job> jobs;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return false;
        jobs.swap(jobs_);
    }
    for (Job& job : jobs) {
        auto transfer = std::make_unique<Transfer>();
        transfer->job = std::move(job);
        transfer->result.serial = transfer->job.serial;
        if (!startTransfer(*transfer)) {
            // Fails at once, like a refused connection: posted in send order.
            postResult(std::move(transfer->result));
            continue;
        }
        const uint64_t serial = transfer->job.serial;
        running[serial] = std::move(transfer);
    }
    return true;
}

bool HttpClient::startTransfer(Transfer& t) {
    const Job& job = t.job;
    CURL* curl = curl_easy_init();
    if (!curl) {
        t.result.error = "cannot create a transfer";
        return false;
    }
    t.curl = curl;
    // A request can only lower the class limit: 0 or a value at or above kMaxBodyBytes leaves the
    // default in place.
    if (job.maxBodyBytes > 0 && job.maxBodyBytes < kMaxBodyBytes) t.maxBody = job.maxBodyBytes;
    t.readLimitUs = static_cast<curl_off_t>(job.readTimeout) * 1000000;
    // Lets postFinished() get back from a bare libcurl handle to its transfer.
    curl_easy_setopt(curl, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // libcurl may otherwise use signals for time-outs, which does not suit a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Each request on a connection of its own, as when they went one by one.
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(job.connectTimeout));
    // Every transfer ends by its own deadline: the connect time-out, then the
    // read time-out for the whole exchange.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(job.connectTimeout) + job.readTimeout);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");

    for (const auto& h : job.headers) t.headers = curl_slist_append(t.headers, h.c_str());
    if (t.headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, t.headers);

    const auto type = static_cast<HttpRequest::Type>(job.method);
    switch (type) {
    // Only a GET can follow redirects, and at most five of them. For the other methods, or with
    // following turned off, a 302 comes back as the final reply, which deliver() counts as failed.
    case HttpRequest::Type::Get:
        if (!job.followRedirects) break;
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        break;
    case HttpRequest::Type::Post:
    case HttpRequest::Type::Put:
        // Replaces only the method word; the body is still sent the way libcurl sends a POST.
        if (type == HttpRequest::Type::Put) curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl does not copy these bytes, so they must stay in the job until the transfer ends.
        // An empty body still needs a non-null pointer, since null would make libcurl ask a read
        // callback for the data. The size is given separately, so the body may contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.body.empty() ? "" : job.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
        break;
    case HttpRequest::Type::Delete:
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
        break;
    }
    if (curl_multi_add_handle(multi_, curl) == CURLM_OK) return true;
    t.result.error = "cannot start a transfer";
    curl_easy_cleanup(curl);
    t.curl = nullptr;
    return false;
}

void HttpClient::postFinished(std::map<uint64_t, std::unique_ptr<Transfer>>& running) {
    std::vector<Result> finished;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
        if (!t) continue;
        // Copied out now because the message is no longer valid once the handle is removed from
        // the multi handle.
        const CURLcode code = message->data.result;
        // Stays 0 when no reply came at all, for instance after a refused connection.
        long status = 0;
        curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
        Result& r = t->result;
        r.code = status;
        r.transferOk = code == CURLE_OK;
        if (!r.transferOk) {
            // Our own reasons come first, since libcurl knows these two cases only as a failed
            // write or an aborted callback.
            if (t->tooLarge) {
                r.error = "reply larger than the limit";
            } else if (t->overDeadline) {
                r.error = "no whole reply within " + std::to_string(t->job.readTimeout) + " s";
            } else {
                r.error = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
            }
        }
        // A handle has to leave the multi handle before its cleanup, and the header list is freed
        // last because the handle refers to it.
        curl_multi_remove_handle(multi_, t->curl);
        curl_easy_cleanup(t->curl);
        if (t->headers) curl_slist_free_all(t->headers);
        auto it = running.find(r.serial);
        if (it == running.end()) continue;
        finished.push_back(std::move(r));
        // Destroys the transfer, and with it t and r, so the result is moved out first.
        running.erase(it);
    }
    if (gStopping.load()) return;
    // Those that ended together go in the order their requests were sent.
    std::sort(finished.begin(), finished.end(), [](const Result& a, const Result& b) { return a.serial < b.serial; });
    for (Result& r : finished) postResult(std::move(r));
}

void HttpClient::postResult(Result result) {
    auto shared = std::make_shared<Result>(std::move(result));
    const uint64_t generation = generation_;
    // Called from the worker, or from send() when there is no worker. The function looks the
    // client up again when it runs instead of capturing this, since the client may be gone by
    // then.
    postToGameThread([generation, shared]() {
        HttpClient* c = gInstance;
        if (c && c->generation_ == generation) c->deliver(*shared);
    });
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counted only after the function has been handed over, so a waiter that sees the counts
        // match knows that every completion is already with the Director.
        ++postedCount_;
    }
    posted_.notify_all();
}

void HttpClient::awaitPostedCompletions() {
    HttpClient* c = gInstance;
    if (!c) return;
    std::unique_lock<std::mutex> lock(c->mutex_);
    // With 3 sent and 2 posted this blocks until the third is posted. It does not run the
    // callbacks; it only makes sure they have been handed over, or that the client is stopping.
    c->posted_.wait(lock, [c] { return c->stopping_ || c->postedCount_ >= c->sentCount_; });
}

void HttpClient::deliver(Result& result) {
    auto it = inFlight_.find(result.serial);
    if (it == inFlight_.end()) return;
    HttpRequest* request = it->second;
    // Taken out before the callback runs, so the callback can send further requests, even this
    // same one, without disturbing the entry being handled.
    inFlight_.erase(it);

    HttpResponse* response = new HttpResponse(request);
    // Needs both a complete transfer and a 2xx status: 204 succeeds, 304 fails with "status 304",
    // and a 200 whose body was cut off fails with the transfer's error.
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
    // Held as a copy, so it survives even if the request's own callback is replaced while it runs.
    // After the call only local pointers are used, and the two releases give up the new response
    // and the reference taken in send().
    HttpRequest::Callback callback = request->getCallback();
    if (callback) callback(this, response);
    response->release();
    request->release();
}

} // namespace engine
