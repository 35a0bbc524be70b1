#pragma once
// AES-256-CBC page cipher of wxSQLite3's AES-256 codec. The key is the padded
// password hashed with SHA-256 (DerivedKeys); each page has its own AES key
// and IV, both made from its page number. Page 1 is written with bytes 16-23
// (page size, versions, reserve, payload fractions) in the clear; a page 1
// encrypted whole (the codec's first form) is read too.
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
    // Bytes of a stored page 1 that tell its page size (pageSizeOf).
    static constexpr int kHeaderBytes = 32;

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
    // The page size a stored page 1 names, from its first kHeaderBytes bytes:
    // in the clear, or under this key when the page is encrypted whole; 0
    // when neither gives one.
    int pageSizeOf(const uint8_t* stored);

    // Same, with a null cipher meaning a plain page.
    static void encode(PageCipher* cipher, uint32_t pgno, const uint8_t* plain, uint8_t* out,
                       int size);
    static bool decode(PageCipher* cipher, uint32_t pgno, const uint8_t* stored, uint8_t* out,
                       int size);
    static int pageSizeOf(PageCipher* cipher, const uint8_t* stored);

    // A power of two between the smallest and largest page size.
    static bool isPageSize(int size);
    // True when a stored page 1 holds the plain file magic.
    static bool hasPlainMagic(const uint8_t* page);
    // True when bytes 16-23 of a stored page 1 are a plain header's (the
    // codec's current form keeps them in the clear).
    static bool hasClearHeader(const uint8_t* page);

private:
    PageCipher();
    void cbc(bool encrypting, uint32_t pgno, const uint8_t* in, uint8_t* out, int length);
    void encryptFirstPage(const uint8_t* plain, uint8_t* out, int size);
    bool decryptFirstPage(const uint8_t* stored, uint8_t* out, int size);

    uint8_t key_[32];
    evp_cipher_ctx_st* ctx_ = nullptr;
    std::mutex mutex_;
    std::vector<uint8_t> work_;  // page 1 while it is sealed or opened
};

} // namespace dbcodec
