/*
 * Keeps a raw copy of a database file so that an interrupted re-key can be undone. save() copies
 * the stored bytes, puts the caller's page 1 over the first page, syncs, and then appends a footer
 * that marks the copy as whole. restore() reads that footer, tests page 1 against the caller's
 * cipher, and then writes the copy back, refuses, or renames it. A copy that is written back is
 * deleted only after the database has been synced, so a restore that is cut off can be run again.
 */
#include "dbcodec/RekeyBackup.h"

#include "dbcodec/PageCipher.h"
#include "log/PlatformLog.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <memory>
#include <vector>

namespace dbcodec {

namespace {

// Fills the array exactly, with no terminating zero, so it has to be handled with sizeof and
// memcmp and not as a C string.
constexpr char kFooterMagic[16] = {'d', 'b', 'c', 'o', 'd', 'e', 'c', '-',
                                   'r', 'e', 'k', 'e', 'y', '-', 'v', '1'};
// 16 bytes of magic, then the database size in 8 bytes.
constexpr int kFooterSize = 24;
constexpr int kChunk = 64 * 1024;

// A file of the wrapped VFS, closed when it goes out of scope.
class RawFile {
public:
    // The VFS decides how large its file object is, hence szOsFile. The trailing () zeroes the
    // storage, so pMethods is null until xOpen sets it.
    explicit RawFile(sqlite3_vfs* vfs)
        : storage_(new char[static_cast<size_t>(vfs->szOsFile)]()), vfs_(vfs) {}
    ~RawFile() {
        if (open_)
            file()->pMethods->xClose(file());
    }
    // Meant for one open per object. SQLite's contract wants the path to stay valid until xClose,
    // so the caller's string must outlive this object.
    int open(const std::string& path, int flags) {
        int outFlags = 0;
        const int rc = vfs_->xOpen(vfs_, path.c_str(), file(), flags, &outFlags);
        open_ = rc == SQLITE_OK && file()->pMethods != nullptr;
        return rc;
    }
    sqlite3_file* file() { return reinterpret_cast<sqlite3_file*>(storage_.get()); }
    void close() {
        if (open_)
            file()->pMethods->xClose(file());
        // Keeps the destructor from closing the file a second time.
        open_ = false;
    }

private:
    std::unique_ptr<char[]> storage_;
    sqlite3_vfs* vfs_;
    bool open_ = false;
};

// Copies the first `size` bytes in pieces of kChunk: 150000 bytes go as 65536, 65536 and 18928. A
// size of 0 copies nothing and succeeds.
int copyBytes(sqlite3_file* from, sqlite3_file* to, sqlite3_int64 size) {
    std::vector<char> buffer(kChunk);
    for (sqlite3_int64 offset = 0; offset < size; offset += kChunk) {
        const int amount = static_cast<int>(size - offset < kChunk ? size - offset : kChunk);
        int rc = from->pMethods->xRead(from, buffer.data(), amount, offset);
        // A short read means the source holds fewer than `size` bytes. SQLite's VFS contract
        // zero-fills the rest of the buffer, so going on would write zeros as if they were data.
        if (rc != SQLITE_OK)
            return rc == SQLITE_IOERR_SHORT_READ ? SQLITE_CORRUPT : rc;
        rc = to->pMethods->xWrite(to, buffer.data(), amount, offset);
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

// The size is stored high byte first: 4096 becomes 00 00 00 00 00 00 10 00.
void encodeFooter(sqlite3_int64 size, unsigned char out[kFooterSize]) {
    std::memcpy(out, kFooterMagic, sizeof kFooterMagic);
    for (int i = 0; i < 8; ++i)
        out[16 + i] = static_cast<unsigned char>(static_cast<unsigned long long>(size) >> (56 - 8 * i));
}

// The size of the saved database, or -1 when the copy is incomplete.
sqlite3_int64 savedSize(sqlite3_file* copy) {
    sqlite3_int64 fileSize = 0;
    if (copy->pMethods->xFileSize(copy, &fileSize) != SQLITE_OK || fileSize < kFooterSize)
        return -1;
    unsigned char footer[kFooterSize];
    if (copy->pMethods->xRead(copy, footer, kFooterSize, fileSize - kFooterSize) != SQLITE_OK)
        return -1;
    if (std::memcmp(footer, kFooterMagic, sizeof kFooterMagic) != 0)
        return -1;
    unsigned long long size = 0;
    for (int i = 0; i < 8; ++i)
        size = (size << 8) | footer[16 + i];
    // The recorded size must account for the whole file: with 8192 recorded, the file has to be
    // 8192 + 24 = 8216 bytes long.
    if (static_cast<sqlite3_int64>(size) != fileSize - kFooterSize)
        return -1;
    return static_cast<sqlite3_int64>(size);
}

// For save(), which creates the file anew. restore() leaves out the create flag, so it cannot make
// an empty copy where there was none.
constexpr int kCopyFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MAIN_JOURNAL;

bool fileExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// The field is two bytes, high byte first: 10 00 gives 4096. 65536 does not fit, so SQLite stores
// it as 1.
int pageSizeField(const unsigned char* header) {
    const int size = (header[16] << 8) | header[17];
    return size == 1 ? 65536 : size;
}

// The checks SQLite makes of a page 1 before it reads a file: the page size
// it names, file format versions it reads, the fixed payload fractions.
bool readableHeader(const unsigned char* page, int pageSize) {
    return PageCipher::hasPlainMagic(page) && pageSizeField(page) == pageSize && page[18] >= 1 &&
           page[18] <= 2 && page[19] >= 1 && page[19] <= 2 && page[21] == 64 && page[22] == 32 &&
           page[23] == 32;
}

enum class CopyCheck { Opens, OtherKey, Unreadable };

// Whether the saved database (`size` bytes) opens with `cipher`: its page 1
// decrypts and SQLite reads its header. A copy of a plain file needs no key.
CopyCheck checkCopy(sqlite3_file* copy, sqlite3_int64 size, PageCipher* cipher) {
    unsigned char header[PageCipher::kHeaderBytes];
    if (size < PageCipher::kMinPageSize ||
        copy->pMethods->xRead(copy, header, sizeof header, 0) != SQLITE_OK)
        return CopyCheck::Unreadable;
    const bool sealed = !PageCipher::hasPlainMagic(header);
    // A plain copy is checked without a key even when the caller has a cipher.
    PageCipher* key = sealed ? cipher : nullptr;
    // Page size 0 means that no usable size was found; a sealed copy with no cipher gets it
    // directly and falls through to the clear-header test.
    const int pageSize = sealed && !key ? 0 : PageCipher::pageSizeOf(key, header);
    // A database is a whole number of pages, so a remainder rules this page size out.
    if (pageSize && size % pageSize == 0) {
        std::vector<unsigned char> page(static_cast<size_t>(pageSize));
        if (copy->pMethods->xRead(copy, page.data(), pageSize, 0) == SQLITE_OK &&
            PageCipher::decode(key, 1, page.data(), page.data(), pageSize) &&
            readableHeader(page.data(), pageSize))
            return CopyCheck::Opens;
    }
    // Every copy is saved with its page 1 in the current form: a sealed one
    // shows its header in the clear whatever its key.
    if (sealed && PageCipher::hasClearHeader(header) && size % pageSizeField(header) == 0)
        return CopyCheck::OtherKey;
    return CopyCheck::Unreadable;
}

// "<copy>.unreadable.N" with the first N not taken.
std::string asideName(const std::string& copyName) {
    for (int n = 1;; ++n) {
        const std::string name = copyName + ".unreadable." + std::to_string(n);
        if (!fileExists(name))
            return name;
    }
}

// Renames the copy, which keeps its bytes and frees the "-rekey" name so that exists() no longer
// finds it. SQLITE_OK lets the caller carry on with the database; if the rename fails, the copy
// stays where it was.
int setAside(const std::string& dbPath) {
    const std::string name = RekeyBackup::nameFor(dbPath);
    const std::string aside = asideName(name);
    if (std::rename(name.c_str(), aside.c_str()) != 0) {
        PLOG_E("dbcodec", "the copy of an interrupted re-key of %s does not open and cannot be moved aside",
               dbPath.c_str());
        return SQLITE_IOERR;
    }
    PLOG_E("dbcodec", "the copy of an interrupted re-key of %s does not open; kept as %s, the database is used as it is",
           dbPath.c_str(), aside.c_str());
    return SQLITE_OK;
}

} // namespace

std::string RekeyBackup::nameFor(const std::string& dbPath) { return dbPath + "-rekey"; }

bool RekeyBackup::exists(sqlite3_vfs*, const std::string& dbPath) {
    // The VFS's own check calls an empty file missing; an empty copy must go too.
    return fileExists(nameFor(dbPath));
}

int RekeyBackup::save(sqlite3_vfs* vfs, const std::string& dbPath, sqlite3_file* db,
                      sqlite3_int64 size, const unsigned char* firstPage, int pageSize) {
    const std::string name = nameFor(dbPath);
    // An older, longer copy would leave its tail behind the new footer, and savedSize() looks for
    // the footer at the very end of the file.
    vfs->xDelete(vfs, name.c_str(), 0);
    // Declared after `name`, so it is destroyed first and the path is still valid when the file is
    // closed.
    RawFile copy(vfs);
    int rc = copy.open(name, kCopyFlags);
    if (rc != SQLITE_OK)
        return rc;
    rc = copyBytes(db, copy.file(), size);
    // Replaces the stored page 1 that copyBytes() has just written.
    if (rc == SQLITE_OK)
        rc = copy.file()->pMethods->xWrite(copy.file(), firstPage, pageSize, 0);
    // The body must be on disk before the footer is written; otherwise a crash could leave a valid
    // footer behind missing pages.
    if (rc == SQLITE_OK)
        rc = copy.file()->pMethods->xSync(copy.file(), SQLITE_SYNC_NORMAL);
    if (rc == SQLITE_OK) {
        unsigned char footer[kFooterSize];
        encodeFooter(size, footer);
        rc = copy.file()->pMethods->xWrite(copy.file(), footer, kFooterSize, size);
    }
    if (rc == SQLITE_OK)
        rc = copy.file()->pMethods->xSync(copy.file(), SQLITE_SYNC_NORMAL);
    copy.close();
    // Deleted after the close, so no handle is still open on it.
    if (rc != SQLITE_OK)
        vfs->xDelete(vfs, name.c_str(), 1);
    return rc;
}

int RekeyBackup::restore(sqlite3_vfs* vfs, const std::string& dbPath, sqlite3_file* db,
                         PageCipher* cipher) {
    const std::string name = nameFor(dbPath);
    RawFile copy(vfs);
    int rc = copy.open(name, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MAIN_JOURNAL);
    if (rc != SQLITE_OK)
        return rc;
    const sqlite3_int64 size = savedSize(copy.file());
    if (size >= 0) {
        switch (checkCopy(copy.file(), size, cipher)) {
        case CopyCheck::Opens:
            rc = copyBytes(copy.file(), db, size);
            // The database may have grown past the saved size; anything beyond it is cut off.
            if (rc == SQLITE_OK)
                rc = db->pMethods->xTruncate(db, size);
            if (rc == SQLITE_OK)
                rc = db->pMethods->xSync(db, SQLITE_SYNC_NORMAL);
            break;
        case CopyCheck::OtherKey:
            PLOG_W("dbcodec", "an interrupted re-key of %s is put back only with the key of its copy",
                   dbPath.c_str());
            return SQLITE_NOTADB;
        case CopyCheck::Unreadable:
            // Closed before the rename in setAside(), which works by path.
            copy.close();
            return setAside(dbPath);
        }
    }
    copy.close();
    // A failed write-back keeps the copy, so the next restore can start again from it.
    if (rc != SQLITE_OK)
        return rc;
    return discard(vfs, dbPath);
}

int RekeyBackup::discard(sqlite3_vfs* vfs, const std::string& dbPath) {
    const std::string name = nameFor(dbPath);
    // The last argument asks the VFS to sync the directory too, so the removal survives a crash. A
    // copy that is already gone counts as success.
    const int rc = vfs->xDelete(vfs, name.c_str(), 1);
    return rc == SQLITE_IOERR_DELETE_NOENT ? SQLITE_OK : rc;
}

} // namespace dbcodec
