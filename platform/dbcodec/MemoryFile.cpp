/*
 * Implements SQLite's file methods over a byte vector on the heap. Opening sets up the handle in
 * storage SQLite provides and attaches the method table; reads, writes and truncation then reach
 * the vector through the handle, and closing frees it. Syncs and locks just report success,
 * because the bytes belong to a single handle and have no disk behind them.
 */
#include "dbcodec/MemoryFile.h"

#include <cstring>
#include <new>
#include <vector>

namespace dbcodec {

namespace {

// The base must stay the first member, since the casts between the two pointer types rely on a
// shared address. The vector is held by pointer because SQLite supplies raw storage and runs no
// constructor or destructor on it.
struct MemFile {
    sqlite3_file base;
    std::vector<unsigned char>* data;
};

std::vector<unsigned char>& bytesOf(sqlite3_file* file) {
    return *reinterpret_cast<MemFile*>(file)->data;
}

int memClose(sqlite3_file* file) {
    delete reinterpret_cast<MemFile*>(file)->data;
    reinterpret_cast<MemFile*>(file)->data = nullptr;
    return SQLITE_OK;
}

int memRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    const auto& bytes = bytesOf(file);
    const sqlite3_int64 size = static_cast<sqlite3_int64>(bytes.size());
    sqlite3_int64 available = offset < size ? size - offset : 0;
    if (available > amount)
        available = amount;
    if (available > 0)
        std::memcpy(buffer, bytes.data() + offset, static_cast<size_t>(available));
    // SQLite requires the missing part of a short read to be zeroed. Reading 50 bytes at offset 80
    // of a 100-byte file copies 20, clears 30 and returns the short-read code.
    if (available < amount) {
        std::memset(static_cast<char*>(buffer) + available, 0,
                    static_cast<size_t>(amount - available));
        return SQLITE_IOERR_SHORT_READ;
    }
    return SQLITE_OK;
}

int memWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    auto& bytes = bytesOf(file);
    const size_t end = static_cast<size_t>(offset) + static_cast<size_t>(amount);
    try {
        // Growing fills any gap with zeros: 10 bytes written at offset 100 of an empty file make
        // it 110 long, the first 100 zero.
        if (bytes.size() < end)
            bytes.resize(end);
    } catch (const std::bad_alloc&) {
        return SQLITE_IOERR_NOMEM;
    }
    std::memcpy(bytes.data() + offset, buffer, static_cast<size_t>(amount));
    return SQLITE_OK;
}

int memTruncate(sqlite3_file* file, sqlite3_int64 size) {
    auto& bytes = bytesOf(file);
    // Truncation only shrinks; a size beyond the end leaves the file unchanged.
    if (static_cast<sqlite3_int64>(bytes.size()) > size)
        bytes.resize(static_cast<size_t>(size));
    return SQLITE_OK;
}

int memSync(sqlite3_file*, int) { return SQLITE_OK; }

int memFileSize(sqlite3_file* file, sqlite3_int64* size) {
    *size = static_cast<sqlite3_int64>(bytesOf(file).size());
    return SQLITE_OK;
}

int memLock(sqlite3_file*, int) { return SQLITE_OK; }
int memUnlock(sqlite3_file*, int) { return SQLITE_OK; }

int memCheckReservedLock(sqlite3_file*, int* out) {
    *out = 0;
    return SQLITE_OK;
}

// This code tells SQLite that the operation is not handled here.
int memFileControl(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
int memSectorSize(sqlite3_file*) { return 4096; }
int memDeviceCharacteristics(sqlite3_file*) { return SQLITE_IOCAP_POWERSAFE_OVERWRITE; }

// Version 1 keeps SQLite from using the shared-memory and mapping entries, which are null.
const sqlite3_io_methods kMemMethods = {
    1,
    memClose,
    memRead,
    memWrite,
    memTruncate,
    memSync,
    memFileSize,
    memLock,
    memUnlock,
    memCheckReservedLock,
    memFileControl,
    memSectorSize,
    memDeviceCharacteristics,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

} // namespace

int MemoryFile::open(sqlite3_file* file, int flags, int* outFlags) {
    auto* mem = reinterpret_cast<MemFile*>(file);
    // SQLite calls xClose only when the method table is set, so it stays null until the vector
    // exists.
    mem->base.pMethods = nullptr;
    mem->data = new (std::nothrow) std::vector<unsigned char>();
    if (!mem->data)
        return SQLITE_NOMEM;
    mem->base.pMethods = &kMemMethods;
    if (outFlags)
        *outFlags = flags;
    return SQLITE_OK;
}

int MemoryFile::storageSize() { return static_cast<int>(sizeof(MemFile)); }

} // namespace dbcodec
