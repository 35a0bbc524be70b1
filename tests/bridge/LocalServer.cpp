/*
 * Runs a small HTTP server on its own thread for as long as the object lives: GET requests are
 * answered from a map of fixtures, and uploads are split into parts and kept for the test. The
 * test thread sets answers and reads results while the handlers run on the server's side, so one
 * mutex guards the fixtures, the reply and the parts. A separate helper supplies a port without a
 * listener for tests of failed connections.
 */
#include "LocalServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace bridgetest {

LocalServer::LocalServer() {
    // The pattern takes any path, so one handler serves all fixtures and a path without one gets
    // 404.
    server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = gets_.find(req.path);
        if (it == gets_.end()) {
            res.status = 404;
            return;
        }
        res.status = it->second.first;
        res.set_content(it->second.second, "application/octet-stream");
    });
    server_.Post("/uploadfile", [this](const httplib::Request& req, httplib::Response& res,
                                       const httplib::ContentReader& reader) { handleUpload(req, res, reader); });
    // Binding before the thread starts means port_ is set, and base() is right, as soon as the
    // constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits at most 500 times 2 ms, about one second, so that a test's first request finds the
    // server running.
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

LocalServer::~LocalServer() {
    // stop() ends the listen loop; without it the join would wait for ever.
    server_.stop();
    thread_.join();
}

void LocalServer::answerGet(const std::string& path, int status, const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    gets_[path] = {status, body};
}

void LocalServer::setUploadReply(const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    uploadReply_ = body;
}

std::vector<FormPart> LocalServer::uploadedParts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return parts_;
}

void LocalServer::handleUpload(const httplib::Request& req, httplib::Response& res,
                               const httplib::ContentReader& reader) {
    // Collected in a local list so that the mutex is not held while the body is still coming in.
    std::vector<FormPart> parts;
    if (req.is_multipart_form_data()) {
        reader(
            [&](const httplib::MultipartFormData& part) {
                parts.push_back({part.name, part.filename, part.content_type, ""});
                return true;
            },
            [&](const char* data, size_t length) {
                // The content of one part may come in several pieces, each appended to the part
                // opened last.
                if (!parts.empty()) parts.back().content.append(data, length);
                return true;
            });
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces the parts of an earlier upload, while the counter goes on over all of them.
    parts_ = parts;
    ++uploads_;
    res.set_content(uploadReply_, "application/json");
}

int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname then writes the chosen number into
    // addr, in network byte order.
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

} // namespace bridgetest
