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
    // Puts a complete copy back into `db` and removes it; an incomplete copy
    // (the rewrite never began) is only removed. The caller holds an
    // exclusive lock on the database.
    static int restore(sqlite3_vfs* vfs, const std::string& dbPath, sqlite3_file* db,
                       PageCipher* cipher);
    // Removes the copy: the rewrite is complete.
    static int discard(sqlite3_vfs* vfs, const std::string& dbPath);
};

} // namespace dbcodec
