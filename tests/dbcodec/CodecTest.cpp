// The page codec on real files: keyed open, wrong keys, plain files, journals,
// the online backup between keyed and plain databases, and re-key.
#include "CodecTestDb.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using codectest::TestDb;
using codectest::fileBytes;
using codectest::fileExists;
using codectest::fillRows;

namespace {

const std::string kKey = "Key0123456789abcdefABCDEF0123456";
const std::string kOtherKey = "another-key";
const std::string kMarker = "PLAINTEXT_MARKER";
const std::string kMagic("SQLite format 3\0", 16);

// A file shorter than 16 bytes, even an empty one, compares unequal and gives false; nothing is
// thrown.
bool startsWithMagic(const std::string& bytes) { return bytes.compare(0, 16, kMagic) == 0; }

class CodecTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::string path = dir.file("test.db");

    // The connection closes on return, so tests that read the raw file see it complete. The
    // checked rc() is that of the COMMIT ending fillRows. A failed ASSERT here leaves only this
    // helper, not the calling test.
    void makeKeyed(int rows, const std::string& key = kKey) {
        TestDb db(path, key);
        fillRows(db, rows, kMarker);
        ASSERT_EQ(db.rc(), SQLITE_OK) << sqlite3_errmsg(db.handle());
    }
};

TEST_F(CodecTest, KeyedFileRoundTripsAndHidesItsContent) {
    makeKeyed(200);
    const std::string bytes = fileBytes(path);
    EXPECT_FALSE(startsWithMagic(bytes));
    EXPECT_EQ(bytes.find(kMarker), std::string::npos);
    // fillRows pads each text with 150 x's, so a page stored in plain form would show a run of at
    // least 64.
    EXPECT_EQ(bytes.find(std::string(64, 'x')), std::string::npos);
    // Page size, versions, reserve and payload fractions stay readable.
    EXPECT_EQ(static_cast<unsigned char>(bytes[16]), 0x10);
    // The page size is stored big-endian in bytes 16 and 17: 0x10 0x00 is 4096.
    EXPECT_EQ(static_cast<unsigned char>(bytes[17]), 0x00);
    // Byte 20 is the space reserved at the end of each page. Zero means the codec takes no room
    // there for data of its own.
    EXPECT_EQ(bytes[20], 0);
    EXPECT_EQ(bytes[21], 64);

    TestDb db(path, kKey);
    EXPECT_EQ(db.number("SELECT count(*) FROM t"), 200);
    EXPECT_EQ(db.text("PRAGMA integrity_check"), "ok");
}

// One combination of the key a file is written with and the key it is opened with; `opens` tells
// whether the two must fit.
struct KeyCase {
    const char* name;
    std::string fileKey;   // "" = plain file
    std::string openKey;   // "" = no key
    bool opens;
};

// CodecTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class CodecKeyTest : public CodecTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(CodecKeyTest, OnlyTheFilesOwnKeyOpensIt) {
    const KeyCase& c = GetParam();
    {
        TestDb db(path, c.fileKey);
        fillRows(db, 20, kMarker);
    }
    TestDb db(path, c.openKey);
    // A wrong key is not reported when it is given but when the first page is read, so the verdict
    // is taken from rc() after this query. On failure number() yields 0.
    const long long rows = db.number("SELECT count(*) FROM t");
    if (c.opens) {
        EXPECT_EQ(db.rc(), SQLITE_OK);
        EXPECT_EQ(rows, 20);
    } else {
        EXPECT_EQ(db.rc(), SQLITE_NOTADB);
        EXPECT_STREQ(sqlite3_errmsg(db.handle()), "file is not a database");
    }
}

// KeyDiffersInLastByte keeps the first 31 of 32 characters and replaces the final 6 with 7, which
// shows that the whole key counts and not just a prefix. The two cases with exactly one empty key
// check that keyed and plain files are not mistaken for each other.
INSTANTIATE_TEST_SUITE_P(
    Keys, CodecKeyTest,
    ::testing::Values(KeyCase{"SameKey", kKey, kKey, true},
                      KeyCase{"WrongKey", kKey, kOtherKey, false},
                      KeyCase{"NoKeyOnKeyedFile", kKey, "", false},
                      KeyCase{"KeyOnPlainFile", "", kKey, false},
                      KeyCase{"PlainFile", "", "", true},
                      KeyCase{"KeyDiffersInLastByte", kKey, kKey.substr(0, 31) + "7", false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

class CodecPageSizeTest : public CodecTest, public ::testing::WithParamInterface<int> {};

TEST_P(CodecPageSizeTest, EveryPageSizeRoundTrips) {
    {
        TestDb db(path, kKey);
        // Has to come before fillRows creates the table, because the page size is settled once the
        // database has content.
        db.exec("PRAGMA page_size=" + std::to_string(GetParam()));
        fillRows(db, 300, kMarker);
        // Ids run from 1 to 300, so 150 odd ones remain. The freed space gives VACUUM something to
        // compact while it rewrites the file under the same key.
        db.exec("DELETE FROM t WHERE id % 2 = 0");
        db.exec("VACUUM");
        ASSERT_EQ(db.rc(), SQLITE_OK);
    }
    EXPECT_EQ(fileBytes(path).find(kMarker), std::string::npos);
    TestDb db(path, kKey);
    EXPECT_EQ(db.number("PRAGMA page_size"), GetParam());
    EXPECT_EQ(db.number("SELECT count(*) FROM t"), 150);
    EXPECT_EQ(db.text("PRAGMA integrity_check"), "ok");
}

// 65536 is the edge case: it does not fit the two-byte header field, where SQLite stores it as 1.
INSTANTIATE_TEST_SUITE_P(Sizes, CodecPageSizeTest, ::testing::Values(512, 1024, 4096, 65536));

TEST_F(CodecTest, RollbackJournalHoldsNoPlainPageImages) {
    makeKeyed(200);
    TestDb db(path, kKey);
    db.exec("BEGIN");
    // Touches all rows so that the original pages go to the journal. It is read before the
    // transaction ends, since in the default mode the journal file is deleted then.
    db.exec("UPDATE t SET v = 'changed'");
    ASSERT_EQ(db.rc(), SQLITE_OK);
    const std::string journal = fileBytes(path + "-journal");
    // Without this check a missing or empty journal would pass the marker search.
    ASSERT_GT(journal.size(), 4096u);
    EXPECT_EQ(journal.find(kMarker), std::string::npos);
    db.exec("ROLLBACK");
    EXPECT_EQ(db.number("SELECT count(*) FROM t WHERE v LIKE '" + kMarker + "%'"), 200);
}

TEST_F(CodecTest, WalHoldsNoPlainPageImagesAndReadsBack) {
    makeKeyed(10);
    TestDb writer(path, kKey);
    EXPECT_EQ(writer.text("PRAGMA journal_mode=WAL"), "wal");
    // Keeps SQLite from checkpointing by itself, so the 200 new rows stay in the WAL for the
    // checks below.
    writer.exec("PRAGMA wal_autocheckpoint=0");
    fillRows(writer, 200, kMarker);
    const std::string wal = fileBytes(path + "-wal");
    ASSERT_GT(wal.size(), 4096u);
    EXPECT_EQ(wal.find(kMarker), std::string::npos);

    // Opened while the writer still holds its rows in the WAL: 10 rows from makeKeyed plus 200
    // make 210, so the reader has to decode WAL frames.
    TestDb reader(path, kKey);
    EXPECT_EQ(reader.number("SELECT count(*) FROM t"), 210);
    TestDb wrong(path, kOtherKey);
    EXPECT_EQ(wrong.number("SELECT count(*) FROM t"), 0);
    EXPECT_EQ(wrong.rc(), SQLITE_NOTADB);

    // Moves the frames into the database file and cuts the WAL to zero length. The reader's
    // repeated count then shows that the pages survive the move.
    writer.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    EXPECT_EQ(writer.rc(), SQLITE_OK);
    EXPECT_EQ(reader.number("SELECT count(*) FROM t"), 210);
    EXPECT_EQ(reader.text("PRAGMA integrity_check"), "ok");
}

TEST_F(CodecTest, TemporaryTablesAndLargeSortsWork) {
    makeKeyed(50);
    TestDb db(path, kKey);
    // Together with the cache of 10 pages set next, this pushes temporary tables and sorts out to
    // files, so the codec has to cope with files other than the main database.
    db.exec("PRAGMA temp_store=FILE");
    db.exec("PRAGMA cache_size=10");
    db.exec("CREATE TEMP TABLE scratch AS SELECT * FROM t");
    // Each pass doubles the table: 50 rows become 50 * 2^6 = 3200, with longer texts every time.
    for (int i = 0; i < 6; ++i)
        db.exec("INSERT INTO scratch(v) SELECT v || id FROM scratch");
    EXPECT_EQ(db.number("SELECT count(*) FROM scratch"), 50 * 64);
    EXPECT_EQ(db.number("SELECT count(*) FROM (SELECT v FROM scratch ORDER BY v DESC)"), 50 * 64);
    EXPECT_EQ(db.rc(), SQLITE_OK);
}

TEST_F(CodecTest, MemoryMappingRequestsStillGoThroughTheCipher) {
    makeKeyed(100);
    TestDb db(path, kKey);
    // Mapped pages could reach SQLite straight from the file, past the decryption. The LIKE below
    // matches only decoded text, so it would count fewer than 100 rows then.
    db.exec("PRAGMA mmap_size=1000000");
    EXPECT_EQ(db.number("SELECT count(*) FROM t WHERE v LIKE '" + kMarker + "%'"), 100);
}

// The online backup copies both ways between keyed and unkeyed connections.
TEST_F(CodecTest, BackupCopiesKeyedToPlainAndBack) {
    makeKeyed(120);
    const std::string plainPath = dir.file("plain.db");
    {
        TestDb source(path, kKey);
        TestDb target(plainPath);
        sqlite3_backup* backup = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
        ASSERT_NE(backup, nullptr);
        // A step of -1 copies all pages in one call, hence SQLITE_DONE. The backup is finished
        // before the block ends, because it must not outlive the two connections.
        EXPECT_EQ(sqlite3_backup_step(backup, -1), SQLITE_DONE);
        EXPECT_EQ(sqlite3_backup_finish(backup), SQLITE_OK);
    }
    EXPECT_TRUE(startsWithMagic(fileBytes(plainPath)));
    {
        TestDb plain(plainPath);
        EXPECT_EQ(plain.number("SELECT count(*) FROM t"), 120);
        // Makes the copy differ from its source, so the 121 rows found after restoring must have
        // come from the plain file.
        plain.exec("INSERT INTO t(v) VALUES('added in plain')");
    }
    const std::string restoredPath = dir.file("restored.db");
    {
        TestDb source(plainPath);
        TestDb target(restoredPath, kOtherKey);
        target.exec("CREATE TABLE old(x)");  // an existing, larger database is replaced
        sqlite3_backup* backup = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
        ASSERT_NE(backup, nullptr);
        EXPECT_EQ(sqlite3_backup_step(backup, -1), SQLITE_DONE);
        EXPECT_EQ(sqlite3_backup_finish(backup), SQLITE_OK);
        EXPECT_EQ(target.number("SELECT count(*) FROM t"), 121);
    }
    EXPECT_FALSE(startsWithMagic(fileBytes(restoredPath)));
    TestDb restored(restoredPath, kOtherKey);
    EXPECT_EQ(restored.number("SELECT count(*) FROM t"), 121);
    EXPECT_EQ(restored.text("PRAGMA integrity_check"), "ok");
    // The target's former table must be gone: a backup replaces the whole database and merges
    // nothing.
    EXPECT_EQ(restored.number("SELECT count(*) FROM sqlite_master WHERE name='old'"), 0);
}

struct RekeyCase {
    const char* name;
    std::string from;  // "" = plain
    std::string to;    // "" = plain
    bool wal;
};

class CodecRekeyTest : public CodecTest, public ::testing::WithParamInterface<RekeyCase> {};

TEST_P(CodecRekeyTest, RekeyMovesTheFileToTheNewKey) {
    const RekeyCase& c = GetParam();
    {
        TestDb db(path, c.from);
        if (c.wal)
            db.exec("PRAGMA journal_mode=WAL");
        fillRows(db, 150, kMarker);
        // An empty `to` passes length 0, which asks for a plain file. The connection stays open
        // across the change.
        ASSERT_EQ(sqlite3_rekey(db.handle(), c.to.data(), static_cast<int>(c.to.size())), SQLITE_OK);
        // The same connection goes on reading and writing under the new key.
        db.exec("INSERT INTO t(v) VALUES('after rekey')");
        EXPECT_EQ(db.number("SELECT count(*) FROM t"), 151);
        // The re-key must leave the journal mode as it was.
        EXPECT_EQ(db.text("PRAGMA journal_mode"), c.wal ? "wal" : "delete");
    }
    EXPECT_FALSE(fileExists(path + "-rekey"));
    // Read after the block has closed the connection: in WAL mode closing the last one checkpoints
    // the pages into this file.
    EXPECT_EQ(startsWithMagic(fileBytes(path)), c.to.empty());
    // Skipped for SameKey, where the old key is also the new one and must go on working.
    if (c.from != c.to) {
        TestDb old(path, c.from);
        EXPECT_EQ(old.number("SELECT count(*) FROM t"), 0);
        EXPECT_EQ(old.rc(), SQLITE_NOTADB);
    }
    TestDb db(path, c.to);
    EXPECT_EQ(db.number("SELECT count(*) FROM t"), 151);
    EXPECT_EQ(db.text("PRAGMA integrity_check"), "ok");
}

INSTANTIATE_TEST_SUITE_P(
    Rekeys, CodecRekeyTest,
    ::testing::Values(RekeyCase{"KeyToKey", kKey, kOtherKey, false},
                      RekeyCase{"KeyToKeyWal", kKey, kOtherKey, true},
                      RekeyCase{"SameKey", kKey, kKey, false},
                      RekeyCase{"PlainToKey", "", kKey, false},
                      RekeyCase{"KeyToPlain", kKey, "", false},
                      RekeyCase{"PlainToKeyWal", "", kKey, true}),
    [](const ::testing::TestParamInfo<RekeyCase>& info) { return info.param.name; });

TEST_F(CodecTest, RekeyWithAWrongKeyChangesNothing) {
    makeKeyed(30);
    const std::string before = fileBytes(path);
    {
        TestDb db(path, kOtherKey);
        // The mismatch has to be noticed before anything is written; the byte comparison below
        // depends on it.
        EXPECT_EQ(sqlite3_rekey(db.handle(), "new", 3), SQLITE_NOTADB);
    }
    EXPECT_EQ(fileBytes(path), before);
    TestDb db(path, kKey);
    EXPECT_EQ(db.number("SELECT count(*) FROM t"), 30);
}

TEST_F(CodecTest, RekeyRefusesWhileAnotherConnectionReads) {
    makeKeyed(30);
    TestDb db(path, kKey);
    TestDb reader(path, kKey);
    reader.exec("BEGIN");
    // BEGIN alone takes no lock. This query starts the read and holds the shared lock until
    // COMMIT, which makes the re-key fail as busy.
    EXPECT_EQ(reader.number("SELECT count(*) FROM t"), 30);
    EXPECT_EQ(sqlite3_rekey(db.handle(), "new", 3), SQLITE_BUSY);
    reader.exec("COMMIT");
    EXPECT_EQ(db.number("SELECT count(*) FROM t"), 30);
    EXPECT_FALSE(fileExists(path + "-rekey"));
}

TEST_F(CodecTest, RekeyInsideATransactionIsRefused) {
    makeKeyed(5);
    TestDb db(path, kKey);
    // No statement has run yet, so the open transaction itself is the reason for the refusal, not
    // a lock or a pending change.
    db.exec("BEGIN");
    EXPECT_EQ(sqlite3_rekey(db.handle(), "new", 3), SQLITE_ERROR);
    db.exec("COMMIT");
    EXPECT_EQ(db.number("SELECT count(*) FROM t"), 5);
}

TEST_F(CodecTest, KeyCallsOnBadConnectionsAreRefused) {
    EXPECT_EQ(sqlite3_key(nullptr, "k", 1), SQLITE_MISUSE);
    EXPECT_EQ(sqlite3_rekey(nullptr, "k", 1), SQLITE_MISUSE);
    TestDb memory(":memory:");
    // An in-memory database has no file to encrypt, so a key for it counts as misuse.
    EXPECT_EQ(sqlite3_key(memory.handle(), "k", 1), SQLITE_MISUSE);
}

TEST_F(CodecTest, TheStockLibraryWithoutTheCodecCannotReadAKeyedFile) {
    makeKeyed(10);
    sqlite3* db = nullptr;
    // Names SQLite's built-in unix VFS explicitly, although makeKeyed has installed the codec in
    // this process. Opening still succeeds because nothing is read until the query.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, "unix"), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "SELECT count(*) FROM t", nullptr, nullptr, nullptr), SQLITE_NOTADB);
    sqlite3_close(db);
}

} // namespace
