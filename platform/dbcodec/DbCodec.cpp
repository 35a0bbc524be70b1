/*
 * Gives SQLite's keying calls to C callers. Both find the codec file behind the "main" database
 * and build a cipher from the password. Keying only swaps that cipher in, while re-keying reads
 * the database, leaves WAL mode, rewrites the pages in an exclusive transaction and then returns
 * to WAL. Exceptions from building a cipher are turned into result codes, since they must not
 * cross into C.
 */
#include "dbcodec/DbCodec.h"

#include "dbcodec/CodecFile.h"
#include "dbcodec/CodecVfs.h"
#include "globals/GlobalReset.h"

#include <string>

using dbcodec::CodecFile;
using dbcodec::PageCipher;

namespace {

// The comma operator drops the result code here; a failure shows when dbcodec_install is called
// again.
[[maybe_unused]] const bool g_installedAtStart = (dbcodec_install(), true);
ZAMO_RESET_KEEP(g_installedAtStart, "the codec registers with SQLite once per process");

CodecFile* mainFileOf(sqlite3* db) {
    if (!db)
        return nullptr;
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK)
        return nullptr;
    CodecFile* codecFile = CodecFile::fromHandle(file);
    return codecFile && codecFile->kind() == CodecFile::Kind::MainDb ? codecFile : nullptr;
}

int firstColumnCallback(void* out, int columns, char** values, char**) {
    // Each row overwrites the one before, so the last row wins; a NULL value leaves the text as it
    // was.
    if (columns > 0 && values[0])
        *static_cast<std::string*>(out) = values[0];
    return 0;
}

int queryText(sqlite3* db, const char* sql, std::string& out) {
    out.clear();
    return sqlite3_exec(db, sql, firstColumnCallback, &out, nullptr);
}

int run(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

int rewriteExclusive(sqlite3* db, CodecFile* file, std::shared_ptr<PageCipher> next) {
    // This takes the lock that rewriteWithKey requires. If another connection blocks it, the error
    // returns before a page is touched.
    int rc = run(db, "BEGIN EXCLUSIVE");
    if (rc != SQLITE_OK)
        return rc;
    rc = file->rewriteWithKey(std::move(next));
    const int end = run(db, rc == SQLITE_OK ? "COMMIT" : "ROLLBACK");
    // A failed rewrite reports its own error, not the result of the ROLLBACK.
    return rc == SQLITE_OK ? end : rc;
}

} // namespace

extern "C" int dbcodec_install(void) { return dbcodec::CodecVfs::install(); }

extern "C" int sqlite3_key(sqlite3* db, const void* key, int nKey) {
    CodecFile* file = mainFileOf(db);
    if (!file)
        return SQLITE_MISUSE;
    try {
        // No page is read here, so SQLITE_OK does not prove that the key fits.
        file->setCipher(PageCipher::fromPassword(key, nKey));
    } catch (...) {
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}

extern "C" int sqlite3_rekey(sqlite3* db, const void* key, int nKey) {
    CodecFile* file = mainFileOf(db);
    if (!file)
        return SQLITE_MISUSE;
    // BEGIN EXCLUSIVE cannot nest in an open transaction, and WAL mode cannot be left inside one.
    if (!sqlite3_get_autocommit(db))
        return SQLITE_ERROR;
    std::shared_ptr<PageCipher> next;
    try {
        next = PageCipher::fromPassword(key, nKey);
    } catch (...) {
        return SQLITE_ERROR;
    }
    // Reading first puts back an interrupted re-key and rolls back a hot
    // journal under the current key.
    std::string value;
    int rc = queryText(db, "SELECT count(*) FROM sqlite_master", value);
    if (rc != SQLITE_OK)
        return rc;
    rc = queryText(db, "PRAGMA journal_mode", value);
    if (rc != SQLITE_OK)
        return rc;
    const bool wasWal = value == "wal";
    if (wasWal) {
        rc = queryText(db, "PRAGMA journal_mode=DELETE", value);
        if (rc != SQLITE_OK)
            return rc;
        if (value != "delete")
            return SQLITE_BUSY;
    }
    rc = rewriteExclusive(db, file, std::move(next));
    // This runs after a failed rewrite too, and its own result is ignored so that rc still tells
    // how the rewrite went.
    if (wasWal)
        queryText(db, "PRAGMA journal_mode=WAL", value);
    return rc;
}
