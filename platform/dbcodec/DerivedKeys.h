#pragma once
// The key of a password: the password cut or padded to 32 bytes, hashed with
// SHA-256 and then 4001 times more. Stretching takes 4002 digests, so the
// keys of the last few passwords are kept, in memory only, for the process's
// life: a database opened again with the same password (every reopen of the
// user database, the game database at each start) does not stretch again.
// Nothing here is logged or written anywhere.
#include <cstddef>
#include <cstdint>

namespace dbcodec {

class DerivedKeys {
public:
    static constexpr size_t kKeyBytes = 32;

    DerivedKeys() = delete;

    // The key of a non-empty password; throws when the digest fails.
    static void derive(const void* password, size_t length, uint8_t key[kKeyBytes]);
    // Forgets every kept key (wiped); the next open of any password stretches.
    static void forget();
    // How many passwords' keys are kept (tests).
    static size_t kept();
};

} // namespace dbcodec
