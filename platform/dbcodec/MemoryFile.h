#pragma once
// Temporary files (temp databases, statement journals, sorter spills) kept in
// memory so that nothing of a keyed database reaches the disk in the clear.
#include <sqlite3.h>

namespace dbcodec {

class MemoryFile {
public:
    // Opens an empty file in the SQLite-provided storage `file`.
    static int open(sqlite3_file* file, int flags, int* outFlags);
    static int storageSize();
};

} // namespace dbcodec
