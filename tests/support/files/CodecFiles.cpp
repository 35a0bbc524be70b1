/*
 * Builds codec test files and keys from OpenSSL primitives, apart from the codec itself, so the
 * two can be checked against each other. The earlier format hashes a password into a page key,
 * derives a second key for the IVs, then encrypts the file page by page.
 */
#include "CodecFiles.h"

#include <openssl/evp.h>

#include <algorithm>

namespace testsupport {
namespace CodecFiles {

namespace {

// AES-256 encryption without padding: ECB when iv is null, else CBC.
Bytes aes(const Bytes& key, const uint8_t* iv, const uint8_t* in, size_t length) {
    // The length must be a multiple of 16: with padding off, the one update call then writes all
    // the output and no final call is needed.
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, iv ? EVP_aes_256_cbc() : EVP_aes_256_ecb(), nullptr, key.data(), iv);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    Bytes out(length);
    int outLength = 0;
    EVP_EncryptUpdate(ctx, out.data(), &outLength, in, static_cast<int>(length));
    EVP_CIPHER_CTX_free(ctx);
    return out;
}

} // namespace

Bytes sha256(const Bytes& data) {
    Bytes out(32);
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), out.data(), &length, EVP_sha256(), nullptr);
    return out;
}

Bytes formatKey(const std::string& password) {
    static const uint8_t pad[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                                    0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                                    0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};
    // A 5-character password is followed by the first 27 pad bytes; one of 32 or more takes none.
    Bytes padded(password.begin(), password.begin() + std::min<size_t>(password.size(), 32));
    padded.insert(padded.end(), pad, pad + (32 - padded.size()));
    Bytes k = sha256(padded);
    for (int round = 0; round < 4001; ++round) k = sha256(k);
    return k;
}

std::string rekeyCopyOf(const std::string& body) {
    std::string copy = body + "dbcodec-rekey-v1";
    // The length is written high byte first, so a body of 4096 bytes ends in six zero bytes, then
    // 0x10 0x00.
    for (int i = 7; i >= 0; --i)
        copy += static_cast<char>((static_cast<unsigned long long>(body.size()) >> (8 * i)) & 0xff);
    return copy;
}

std::string inEarlierFormat(const std::string& plainFile, const std::string& password) {
    // Unlike formatKey, the password is hashed unpadded, and this first hash counts as one of the
    // 4001 rounds.
    Bytes k = sha256(Bytes(password.begin(), password.end()));
    for (int round = 1; round < 4001; ++round) k = sha256(k);
    Bytes seed = {'p', 'a', 'g', 'e', '-', 'i', 'v', 0};
    seed.insert(seed.end(), k.begin(), k.end());
    const Bytes ivKey = sha256(seed);

    // SQLite keeps the page size big-endian at bytes 16-17, where 1 stands for 65536; 0x10 0x00
    // gives 4096.
    const size_t raw = (static_cast<uint8_t>(plainFile[16]) << 8) | static_cast<uint8_t>(plainFile[17]);
    const size_t p = raw == 1 ? 65536 : raw;
    std::string out;
    for (size_t at = 0; at < plainFile.size(); at += p) {
        uint8_t block[16] = {};
        const auto pgno = static_cast<uint32_t>(at / p + 1);
        // The IV is the page number, little-endian in a zeroed block, encrypted under ivKey. Pages
        // count from 1, so equal pages still encrypt differently.
        for (int i = 0; i < 4; ++i) block[i] = static_cast<uint8_t>(pgno >> (8 * i));
        const Bytes iv = aes(ivKey, nullptr, block, sizeof block);
        const auto* plain = reinterpret_cast<const uint8_t*>(plainFile.data() + at);
        if (pgno != 1) {
            const Bytes sealed = aes(k, iv.data(), plain, p);
            out.append(sealed.begin(), sealed.end());
            continue;
        }
        // Page 1 keeps its size: 16 sealed bytes, 8 clear ones, the remaining p - 32 sealed and 8
        // zeros make p.
        const Bytes sealed = aes(k, iv.data(), plain + 16, p - 16);
        out.append(sealed.begin(), sealed.begin() + 16);
        out.append(plainFile, 16, 8);
        out.append(sealed.begin() + 16, sealed.end());
        out.append(8, '\0');
    }
    return out;
}

} // namespace CodecFiles
} // namespace testsupport
