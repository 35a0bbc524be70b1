// A keyed database file (and, after a separator line, its hot journal)
// opened through the page codec with the database password: every table
// read, the integrity checked, a write rolled back and one committed.
#include "FuzzSupport.h"

#include "dbcodec/DbCodec.h"
#include "engine/JsonDocument.h"
#include "engine/JsonReader.h"
#include "TestSupport.h"

#include <sqlite3.h>

#include <vector>

namespace {

// Set once during initialisation and shared by each input after that.
std::string password;

// Results are dropped because a damaged file is expected to fail; sqlite3_exec stops at the first
// statement that errors.
void run(sqlite3* db, const std::string& sql) { sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }

// Collects the names and finalizes the query before returning, so no read of the schema is still
// running when the tables are read and written.
std::vector<std::string> tables(sqlite3* db) {
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "select name from sqlite_master where type='table'", -1, &st, nullptr) != SQLITE_OK)
        return out;
    // At most 64 names are taken, which bounds the work a crafted schema can ask for.
    while (sqlite3_step(st) == SQLITE_ROW && out.size() < 64)
        if (const unsigned char* name = sqlite3_column_text(st, 0)) out.emplace_back(reinterpret_cast<const char*>(name));
    sqlite3_finalize(st);
    return out;
}

void readAll(sqlite3* db, const std::string& table) {
    sqlite3_stmt* st = nullptr;
    const std::string sql = "select * from \"" + table + "\" limit 1000";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return;
    // Stepping makes SQLite decode each row, and asking for a column's byte count also converts
    // numbers to text.
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(st); ++i) sqlite3_column_bytes(st, i);
    sqlite3_finalize(st);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLog();
    dbcodec_install();
    engine::JsonDocument settings;
    if (settings.parse(testsupport::readFile(fuzzsupport::assetsDir() + "/settings.json")))
        password = engine::JsonReader::getString(settings.root(), "dbPassword");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = fuzzsupport::parts(data, size, 2);
    const std::string path = fuzzsupport::scratchFolder() + "/codec.db";
    fuzzsupport::putFile(path + "-journal", "");
    fuzzsupport::putFile(path, parts[0]);
    // The journal has to be in place before the open, since SQLite looks for a hot journal when it
    // first reads the database.
    fuzzsupport::putFile(path + "-journal", parts[1]);
    sqlite3* db = nullptr;
    // The key must follow the open directly, before any statement reads a page.
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
        sqlite3_key(db, password.data(), static_cast<int>(password.size())) == SQLITE_OK) {
        // Caps a string, blob or row at 1048576 bytes, so a corrupt length cannot demand a huge
        // allocation.
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1 << 20);
        run(db, "pragma integrity_check(10)");
        const std::vector<std::string> names = tables(db);
        for (const std::string& table : names) readAll(db, table);
        // A 5000-byte blob does not fit a 4096-byte page, so with pages of that size or smaller
        // the insert also writes overflow pages before the rollback undoes them.
        run(db, "begin; create table fuzz_probe(x); insert into fuzz_probe values(randomblob(5000)); rollback");
        run(db, "create table if not exists fuzz_probe(x); insert into fuzz_probe values(1)");
    }
    // Reached after a failed open or key too, because sqlite3_open can hand back a handle that
    // still needs closing.
    sqlite3_close(db);
    return 0;
}
