// A reader of keyed database files written from the format description in
// platform/dbcodec/README.md alone (OpenSSL, no codec code): it turns the
// built GAME.db into a plain file that the stock sqlite3 program checks.
#include "CodecFiles.h"
#include "dbcodec/DbCodec.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sqlite3.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;

// The buffer takes its size from the digest itself, 16 bytes for MD5, so the length that
// EVP_Digest reports back is not used.
Bytes digest(const EVP_MD* md, const Bytes& data) {
    Bytes out(EVP_MD_size(md));
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), out.data(), &length, md, nullptr);
    return out;
}

using testsupport::CodecFiles::sha256;

// Keeps the low four bytes, lowest first: 0x01020304 becomes 04 03 02 01. The parameter is 64 bits
// wide so that the generator state in iv() can be passed as it is; that state stays below
// 2147483399 and loses nothing here.
Bytes littleEndian(uint64_t value) {
    Bytes out(4);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
    return out;
}

// The length must be a multiple of the 16-byte AES block. The output has the same length as the
// input.
Bytes cbcDecrypt(const Bytes& key, const Bytes& iv, const uint8_t* in, size_t length) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key.data(), iv.data());
    // The ciphertext fills its blocks exactly and carries no padding. With padding left on,
    // EVP_DecryptUpdate would hold back the last block and the final 16 bytes of the result would
    // stay zero.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    Bytes out(length);
    int outLength = 0;
    EVP_DecryptUpdate(ctx, out.data(), &outLength, in, static_cast<int>(length));
    EVP_CIPHER_CTX_free(ctx);
    return out;
}

// The closing zero is part of the 16-byte magic, so a comparison must cover it too.
const Bytes kMagic = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', 0};

// The password is stretched once, in the constructor; the key and IV of a page are then derived
// from k and the page number.
struct Keys {
    Bytes k;
    explicit Keys(const std::string& password) : k(testsupport::CodecFiles::formatKey(password)) {}
    // SHA-256 over k, the page number in four little-endian bytes and the four salt letters, in
    // that order. The 32-byte digest is used directly as the AES-256 key.
    Bytes pageKey(uint32_t page) const {
        Bytes seed = k;
        const Bytes number = littleEndian(page);
        seed.insert(seed.end(), number.begin(), number.end());
        seed.insert(seed.end(), {'s', 'A', 'l', 'T'});
        return sha256(seed);
    }
    // Runs a multiplicative generator for four steps from page + 1 and takes the MD5 of the four
    // states, 16 bytes in and 16 out. For page 1 the start is 2, the first state 81384 and the
    // second 1164194329.
    Bytes iv(uint32_t page) const {
        Bytes states;
        uint64_t s = uint64_t(page) + 1;
        for (int j = 0; j < 4; ++j) {
            // The product can reach about 8.7e13, so it needs the 64-bit type; in 32 bits it would
            // wrap before the modulo.
            s = 40692 * s % 2147483399;
            const Bytes state = littleEndian(s);
            states.insert(states.end(), state.begin(), state.end());
        }
        return digest(EVP_md5(), states);
    }
    Bytes decrypt(uint32_t page, const uint8_t* in, size_t length) const {
        return cbcDecrypt(pageKey(page), iv(page), in, length);
    }
};

// Tells whether bytes 16 to 23 look like an unencrypted SQLite header: a page size that is a power
// of two from 512 to 65536, and the fixed payload fractions 64, 32, 32. The size is big-endian and
// 1 stands for 65536, which does not fit in two bytes; 10 00 reads as 4096.
bool clearHeader(const uint8_t* page) {
    const int raw = (page[16] << 8) | page[17];
    const int size = raw == 1 ? 65536 : raw;
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0 && page[21] == 64 && page[22] == 32 &&
           page[23] == 32;
}

// The plain page 1 in either form, or empty when the key is wrong.
Bytes firstPage(const Keys& keys, const Bytes& stored) {
    // Without a clear header the page is one ciphertext from its first byte, and the magic in the
    // result proves the key.
    if (!clearHeader(stored.data())) {
        const Bytes plain = keys.decrypt(1, stored.data(), stored.size());
        return std::equal(kMagic.begin(), kMagic.end(), plain.begin()) ? plain : Bytes();
    }
    // Bytes 16 to 23 are in the clear here, and their encrypted form sits in bytes 8 to 15.
    // Joining that piece to the rest from byte 24 gives the ciphertext of the page from offset 16
    // on: 8 + 4072 = 4080 bytes for a page of 4096.
    Bytes sealed(stored.begin() + 8, stored.begin() + 16);
    sealed.insert(sealed.end(), stored.begin() + 24, stored.end());
    const Bytes body = keys.decrypt(1, sealed.data(), sealed.size());
    // The first eight decrypted bytes must repeat the clear header; this is the key check of this
    // form.
    if (!std::equal(body.begin(), body.begin() + 8, stored.begin() + 16)) return {};
    // The body begins at offset 16, so putting the magic in front restores the full page length.
    Bytes plain = kMagic;
    plain.insert(plain.end(), body.begin(), body.end());
    return plain;
}

// The cast matters where char is signed: a byte of 0xff would otherwise extend to 32 one bits and
// overwrite the bytes already shifted in.
uint32_t bigEndian(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
    return v;
}

// Page 1 alone has a key check and may come back empty. Other pages decrypt to something under any
// key.
Bytes openPage(const Keys& keys, uint32_t page, const Bytes& stored) {
    return page == 1 ? firstPage(keys, stored) : keys.decrypt(page, stored.data(), stored.size());
}

// SQLite's WAL checksum over stored bytes, words in the order the magic names.
void walChecksum(bool bigEndianWords, const std::string& bytes, size_t at, size_t length, uint32_t sums[2]) {
    // Works in pairs of words, so the length must be a multiple of 8. The sums come in from the
    // previous call and go out to the next, which chains the frames.
    for (size_t i = at; i < at + length; i += 8) {
        uint32_t words[2];
        for (int w = 0; w < 2; ++w) {
            const size_t b = i + 4 * w;
            words[w] = bigEndianWords ? bigEndian(bytes, b)
                                      : uint32_t(uint8_t(bytes[b])) | uint32_t(uint8_t(bytes[b + 1])) << 8 |
                                            uint32_t(uint8_t(bytes[b + 2])) << 16 | uint32_t(uint8_t(bytes[b + 3])) << 24;
        }
        // The second sum uses the first one already updated, so the order counts: from sums 1, 2
        // and words 3, 4 come 6 and then 12.
        sums[0] += words[0] + sums[1];
        sums[1] += words[1] + sums[0];
    }
}

// The plain database with the committed frames of a WAL laid over it; empty
// when a frame's checksum does not chain.
std::string withWal(std::string plain, const std::string& wal, const std::string& password) {
    const Keys keys(password);
    const size_t p = bigEndian(wal, 8);
    const bool bigEndianWords = (static_cast<uint8_t>(wal[3]) & 1) != 0;
    // The chain starts from the checksum stored in the WAL header.
    uint32_t sums[2] = {bigEndian(wal, 24), bigEndian(wal, 28)};
    size_t pages = plain.size() / p;
    // Frames wait here until a commit frame arrives; those after the last commit are dropped on
    // return.
    std::vector<std::pair<uint32_t, Bytes>> pending;
    // A 32-byte file header, then frames of 24 bytes plus a page: with pages of 4096 they start at
    // 32, 4152 and so on. A partial frame at the end is not read.
    for (size_t at = 32; at + 24 + p <= wal.size(); at += 24 + p) {
        // The sum covers the first eight bytes of the frame header and then the page as stored, so
        // it is checked on ciphertext.
        walChecksum(bigEndianWords, wal, at, 8, sums);
        walChecksum(bigEndianWords, wal, at + 24, p, sums);
        if (sums[0] != bigEndian(wal, at + 16) || sums[1] != bigEndian(wal, at + 20)) return {};
        const uint32_t page = bigEndian(wal, at);
        pending.emplace_back(page, openPage(keys, page, Bytes(wal.begin() + at + 24, wal.begin() + at + 24 + p)));
        // Nonzero marks a commit and gives the database size in pages after it.
        const uint32_t sizeAfterCommit = bigEndian(wal, at + 4);
        if (sizeAfterCommit == 0) continue;
        pages = sizeAfterCommit;
        // Resizing comes before copying, because a frame may belong to a page past the old end.
        // Frames are then laid down in log order, so the latest version of a page wins.
        plain.resize(pages * p);
        for (const auto& frame : pending)
            std::copy(frame.second.begin(), frame.second.end(), &plain[(frame.first - 1) * p]);
        pending.clear();
    }
    return plain;
}

// The page size of a stored page 1: in the clear, or under the key.
size_t pageSizeOf(const Keys& keys, const std::string& bytes) {
    // The page size is needed before a page can be cut out. CBC lets the first two blocks be
    // decrypted alone, and they hold bytes 16 and 17.
    const Bytes head(bytes.begin(), bytes.begin() + 32);
    const Bytes header = clearHeader(head.data()) ? head : keys.decrypt(1, head.data(), head.size());
    const int raw = (header[16] << 8) | header[17];
    return raw == 1 ? 65536 : static_cast<size_t>(raw);
}

// The whole plain file, or empty when the key does not open it.
std::string decryptFile(const std::string& file, const std::string& password) {
    const std::string bytes = testsupport::readFile(file);
    if (bytes.size() < 512) return {};
    const Keys keys(password);
    const size_t p = pageSizeOf(keys, bytes);
    // A wrong key can yield a meaningless size here. The lower bound also keeps zero out of the
    // modulo.
    if (p < 512 || bytes.size() % p != 0) return {};
    std::string plain;
    for (size_t at = 0; at < bytes.size(); at += p) {
        const Bytes stored(bytes.begin() + at, bytes.begin() + at + p);
        const uint32_t page = static_cast<uint32_t>(at / p) + 1;
        const Bytes out = openPage(keys, page, stored);
        if (out.empty()) return {};
        plain.append(out.begin(), out.end());
    }
    return plain;
}

// The stock sqlite3 program on the PATH (Debian's sqlite3 package).
std::string sqliteProgram() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin";
    // An entry ends at the next colon or at the end of the string, and stepping past that end
    // stops the loop. "/a:/b" tries /a/sqlite3, then /b/sqlite3, and leaves with from at 6.
    for (size_t from = 0; from <= dirs.size();) {
        const size_t end = std::min(dirs.find(':', from), dirs.size());
        const std::string candidate = dirs.substr(from, end - from) + "/sqlite3";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        from = end + 1;
    }
    return "/usr/bin/sqlite3";
}

std::string packagePassword() {
    rapidjson::Document settings;
    settings.Parse(testsupport::readFile(testsupport::assetsDir() + "/settings.json").c_str());
    if (settings.HasParseError() || !settings.HasMember("dbPassword")) return {};
    return settings["dbPassword"].GetString();
}

TEST(FormatReader, BuiltGameDatabaseDecryptsToAFileSqliteChecksAsOk) {
    const std::string password = packagePassword();
    ASSERT_FALSE(password.empty());
    const std::string plain = decryptFile(testsupport::assetsDir() + "/GAME.db", password);
    ASSERT_FALSE(plain.empty());
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::writeFile(dir.file("plain.db"), plain));
    const testsupport::CommandResult check =
        testsupport::runCommand(sqliteProgram(), {dir.file("plain.db"), "PRAGMA integrity_check;"});
    ASSERT_EQ(check.exitCode, 0) << check.err;
    EXPECT_EQ(check.out, "ok\n");
    // An empty database would pass the integrity check as well, so a table with rows is asked for
    // too.
    const testsupport::CommandResult rows =
        testsupport::runCommand(sqliteProgram(), {dir.file("plain.db"), "select count(*) > 0 from npc_goods;"});
    EXPECT_EQ(rows.out, "1\n") << rows.err;
}

TEST(FormatReader, AWrongPasswordFailsThePageOneCheck) {
    EXPECT_TRUE(decryptFile(testsupport::assetsDir() + "/GAME.db", "not-the-database-password").empty());
}

TEST(FormatReader, CommittedFramesOfAKeyedWalReadBack) {
    testsupport::TempDir dir;
    const std::string password = "wal-reader-password";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("w.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_key(db, password.data(), static_cast<int>(password.size())), SQLITE_OK);
    // With automatic checkpoints off, the table and its row stay in the log, which is where
    // withWal has to find them.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                           "CREATE TABLE t(a TEXT); INSERT INTO t VALUES('in the log');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Read while the connection keeps its log (nothing checkpointed yet).
    const std::string plain =
        withWal(decryptFile(dir.file("w.db"), password), testsupport::readFile(dir.file("w.db-wal")), password);
    // Closing comes after both files are read, since the last connection to close normally
    // checkpoints the log and deletes it.
    sqlite3_close(db);
    ASSERT_FALSE(plain.empty());
    ASSERT_TRUE(testsupport::writeFile(dir.file("plain.db"), plain));
    const testsupport::CommandResult rows =
        testsupport::runCommand(sqliteProgram(), {dir.file("plain.db"), "PRAGMA integrity_check; select a from t;"});
    EXPECT_EQ(rows.out, "ok\nin the log\n") << rows.err;
}

} // namespace
