#pragma once
// A game server on 127.0.0.1 for the backup transfers: GET answers from
// fixtures set by the test; POST /uploadfile records the multipart parts in
// the order they arrived and answers with the configured reply.
#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bridgetest {

struct FormPart {
    std::string name;
    std::string filename;
    std::string contentType;
    std::string content;
};

class LocalServer {
public:
    LocalServer();
    ~LocalServer();

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void answerGet(const std::string& path, int status, const std::string& body);
    void setUploadReply(const std::string& body);
    std::vector<FormPart> uploadedParts() const;
    int uploads() const { return uploads_; }

private:
    void handleUpload(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader);

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, std::pair<int, std::string>> gets_;
    std::string uploadReply_ = "{}";
    std::vector<FormPart> parts_;
    std::atomic<int> uploads_{0};
};

// A port on 127.0.0.1 where nothing listens.
int closedPort();

} // namespace bridgetest
