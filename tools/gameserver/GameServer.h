#pragma once
// A local game server for tests and for trying the host: cpp-httplib on
// 127.0.0.1 speaking the game's protocol under the base path /VelmorServer
// (the path of the game's server addresses):
//   POST /VelmorServer/zevServlet  form body, checked against its md5
//        signature; the reply is the fixture of the request's act (a JSON
//        object with one child per act), else what the act's handler builds
//        from the request (PlausibleReplies installs a table of them), else
//        {"zev<act>":{}}.
//   POST /VelmorServer/uploadfile  multipart upload; the parts are recorded.
//   GET  /VelmorServer/backup/<n>  a stored backup file, 404 when unknown.
//   GET  /VelmorServer/to-file     302 to a file:// address.
//   GET  /VelmorServer/picture/<n> a stored picture, 404 when unknown;
//        /picture-moved/<n> redirects there.
// Request bodies up to kMaxRequestBytes are taken on both POST addresses;
// a request turned away before an act or upload sees it (413 for a body
// over the limit) is counted and told on standard error.
// Faults can be injected per act: a held reply, HTTP 500, a body that is not
// JSON, an empty object, an empty body, a 4444 notice child, duplicate pay
// ids, a reply trickled a byte at a time, a redirect to a file address, a
// deeply nested body, and a refused connection (the listener closed).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace gameserver {

enum class Fault {
    None,
    Hold,             // the reply waits until releaseHeld() (or holdLimitMs)
    ServerError,      // HTTP 500
    NotJson,          // 200 with a body that is not JSON
    EmptyObject,      // 200 with {}
    EmptyBody,        // 200 with no body at all
    Notice,           // the reply gets a 4444 child first
    DuplicatePayIds,  // the reply gets a 1060 child listing one pay id twice
    Trickle,          // the reply goes out one byte per trickle interval
    RedirectToFile,   // 302 to a file:// address
    DeepNesting,      // 200 with a child nested 200000 arrays deep
};

struct ServerRequest {
    std::string path;
    std::string body;
    std::vector<std::pair<std::string, std::string>> fields;  // decoded, in body order
    int act = 0;
    bool signatureOk = false;
    bool fieldOrderOk = false;

    // The decoded value of a field; empty when absent.
    std::string field(const std::string& key) const;
};

struct UploadPart {
    std::string name;
    std::string filename;
    std::string content;
};

// A request the server turned away before any act or upload saw it (a body
// over the limit, a request it could not read, an unknown address).
struct RefusedRequest {
    std::string method;
    std::string path;
    int status = 0;
    std::string contentLength;  // as the request said, empty when none
};

class GameServer {
public:
    // Builds the reply of a request (a JSON object text); runs on the
    // server's thread.
    using ActHandler = std::function<std::string(const ServerRequest&)>;

    // A server checking signatures with this salt.
    explicit GameServer(std::string salt);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds 127.0.0.1 (port 0: any free port) and serves on its own thread.
    bool start(int port = 0);
    void stop();
    int port() const { return port_; }
    static constexpr const char* kBasePath = "/VelmorServer";
    // The largest request body taken: the largest thing the game sends is
    // its user database (act 1000's snapshot of it, the backup upload; some
    // 100 KB after the whole campaign), so this leaves ample room.
    static constexpr size_t kMaxRequestBytes = 64u * 1024u * 1024u;
    // A smaller limit, for tests of the refusal; before start().
    void setMaxRequestBytes(size_t bytes) { maxRequestBytes_ = bytes; }

    // "http://127.0.0.1:<port>/VelmorServer" (no trailing slash).
    std::string baseUrl() const;

    // Reply of an act (a JSON object text).
    void setReply(int act, const std::string& json);
    // Reply of every act that has none of its own (empty: {"zev<act>":{}}).
    void setDefaultReply(const std::string& json);
    // The act's replies are built by the handler where no reply is set.
    void setActHandler(int act, ActHandler handler);
    void setTrickleIntervalMs(int ms);
    void clearReply(int act);
    // Loads "<act>.json" files of a folder as replies; the number loaded.
    int loadFixtures(const std::string& folder);
    // Fault for the next `times` requests of the act (-1: until cleared);
    // act 0 means every act, uploads included.
    void setFault(int act, Fault fault, int times = -1);
    void clearFaults();
    // The notice child of Fault::Notice and the pay record of Fault::DuplicatePayIds.
    void setNotice(int status, const std::string& msg, const std::string& url);
    void setDuplicatePayRecord(const std::string& id, int pidx);
    // Ends every held reply, now and until a new Hold fault is set.
    void releaseHeld();
    void setHoldLimitMs(int ms);

    // Closes the listener so that connections are refused; reopening binds
    // the same port again.
    void refuseConnections();
    bool reopen();

    void setBackupFile(const std::string& name, const std::string& bytes);
    void setPicture(const std::string& name, const std::string& bytes);

    std::vector<ServerRequest> requests() const;
    std::vector<ServerRequest> requestsOf(int act) const;
    size_t requestCount() const;
    std::vector<UploadPart> uploadParts() const;
    // Requests turned away, in order; each is also told on standard error.
    std::vector<RefusedRequest> refusedRequests() const;
    void clearRecords();

    // The signature the client must send for these decoded fields.
    static std::string signatureOf(const std::vector<std::pair<std::string, std::string>>& fields,
                                   const std::string& salt);
    static std::string md5Hex(const std::string& data);
    static std::string decodeComponent(const std::string& text);
    static std::vector<std::pair<std::string, std::string>> parseForm(const std::string& body);

private:
    struct FaultRule {
        Fault fault = Fault::None;
        int times = -1;
    };

    void installRoutes();
    // Written down when no route answered the request.
    void noteRefusal(const httplib::Request& req, const httplib::Response& res);
    // Writes a reply (body) as the fault makes it.
    void respond(httplib::Response& res, Fault fault, const std::string& body, const std::string& child);
    bool listenOn(int port);
    Fault takeFault(int act);
    std::string replyFor(const ServerRequest& request, Fault fault);
    void holdReply();

    std::string salt_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable held_;
    bool released_ = true;  // held replies go once this is set
    int holdLimitMs_ = 10000;        // under mutex_, as all below
    size_t maxRequestBytes_ = kMaxRequestBytes;
    int trickleIntervalMs_ = 1000;
    std::string defaultReply_;
    std::shared_ptr<std::atomic<bool>> stopping_ = std::make_shared<std::atomic<bool>>(false);
    std::map<int, std::string> replies_;
    std::map<int, ActHandler> handlers_;
    std::map<int, FaultRule> faults_;
    std::string noticeJson_;
    std::string duplicatePayId_ = "9001";
    int duplicatePayIdx_ = 0;
    std::map<std::string, std::string> backups_;
    std::map<std::string, std::string> pictures_;
    std::vector<ServerRequest> requests_;
    std::vector<UploadPart> uploads_;
    std::vector<RefusedRequest> refused_;
};

} // namespace gameserver
