#pragma once
// A file of the codec VFS: wraps a file of the real VFS and passes page
// images through the page cipher of its database. The main database keeps the
// key; its rollback journal and WAL share it.
#include "dbcodec/PageCipher.h"

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace dbcodec {

// The key of one open main database, shared with its journal and WAL.
struct CodecState {
    std::shared_ptr<PageCipher> cipher;  // null: the file is plain
};

class CodecFile {
public:
    enum class Kind { MainDb, Journal, Wal, Other };

    static int storageSize(sqlite3_vfs* real);
    static int open(sqlite3_vfs* real, const char* name, sqlite3_file* file, int flags,
                    int* outFlags);
    // The codec file behind an SQLite file handle, or null.
    static CodecFile* fromHandle(sqlite3_file* file);

    Kind kind() const { return kind_; }
    std::shared_ptr<PageCipher> cipher() const { return state_->cipher; }
    // A new key may read another page size from a page 1 encrypted whole.
    void setCipher(std::shared_ptr<PageCipher> cipher) {
        state_->cipher = std::move(cipher);
        pageSize_ = 0;
    }

    // True when the current key (or no key) opens page 1, or the file is empty.
    bool firstPageOpens();
    // Rewrites every page with `next`, crash-safe; the caller holds an
    // exclusive lock and the current key opens the file.
    int rewriteWithKey(std::shared_ptr<PageCipher> next);

    // I/O entry points (the SQLite io methods forward here).
    int close();
    int read(void* buffer, int amount, sqlite3_int64 offset);
    int write(const void* buffer, int amount, sqlite3_int64 offset);
    int lock(int level);
    int checkReservedLock(int* out);
    int deviceCharacteristics();
    sqlite3_file* real() const { return real_; }

private:
    CodecFile(sqlite3_vfs* vfs, sqlite3_file* real, Kind kind, std::string path,
              std::shared_ptr<CodecState> state);

    int readMain(void* buffer, int amount, sqlite3_int64 offset);
    int writeMain(const void* buffer, int amount, sqlite3_int64 offset);
    int readMainPartial(unsigned char* buffer, int amount, sqlite3_int64 offset);
    int writeMainPartial(const unsigned char* buffer, int amount, sqlite3_int64 offset);
    int readJournal(void* buffer, int amount, sqlite3_int64 offset);
    int writeJournal(const void* buffer, int amount, sqlite3_int64 offset);
    int readWal(void* buffer, int amount, sqlite3_int64 offset);
    int writeWal(const void* buffer, int amount, sqlite3_int64 offset);
    int writeWalPieces(const unsigned char* buffer, int amount, sqlite3_int64 offset);
    int mergeWalPage(uint32_t pgno, std::vector<unsigned char>& page, const unsigned char* bytes,
                     sqlite3_int64 from, int length, sqlite3_int64 pageOffset);
    int walPageSize();
    int resealFrame(sqlite3_int64 frame, const unsigned char* sealed, int pageSize);
    int writeSealed(uint32_t pgno, const void* buffer, int amount, sqlite3_int64 offset);
    int readRawPage(uint32_t pgno, int pageSize, unsigned char* out);
    int knownPageSize();
    uint32_t pageNumberAt(sqlite3_int64 offset);
    void rememberSmallWrite(const void* buffer, int amount, sqlite3_int64 offset);
    int recoverInterruptedRekey();
    int rewritePages(PageCipher* from, PageCipher* to, int pageSize, sqlite3_int64 pages);

    sqlite3_vfs* vfs_;
    sqlite3_file* real_;
    Kind kind_;
    std::string path_;
    std::shared_ptr<CodecState> state_;
    int pageSize_ = 0;
    int walPageSize_ = 0;
    sqlite3_int64 smallWriteOffset_ = -1;
    uint32_t smallWriteValue_ = 0;
    std::vector<unsigned char> scratch_;
};

} // namespace dbcodec
