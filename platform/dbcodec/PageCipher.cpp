#include "dbcodec/PageCipher.h"

#include "dbcodec/DerivedKeys.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace dbcodec {

namespace {

constexpr int kHeaderKeep = 16;  // first kept byte of page 1
constexpr int kHeaderEnd = 24;   // end of the kept bytes
const uint8_t kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                            'o', 'r', 'm', 'a', 't', ' ', '3', 0};

EVP_CIPHER_CTX* newContext(const EVP_CIPHER* cipher, const uint8_t* key, int encrypting) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx || EVP_CipherInit_ex(ctx, cipher, nullptr, key, nullptr, encrypting) != 1) {
        EVP_CIPHER_CTX_free(ctx);
        throw std::runtime_error("AES set-up failed");
    }
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    return ctx;
}

} // namespace

PageCipher::PageCipher() = default;

std::shared_ptr<PageCipher> PageCipher::fromPassword(const void* password, int length) {
    if (!password || length <= 0)
        return nullptr;
    std::shared_ptr<PageCipher> cipher(new PageCipher());
    DerivedKeys::derive(password, static_cast<size_t>(length), cipher->key_, cipher->ivKey_);

    cipher->encryptCtx_ = newContext(EVP_aes_256_cbc(), cipher->key_, 1);
    cipher->decryptCtx_ = newContext(EVP_aes_256_ecb(), cipher->key_, 0);
    cipher->ivCtx_ = newContext(EVP_aes_256_ecb(), cipher->ivKey_, 1);
    return cipher;
}

PageCipher::~PageCipher() {
    EVP_CIPHER_CTX_free(encryptCtx_);
    EVP_CIPHER_CTX_free(decryptCtx_);
    EVP_CIPHER_CTX_free(ivCtx_);
    OPENSSL_cleanse(key_, sizeof key_);
    OPENSSL_cleanse(ivKey_, sizeof ivKey_);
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

void PageCipher::pageIv(uint32_t pgno, uint8_t iv[16]) {
    uint8_t block[16] = {};
    for (int i = 0; i < 4; ++i)
        block[i] = static_cast<uint8_t>(pgno >> (8 * i));
    int outLength = 0;
    EVP_EncryptUpdate(ivCtx_, iv, &outLength, block, sizeof block);
}

void PageCipher::cbc(bool encrypting, const uint8_t iv[16], const uint8_t* in, uint8_t* out,
                     int length) {
    int outLength = 0;
    if (encrypting) {
        EVP_CipherInit_ex(encryptCtx_, nullptr, nullptr, nullptr, iv, 1);
        EVP_CipherUpdate(encryptCtx_, out, &outLength, in, length);
        EVP_CipherFinal_ex(encryptCtx_, out + outLength, &outLength);
        return;
    }
    // CBC decryption is block-wise AES then XOR with the previous stored
    // block; one ECB pass over the page avoids a cipher re-init per page.
    const uint8_t* stored = in;
    if (in == out) {
        stored_.assign(in, in + length);
        stored = stored_.data();
    }
    EVP_DecryptUpdate(decryptCtx_, out, &outLength, stored, length);
    for (int i = 0; i < 16; ++i)
        out[i] ^= iv[i];
    for (int i = 16; i < length; ++i)
        out[i] ^= stored[i - 16];
}

void PageCipher::encrypt(uint32_t pgno, const uint8_t* plain, uint8_t* out, int size) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pgno == 1) {
        encryptFirstPage(plain, out, size);
        return;
    }
    uint8_t iv[16];
    pageIv(pgno, iv);
    cbc(true, iv, plain, out, size);
}

bool PageCipher::decrypt(uint32_t pgno, const uint8_t* stored, uint8_t* out, int size) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pgno == 1)
        return decryptFirstPage(stored, out, size);
    uint8_t iv[16];
    pageIv(pgno, iv);
    cbc(false, iv, stored, out, size);
    return true;
}

// Stored page 1: C[0,16) | plain bytes 16-23 | C[16,size-16) | 8 zero bytes,
// where C encrypts the plain bytes 16..size.
void PageCipher::encryptFirstPage(const uint8_t* plain, uint8_t* out, int size) {
    const int bodyLength = size - kHeaderKeep;
    std::vector<uint8_t> body(plain + kHeaderKeep, plain + size);
    std::vector<uint8_t> sealed(static_cast<size_t>(bodyLength));
    uint8_t iv[16];
    pageIv(1, iv);
    cbc(true, iv, body.data(), sealed.data(), bodyLength);
    std::memcpy(out + kHeaderKeep, body.data(), kHeaderEnd - kHeaderKeep);
    std::memcpy(out, sealed.data(), kHeaderKeep);
    std::memcpy(out + kHeaderEnd, sealed.data() + kHeaderKeep, bodyLength - kHeaderKeep);
    std::memset(out + kHeaderEnd + bodyLength - kHeaderKeep, 0, kHeaderEnd - kHeaderKeep);
    OPENSSL_cleanse(body.data(), body.size());
}

bool PageCipher::decryptFirstPage(const uint8_t* stored, uint8_t* out, int size) {
    const int bodyLength = size - kHeaderKeep;
    std::vector<uint8_t> sealed(static_cast<size_t>(bodyLength));
    std::memcpy(sealed.data(), stored, kHeaderKeep);
    std::memcpy(sealed.data() + kHeaderKeep, stored + kHeaderEnd, bodyLength - kHeaderKeep);
    std::vector<uint8_t> body(static_cast<size_t>(bodyLength));
    uint8_t iv[16];
    pageIv(1, iv);
    cbc(false, iv, sealed.data(), body.data(), bodyLength);
    const bool opens =
        std::memcmp(body.data(), stored + kHeaderKeep, kHeaderEnd - kHeaderKeep) == 0;
    if (opens) {
        std::memcpy(out, kMagic, sizeof kMagic);
        std::memcpy(out + kHeaderKeep, body.data(), bodyLength);
    }
    OPENSSL_cleanse(body.data(), body.size());
    return opens;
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

} // namespace dbcodec
