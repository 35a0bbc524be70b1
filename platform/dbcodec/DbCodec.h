#pragma once
// Keyed SQLite databases: page-level AES-256 on the stock SQLite library.
// The codec is installed as the default VFS when the program starts (and by
// dbcodec_install). A connection without a key reads and writes plain files.
#include <sqlite3.h>

#ifdef __cplusplus
extern "C" {
#endif

// Installs the codec VFS (idempotent); returns an SQLite result code.
int dbcodec_install(void);

// Gives the main database of an open connection its key; call it right after
// opening. An empty key means a plain file. A wrong key makes statements fail
// with SQLITE_NOTADB.
int sqlite3_key(sqlite3* db, const void* key, int nKey);

// Rewrites the main database with a new key (empty: plain), crash-safe.
// Needs an open key that reads the file and no other connection to it.
int sqlite3_rekey(sqlite3* db, const void* key, int nKey);

#ifdef __cplusplus
}
#endif
