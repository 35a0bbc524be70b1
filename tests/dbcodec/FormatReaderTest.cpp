// A reader of keyed database files written from the format description in
// platform/dbcodec/README.md alone (OpenSSL, no codec code): it turns the
// built GAME.db into a plain file that the stock sqlite3 program checks.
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

Bytes sha256(const Bytes& data) {
    Bytes out(32);
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), out.data(), &length, EVP_sha256(), nullptr);
    return out;
}

// One AES-256 pass without padding: ECB when iv is null, else CBC.
Bytes aes(const Bytes& key, const uint8_t* iv, const Bytes& in, bool encrypt) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, iv ? EVP_aes_256_cbc() : EVP_aes_256_ecb(), nullptr, key.data(), iv, encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    Bytes out(in.size());
    int length = 0;
    EVP_CipherUpdate(ctx, out.data(), &length, in.data(), static_cast<int>(in.size()));
    EVP_CIPHER_CTX_free(ctx);
    return out;
}

struct Keys {
    Bytes k, ivk;
    explicit Keys(const std::string& password) {
        k = sha256(Bytes(password.begin(), password.end()));
        for (int round = 1; round < 4001; ++round) k = sha256(k);
        Bytes seed = {'p', 'a', 'g', 'e', '-', 'i', 'v', 0};
        seed.insert(seed.end(), k.begin(), k.end());
        ivk = sha256(seed);
    }
    Bytes iv(uint32_t page) const {
        Bytes block(16, 0);
        for (int i = 0; i < 4; ++i) block[i] = static_cast<uint8_t>(page >> (8 * i));
        return aes(ivk, nullptr, block, true);
    }
};

// The plain page 1, or empty when the key is wrong.
Bytes firstPage(const Keys& keys, const Bytes& stored) {
    const size_t p = stored.size();
    Bytes sealed(stored.begin(), stored.begin() + 16);
    sealed.insert(sealed.end(), stored.begin() + 24, stored.end() - 8);
    const Bytes body = aes(keys.k, keys.iv(1).data(), sealed, false);
    if (!std::equal(body.begin(), body.begin() + 8, stored.begin() + 16)) return {};
    Bytes plain = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', 0};
    plain.insert(plain.end(), body.begin(), body.end());
    return plain.size() == p ? plain : Bytes();
}

uint32_t bigEndian(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
    return v;
}

Bytes openPage(const Keys& keys, uint32_t page, const Bytes& stored) {
    return page == 1 ? firstPage(keys, stored) : aes(keys.k, keys.iv(page).data(), stored, false);
}

// The plain database with the committed frames of a WAL laid over it.
std::string withWal(std::string plain, const std::string& wal, const std::string& password) {
    const Keys keys(password);
    const size_t p = bigEndian(wal, 8);
    size_t pages = plain.size() / p;
    std::vector<std::pair<uint32_t, Bytes>> pending;
    for (size_t at = 32; at + 24 + p <= wal.size(); at += 24 + p) {
        const uint32_t page = bigEndian(wal, at);
        pending.emplace_back(page, openPage(keys, page, Bytes(wal.begin() + at + 24, wal.begin() + at + 24 + p)));
        const uint32_t sizeAfterCommit = bigEndian(wal, at + 4);
        if (sizeAfterCommit == 0) continue;
        pages = sizeAfterCommit;
        plain.resize(pages * p);
        for (const auto& frame : pending)
            std::copy(frame.second.begin(), frame.second.end(), &plain[(frame.first - 1) * p]);
        pending.clear();
    }
    return plain;
}

// The whole plain file, or empty when the key does not open it.
std::string decryptFile(const std::string& file, const std::string& password) {
    const std::string bytes = testsupport::readFile(file);
    if (bytes.size() < 24) return {};
    const Keys keys(password);
    const int raw = (static_cast<uint8_t>(bytes[16]) << 8) | static_cast<uint8_t>(bytes[17]);
    const size_t p = raw == 1 ? 65536 : static_cast<size_t>(raw);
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
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                           "CREATE TABLE t(a TEXT); INSERT INTO t VALUES('in the log');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Read while the connection keeps its log (nothing checkpointed yet).
    const std::string plain =
        withWal(decryptFile(dir.file("w.db"), password), testsupport::readFile(dir.file("w.db-wal")), password);
    sqlite3_close(db);
    ASSERT_FALSE(plain.empty());
    ASSERT_TRUE(testsupport::writeFile(dir.file("plain.db"), plain));
    const testsupport::CommandResult rows =
        testsupport::runCommand(sqliteProgram(), {dir.file("plain.db"), "PRAGMA integrity_check; select a from t;"});
    EXPECT_EQ(rows.out, "ok\nin the log\n") << rows.err;
}

} // namespace
