#pragma once
// The raw copy of a database taken before its pages are rewritten with a new
// key. While a complete copy exists next to the database ("<db>-rekey") the
// rewrite has not finished, and the copy is put back before anyone reads.
#include <sqlite3.h>

#include <string>

namespace dbcodec {

class PageCipher;

class RekeyBackup {
public:
    static std::string nameFor(const std::string& dbPath);
    static bool exists(sqlite3_vfs* vfs, const std::string& dbPath);
    // Writes and syncs a complete copy of the first `size` bytes of `db`,
    // with `firstPage` (`pageSize` bytes, page 1 sealed in the current form
    // under the same key) in place of the stored page 1.
    static int save(sqlite3_vfs* vfs, const std::string& dbPath, sqlite3_file* db,
                    sqlite3_int64 size, const unsigned char* firstPage, int pageSize);
    // Puts a complete copy back into `db` and removes it, when its page 1
    // opens with `cipher` (null: a plain copy, which needs no key) and SQLite
    // would read its header. A complete copy sealed under another key is left
    // for a connection with that key: this one gets SQLITE_NOTADB and nothing
    // changes. A complete copy that no key can open is set aside, logged, and
    // the database is used as it is; so is an incomplete copy (the rewrite
    // never began), which is removed. The caller holds an exclusive lock.
    static int restore(sqlite3_vfs* vfs, const std::string& dbPath, sqlite3_file* db,
                       PageCipher* cipher);
    // Removes the copy: the rewrite is complete.
    static int discard(sqlite3_vfs* vfs, const std::string& dbPath);
};

} // namespace dbcodec
