#pragma once
// The codec VFS: registered as SQLite's default, it wraps the VFS that was the
// default before and routes every file through CodecFile (temporary files
// through MemoryFile).
#include <sqlite3.h>

namespace dbcodec {

class CodecVfs {
public:
    // Registers the VFS once; later calls do nothing. Returns an SQLite code.
    static int install();
    // The wrapped VFS (null before install).
    static sqlite3_vfs* wrapped();
    static constexpr const char* kName = "dbcodec";
};

} // namespace dbcodec
