#pragma once
// The shared HTTP client: requests run side by side on one worker thread
// with libcurl's multi interface (TLS peers verified, redirects followed only
// for GET, only http and https), each with the time-outs it was sent with, so
// a slow server holds up no other request. Each completion runs on the game
// thread through the director's queue of posted functions, so at the start
// of a later frame; completions the worker sees together are posted in the
// order their requests were sent.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class HttpRequest;

class HttpClient {
public:
    static HttpClient* getInstance();
    // Stops the worker (a transfer under way is cut short) and drops every
    // request not yet delivered: their completions never run.
    static void destroyInstance();

    // Retains the request until its completion has run.
    void send(HttpRequest* request);

    // Seconds to connect, and longest time for the whole exchange once
    // connected (a reply trickled slowly fails then too); they apply to
    // requests sent after the change.
    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const { return connectTimeout_; }
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const { return readTimeout_; }

    // Requests sent whose completion has not run yet.
    size_t pendingCount() const { return inFlight_.size(); }

    // Blocks until every request sent so far has its completion posted to the
    // game thread (each transfer still ends by its own time-outs), so those
    // completions run at the start of the next frame. The headless host waits
    // so between frames: a run then repeats whatever the machine's speed.
    static void awaitPostedCompletions();

    // Replies larger than this fail (guards memory against a runaway server).
    static const size_t kMaxBodyBytes;

    // What the worker needs of a request (plain data, no counted objects).
    struct Job {
        uint64_t serial = 0;
        int method = 0;
        std::string url;
        std::vector<char> body;
        std::vector<std::string> headers;
        int connectTimeout = 0;
        int readTimeout = 0;
        bool followRedirects = true;
        size_t maxBodyBytes = 0;  // 0: kMaxBodyBytes
    };
    struct Result {
        uint64_t serial = 0;
        bool transferOk = false;
        long code = 0;
        std::vector<char> body;
        std::vector<std::string> headers;
        std::string error;
    };

    // One request on its way (the worker's; defined with the worker).
    struct Transfer;

private:
    HttpClient();
    ~HttpClient();
    void startWorker();
    void stopWorker();
    void workerLoop();
    // Worker side: the jobs sent since the last look become transfers.
    bool takeJobs(std::map<uint64_t, std::unique_ptr<Transfer>>& running);
    bool startTransfer(Transfer& transfer);
    void postFinished(std::map<uint64_t, std::unique_ptr<Transfer>>& running);
    void deliver(Result& result);
    void postResult(Result result);

    int connectTimeout_ = 30;
    int readTimeout_ = 60;
    uint64_t nextSerial_ = 1;
    uint64_t generation_ = 0;
    std::map<uint64_t, HttpRequest*> inFlight_;  // by serial, game thread only

    std::mutex mutex_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    uint64_t sentCount_ = 0;    // guarded by mutex_, like the two below
    uint64_t postedCount_ = 0;
    std::condition_variable posted_;
    void* multi_ = nullptr;  // the worker's libcurl multi handle
    std::thread worker_;
};

} // namespace engine
