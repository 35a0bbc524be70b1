// The page codec at its edges: page-size changes, WAL frames split at a sector,
// the backup between keyed databases, keys tried in turn on one connection,
// writes that fail for lack of room, and kills in TRUNCATE and PERSIST modes.
#include "CodecTestDb.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using codectest::TestDb;
using codectest::fileBytes;
using codectest::fileExists;
using codectest::fillRows;

namespace {

const std::string kKey = "edge-key-A";
const std::string kOtherKey = "edge-key-B";
const std::string kMarker = "PLAINTEXT_MARKER";

class CodecEdgeTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::string path = dir.file("edge.db");
};

// A keyed database keeps its page size through VACUUM: the change is refused
// and the file stays whole under its key.
TEST_F(CodecEdgeTest, VacuumToAnotherPageSizeKeepsTheFileReadable) {
    for (int size : {1024, 8192}) {
        const std::string file = dir.file("vacuum" + std::to_string(size) + ".db");
        {
            TestDb db(file, kKey);
            fillRows(db, 300, kMarker);
            db.exec("PRAGMA page_size=" + std::to_string(size));
            EXPECT_EQ(db.exec("VACUUM"), SQLITE_READONLY) << size;
            EXPECT_EQ(db.number("SELECT count(*) FROM t"), 300) << size;
            EXPECT_EQ(db.text("PRAGMA integrity_check"), "ok") << size;
        }
        TestDb db(file, kKey);
        EXPECT_EQ(db.number("SELECT count(*) FROM t"), 300) << size;
        EXPECT_EQ(db.text("PRAGMA integrity_check"), "ok") << size;
        EXPECT_EQ(db.number("PRAGMA page_size"), 4096) << size;
    }
}


// Runs `work` in a child process and returns its exit code (-1 when killed).
template <typename Work>
int inChild(Work work) {
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(work());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Without power-safe overwrite SQLite pads WAL commits to a sector and may
// split a frame's page at the sector boundary; the page must still be sealed.
TEST_F(CodecEdgeTest, WalFramesSplitAtASectorStaySealed) {
    const std::string uri = "file:" + path + "?psow=0";
    const int exitCode = inChild([&] {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(uri.c_str(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI,
                            nullptr) != SQLITE_OK ||
            sqlite3_key(db, kKey.data(), static_cast<int>(kKey.size())) != SQLITE_OK)
            return 1;
        const char* sql = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                          "PRAGMA wal_autocheckpoint=0;"
                          "CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT);";
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            return 2;
        for (int i = 0; i < 20; ++i) {
            const std::string insert = "INSERT INTO t(v) VALUES('" + kMarker + std::to_string(i) +
                                       std::string(300, 'x') + "')";
            if (sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                return 3;
        }
        return 0;  // dies without closing: the rows are only in the WAL
    });
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(fileBytes(path + "-wal").find(kMarker), std::string::npos);
    TestDb db(path, kKey);
    EXPECT_EQ(db.number("SELECT count(*) FROM t"), 20);
    EXPECT_EQ(db.text("PRAGMA integrity_check"), "ok");
}

int backupAll(TestDb& target, TestDb& source) {
    sqlite3_backup* backup = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
    if (!backup)
        return sqlite3_errcode(target.handle());
    const int step = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    return step == SQLITE_DONE ? finish : step;
}

// Between two keyed databases with different keys; a target of another page
// size is refused and stays whole.
TEST_F(CodecEdgeTest, BackupBetweenKeyedDatabases) {
    {
        TestDb db(path, kKey);
        fillRows(db, 120, kMarker);
    }
    const std::string copyPath = dir.file("copy.db");
    const std::string smallPath = dir.file("small.db");
    {
        TestDb source(path, kKey);
        TestDb copy(copyPath, kOtherKey);
        EXPECT_EQ(backupAll(copy, source), SQLITE_OK);
        TestDb small(smallPath, kOtherKey);
        small.exec("PRAGMA page_size=1024");
        fillRows(small, 10, "small");
        EXPECT_NE(backupAll(small, source), SQLITE_OK);
    }
    EXPECT_EQ(fileBytes(copyPath).find(kMarker), std::string::npos);
    TestDb copy(copyPath, kOtherKey);
    EXPECT_EQ(copy.number("SELECT count(*) FROM t"), 120);
    EXPECT_EQ(copy.text("PRAGMA integrity_check"), "ok");
    TestDb small(smallPath, kOtherKey);
    EXPECT_EQ(small.number("SELECT count(*) FROM t"), 10);
    EXPECT_EQ(small.text("PRAGMA integrity_check"), "ok");
}

// Keys tried in turn on one connection: the wrong ones fail, the right one
// then reads everything, in both journal modes.
TEST_F(CodecEdgeTest, KeysTriedInTurnOnOneConnection) {
    for (const char* mode : {"DELETE", "WAL"}) {
        const std::string file = dir.file(std::string("turn-") + mode + ".db");
        {
            TestDb db(file, kKey);
            db.exec(std::string("PRAGMA journal_mode=") + mode);
            fillRows(db, 40, kMarker);
        }
        TestDb db(file);
        for (const std::string& key : {kOtherKey, std::string("x"), kKey}) {
            ASSERT_EQ(sqlite3_key(db.handle(), key.data(), static_cast<int>(key.size())),
                      SQLITE_OK);
            const long long rows = db.number("SELECT count(*) FROM t");
            if (key == kKey) {
                EXPECT_EQ(rows, 40) << mode;
                EXPECT_EQ(db.rc(), SQLITE_OK) << mode;
            } else {
                EXPECT_EQ(db.rc(), SQLITE_NOTADB) << mode;
            }
        }
        db.exec("INSERT INTO t(v) VALUES('after')");
        EXPECT_EQ(db.number("SELECT count(*) FROM t"), 41) << mode;
    }
}

// Writes that fail for lack of room (a file-size limit in a child) leave a
// file the key still opens with every committed row.
TEST_F(CodecEdgeTest, WritesFailingForLackOfRoomLoseNothing) {
    {
        TestDb db(path, kKey);
        fillRows(db, 200, kMarker);
    }
    const auto size = static_cast<rlim_t>(fileBytes(path).size());
    struct Case {
        rlim_t limit;
        bool rekey;
    };
    for (const Case& c : {Case{size + 8192, false}, Case{size / 2, true}, Case{size / 2, false}}) {
        const int exitCode = inChild([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limit = {c.limit, c.limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            TestDb db(path, kKey);
            const int rc = c.rekey ? sqlite3_rekey(db.handle(), "new", 3)
                                   : db.exec("INSERT INTO t(v) SELECT v || v || v FROM t");
            return rc == SQLITE_OK ? 0 : 1;
        });
        EXPECT_EQ(exitCode, 1) << c.limit;
        EXPECT_FALSE(fileExists(path + "-rekey")) << c.limit;
        TestDb db(path, kKey);
        EXPECT_EQ(db.number("SELECT count(*) FROM t"), 200) << c.limit;
        EXPECT_EQ(db.text("PRAGMA integrity_check"), "ok") << c.limit;
    }
}

// A kill mid-transaction in the journal modes that keep the journal file, with
// incremental vacuum shrinking the database: keys that do not open it come
// first and must not roll back; the key then finds the last commit.
TEST_F(CodecEdgeTest, KilledTransactionRollsBackInTruncateAndPersistModes) {
    for (const char* mode : {"TRUNCATE", "PERSIST"}) {
        const std::string file = dir.file(std::string("mode-") + mode + ".db");
        {
            TestDb db(file, kKey);
            db.exec("PRAGMA auto_vacuum=INCREMENTAL");
            db.exec(std::string("PRAGMA journal_mode=") + mode);
            fillRows(db, 300, kMarker);
            db.exec("DELETE FROM t WHERE id > 100");
            db.exec("PRAGMA incremental_vacuum(5)");
            fillRows(db, 50, kMarker);
        }
        const int exitCode = inChild([&] {
            TestDb db(file, kKey);
            db.exec(std::string("PRAGMA journal_mode=") + mode);
            db.exec("PRAGMA cache_size=5");
            db.exec("BEGIN");
            db.exec("DELETE FROM t WHERE id % 2 = 0");
            db.exec("PRAGMA incremental_vacuum");
            db.exec("INSERT INTO t(v) SELECT v || v FROM t");
            ::_exit(db.rc() == SQLITE_OK ? 0 : 1);
            return 1;
        });
        ASSERT_EQ(exitCode, 0) << mode;
        for (const std::string& key : {std::string(), kOtherKey}) {
            TestDb db(file, key);
            db.text("SELECT count(*) FROM t");
            EXPECT_EQ(db.rc(), SQLITE_NOTADB);
        }
        TestDb db(file, kKey);
        EXPECT_EQ(db.number("SELECT count(*) FROM t"), 150) << mode;
        EXPECT_EQ(db.text("PRAGMA integrity_check"), "ok") << mode;
    }
}

} // namespace
