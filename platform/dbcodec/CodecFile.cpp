/*
 * Sits between SQLite and a real VFS file, so that pages are encrypted on their way to disk and
 * decrypted on their way back, while SQLite sees plain pages. SQLite calls the io functions, which
 * find the CodecFile in the handle; it picks a route by file kind and then calls the real file's
 * methods. A journal or WAL shares the state object of its main database. Each page is sealed
 * under its page number, so journal and WAL code must first learn that number from the bytes
 * stored before the page. Taking a shared lock also undoes a key change that was cut short.
 */
#include "dbcodec/CodecFile.h"

#include "log/PlatformLog.h"
#include "dbcodec/RekeyBackup.h"

#include <cstring>
#include <new>

namespace dbcodec {

namespace {

// The handle SQLite allocates: our part, then the real VFS's file.
struct Handle {
    // Must stay the first member: SQLite holds a sqlite3_file pointer, and self() casts that same
    // address to Handle.
    sqlite3_file base;
    CodecFile* self;
};
// Rounds the size of Handle up to a multiple of 16, so the real VFS's file structure starts
// aligned: 8 bytes become 16, and 16 stay 16.
constexpr int kRealOffset = static_cast<int>((sizeof(Handle) + 15) & ~size_t(15));

constexpr int kWalHeaderSize = 32;
constexpr int kWalFrameHeaderSize = 24;
// The byte offset where SQLite's lock bytes begin; the page that holds it never carries database
// content.
constexpr int kPendingByte = 0x40000000;

CodecFile* self(sqlite3_file* file) { return reinterpret_cast<Handle*>(file)->self; }
sqlite3_file* realOf(sqlite3_file* file) { return self(file)->real(); }

uint32_t bigEndian32(const unsigned char* bytes) {
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) |
           uint32_t(bytes[3]);
}

// A page 1 this key does not open reaches SQLite without the file magic, so
// SQLite reports the file as not a database (also for a plain file).
void hideFirstPage(unsigned char* page) { std::memset(page, 0, 16); }

int pageSizeFromHeader(const unsigned char* header) {
    // The size is stored in two big-endian bytes, and 65536 does not fit, so the file format
    // writes it as 1. Bytes 10 00 give 4096, and 00 01 give 65536.
    const int size = (header[16] << 8) | header[17];
    return size == 1 ? 65536 : size;
}

bool isPageIo(int amount, sqlite3_int64 offset) {
    // SQLite's 100-byte header read at offset 0 fails the size test and so takes the partial
    // route.
    return PageCipher::isPageSize(amount) && offset % amount == 0;
}

// Journal records are a 4-byte page number, the page, a 4-byte checksum,
// after sector-aligned headers: page images start 4 bytes past a multiple of 8.
bool isJournalPage(int amount, sqlite3_int64 offset) {
    // With 4096-byte pages and a 512-byte header, the first page image is at 516 and the next at
    // 4620, as a record is 4104 bytes long; both offsets leave 4 when divided by 8.
    return PageCipher::isPageSize(amount) && offset >= 4 && offset % 8 == 4;
}

// SQLite's WAL checksum: pairs of 32-bit words added into two running sums.
void walChecksum(bool bigEndianWords, const unsigned char* data, int length, uint32_t sums[2]) {
    // The second sum takes in the first after its update: from sums 0 and 0, words 1 and 2 give 1
    // and 3. All state is in sums, so a frame can be summed in several calls, provided that each
    // piece is a multiple of 8 bytes; a shorter tail is ignored.
    for (int i = 0; i + 8 <= length; i += 8) {
        uint32_t words[2];
        for (int w = 0; w < 2; ++w) {
            const unsigned char* b = data + i + 4 * w;
            words[w] = bigEndianWords ? bigEndian32(b)
                                      : uint32_t(b[0]) | (uint32_t(b[1]) << 8) |
                                            (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
        }
        sums[0] += words[0] + sums[1];
        sums[1] += words[1] + sums[0];
    }
}

bool isWalFrame(int amount, sqlite3_int64 offset) {
    // With 4096-byte pages a whole frame is 4120 bytes, so frames start at 32, 4152 and so on.
    return amount > kWalFrameHeaderSize && PageCipher::isPageSize(amount - kWalFrameHeaderSize) &&
           offset >= kWalHeaderSize && (offset - kWalHeaderSize) % amount == 0;
}

bool isWalFrameData(int amount, sqlite3_int64 offset) {
    // The page inside a frame starts 24 bytes after the frame does: at 56 for the first frame and
    // 4176 for the second, with 4096-byte pages.
    return PageCipher::isPageSize(amount) && offset >= kWalHeaderSize + kWalFrameHeaderSize &&
           (offset - kWalHeaderSize) % (amount + kWalFrameHeaderSize) == kWalFrameHeaderSize;
}

int ioClose(sqlite3_file* file) {
    auto* handle = reinterpret_cast<Handle*>(file);
    // The real file is closed first, because close() runs on the object deleted next. The object
    // goes even when closing fails, as SQLite does not use the handle again.
    const int rc = handle->self->close();
    delete handle->self;
    handle->self = nullptr;
    return rc;
}
int ioRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return self(file)->read(buffer, amount, offset);
}
int ioWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    return self(file)->write(buffer, amount, offset);
}
int ioTruncate(sqlite3_file* file, sqlite3_int64 size) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xTruncate(real, size);
}
int ioSync(sqlite3_file* file, int flags) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xSync(real, flags);
}
int ioFileSize(sqlite3_file* file, sqlite3_int64* size) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xFileSize(real, size);
}
int ioLock(sqlite3_file* file, int level) { return self(file)->lock(level); }
int ioUnlock(sqlite3_file* file, int level) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xUnlock(real, level);
}
int ioCheckReservedLock(sqlite3_file* file, int* out) {
    return self(file)->checkReservedLock(out);
}
int ioFileControl(sqlite3_file* file, int op, void* arg) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xFileControl(real, op, arg);
}
int ioSectorSize(sqlite3_file* file) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xSectorSize(real);
}
int ioDeviceCharacteristics(sqlite3_file* file) { return self(file)->deviceCharacteristics(); }
int ioShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    sqlite3_file* real = realOf(file);
    // kMethods reports version 2 whatever the real file offers, so a real VFS without shared
    // memory has to be noticed here.
    if (real->pMethods->iVersion < 2 || !real->pMethods->xShmMap)
        return SQLITE_IOERR_SHMMAP;
    return real->pMethods->xShmMap(real, region, size, extend, out);
}
int ioShmLock(sqlite3_file* file, int offset, int n, int flags) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xShmLock(real, offset, n, flags);
}
void ioShmBarrier(sqlite3_file* file) {
    sqlite3_file* real = realOf(file);
    real->pMethods->xShmBarrier(real);
}
int ioShmUnmap(sqlite3_file* file, int deleteFlag) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xShmUnmap(real, deleteFlag);
}

// Version 2: no memory-mapped access, so every page goes through read().
const sqlite3_io_methods kMethods = {
    2,
    ioClose,
    ioRead,
    ioWrite,
    ioTruncate,
    ioSync,
    ioFileSize,
    ioLock,
    ioUnlock,
    ioCheckReservedLock,
    ioFileControl,
    ioSectorSize,
    ioDeviceCharacteristics,
    ioShmMap,
    ioShmLock,
    ioShmBarrier,
    ioShmUnmap,
    nullptr,
    nullptr,
};

// Sorts a file by the flags of xOpen. What is neither main database, its journal nor its WAL
// becomes Other and is read and written unchanged.
CodecFile::Kind kindOf(int flags) {
    if (flags & SQLITE_OPEN_MAIN_DB)
        return CodecFile::Kind::MainDb;
    if (flags & SQLITE_OPEN_MAIN_JOURNAL)
        return CodecFile::Kind::Journal;
    if (flags & SQLITE_OPEN_WAL)
        return CodecFile::Kind::Wal;
    return CodecFile::Kind::Other;
}

} // namespace

CodecFile::CodecFile(sqlite3_vfs* vfs, sqlite3_file* real, Kind kind, std::string path,
                     std::shared_ptr<CodecState> state)
    : vfs_(vfs), real_(real), kind_(kind), path_(std::move(path)), state_(std::move(state)) {}

// SQLite allocates this many bytes for each file, so one block holds both our handle and the real
// VFS's file, and neither needs its own allocation.
int CodecFile::storageSize(sqlite3_vfs* real) { return kRealOffset + real->szOsFile; }

CodecFile* CodecFile::fromHandle(sqlite3_file* file) {
    // The address of the method table tells our files from those of another VFS, whose handles
    // must not be cast to Handle.
    if (!file || file->pMethods != &kMethods)
        return nullptr;
    return reinterpret_cast<Handle*>(file)->self;
}

int CodecFile::open(sqlite3_vfs* real, const char* name, sqlite3_file* file, int flags,
                    int* outFlags) {
    auto* handle = reinterpret_cast<Handle*>(file);
    // SQLite calls xClose only on a file whose pMethods is set. It stays null until everything has
    // worked, so a failed open is never closed through a half-built handle.
    handle->base.pMethods = nullptr;
    handle->self = nullptr;
    auto* realFile = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kRealOffset);
    realFile->pMethods = nullptr;

    const Kind kind = kindOf(flags);
    std::shared_ptr<CodecState> state;
    if ((kind == Kind::Journal || kind == Kind::Wal) && name) {
        // For a journal or WAL, SQLite passes a name from which it can find the main database's
        // file object. A name that leads to no main database of ours falls through and gets a
        // state of its own.
        CodecFile* mainDb = fromHandle(sqlite3_database_file_object(name));
        if (mainDb && mainDb->kind() == Kind::MainDb) {
            // A connection whose key does not open the database never sees
            // its journal or WAL, so it cannot roll back or recover with it.
            if (!mainDb->firstPageOpens())
                return SQLITE_NOTADB;
            state = mainDb->state_;
        }
    }
    // An exception must not pass through SQLite's C code, so running out of memory is turned into
    // a result code.
    try {
        if (!state)
            state = std::make_shared<CodecState>();
        handle->self = new CodecFile(real, realFile, kind, name ? name : "", state);
    } catch (const std::bad_alloc&) {
        return SQLITE_NOMEM;
    }
    const int rc = real->xOpen(real, name, realFile, flags, outFlags);
    if (rc != SQLITE_OK) {
        // The real VFS follows the same rule: if it set pMethods before failing, its file still
        // has to be closed.
        if (realFile->pMethods)
            realFile->pMethods->xClose(realFile);
        delete handle->self;
        handle->self = nullptr;
        return rc;
    }
    handle->base.pMethods = &kMethods;
    return SQLITE_OK;
}

int CodecFile::close() { return real_->pMethods->xClose(real_); }

int CodecFile::read(void* buffer, int amount, sqlite3_int64 offset) {
    switch (kind_) {
    case Kind::MainDb: return readMain(buffer, amount, offset);
    case Kind::Journal: return readJournal(buffer, amount, offset);
    case Kind::Wal: return readWal(buffer, amount, offset);
    case Kind::Other: break;
    }
    return real_->pMethods->xRead(real_, buffer, amount, offset);
}

int CodecFile::write(const void* buffer, int amount, sqlite3_int64 offset) {
    switch (kind_) {
    case Kind::MainDb: return writeMain(buffer, amount, offset);
    case Kind::Journal: return writeJournal(buffer, amount, offset);
    case Kind::Wal: return writeWal(buffer, amount, offset);
    case Kind::Other: break;
    }
    return real_->pMethods->xWrite(real_, buffer, amount, offset);
}

int CodecFile::lock(int level) {
    const int rc = real_->pMethods->xLock(real_, level);
    // SQLite takes the shared lock before it reads the database, so this is the point where an
    // unfinished key change can be undone before any page is used. Other levels and other file
    // kinds pass straight through.
    if (rc != SQLITE_OK || kind_ != Kind::MainDb || level != SQLITE_LOCK_SHARED)
        return rc;
    return recoverInterruptedRekey();
}

int CodecFile::checkReservedLock(int* out) {
    // Answering "another connection is writing" keeps SQLite from treating
    // the journal as hot when this key does not open the file.
    if (kind_ == Kind::MainDb && !firstPageOpens()) {
        *out = 1;
        return SQLITE_OK;
    }
    return real_->pMethods->xCheckReservedLock(real_, out);
}

int CodecFile::deviceCharacteristics() {
    int characteristics = real_->pMethods->xDeviceCharacteristics(real_);
    // With this capability SQLite may commit through the file system's atomic batches and leave
    // out the rollback journal. Clearing the bit keeps it on the journal or WAL; all other
    // capabilities are passed on.
    return characteristics & ~SQLITE_IOCAP_BATCH_ATOMIC;
}

// Tells whether the current key, or the lack of one, fits the file as stored. An empty file fits
// any key, a file without a cipher must show the plain magic, and otherwise page 1 must decrypt.
// An I/O error, or a file too short for the header, counts as not fitting. It reads the real file
// directly, so it is independent of the read() route and of the cached page size.
bool CodecFile::firstPageOpens() {
    sqlite3_int64 size = 0;
    if (real_->pMethods->xFileSize(real_, &size) != SQLITE_OK)
        return false;
    if (size == 0)
        return true;
    unsigned char header[PageCipher::kHeaderBytes];
    if (real_->pMethods->xRead(real_, header, sizeof header, 0) != SQLITE_OK)
        return false;
    const std::shared_ptr<PageCipher> current = cipher();
    if (!current)
        return PageCipher::hasPlainMagic(header);
    const int pageSize = current->pageSizeOf(header);
    if (!pageSize)
        return false;
    std::vector<unsigned char> page(static_cast<size_t>(pageSize));
    if (readRawPage(1, pageSize, page.data()) != SQLITE_OK)
        return false;
    return current->decrypt(1, page.data(), page.data(), pageSize);
}

int CodecFile::readRawPage(uint32_t pgno, int pageSize, unsigned char* out) {
    // Page numbers start at 1, so page 3 of 4096 bytes is read at 8192. The cast comes before the
    // product, which would overflow 32 bits in a large file.
    return real_->pMethods->xRead(real_, out, pageSize, sqlite3_int64(pgno - 1) * pageSize);
}

int CodecFile::knownPageSize() {
    // Zero means not known yet. A failed lookup leaves it at zero, so a file that is still empty
    // is asked again next time.
    if (pageSize_)
        return pageSize_;
    unsigned char header[PageCipher::kHeaderBytes];
    if (real_->pMethods->xRead(real_, header, sizeof header, 0) != SQLITE_OK)
        return 0;
    pageSize_ = PageCipher::pageSizeOf(cipher().get(), header);
    return pageSize_;
}

// Encrypts into scratch_ and writes that, because the buffer belongs to SQLite, which goes on
// using the plain page. The sealed page is as long as the plain one, so offsets stay the same.
// Callers check for a cipher first, and writeWal() afterwards takes the sealed bytes from scratch_
// for the frame checksum.
int CodecFile::writeSealed(uint32_t pgno, const void* buffer, int amount, sqlite3_int64 offset) {
    const std::shared_ptr<PageCipher> current = cipher();
    scratch_.resize(static_cast<size_t>(amount));
    current->encrypt(pgno, static_cast<const uint8_t*>(buffer), scratch_.data(), amount);
    return real_->pMethods->xWrite(real_, scratch_.data(), amount, offset);
}

int CodecFile::readMain(void* buffer, int amount, sqlite3_int64 offset) {
    const std::shared_ptr<PageCipher> current = cipher();
    if (!current)
        return real_->pMethods->xRead(real_, buffer, amount, offset);
    if (!isPageIo(amount, offset))
        return readMainPartial(static_cast<unsigned char*>(buffer), amount, offset);
    const int rc = real_->pMethods->xRead(real_, buffer, amount, offset);
    // A short read also leaves here, before anything is decrypted: it means the page does not lie
    // wholly within the file.
    if (rc != SQLITE_OK)
        return rc;
    pageSize_ = amount;
    auto* bytes = static_cast<uint8_t*>(buffer);
    // The page number follows from the position: 4096 bytes at offset 8192 are page 3. Decryption
    // works in place in SQLite's buffer.
    if (!current->decrypt(static_cast<uint32_t>(offset / amount) + 1, bytes, bytes, amount))
        hideFirstPage(bytes);
    return SQLITE_OK;
}

// Serves reads that are not exactly one page, such as the file header, by decrypting every page
// they touch and copying out the overlap. For 16 bytes at offset 24 the loop opens page 1 only and
// copies its bytes 24 to 39 to the start of the buffer.
int CodecFile::readMainPartial(unsigned char* buffer, int amount, sqlite3_int64 offset) {
    const std::shared_ptr<PageCipher> current = cipher();
    const int pageSize = knownPageSize();
    // Without a page size, as in an empty file, the real file answers, including its short-read
    // result.
    if (!pageSize)
        return real_->pMethods->xRead(real_, buffer, amount, offset);
    std::vector<unsigned char> page(static_cast<size_t>(pageSize));
    const sqlite3_int64 end = offset + amount;
    int result = SQLITE_OK;
    for (sqlite3_int64 start = offset - offset % pageSize; start < end; start += pageSize) {
        const auto pgno = static_cast<uint32_t>(start / pageSize) + 1;
        const int rc = readRawPage(pgno, pageSize, page.data());
        if (rc == SQLITE_IOERR_SHORT_READ) {
            // SQLite expects the missing part of a short read to be zero, so the page counts as
            // zeros while the result still reports the short read.
            std::memset(page.data(), 0, page.size());
            result = rc;
        } else if (rc != SQLITE_OK) {
            return rc;
        } else if (!current->decrypt(pgno, page.data(), page.data(), pageSize)) {
            hideFirstPage(page.data());
        }
        // The part of this page that was asked for, in file offsets: the later of the two starts
        // and the earlier of the two ends.
        const sqlite3_int64 from = start < offset ? offset : start;
        const sqlite3_int64 to = start + pageSize < end ? start + pageSize : end;
        std::memcpy(buffer + (from - offset), page.data() + (from - start),
                    static_cast<size_t>(to - from));
    }
    return result;
}

int CodecFile::writeMain(const void* buffer, int amount, sqlite3_int64 offset) {
    if (!cipher())
        return real_->pMethods->xWrite(real_, buffer, amount, offset);
    if (!isPageIo(amount, offset))
        return writeMainPartial(static_cast<const unsigned char*>(buffer), amount, offset);
    // Pages are sealed whole, so a page 1 announcing another page size (VACUUM
    // or a backup changing it) would leave a file that no key opens.
    if (offset == 0 && pageSizeFromHeader(static_cast<const unsigned char*>(buffer)) != amount) {
        PLOG_W("dbcodec", "the page size of a keyed database cannot change");
        return SQLITE_READONLY;
    }
    pageSize_ = amount;
    return writeSealed(static_cast<uint32_t>(offset / amount) + 1, buffer, amount, offset);
}

// Merges a write that is not one whole page into the pages it touches: each is read, decrypted,
// patched, encrypted again and written whole. Pages are handled in file order, so an error leaves
// the earlier ones already written.
int CodecFile::writeMainPartial(const unsigned char* buffer, int amount, sqlite3_int64 offset) {
    const std::shared_ptr<PageCipher> current = cipher();
    const int pageSize = knownPageSize();
    // Refuses the write, since without a page size the bytes could only be stored in the clear.
    if (!pageSize)
        return SQLITE_IOERR_WRITE;
    std::vector<unsigned char> page(static_cast<size_t>(pageSize));
    const sqlite3_int64 end = offset + amount;
    for (sqlite3_int64 start = offset - offset % pageSize; start < end; start += pageSize) {
        const auto pgno = static_cast<uint32_t>(start / pageSize) + 1;
        int rc = readRawPage(pgno, pageSize, page.data());
        // A page beyond the end of the file starts as zeros and is stored at full length, even if
        // only a few of its bytes were given. A page that exists but does not decrypt stops the
        // write, because sealing it again would destroy its content.
        if (rc == SQLITE_IOERR_SHORT_READ)
            std::memset(page.data(), 0, page.size());
        else if (rc != SQLITE_OK)
            return rc;
        else if (!current->decrypt(pgno, page.data(), page.data(), pageSize))
            return SQLITE_NOTADB;
        const sqlite3_int64 from = start < offset ? offset : start;
        const sqlite3_int64 to = start + pageSize < end ? start + pageSize : end;
        std::memcpy(page.data() + (from - start), buffer + (from - offset),
                    static_cast<size_t>(to - from));
        current->encrypt(pgno, page.data(), page.data(), pageSize);
        rc = real_->pMethods->xWrite(real_, page.data(), pageSize, start);
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

uint32_t CodecFile::pageNumberAt(sqlite3_int64 offset) {
    // SQLite writes the number just before its page, so the last small write usually answers
    // without a disk read. Only a different offset goes to the file, as when a journal is read
    // back.
    if (offset == smallWriteOffset_)
        return smallWriteValue_;
    unsigned char bytes[4];
    if (real_->pMethods->xRead(real_, bytes, sizeof bytes, offset) != SQLITE_OK)
        return 0;
    return bigEndian32(bytes);
}

void CodecFile::rememberSmallWrite(const void* buffer, int amount, sqlite3_int64 offset) {
    // These are the two writes that begin with a page number: 4 bytes in a journal, and the
    // 24-byte frame header in a WAL. Page number 7 written at 512 is remembered, so the page at
    // 516 finds it by asking for 512. Any other write clears the memory; -1 matches no offset in a
    // file.
    if (amount == 4 || amount == kWalFrameHeaderSize) {
        smallWriteOffset_ = offset;
        smallWriteValue_ = bigEndian32(static_cast<const unsigned char*>(buffer));
    } else {
        smallWriteOffset_ = -1;
    }
}

int CodecFile::readJournal(void* buffer, int amount, sqlite3_int64 offset) {
    const std::shared_ptr<PageCipher> current = cipher();
    const int rc = real_->pMethods->xRead(real_, buffer, amount, offset);
    if (rc == SQLITE_OK && current && isJournalPage(amount, offset)) {
        auto* bytes = static_cast<uint8_t*>(buffer);
        // SQLite computes a journal record's checksum over the plain page, so the page must be
        // opened before SQLite checks it. This is also why writeJournal() leaves that checksum
        // alone, unlike the WAL routes.
        current->decrypt(pageNumberAt(offset - 4), bytes, bytes, amount);
    }
    return rc;
}

int CodecFile::writeJournal(const void* buffer, int amount, sqlite3_int64 offset) {
    if (cipher() && isJournalPage(amount, offset)) {
        // The number is fetched before the remembered write is cleared on the next line; the other
        // way round, it would cost a disk read.
        const uint32_t pgno = pageNumberAt(offset - 4);
        smallWriteOffset_ = -1;
        return writeSealed(pgno, buffer, amount, offset);
    }
    rememberSmallWrite(buffer, amount, offset);
    return real_->pMethods->xWrite(real_, buffer, amount, offset);
}

// Frame checksums cover the stored (sealed) page, so SQLite's check of whole
// frames (recovery, checksum rewrites) reads them as stored; only reads of a
// frame's page are opened.
int CodecFile::readWal(void* buffer, int amount, sqlite3_int64 offset) {
    const std::shared_ptr<PageCipher> current = cipher();
    const int rc = real_->pMethods->xRead(real_, buffer, amount, offset);
    if (rc != SQLITE_OK || !current)
        return rc;
    auto* bytes = static_cast<uint8_t*>(buffer);
    if (isWalFrameData(amount, offset))
        current->decrypt(pageNumberAt(offset - kWalFrameHeaderSize), bytes, bytes, amount);
    return rc;
}

// With a cipher, a WAL write takes one of these routes: the page of a frame, a whole frame, or
// pieces, which include a lone frame header. The first two seal the page and write it, and then
// resealFrame() replaces the checksum, because SQLite computed its own over the plain page. The
// WAL header on its own, and everything without a cipher, is written as it comes.
int CodecFile::writeWal(const void* buffer, int amount, sqlite3_int64 offset) {
    const std::shared_ptr<PageCipher> current = cipher();
    if (current && isWalFrameData(amount, offset)) {
        const uint32_t pgno = pageNumberAt(offset - kWalFrameHeaderSize);
        smallWriteOffset_ = -1;
        // The frame header must already be on disk, since resealFrame() reads it back from there.
        const int rc = writeSealed(pgno, buffer, amount, offset);
        return rc == SQLITE_OK ? resealFrame(offset - kWalFrameHeaderSize, scratch_.data(), amount) : rc;
    }
    if (current && isWalFrame(amount, offset)) {
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        // The copy brings over the 24 header bytes in plain form; encryption then overwrites only
        // the page part. The page number is the first field of the frame header.
        scratch_.assign(bytes, bytes + amount);
        current->encrypt(bigEndian32(bytes), bytes + kWalFrameHeaderSize,
                         scratch_.data() + kWalFrameHeaderSize, amount - kWalFrameHeaderSize);
        smallWriteOffset_ = -1;
        const int rc = real_->pMethods->xWrite(real_, scratch_.data(), amount, offset);
        return rc == SQLITE_OK ? resealFrame(offset, scratch_.data() + kWalFrameHeaderSize,
                                             amount - kWalFrameHeaderSize)
                               : rc;
    }
    // SQLite may restart the WAL with a new header, so the size read from the old one no longer
    // counts.
    if (offset == 0 && amount >= kWalHeaderSize)
        walPageSize_ = 0;  // a new WAL header
    if (current && offset + amount > kWalHeaderSize)
        return writeWalPieces(static_cast<const unsigned char*>(buffer), amount, offset);
    rememberSmallWrite(buffer, amount, offset);
    return real_->pMethods->xWrite(real_, buffer, amount, offset);
}

int CodecFile::walPageSize() {
    if (walPageSize_)
        return walPageSize_;
    unsigned char bytes[4];
    // Bytes 8 to 11 of the WAL header hold the page size. It is taken from here because this
    // object's real file is the WAL, not the database.
    if (real_->pMethods->xRead(real_, bytes, sizeof bytes, 8) != SQLITE_OK)
        return 0;
    const auto size = static_cast<int>(bigEndian32(bytes));
    walPageSize_ = PageCipher::isPageSize(size) ? size : 0;
    return walPageSize_;
}

// Rewrites the checksum of the frame at `frame` over its stored page: the
// chain goes on from the previous frame's checksum (the WAL header's for the
// first frame) through the frame header's first 8 bytes and the page, in the
// word order the WAL header's magic names.
int CodecFile::resealFrame(sqlite3_int64 frame, const unsigned char* sealed, int pageSize) {
    unsigned char header[kWalHeaderSize];
    int rc = real_->pMethods->xRead(real_, header, sizeof header, 0);
    if (rc != SQLITE_OK)
        return rc;
    unsigned char previous[8];
    // The first frame continues from bytes 24 to 31 of the WAL header. The frame at 4152 with
    // 4096-byte pages reads 8 bytes at 48, which is the checksum field of the frame at 32. Frames
    // must therefore be resealed in file order, each after its predecessor has its final checksum.
    if (frame == kWalHeaderSize)
        std::memcpy(previous, header + 24, sizeof previous);
    else if ((rc = real_->pMethods->xRead(real_, previous, sizeof previous,
                                          frame - pageSize - kWalFrameHeaderSize + 16)) != SQLITE_OK)
        return rc;
    unsigned char frameHeader[8];
    rc = real_->pMethods->xRead(real_, frameHeader, sizeof frameHeader, frame);
    if (rc != SQLITE_OK)
        return rc;
    // The lowest bit of the magic selects the byte order of the summed words. The sums themselves
    // are read and stored big-endian in either case.
    const bool bigEndianWords = (header[3] & 1) != 0;
    uint32_t sums[2] = {bigEndian32(previous), bigEndian32(previous + 4)};
    walChecksum(bigEndianWords, frameHeader, sizeof frameHeader, sums);
    walChecksum(bigEndianWords, sealed, pageSize, sums);
    unsigned char out[8];
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<unsigned char>(sums[0] >> (24 - 8 * i));
        out[4 + i] = static_cast<unsigned char>(sums[1] >> (24 - 8 * i));
    }
    // The checksum takes the last 8 of the frame header's 24 bytes; the fields before it stay as
    // SQLite wrote them.
    return real_->pMethods->xWrite(real_, out, sizeof out, frame + 16);
}

// A write that holds part of a frame's page (SQLite splits a padding frame at
// the sync point when overwrites are not power-safe): frame headers go plain,
// page bytes are merged into the sealed page on disk.
int CodecFile::writeWalPieces(const unsigned char* buffer, int amount, sqlite3_int64 offset) {
    const sqlite3_int64 end = offset + amount;
    sqlite3_int64 at = offset;
    if (at < kWalHeaderSize) {
        // The WAL header (with the page size) goes first.
        const int rc = real_->pMethods->xWrite(real_, buffer, int(kWalHeaderSize - at), at);
        if (rc != SQLITE_OK)
            return rc;
        at = kWalHeaderSize;
    }
    // Read from the stored header, which is why header bytes in this same write had to go out
    // above.
    const int pageSize = walPageSize();
    if (!pageSize)
        return SQLITE_IOERR_WRITE;
    const sqlite3_int64 frameSize = pageSize + kWalFrameHeaderSize;
    std::vector<unsigned char> page(static_cast<size_t>(pageSize));
    bool touchedPage = false;
    while (at < end) {
        // Rounds down to the start of the frame that holds this position. With 4096-byte pages,
        // position 5000 lies in the frame at 4152, whose page begins at 4176.
        const sqlite3_int64 frame = kWalHeaderSize + (at - kWalHeaderSize) / frameSize * frameSize;
        const sqlite3_int64 data = frame + kWalFrameHeaderSize;
        // Header bytes are stored before the page bytes that follow them, so the merge below finds
        // the page number and frame header on disk.
        if (at < data) {
            const auto length = static_cast<int>((end < data ? end : data) - at);
            const int rc = real_->pMethods->xWrite(real_, buffer + (at - offset), length, at);
            if (rc != SQLITE_OK)
                return rc;
            at += length;
            continue;
        }
        // Stops at the end of this page, so one write can run over several frames, each with its
        // own page number and checksum.
        const sqlite3_int64 to = end < data + pageSize ? end : data + pageSize;
        const int rc = mergeWalPage(pageNumberAt(frame), page, buffer + (at - offset),
                                    at - data, static_cast<int>(to - at), data);
        if (rc != SQLITE_OK)
            return rc;
        at = to;
        touchedPage = true;
    }
    // After page bytes the remembered number is of no more use. If only header bytes were written,
    // they may be the frame header that the next page write asks for.
    if (touchedPage)
        smallWriteOffset_ = -1;
    else
        rememberSmallWrite(buffer, amount, offset);
    return SQLITE_OK;
}

// Replaces length bytes, starting at from within the page, and writes the whole page back sealed.
// The frame checksum is renewed for each piece, so after the last piece it covers the complete
// page.
int CodecFile::mergeWalPage(uint32_t pgno, std::vector<unsigned char>& page,
                            const unsigned char* bytes, sqlite3_int64 from, int length,
                            sqlite3_int64 pageOffset) {
    const int size = static_cast<int>(page.size());
    const std::shared_ptr<PageCipher> current = cipher();
    int rc = real_->pMethods->xRead(real_, page.data(), size, pageOffset);
    // The page may still lie partly or wholly beyond the end of the WAL, so a short read is
    // expected for a first piece.
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
        return rc;
    // Bytes not yet written are never read; what they decrypt to is moot.
    current->decrypt(pgno, page.data(), page.data(), size);
    std::memcpy(page.data() + from, bytes, static_cast<size_t>(length));
    current->encrypt(pgno, page.data(), page.data(), size);
    rc = real_->pMethods->xWrite(real_, page.data(), size, pageOffset);
    return rc == SQLITE_OK ? resealFrame(pageOffset - kWalFrameHeaderSize, page.data(), size) : rc;
}

// Puts the database back from its backup if a key change did not finish; the backup's existence is
// the sign, as rewriteWithKey() discards it last. It enters with a shared lock and on success
// returns with a shared lock.
int CodecFile::recoverInterruptedRekey() {
    if (!RekeyBackup::exists(vfs_, path_))
        return SQLITE_OK;
    int rc = real_->pMethods->xLock(real_, SQLITE_LOCK_RESERVED);
    // The exclusive lock keeps other connections from reading pages while they are being put back.
    // If it cannot be had, the error goes to the caller and the backup stays for a later attempt.
    if (rc == SQLITE_OK)
        rc = real_->pMethods->xLock(real_, SQLITE_LOCK_EXCLUSIVE);
    if (rc == SQLITE_OK) {
        rc = RekeyBackup::restore(vfs_, path_, real_, cipher().get());
        // Page 1 may have been replaced, so the page size must be read again.
        pageSize_ = 0;
        const int unlock = real_->pMethods->xUnlock(real_, SQLITE_LOCK_SHARED);
        if (rc == SQLITE_OK)
            rc = unlock;
    }
    // lock() is about to report failure, and SQLite then assumes that it holds no lock, so the
    // shared lock has to go as well.
    if (rc != SQLITE_OK)
        real_->pMethods->xUnlock(real_, SQLITE_LOCK_NONE);
    return rc;
}

// Changes the stored form of the whole database from the current key to next, where null on either
// side means plain pages. The order keeps a way back at each step: save the backup, rewrite the
// pages, sync, discard the backup, and only then switch the cipher. Until the switch, the
// connection keeps its old key, which the put-back after an error also needs.
int CodecFile::rewriteWithKey(std::shared_ptr<PageCipher> next) {
    const std::shared_ptr<PageCipher> current = cipher();
    // The stored bytes would not change, so only the cipher object is replaced.
    if ((!current && !next) || (current && next && current->sameKey(*next))) {
        setCipher(std::move(next));
        return SQLITE_OK;
    }
    sqlite3_int64 size = 0;
    int rc = real_->pMethods->xFileSize(real_, &size);
    if (rc != SQLITE_OK)
        return rc;
    // An empty file has no pages to convert; the new key applies from the first write on.
    if (size == 0) {
        setCipher(std::move(next));
        return SQLITE_OK;
    }
    unsigned char header[PageCipher::kHeaderBytes];
    rc = real_->pMethods->xRead(real_, header, sizeof header, 0);
    if (rc != SQLITE_OK)
        return rc == SQLITE_IOERR_SHORT_READ ? SQLITE_NOTADB : rc;
    const int pageSize = PageCipher::pageSizeOf(current.get(), header);
    if (!pageSize || !firstPageOpens())
        return SQLITE_NOTADB;
    // A trailing part of a page could not be converted, so nothing is touched unless the file
    // consists of whole pages.
    if (size % pageSize != 0)
        return SQLITE_CORRUPT;

    // The copy keeps page 1 in the current form, whose header reads without
    // the key, so a put-back can tell a copy under another key from garbage.
    std::vector<unsigned char> firstPage(static_cast<size_t>(pageSize));
    rc = readRawPage(1, pageSize, firstPage.data());
    if (rc != SQLITE_OK)
        return rc;
    if (!PageCipher::decode(current.get(), 1, firstPage.data(), firstPage.data(), pageSize))
        return SQLITE_NOTADB;
    PageCipher::encode(current.get(), 1, firstPage.data(), firstPage.data(), pageSize);
    rc = RekeyBackup::save(vfs_, path_, real_, size, firstPage.data(), pageSize);
    if (rc != SQLITE_OK)
        return rc;
    rc = rewritePages(current.get(), next.get(), pageSize, size / pageSize);
    // The new pages must be on disk before the backup goes, or a power loss could leave a
    // half-converted file with nothing to restore it from.
    if (rc == SQLITE_OK)
        rc = real_->pMethods->xSync(real_, SQLITE_SYNC_NORMAL);
    if (rc == SQLITE_OK)
        rc = RekeyBackup::discard(vfs_, path_);
    if (rc != SQLITE_OK) {
        // The result of the put-back is not returned; the caller gets the error that stopped the
        // key change.
        RekeyBackup::restore(vfs_, path_, real_, current.get());
        return rc;
    }
    setCipher(std::move(next));
    pageSize_ = pageSize;
    return SQLITE_OK;
}

int CodecFile::rewritePages(PageCipher* from, PageCipher* to, int pageSize, sqlite3_int64 pages) {
    std::vector<unsigned char> page(static_cast<size_t>(pageSize));
    // For 4096-byte pages this is page 262145, so it matters only in files above 1 GiB. SQLite
    // stores nothing there, and its bytes need not decrypt, so the loop leaves them as they are.
    const sqlite3_int64 lockPage = kPendingByte / pageSize + 1;
    for (sqlite3_int64 pgno = 1; pgno <= pages; ++pgno) {
        if (pgno == lockPage)
            continue;
        // Reads and writes go to the real file with explicit ciphers, because the connection's own
        // cipher is still the old one while both forms exist in the file.
        int rc = readRawPage(static_cast<uint32_t>(pgno), pageSize, page.data());
        if (rc != SQLITE_OK)
            return rc;
        if (!PageCipher::decode(from, static_cast<uint32_t>(pgno), page.data(), page.data(),
                                pageSize))
            return SQLITE_NOTADB;
        PageCipher::encode(to, static_cast<uint32_t>(pgno), page.data(), page.data(), pageSize);
        rc = real_->pMethods->xWrite(real_, page.data(), pageSize,
                                     (pgno - 1) * sqlite3_int64(pageSize));
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

} // namespace dbcodec
