#pragma once
// AES-256-CBC page cipher. The key is the password hashed with SHA-256 in 4001
// rounds (DerivedKeys); each page's IV is derived from its page number and the key. Page 1
// keeps bytes 16-23 (page size, versions, reserve, payload fractions) plain,
// and its first 16 bytes (the fixed file magic) are not stored.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

struct evp_cipher_ctx_st;

namespace dbcodec {

class PageCipher {
public:
    static constexpr int kMinPageSize = 512;
    static constexpr int kMaxPageSize = 65536;

    // Null for an empty password (the file stays plain).
    static std::shared_ptr<PageCipher> fromPassword(const void* password, int length);

    ~PageCipher();
    PageCipher(const PageCipher&) = delete;
    PageCipher& operator=(const PageCipher&) = delete;

    bool sameKey(const PageCipher& other) const;

    // Encrypts one plain page of `size` bytes into `out` (may equal `plain`).
    void encrypt(uint32_t pgno, const uint8_t* plain, uint8_t* out, int size);
    // Decrypts one stored page into `out` (may equal `stored`). For page 1
    // false when this key does not open it; `out` is then left untouched.
    bool decrypt(uint32_t pgno, const uint8_t* stored, uint8_t* out, int size);

    // Same, with a null cipher meaning a plain page.
    static void encode(PageCipher* cipher, uint32_t pgno, const uint8_t* plain, uint8_t* out,
                       int size);
    static bool decode(PageCipher* cipher, uint32_t pgno, const uint8_t* stored, uint8_t* out,
                       int size);

    // A power of two between the smallest and largest page size.
    static bool isPageSize(int size);
    // True when a stored page 1 holds the plain file magic.
    static bool hasPlainMagic(const uint8_t* page);

private:
    PageCipher();
    void pageIv(uint32_t pgno, uint8_t iv[16]);
    void cbc(bool encrypting, const uint8_t iv[16], const uint8_t* in, uint8_t* out, int length);
    void encryptFirstPage(const uint8_t* plain, uint8_t* out, int size);
    bool decryptFirstPage(const uint8_t* stored, uint8_t* out, int size);

    uint8_t key_[32];
    uint8_t ivKey_[32];
    evp_cipher_ctx_st* encryptCtx_ = nullptr;
    evp_cipher_ctx_st* decryptCtx_ = nullptr;
    evp_cipher_ctx_st* ivCtx_ = nullptr;
    std::mutex mutex_;
    std::vector<uint8_t> stored_;  // copy of a page decrypted in place
};

} // namespace dbcodec
