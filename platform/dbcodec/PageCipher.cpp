#include "dbcodec/PageCipher.h"

#include "dbcodec/DerivedKeys.h"

// The per-page digests run on SHA256_CTX and MD5_CTX on the stack: the
// one-shot and EVP calls look the digest up (and allocate) on every page.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/md5.h>
#include <openssl/sha.h>

#include <cstring>
#include <stdexcept>

namespace dbcodec {

namespace {

constexpr int kBlock = 16;
constexpr int kClearFrom = 16;  // first byte of page 1 kept in the clear
constexpr int kClearTo = 24;    // end of the bytes kept in the clear
const uint8_t kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                            'o', 'r', 'm', 'a', 't', ' ', '3', 0};

int pageSizeField(const uint8_t* header) {
    const int size = (header[16] << 8) | header[17];
    return size == 1 ? 65536 : size;
}

// The AES key of a page: SHA-256 of the key, the page number (4 bytes, little
// endian) and the four letters "sAlT".
void pageKey(const uint8_t key[DerivedKeys::kKeyBytes], uint32_t pgno, uint8_t out[32]) {
    uint8_t seed[DerivedKeys::kKeyBytes + 8];
    std::memcpy(seed, key, DerivedKeys::kKeyBytes);
    for (int i = 0; i < 4; ++i)
        seed[DerivedKeys::kKeyBytes + i] = static_cast<uint8_t>(pgno >> (8 * i));
    std::memcpy(seed + DerivedKeys::kKeyBytes + 4, "sAlT", 4);
    SHA256_CTX ctx;
    SHA256_Init(&ctx);
    SHA256_Update(&ctx, seed, sizeof seed);
    SHA256_Final(out, &ctx);
    OPENSSL_cleanse(seed, sizeof seed);
    OPENSSL_cleanse(&ctx, sizeof ctx);
}

// The IV of a page: MD5 of four successive states of the generator
// s' = 40692 * s mod 2147483399, started at the page number + 1, each state
// as 4 bytes little endian. (Page numbers stay below 2^31.)
void pageIv(uint32_t pgno, uint8_t iv[kBlock]) {
    uint8_t states[kBlock];
    uint64_t state = uint64_t(pgno) + 1;
    for (int j = 0; j < 4; ++j) {
        state = state * 40692 % 2147483399;
        for (int i = 0; i < 4; ++i)
            states[4 * j + i] = static_cast<uint8_t>(state >> (8 * i));
    }
    MD5_CTX ctx;
    MD5_Init(&ctx);
    MD5_Update(&ctx, states, sizeof states);
    MD5_Final(iv, &ctx);
}

} // namespace

PageCipher::PageCipher() = default;

std::shared_ptr<PageCipher> PageCipher::fromPassword(const void* password, int length) {
    if (!password || length <= 0)
        return nullptr;
    std::shared_ptr<PageCipher> cipher(new PageCipher());
    DerivedKeys::derive(password, static_cast<size_t>(length), cipher->key_);
    cipher->ctx_ = EVP_CIPHER_CTX_new();
    if (!cipher->ctx_ ||
        EVP_CipherInit_ex(cipher->ctx_, EVP_aes_256_cbc(), nullptr, nullptr, nullptr, 1) != 1)
        throw std::runtime_error("AES set-up failed");
    EVP_CIPHER_CTX_set_padding(cipher->ctx_, 0);
    return cipher;
}

PageCipher::~PageCipher() {
    EVP_CIPHER_CTX_free(ctx_);
    OPENSSL_cleanse(key_, sizeof key_);
    if (!work_.empty())
        OPENSSL_cleanse(work_.data(), work_.size());
}

bool PageCipher::sameKey(const PageCipher& other) const {
    return CRYPTO_memcmp(key_, other.key_, sizeof key_) == 0;
}

bool PageCipher::isPageSize(int size) {
    return size >= kMinPageSize && size <= kMaxPageSize && (size & (size - 1)) == 0;
}

bool PageCipher::hasPlainMagic(const uint8_t* page) {
    return std::memcmp(page, kMagic, sizeof kMagic) == 0;
}

bool PageCipher::hasClearHeader(const uint8_t* page) {
    return isPageSize(pageSizeField(page)) && page[21] == 64 && page[22] == 32 && page[23] == 32;
}

// AES-256-CBC over whole blocks with the page's own key and IV; `in` may
// equal `out`.
void PageCipher::cbc(bool encrypting, uint32_t pgno, const uint8_t* in, uint8_t* out, int length) {
    uint8_t key[32];
    uint8_t iv[kBlock];
    pageKey(key_, pgno, key);
    pageIv(pgno, iv);
    int outLength = 0;
    EVP_CipherInit_ex(ctx_, nullptr, nullptr, key, iv, encrypting ? 1 : 0);
    EVP_CipherUpdate(ctx_, out, &outLength, in, length);
    EVP_CipherFinal_ex(ctx_, out + outLength, &outLength);
    OPENSSL_cleanse(key, sizeof key);
}

void PageCipher::encrypt(uint32_t pgno, const uint8_t* plain, uint8_t* out, int size) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pgno == 1)
        encryptFirstPage(plain, out, size);
    else
        cbc(true, pgno, plain, out, size);
}

bool PageCipher::decrypt(uint32_t pgno, const uint8_t* stored, uint8_t* out, int size) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pgno == 1)
        return decryptFirstPage(stored, out, size);
    cbc(false, pgno, stored, out, size);
    return true;
}

// Stored page 1: E[0,8) | C[0,8) | plain bytes 16-23 | C[8,size-16), where E
// encrypts the magic (bytes 0-15) and C the plain bytes 16..size, each from
// the page's IV.
void PageCipher::encryptFirstPage(const uint8_t* plain, uint8_t* out, int size) {
    uint8_t clear[kClearTo - kClearFrom];
    std::memcpy(clear, plain + kClearFrom, sizeof clear);
    work_.assign(plain, plain + size);
    cbc(true, 1, work_.data(), work_.data(), kClearFrom);
    cbc(true, 1, work_.data() + kClearFrom, work_.data() + kClearFrom, size - kClearFrom);
    std::memcpy(out, work_.data(), 8);
    std::memcpy(out + 8, work_.data() + kClearFrom, 8);
    std::memcpy(out + kClearFrom, clear, sizeof clear);
    std::memcpy(out + kClearTo, work_.data() + kClearTo, static_cast<size_t>(size - kClearTo));
    OPENSSL_cleanse(work_.data(), work_.size());
}

// Either form: bytes 16-23 in the clear (the key is right when they decrypt
// to themselves), or the whole page encrypted (right when it decrypts to the
// magic).
bool PageCipher::decryptFirstPage(const uint8_t* stored, uint8_t* out, int size) {
    work_.assign(stored, stored + size);
    bool opens = false;
    if (hasClearHeader(stored)) {
        std::memcpy(work_.data() + kClearFrom, stored + 8, 8);
        cbc(false, 1, work_.data() + kClearFrom, work_.data() + kClearFrom, size - kClearFrom);
        opens = std::memcmp(work_.data() + kClearFrom, stored + kClearFrom, kClearTo - kClearFrom) == 0;
        std::memcpy(work_.data(), kMagic, sizeof kMagic);
    } else {
        cbc(false, 1, work_.data(), work_.data(), size);
        opens = hasPlainMagic(work_.data());
    }
    if (opens)
        std::memcpy(out, work_.data(), static_cast<size_t>(size));
    OPENSSL_cleanse(work_.data(), work_.size());
    return opens;
}

int PageCipher::pageSizeOf(const uint8_t* stored) {
    if (hasClearHeader(stored))
        return pageSizeField(stored);
    std::lock_guard<std::mutex> lock(mutex_);
    // CBC: the first blocks decrypt alone, whatever the page's length.
    uint8_t head[kHeaderBytes];
    cbc(false, 1, stored, head, kHeaderBytes);
    const int size = hasPlainMagic(head) ? pageSizeField(head) : 0;
    OPENSSL_cleanse(head, sizeof head);
    return isPageSize(size) ? size : 0;
}

void PageCipher::encode(PageCipher* cipher, uint32_t pgno, const uint8_t* plain, uint8_t* out,
                        int size) {
    if (cipher)
        cipher->encrypt(pgno, plain, out, size);
    else if (out != plain)
        std::memcpy(out, plain, static_cast<size_t>(size));
}

bool PageCipher::decode(PageCipher* cipher, uint32_t pgno, const uint8_t* stored, uint8_t* out,
                        int size) {
    if (cipher)
        return cipher->decrypt(pgno, stored, out, size);
    if (pgno == 1 && !hasPlainMagic(stored))
        return false;
    if (out != stored)
        std::memcpy(out, stored, static_cast<size_t>(size));
    return true;
}

int PageCipher::pageSizeOf(PageCipher* cipher, const uint8_t* stored) {
    if (cipher)
        return cipher->pageSizeOf(stored);
    const int size = pageSizeField(stored);
    return hasPlainMagic(stored) && isPageSize(size) ? size : 0;
}

} // namespace dbcodec
