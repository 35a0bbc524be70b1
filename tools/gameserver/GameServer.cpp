/*
 * Runs an HTTP server on the loopback address that answers game requests with prepared replies
 * and, when told to, with faults. Requests are served on other threads while the owner sets
 * replies, faults and files and reads back what arrived, so those containers are guarded by
 * mutex_. A posted act is parsed, recorded together with its signature result and paired with a
 * fault; then replyFor picks the text and respond sends it. stop first frees held and trickling
 * replies, because a serving thread stuck in one would delay the join.
 */
#include "GameServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <sstream>

namespace gameserver {

namespace {

const char* const kChildPrefix = "zev";

const char* const kFieldOrder[] = {"uid",    "ust",    "version", "act_id", "p1",       "p2",   "p3",  "p4",
                                   "p5",     "p_str1", "p_str2",  "p_str3", "cln_id",   "cln_sign", "udid", "md5"};

// For act 1000 this gives zev1000, the member name under which a reply carries that act's data.
std::string childName(int act) { return kChildPrefix + std::to_string(act); }

// Set by a route that answered the request being served (on the thread that
// serves it); the server's logger, called after every response, resets it.
thread_local bool answeredByRoute = false;

// Takes both letter cases. The -1 tells decodeComponent that a percent sign does not start an
// escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Wants exactly the 16 listed fields in this order, so a missing, extra or repeated one fails as
// well. The result is only recorded with the request and does not refuse it.
bool fieldOrderMatches(const std::vector<std::pair<std::string, std::string>>& fields) {
    const size_t n = sizeof(kFieldOrder) / sizeof(kFieldOrder[0]);
    if (fields.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (fields[i].first != kFieldOrder[i]) return false;
    }
    return true;
}

// The document as JSON text; false when it cannot be written.
bool toText(const rapidjson::Document& doc, std::string* text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    if (!doc.Accept(writer)) return false;
    *text = buffer.GetString();
    return true;
}

// base with a child added first or last; base itself when it is no object.
std::string withChild(const std::string& base, const std::string& name, const std::string& childJson, bool first) {
    rapidjson::Document doc;
    doc.Parse(base.c_str(), base.size());
    rapidjson::Document child;
    child.Parse(childJson.c_str(), childJson.size());
    if (doc.HasParseError() || !doc.IsObject() || child.HasParseError()) return base;
    rapidjson::Document out;
    out.SetObject();
    auto& alloc = out.GetAllocator();
    // Copies each value into out's allocator, because the values belong to other documents.
    // AddMember does not look for an existing name, so a base that already has this child ends up
    // with two.
    auto add = [&](const std::string& key, const rapidjson::Value& value) {
        rapidjson::Value k(key.c_str(), static_cast<rapidjson::SizeType>(key.size()), alloc);
        rapidjson::Value v(value, alloc);
        out.AddMember(k, v, alloc);
    };
    // With a base holding only zev5 and the name zev4444, first gives the order zev4444, zev5, and
    // otherwise zev5, zev4444.
    if (first) add(name, child);
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it)
        add(std::string(it->name.GetString(), it->name.GetStringLength()), it->value);
    if (!first) add(name, child);
    std::string text;
    return toText(out, &text) ? text : base;
}

// The result includes the surrounding quotes and escapes, so callers splice it into JSON text as a
// finished value.
std::string jsonString(const std::string& s) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // Never fails: the writer does not check the text's encoding.
    return writer.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size())) ? buffer.GetString() : "\"\"";
}

bool readWhole(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *out = s.str();
    return true;
}

} // namespace

std::string ServerRequest::field(const std::string& key) const {
    for (const auto& f : fields) {
        if (f.first == key) return f.second;
    }
    return std::string();
}

GameServer::GameServer(std::string salt) : salt_(std::move(salt)) { setNotice(1, "notice", ""); }

GameServer::~GameServer() { stop(); }

bool GameServer::start(int port) {
    // A server that already exists is kept as it is, whatever port is asked for.
    if (server_) return true;
    return listenOn(port);
}

bool GameServer::listenOn(int port) {
    // stop leaves this flag set. Without the reset a trickled reply would end at once after a
    // reopen.
    stopping_->store(false);
    server_ = std::make_unique<httplib::Server>();
    server_->set_payload_max_length(maxRequestBytes_);
    installRoutes();
    if (port > 0) {
        // Binding happens on the caller's thread, so a port already in use is reported by the
        // return value before any listening thread exists.
        if (!server_->bind_to_port("127.0.0.1", port)) {
            server_.reset();
            return false;
        }
        port_ = port;
    } else {
        // The system picks a free port. port_ keeps it for baseUrl and for a later reopen.
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) {
            server_.reset();
            return false;
        }
    }
    httplib::Server* s = server_.get();
    thread_ = std::thread([s] { s->listen_after_bind(); });
    // listen_after_bind blocks its own thread, so the caller polls until the server runs: at most
    // 1000 waits of 2 ms, about two seconds.
    for (int i = 0; i < 1000 && !s->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return s->is_running();
}

// The order matters: the flag ends trickled replies and releaseHeld wakes held ones, so that the
// serving threads can finish before the join. Calling it again, or before start, finds no server
// and returns.
void GameServer::stop() {
    stopping_->store(true);
    releaseHeld();
    if (!server_) return;
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

std::string GameServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + kBasePath; }

// Closes the listener but keeps the port number, so baseUrl stays the same and reopen listens
// where clients already look.
void GameServer::refuseConnections() {
    const int keep = port_;
    stop();
    port_ = keep;
}

bool GameServer::reopen() {
    if (server_) return true;
    return listenOn(port_);
}

void GameServer::installRoutes() {
    // Runs for requests no route answered too, such as an unknown path or a body over the payload
    // limit, and records those. The flag is reset because the same thread may serve another
    // request next.
    server_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        if (!answeredByRoute) noteRefusal(req, res);
        answeredByRoute = false;
    });
    // The body is read here, not as a form: the server's own form reading
    // stops at 8 KB, which a returning player's snapshot (act 1000) passes.
    server_->Post(std::string(kBasePath) + "/zevServlet", [this](const httplib::Request& req, httplib::Response& res,
                                                                const httplib::ContentReader& reader) {
        std::string body;
        // The body arrives in pieces. If reading it fails, the early return leaves answeredByRoute
        // false, so the logger counts the request as refused.
        if (!reader([&body](const char* data, size_t size) {
                body.append(data, size);
                return true;
            }))
            return;
        answeredByRoute = true;
        ServerRequest record;
        record.path = req.path;
        record.body = body;
        record.fields = parseForm(body);
        // A missing or non-numeric act_id becomes act 0.
        record.act = std::atoi(record.field("act_id").c_str());
        record.fieldOrderOk = fieldOrderMatches(record.fields);
        std::vector<std::pair<std::string, std::string>> signedFields(record.fields);
        // The signature covers the fields before md5, so md5 is taken off first, but only when it
        // is the last field. Anywhere else it stays in the signed text.
        if (!signedFields.empty() && signedFields.back().first == "md5") signedFields.pop_back();
        record.signatureOk = signatureOf(signedFields, salt_) == record.field("md5");
        // Taken before the signature check, so a badly signed request also uses up one of a
        // fault's counted times. The request is recorded before that check as well and shows up in
        // requests() even when it gets the 403.
        const Fault fault = takeFault(record.act);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(record);
        }
        if (!record.signatureOk) {
            res.status = 403;
            res.set_content("bad signature", "text/plain");
            return;
        }
        respond(res, fault, replyFor(record, fault), childName(record.act));
    });
    server_->Post(std::string(kBasePath) + "/uploadfile", [this](const httplib::Request& req, httplib::Response& res,
                                        const httplib::ContentReader& reader) {
        std::vector<UploadPart> parts;
        bool read = false;
        if (req.is_multipart_form_data()) {
            read = reader(
                [&parts](const httplib::MultipartFormData& file) {
                    // The header callback opens a part with empty content, and the content
                    // callback below fills it. That one can run several times for a single part,
                    // so it appends to the newest.
                    parts.push_back(UploadPart{file.name, file.filename, std::string()});
                    return true;
                },
                [&parts](const char* data, size_t size) {
                    if (!parts.empty()) parts.back().content.append(data, size);
                    return true;
                });
        } else {
            std::string body;
            read = reader([&body](const char* data, size_t size) {
                body.append(data, size);
                return true;
            });
            // A body that is not multipart is kept whole as one part without names.
            parts.push_back(UploadPart{"", "", body});
        }
        if (!read) return;
        answeredByRoute = true;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            uploads_.insert(uploads_.end(), parts.begin(), parts.end());
        }
        // Uploads take the faults and the default reply set for every act.
        std::string reply;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            reply = defaultReply_.empty() ? "{\"zev0\":{\"exist\":1}}" : defaultReply_;
        }
        // An upload has no act. With -1 the lookup normally finds no rule of its own and goes on
        // to the one under key 0.
        respond(res, takeFault(-1), reply, childName(0));
    });
    // Gives the same redirect as Fault::RedirectToFile, but without arming a fault.
    server_->Get(std::string(kBasePath) + "/to-file", [](const httplib::Request&, httplib::Response& res) {
        answeredByRoute = true;
        res.set_redirect("file:///etc/passwd");
    });
    server_->Get(std::string(kBasePath) + R"(/backup/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        answeredByRoute = true;
        std::lock_guard<std::mutex> lock(mutex_);
        // The pattern takes everything after the prefix, slashes included, so a file may be stored
        // under a name such as a/b.
        auto it = backups_.find(req.matches[1]);
        if (it == backups_.end()) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        res.set_content(it->second, "application/octet-stream");
    });
    server_->Get(std::string(kBasePath) + R"(/picture/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        answeredByRoute = true;
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = pictures_.find(req.matches[1]);
        if (it == pictures_.end()) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        res.set_content(it->second, "image/png");
    });
    server_->Get(std::string(kBasePath) + R"(/picture-moved/(.+))", [](const httplib::Request& req, httplib::Response& res) {
        answeredByRoute = true;
        // Points at the picture route under the same name, so a client gets the bytes only by
        // following the redirect.
        res.set_redirect(std::string(kBasePath) + "/picture/" + req.matches[1].str());
    });
}

void GameServer::noteRefusal(const httplib::Request& req, const httplib::Response& res) {
    // Content-Length is what the client announced, not a count of bytes read. It stays empty when
    // the header is absent, and the log line then says no.
    RefusedRequest r{req.method, req.path, res.status, req.get_header_value("Content-Length")};
    std::fprintf(stderr, "gameserver: refused %s %s with %d (body of %s bytes)\n", r.method.c_str(), r.path.c_str(),
                 r.status, r.contentLength.empty() ? "no" : r.contentLength.c_str());
    std::lock_guard<std::mutex> lock(mutex_);
    refused_.push_back(std::move(r));
}

void GameServer::respond(httplib::Response& res, Fault fault, const std::string& body, const std::string& child) {
    // A held request waits here and then falls to the default case, so it still gets its normal
    // body, only late.
    if (fault == Fault::Hold) holdReply();
    switch (fault) {
    case Fault::ServerError:
        res.status = 500;
        res.set_content("server error", "text/plain");
        return;
    case Fault::NotJson:
        res.set_content("<html>maintenance</html>", "text/html");
        return;
    case Fault::EmptyObject:
        res.set_content("{}", "application/json");
        return;
    case Fault::EmptyBody:
        res.set_content("", "application/json");
        return;
    case Fault::RedirectToFile:
        res.set_redirect("file:///etc/passwd");
        return;
    case Fault::DeepNesting:
        // Well-formed JSON with 200000 arrays inside each other. A parser that recurses once per
        // level would need that many stack frames.
        res.set_content("{\"" + child + "\":" + std::string(200000, '[') + std::string(200000, ']') + "}",
                        "application/json");
        return;
    case Fault::Trickle: {
        // The provider below runs after respond has returned, so it shares ownership of the text
        // and of the stop flag instead of referring to locals.
        auto shared = std::make_shared<std::string>(body);
        int interval = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            interval = trickleIntervalMs_;
        }
        std::shared_ptr<std::atomic<bool>> stopping = stopping_;
        // A type the server never compresses, so each byte goes out alone.
        res.set_chunked_content_provider(
            "application/octet-stream", [shared, interval, stopping](size_t offset, httplib::DataSink& sink) {
                // offset is the number of bytes already sent. done ends the chunked reply
                // properly, either when the text is complete or when the server is stopping.
                if (stopping->load() || offset >= shared->size()) {
                    sink.done();
                    return true;
                }
                // Sleeps in steps of 10 ms so that stop is noticed quickly. An interval is rounded
                // up to whole steps: 25 sleeps three times, about 30 ms.
                for (int waited = 0; waited < interval && !stopping->load(); waited += 10)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                // Returning false aborts the reply, which happens if stop came during the wait or
                // the write failed.
                return !stopping->load() && sink.write(shared->data() + offset, 1);
            });
        return;
    }
    default:
        // Also serves Notice and DuplicatePayIds, whose changes replyFor has already put into the
        // body.
        res.set_content(body, "application/json");
        return;
    }
}

Fault GameServer::takeFault(int act) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A rule for the act itself wins over the one under key 0, which applies to every act. A None
    // rule counts as absent, so it does not shield an act from key 0.
    for (int key : {act, 0}) {
        auto it = faults_.find(key);
        if (it == faults_.end() || it->second.fault == Fault::None) continue;
        const Fault fault = it->second.fault;
        // With times 2 the first request leaves 1 and the second erases the rule. A count of zero
        // or less is not decremented, so such a rule stays until it is replaced or cleared.
        if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
        return fault;
    }
    return Fault::None;
}

// Chooses the text in this order: the reply set for the act, the act's handler, the default reply,
// and last an empty child for the act. The Notice and DuplicatePayIds faults then add their child
// to whatever was chosen.
std::string GameServer::replyFor(const ServerRequest& request, Fault fault) {
    const int act = request.act;
    std::string base;
    std::string notice;
    std::string payRecord;
    ActHandler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = replies_.find(act);
        auto built = handlers_.find(act);
        if (it == replies_.end() && built != handlers_.end()) handler = built->second;
        base = it != replies_.end()      ? it->second
               : !defaultReply_.empty() ? defaultReply_
                                        : "{\"" + childName(act) + "\":{}}";
        notice = noticeJson_;
        const std::string entry =
            "{\"id\":" + jsonString(duplicatePayId_) + ",\"pidx\":" + std::to_string(duplicatePayIdx_) + ",\"time\":0}";
        // The same entry is listed twice on purpose of the fault: both have the same id and pidx.
        payRecord = "{\"pList\":[" + entry + "," + entry + "]}";
    }
    // Called after the lock is gone, so a handler may use the server's own setters and getters.
    // mutex_ is not recursive, and calling them under the lock would deadlock.
    if (handler) base = handler(request);
    if (fault == Fault::Notice) return withChild(base, childName(4444), notice, true);
    if (fault == Fault::DuplicatePayIds) return withChild(base, childName(1060), payRecord, false);
    return base;
}

void GameServer::holdReply() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Gives up mutex_ while waiting, so other requests and setters go on. It ends at releaseHeld
    // or at the time limit, whichever comes first, and does not wait at all if released_ is
    // already true.
    held_.wait_for(lock, std::chrono::milliseconds(holdLimitMs_), [this] { return released_; });
}

void GameServer::setHoldLimitMs(int ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    holdLimitMs_ = ms;
}

void GameServer::setTrickleIntervalMs(int ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    trickleIntervalMs_ = ms;
}

void GameServer::releaseHeld() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock so that a waiter cannot miss it between its check and its sleep. It
        // stays true until setFault arms the next Hold.
        released_ = true;
    }
    held_.notify_all();
}

void GameServer::setReply(int act, const std::string& json) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[act] = json;
}

void GameServer::setDefaultReply(const std::string& json) {
    std::lock_guard<std::mutex> lock(mutex_);
    defaultReply_ = json;
}

void GameServer::setActHandler(int act, ActHandler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_[act] = std::move(handler);
}

void GameServer::clearReply(int act) {
    std::lock_guard<std::mutex> lock(mutex_);
    // After this the act falls back to its handler if it has one, and otherwise to the default
    // reply.
    replies_.erase(act);
}

// Loads each file named by digits alone as the reply of that act: 1000.json answers act 1000,
// while notes.json is skipped. Returns how many were loaded, and 0 if the folder cannot be opened.
int GameServer::loadFixtures(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    int loaded = 0;
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        const size_t dot = name.rfind(".json");
        // For 1000.json the dot is at 4 and 4 + 5 equals the length 9, so the ending is really
        // last. A dot at 0 would leave no number.
        if (dot == std::string::npos || dot + 5 != name.size() || dot == 0) continue;
        const std::string stem = name.substr(0, dot);
        if (stem.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string text;
        if (!readWhole(folder + "/" + name, &text)) continue;
        setReply(std::atoi(stem.c_str()), text);
        ++loaded;
    }
    closedir(dir);
    return loaded;
}

void GameServer::setFault(int act, Fault fault, int times) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_[act] = FaultRule{fault, times};
    // Closes the gate again, since an earlier releaseHeld or stop leaves it open and the new Hold
    // would not wait.
    if (fault == Fault::Hold) released_ = false;
}

void GameServer::clearFaults() {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.clear();
}

void GameServer::setNotice(int status, const std::string& msg, const std::string& url) {
    std::lock_guard<std::mutex> lock(mutex_);
    // msg and url go through jsonString, so quotes or line breaks in them cannot break the JSON
    // that withChild parses later.
    noticeJson_ = "{\"status\":" + std::to_string(status) + ",\"msg\":" + jsonString(msg) + ",\"url\":" +
                  jsonString(url) + "}";
}

void GameServer::setDuplicatePayRecord(const std::string& id, int pidx) {
    std::lock_guard<std::mutex> lock(mutex_);
    duplicatePayId_ = id;
    duplicatePayIdx_ = pidx;
}

void GameServer::setBackupFile(const std::string& name, const std::string& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    backups_[name] = bytes;
}

void GameServer::setPicture(const std::string& name, const std::string& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    pictures_[name] = bytes;
}

std::vector<ServerRequest> GameServer::requests() const {
    // Returns a copy made under the lock, so the caller can walk it while new requests come in.
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<ServerRequest> GameServer::requestsOf(int act) const {
    std::vector<ServerRequest> out;
    // Takes no lock here because requests() does; locking mutex_ twice on one thread would
    // deadlock.
    for (const ServerRequest& r : requests()) {
        if (r.act == act) out.push_back(r);
    }
    return out;
}

size_t GameServer::requestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
}

std::vector<UploadPart> GameServer::uploadParts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return uploads_;
}

std::vector<RefusedRequest> GameServer::refusedRequests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return refused_;
}

// Forgets what was received only. Replies, handlers, faults and files stay set.
void GameServer::clearRecords() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
    uploads_.clear();
    refused_.clear();
}

// Joins the decoded fields as name=value with & between them and appends the salt without a
// separator. Fields a=1 and b=2 with salt s give the MD5 of a=1&b=2s.
std::string GameServer::signatureOf(const std::vector<std::pair<std::string, std::string>>& fields,
                                    const std::string& salt) {
    std::string raw;
    for (const auto& f : fields) {
        if (!raw.empty()) raw += '&';
        raw += f.first + "=" + f.second;
    }
    return md5Hex(raw + salt);
}

std::string GameServer::md5Hex(const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), digest, &size, EVP_md5(), nullptr);
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        // Writes the high half of the byte first: 0xa5 becomes a5. The 16 bytes of an MD5 give 32
        // lowercase characters.
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

// Turns + into a space and %41 into A, since 4 * 16 + 1 is 65. A percent sign without two hex
// digits after it, as in %zz or a final %4, is kept as it stands.
std::string GameServer::decodeComponent(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Splits the body before decoding, so an escaped & or = stays inside its value. The text a=1&&b
// gives a with 1 and b with an empty value, and the empty piece is dropped.
std::vector<std::pair<std::string, std::string>> GameServer::parseForm(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t pos = 0;
    while (pos <= body.size()) {
        size_t end = body.find('&', pos);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(pos, end - pos);
        if (!pair.empty()) {
            // Only the first = separates, so a=b=c gives the name a and the value b=c.
            const size_t eq = pair.find('=');
            if (eq == std::string::npos)
                out.emplace_back(decodeComponent(pair), std::string());
            else
                out.emplace_back(decodeComponent(pair.substr(0, eq)), decodeComponent(pair.substr(eq + 1)));
        }
        // After the last pair this is one past the body's length, which ends the loop.
        pos = end + 1;
    }
    return out;
}

} // namespace gameserver
