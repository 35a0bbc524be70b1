/*
 * Posts one file with account values as a multipart form and logs whether the server accepted it.
 * uploadFile turns its arguments into form fields; transfer builds the form, runs curl on the
 * calling thread and frees what it made. While curl runs, write_data gathers the reply into an
 * UploadReply on transfer's stack, and replyAccepted reads it only after curl has returned. No
 * result goes back to the caller.
 */
#include "net/UploadFile.h"

#include <cstdio>
#include <vector>

#include <curl/curl.h>

#include "engine/JsonDocument.h"

#include "data/GameGlobal.h"
#include "log/PlatformLog.h"
#include "net/ShareSetup.h"

#include "globals/GlobalReset.h"

namespace {

const char* const kTag = "UploadFile";
// Typed long because curl_easy_setopt is variadic and reads these options as long; an int could be
// misread.
const long kTotalTimeoutSecs = 10;
const long kConnectTimeoutSecs = 3;

std::string decimal(int value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%i", value);
    return text;
}

// The reply of one upload, gathered piece by piece (bounded).
struct UploadReply {
    std::string text;
    // Once set it stays set, and the text is then incomplete and must not be judged.
    bool tooLong = false;
};

// "success" when the first child of the reply's root object has a non-zero
// int "exist".
bool replyAccepted(const std::string& text) {
    engine::JsonDocument doc;
    engine::JsonDocument::Limits limits;
    limits.maxBytes = UploadFile::kMaxReplyBytes;
    if (!doc.parse(text.data(), text.size(), limits)) return false;
    const rapidjson::Value& root = doc.root();
    // The empty-object test must come before MemberBegin is dereferenced. For example
    // {"a":{"exist":1}} is accepted, while {"a":{"exist":"1"}} and {"a":{"exist":0}} are not.
    if (!root.IsObject() || root.MemberBegin() == root.MemberEnd()) return false;
    const rapidjson::Value& child = root.MemberBegin()->value;
    if (!child.IsObject()) return false;
    auto exist = child.FindMember("exist");
    return exist != child.MemberEnd() && exist->value.IsInt() && exist->value.GetInt() != 0;
}

// One text part of the form; false when it cannot be added.
bool addField(curl_mime* form, const char* name, const std::string& value) {
    curl_mimepart* part = curl_mime_addpart(form);
    return part && curl_mime_name(part, name) == CURLE_OK &&
           curl_mime_data(part, value.data(), value.size()) == CURLE_OK;
}

// curl reads the contents during the transfer, so the file must stay in place until that ends.
bool addFilePart(curl_mime* form, const std::string& path) {
    curl_mimepart* part = curl_mime_addpart(form);
    return part && curl_mime_name(part, "userfile") == CURLE_OK &&
           curl_mime_filedata(part, path.c_str()) == CURLE_OK &&
           curl_mime_type(part, "multipart/form-data") == CURLE_OK;
}

bool buildForm(curl_mime* form, const std::vector<std::pair<const char*, std::string>>& fields,
               const std::string& filePath) {
    if (!addFilePart(form, filePath)) return false;
    for (const auto& field : fields)
        if (!addField(form, field.first, field.second)) return false;
    return true;
}

// Blocking transfer with bounded time, verified TLS and no redirects.
void setTransferOptions(CURL* curl, const std::string& url, curl_mime* form, UploadReply* reply) {
    // curl copies string options, so url may be a temporary; form and reply are held as bare
    // pointers and must outlive the transfer.
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, form);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &UploadFile::write_data);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, reply);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTotalTimeoutSecs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSecs);
    // Keeps curl from using signals for its timeouts, which could disturb other threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);
}

void transfer(const std::string& filePath, const std::vector<std::pair<const char*, std::string>>& fields) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        PLOG_E(kTag, "no transfer handle");
        return;
    }
    curl_mime* form = curl_mime_init(curl);
    if (form && buildForm(form, fields, filePath)) {
        UploadReply reply;
        setTransferOptions(curl, UploadFile::uploadUrl(), form, &reply);
        const CURLcode rc = curl_easy_perform(curl);
        // An error does not end the work here: pieces that arrived before it are still judged
        // below.
        if (rc != CURLE_OK) PLOG_W(kTag, "upload transfer ended: %s", curl_easy_strerror(rc));
        // The whole reply is judged once, however many pieces it came in.
        if (!reply.text.empty() || reply.tooLong)
            PLOG_I(kTag, "##############DB upload %s",
                   !reply.tooLong && replyAccepted(reply.text) ? "success" : "faild");
    } else {
        PLOG_E(kTag, "upload form could not be built");
    }
    // Reached on both branches: freeing a null form does nothing, and a built form may go only
    // after the transfer that reads it.
    curl_mime_free(form);
    curl_easy_cleanup(curl);
}

} // namespace

UploadFile* UploadFile::getInstance() {
    static UploadFile* instance = new UploadFile();  // lives for the process
    return instance;
}

ZAMO_RESET_KEEP(instance, "the uploader keeps nothing between transfers");

std::string UploadFile::uploadUrl() { return ShareSetup::joinUrl(gameNetURL, "uploadfile"); }

void UploadFile::uploadFile(int uniquetype, const std::string& uniqueno, const std::string& filePath,
                            const std::string& password, int uid, int ckid, int hardckid) {
    // Account code and password are form values only: never logged.
    const std::vector<std::pair<const char*, std::string>> fields{
        {"uniquetype", decimal(uniquetype)}, {"uniqueno", uniqueno},          {"password", password},
        {"uid", decimal(uid)},               {"jade", decimal(game_pc.gold)}, {"coin", decimal(game_pc.money)},
        {"ckid", decimal(ckid)},             {"hardckid", decimal(hardckid)}};
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        PLOG_E(kTag, "libcurl could not be initialised");
        curl_global_cleanup();
        return;
    }
    transfer(filePath, fields);
    // libcurl counts its global initialisations, so this undoes only the one above.
    curl_global_cleanup();
}

size_t UploadFile::write_data(void* bytes, size_t size, size_t count, void* user) {
    const size_t length = size * count;
    auto* reply = static_cast<UploadReply*>(user);
    if (!reply) return length;
    // A text of exactly 1048576 bytes is kept; with 1048570 held, a 10-byte piece is dropped and
    // sets the flag. Later pieces are dropped too, even small ones, so the text never has a gap.
    if (reply->tooLong || reply->text.size() + length > kMaxReplyBytes)
        reply->tooLong = true;
    else
        reply->text.append(static_cast<const char*>(bytes), length);
    // Returning less than length would make curl abort the transfer, so dropped pieces count as
    // received.
    return length;
}
