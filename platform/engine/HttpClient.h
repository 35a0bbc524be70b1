#pragma once
// The shared HTTP client: requests run one after another on a worker thread
// with libcurl (TLS peers verified, redirects followed only for GET, only
// http and https); each completion runs on the game thread through the
// director's queue of posted functions, so at the start of a later frame.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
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

private:
    HttpClient();
    ~HttpClient();
    void startWorker();
    void stopWorker();
    void workerLoop();
    Result perform(const Job& job);
    void deliver(Result& result);
    static void postResult(uint64_t generation, Result result);

    int connectTimeout_ = 30;
    int readTimeout_ = 60;
    uint64_t nextSerial_ = 1;
    uint64_t generation_ = 0;
    std::map<uint64_t, HttpRequest*> inFlight_;  // by serial, game thread only

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace engine
