/*
 * Registers a VFS that takes over as SQLite's default and keeps the previous default in pAppData.
 * Opening is the one call that chooses a path: memory for temporary files, the codec for the
 * others. The remaining entries go straight to the wrapped VFS, which is passed as its own first
 * argument because it expects its own structure there. Registration runs once per process, and its
 * result is stored for later callers.
 */
#include "dbcodec/CodecVfs.h"

#include "dbcodec/CodecFile.h"
#include "globals/GlobalReset.h"
#include "dbcodec/MemoryFile.h"

#include <algorithm>
#include <mutex>

namespace dbcodec {

namespace {

sqlite3_vfs* realOf(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

constexpr int kTemporaryKinds = SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TEMP_JOURNAL |
                                SQLITE_OPEN_TRANSIENT_DB | SQLITE_OPEN_SUBJOURNAL;

int vfsOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    // SQLite passes a null name when it wants a temporary file, so a missing name counts as
    // temporary even if none of the four flags is set. A named rollback journal has none of these
    // flags and goes to the codec.
    if (!name || (flags & kTemporaryKinds))
        return MemoryFile::open(file, flags, outFlags);
    return CodecFile::open(realOf(vfs), name, file, flags, outFlags);
}
int vfsDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    return realOf(vfs)->xDelete(realOf(vfs), name, syncDir);
}
int vfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return realOf(vfs)->xAccess(realOf(vfs), name, flags, out);
}
int vfsFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return realOf(vfs)->xFullPathname(realOf(vfs), name, size, out);
}
void* vfsDlOpen(sqlite3_vfs* vfs, const char* name) {
    return realOf(vfs)->xDlOpen(realOf(vfs), name);
}
void vfsDlError(sqlite3_vfs* vfs, int size, char* out) {
    realOf(vfs)->xDlError(realOf(vfs), size, out);
}
void (*vfsDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return realOf(vfs)->xDlSym(realOf(vfs), handle, symbol);
}
void vfsDlClose(sqlite3_vfs* vfs, void* handle) { realOf(vfs)->xDlClose(realOf(vfs), handle); }
int vfsRandomness(sqlite3_vfs* vfs, int size, char* out) {
    return realOf(vfs)->xRandomness(realOf(vfs), size, out);
}
int vfsSleep(sqlite3_vfs* vfs, int micros) { return realOf(vfs)->xSleep(realOf(vfs), micros); }
int vfsCurrentTime(sqlite3_vfs* vfs, double* out) {
    return realOf(vfs)->xCurrentTime(realOf(vfs), out);
}
int vfsGetLastError(sqlite3_vfs* vfs, int size, char* out) {
    return realOf(vfs)->xGetLastError ? realOf(vfs)->xGetLastError(realOf(vfs), size, out) : 0;
}
int vfsCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return realOf(vfs)->xCurrentTimeInt64(realOf(vfs), out);
}
int vfsSetSystemCall(sqlite3_vfs* vfs, const char* name, sqlite3_syscall_ptr call) {
    return realOf(vfs)->xSetSystemCall(realOf(vfs), name, call);
}
sqlite3_syscall_ptr vfsGetSystemCall(sqlite3_vfs* vfs, const char* name) {
    return realOf(vfs)->xGetSystemCall(realOf(vfs), name);
}
const char* vfsNextSystemCall(sqlite3_vfs* vfs, const char* name) {
    return realOf(vfs)->xNextSystemCall(realOf(vfs), name);
}

// These three need no run-time constructor: the structure starts zeroed and the flag has a
// constexpr one. An install called from another file's static initialiser therefore finds them
// ready.
sqlite3_vfs g_vfs;
int g_installResult = SQLITE_OK;
std::once_flag g_installOnce;
ZAMO_RESET_KEEP(g_vfs, "the codec registers with SQLite once per process");
ZAMO_RESET_KEEP(g_installResult, "the codec registers with SQLite once per process");
ZAMO_RESET_KEEP(g_installOnce, "the codec registers with SQLite once per process");

void registerVfs() {
    g_installResult = sqlite3_initialize();
    if (g_installResult != SQLITE_OK)
        return;
    // The lookup must come before the registration below. Afterwards a null name would find g_vfs
    // itself, and each forwarding call would call itself without end.
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    if (!real) {
        g_installResult = SQLITE_ERROR;
        return;
    }
    // Version 3 is the newest layout filled in here, and a lower real version is kept so SQLite
    // calls no entry the wrapped VFS lacks. A real version of 2 sets xCurrentTimeInt64 and leaves
    // the system-call entries null.
    g_vfs.iVersion = std::min(real->iVersion, 3);
    // SQLite allocates this many bytes for a handle before xOpen picks the kind of file, so the
    // larger of the two sizes has to fit either.
    g_vfs.szOsFile = std::max(CodecFile::storageSize(real), MemoryFile::storageSize());
    g_vfs.mxPathname = real->mxPathname;
    g_vfs.pNext = nullptr;
    g_vfs.zName = CodecVfs::kName;
    g_vfs.pAppData = real;
    g_vfs.xOpen = vfsOpen;
    g_vfs.xDelete = vfsDelete;
    g_vfs.xAccess = vfsAccess;
    g_vfs.xFullPathname = vfsFullPathname;
    g_vfs.xDlOpen = vfsDlOpen;
    g_vfs.xDlError = vfsDlError;
    g_vfs.xDlSym = vfsDlSym;
    g_vfs.xDlClose = vfsDlClose;
    g_vfs.xRandomness = vfsRandomness;
    g_vfs.xSleep = vfsSleep;
    g_vfs.xCurrentTime = vfsCurrentTime;
    g_vfs.xGetLastError = vfsGetLastError;
    if (g_vfs.iVersion >= 2)
        g_vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    if (g_vfs.iVersion >= 3) {
        g_vfs.xSetSystemCall = vfsSetSystemCall;
        g_vfs.xGetSystemCall = vfsGetSystemCall;
        g_vfs.xNextSystemCall = vfsNextSystemCall;
    }
    // The 1 makes this the default VFS. SQLite keeps the pointer and not a copy, so g_vfs must
    // live as long as the process.
    g_installResult = sqlite3_vfs_register(&g_vfs, 1);
}

} // namespace

int CodecVfs::install() {
    // Concurrent callers wait here until the first has finished, so the result is read only after
    // it is written. A failed registration also uses up the flag: later calls return the same
    // error without another try.
    std::call_once(g_installOnce, registerVfs);
    return g_installResult;
}

sqlite3_vfs* CodecVfs::wrapped() { return static_cast<sqlite3_vfs*>(g_vfs.pAppData); }

} // namespace dbcodec
