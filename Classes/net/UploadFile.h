#pragma once
// Sends a file and the account's key figures to the game server as one
// multipart form, synchronously.
#include <cstddef>
#include <string>

#include "engine/Ref.h"

class UploadFile : public engine::Ref {
public:
    // The one uploader, made on the first call.
    static UploadFile* getInstance();

    // Blocks until the transfer has ended (at most 10 s, 3 s to connect).
    // Every failure ends quietly; the outcome is only logged.
    void uploadFile(int uniquetype, const std::string& uniqueno, const std::string& filePath,
                    const std::string& password, int uid, int ckid, int hardckid);

    // The transfer's receive callback: gathers the pieces of the reply
    // (user points at the transfer's reply), which is judged once it is whole.
    static size_t write_data(void* bytes, size_t size, size_t count, void* user);
    // Longest reply kept; a longer one counts as not accepted.
    static constexpr size_t kMaxReplyBytes = 1u << 20;

    // The server's address for uploads.
    static std::string uploadUrl();

private:
    UploadFile() = default;
};
