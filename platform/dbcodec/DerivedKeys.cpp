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

constexpr int kKeyRounds = 4001;
constexpr size_t kKept = 8;

void sha256(SHA256_CTX& ctx, const void* data, size_t length, uint8_t out[DerivedKeys::kKeyBytes]) {
    if (SHA256_Init(&ctx) != 1 || SHA256_Update(&ctx, data, length) != 1 || SHA256_Final(out, &ctx) != 1)
        throw std::runtime_error("SHA-256 failed");
}

// The keys of the last passwords opened, found by the first round of their
// stretching (as secret as the keys themselves), the newest first.
struct Kept {
    uint8_t firstRound[DerivedKeys::kKeyBytes];
    uint8_t key[DerivedKeys::kKeyBytes];
    uint8_t ivKey[DerivedKeys::kKeyBytes];
};

class KeptKeys {
public:
    ~KeptKeys() { forget(); }

    bool find(const uint8_t firstRound[DerivedKeys::kKeyBytes], uint8_t key[DerivedKeys::kKeyBytes],
              uint8_t ivKey[DerivedKeys::kKeyBytes]) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (size_t i = 0; i < count_; ++i) {
            if (CRYPTO_memcmp(entries_[i].firstRound, firstRound, DerivedKeys::kKeyBytes) != 0) continue;
            std::memcpy(key, entries_[i].key, DerivedKeys::kKeyBytes);
            std::memcpy(ivKey, entries_[i].ivKey, DerivedKeys::kKeyBytes);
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

void DerivedKeys::derive(const void* password, size_t length, uint8_t key[kKeyBytes], uint8_t ivKey[kKeyBytes]) {
    SHA256_CTX ctx;
    Kept entry;
    sha256(ctx, password, length, entry.firstRound);
    if (!keptKeys().find(entry.firstRound, key, ivKey)) {
        uint8_t hash[kKeyBytes];
        std::memcpy(hash, entry.firstRound, kKeyBytes);
        for (int round = 1; round < kKeyRounds; ++round) sha256(ctx, hash, kKeyBytes, hash);
        static const char kIvLabel[] = "page-iv";  // with its terminating zero byte
        uint8_t ivSeed[sizeof kIvLabel + kKeyBytes];
        std::memcpy(ivSeed, kIvLabel, sizeof kIvLabel);
        std::memcpy(ivSeed + sizeof kIvLabel, hash, kKeyBytes);
        std::memcpy(entry.key, hash, kKeyBytes);
        sha256(ctx, ivSeed, sizeof ivSeed, entry.ivKey);
        keptKeys().keep(entry);
        std::memcpy(key, entry.key, kKeyBytes);
        std::memcpy(ivKey, entry.ivKey, kKeyBytes);
        OPENSSL_cleanse(ivSeed, sizeof ivSeed);
        OPENSSL_cleanse(hash, sizeof hash);
    }
    OPENSSL_cleanse(&entry, sizeof entry);
    OPENSSL_cleanse(&ctx, sizeof ctx);
}

void DerivedKeys::forget() { keptKeys().forget(); }

size_t DerivedKeys::kept() { return keptKeys().count(); }

} // namespace dbcodec
