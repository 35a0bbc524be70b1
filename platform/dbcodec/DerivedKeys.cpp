#include "dbcodec/DerivedKeys.h"

#include "globals/GlobalReset.h"

// The digest runs on a SHA256_CTX on the stack: one context for all the
// rounds and no allocation per round, where a digest through the EVP layer
// allocates and frees its state on every initialisation.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <array>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace dbcodec {

namespace {

// After the first digest of the padded password.
constexpr int kKeyRounds = 4001;
constexpr size_t kKept = 8;
constexpr size_t kPaddedBytes = 32;

// A password shorter than 32 bytes is filled up with the first bytes of this
// fixed pad; a longer one is cut to its first 32 bytes.
constexpr uint8_t kPad[kPaddedBytes] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                                        0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                                        0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

void pad(const void* password, size_t length, uint8_t out[kPaddedBytes]) {
    const size_t used = length < kPaddedBytes ? length : kPaddedBytes;
    std::memcpy(out, password, used);
    std::memcpy(out + used, kPad, kPaddedBytes - used);
}

void sha256(SHA256_CTX& ctx, const void* data, size_t length, uint8_t out[DerivedKeys::kKeyBytes]) {
    if (SHA256_Init(&ctx) != 1 || SHA256_Update(&ctx, data, length) != 1 || SHA256_Final(out, &ctx) != 1)
        throw std::runtime_error("SHA-256 failed");
}

// The keys of the last passwords opened, found by the first digest of their
// stretching (as secret as the keys themselves), the newest first.
struct Kept {
    uint8_t firstRound[DerivedKeys::kKeyBytes];
    uint8_t key[DerivedKeys::kKeyBytes];
};

class KeptKeys {
public:
    ~KeptKeys() { forget(); }

    bool find(const uint8_t firstRound[DerivedKeys::kKeyBytes], uint8_t key[DerivedKeys::kKeyBytes]) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (size_t i = 0; i < count_; ++i) {
            if (CRYPTO_memcmp(entries_[i].firstRound, firstRound, DerivedKeys::kKeyBytes) != 0) continue;
            std::memcpy(key, entries_[i].key, DerivedKeys::kKeyBytes);
            return true;
        }
        return false;
    }

    void keep(const Kept& entry) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (count_ < kKept) ++count_;
        // The oldest falls off the end.
        for (size_t i = count_ - 1; i > 0; --i) entries_[i] = entries_[i - 1];
        entries_[0] = entry;
    }

    void forget() {
        std::lock_guard<std::mutex> lock(mutex_);
        OPENSSL_cleanse(entries_.data(), sizeof(Kept) * entries_.size());
        count_ = 0;
    }

    size_t count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return count_;
    }

private:
    std::mutex mutex_;
    std::array<Kept, kKept> entries_{};
    size_t count_ = 0;
};

KeptKeys& keptKeys() {
    static KeptKeys keys;
    return keys;
}

ZAMO_RESET_WITH(keys, [] { DerivedKeys::forget(); });

} // namespace

void DerivedKeys::derive(const void* password, size_t length, uint8_t key[kKeyBytes]) {
    SHA256_CTX ctx;
    Kept entry;
    uint8_t padded[kPaddedBytes];
    pad(password, length, padded);
    sha256(ctx, padded, sizeof padded, entry.firstRound);
    OPENSSL_cleanse(padded, sizeof padded);
    if (!keptKeys().find(entry.firstRound, key)) {
        std::memcpy(entry.key, entry.firstRound, kKeyBytes);
        for (int round = 0; round < kKeyRounds; ++round) sha256(ctx, entry.key, kKeyBytes, entry.key);
        keptKeys().keep(entry);
        std::memcpy(key, entry.key, kKeyBytes);
    }
    OPENSSL_cleanse(&entry, sizeof entry);
    OPENSSL_cleanse(&ctx, sizeof ctx);
}

void DerivedKeys::forget() { keptKeys().forget(); }

size_t DerivedKeys::kept() { return keptKeys().count(); }

} // namespace dbcodec
