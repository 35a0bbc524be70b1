/*
 * Swaps four entries of the VFS system call table for hooks that count a call and then pass it to
 * the real function. The counter, limit and saved functions are shared by the whole process, so
 * install applies to every connection on that VFS.
 */
#include "FileKillSwitch.h"

#include <sqlite3.h>

#include <climits>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

#include "dbcodec/CodecVfs.h"

namespace testsupport {
namespace FileKillSwitch {

namespace {

long limit = LONG_MAX;
long counted = 0;
using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);
using WriteFn = ssize_t (*)(int, const void*, size_t);
using TruncateFn = int (*)(int, off_t);
using UnlinkFn = int (*)(const char*);
PwriteFn realPwrite = nullptr;
WriteFn realWrite = nullptr;
TruncateFn realTruncate = nullptr;
UnlinkFn realUnlink = nullptr;

void tick() {
    // Counting comes before the real call, so with a limit of 3 two writes reach the file and the
    // third does not. SIGKILL cannot be caught, so no cleanup code runs.
    if (++counted >= limit) ::kill(::getpid(), SIGKILL);
}
ssize_t pwriteHook(int fd, const void* buffer, size_t size, off_t offset) {
    tick();
    return realPwrite(fd, buffer, size, offset);
}
ssize_t writeHook(int fd, const void* buffer, size_t size) {
    tick();
    return realWrite(fd, buffer, size);
}
int truncateHook(int fd, off_t size) {
    tick();
    return realTruncate(fd, size);
}
int unlinkHook(const char* path) {
    tick();
    return realUnlink(path);
}

// The file layer under the codec (the system's own VFS).
sqlite3_vfs* fileLayer() {
    dbcodec::CodecVfs::install();
    sqlite3_vfs* under = dbcodec::CodecVfs::wrapped();
    return under ? under : sqlite3_vfs_find("unix");
}

template <class Fn>
void hook(sqlite3_vfs* vfs, const char* name, Fn& real, Fn replacement) {
    // The real function is saved only once; on a second install the table already holds the hook,
    // which would otherwise call itself without end.
    if (!real) real = reinterpret_cast<Fn>(vfs->xGetSystemCall(vfs, name));
    vfs->xSetSystemCall(vfs, name, reinterpret_cast<sqlite3_syscall_ptr>(replacement));
}

} // namespace

void install(long killAt) {
    limit = killAt;
    counted = 0;
    sqlite3_vfs* vfs = fileLayer();
    hook(vfs, "pwrite64", realPwrite, &pwriteHook);
    hook(vfs, "write", realWrite, &writeHook);
    hook(vfs, "ftruncate", realTruncate, &truncateHook);
    hook(vfs, "unlink", realUnlink, &unlinkHook);
}

long count() { return counted; }

} // namespace FileKillSwitch
} // namespace testsupport
