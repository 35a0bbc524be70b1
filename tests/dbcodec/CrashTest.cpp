// Crash safety: a child process is killed with SIGKILL at chosen file writes
// while it commits transactions or re-keys, in rollback and WAL mode. Then the
// file is opened with wrong keys first and the right key last: the wrong keys
// must touch nothing, and the right key finds every committed row.
#include "CodecTestDb.h"
#include "FileKillSwitch.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstring>
#include <set>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

using codectest::TestDb;
using codectest::fileExists;
using codectest::fillRows;

namespace {

const std::string kKey = "crash-test-key-A";
const std::string kNewKey = "crash-test-key-B";
const std::string kWrongKey = "crash-test-key-C";
constexpr int kRows = 300;

namespace killswitch = testsupport::FileKillSwitch;

// The committed transactions of the write work, in order.
const std::vector<std::string> kTransactions = {
    "BEGIN; UPDATE t SET v = v || '-one';"
    "INSERT INTO t(v) SELECT 'added-' || id || substr(v, 1, 120) FROM t WHERE id <= 200; COMMIT;",
    "BEGIN; DELETE FROM t WHERE id % 3 = 0; UPDATE t SET v = 'two' WHERE id % 5 = 0; COMMIT;",
    "BEGIN; INSERT INTO t(v) SELECT v || v FROM t WHERE id % 2 = 1; COMMIT;",
};

// Condenses the table into one string: row count, sum of ids, total text length and the greatest
// text. The starting table begins with 300/45150.0. total() gives 0.0 instead of NULL for an empty
// table, so the joined string is not lost.
const char* const kFingerprint =
    "SELECT count(*) || '/' || total(id) || '/' || total(length(v)) || '/' || hex(max(v)) FROM t";

enum class Work { Writes, Rekey };

struct CrashCase {
    const char* name;
    bool wal;
    Work work;
};

// A plain write() to the pipe has no buffer in the process, so a note already sent survives
// SIGKILL.
void report(int fd, char note) {
    const ssize_t written = ::write(fd, &note, 1);
    (void)written;
}

// Runs in the child; never returns.
[[noreturn]] void runChild(const std::string& path, const CrashCase& c, long killAt, int fd) {
    // Installed before the connection opens, so that file writes from the opening onwards can be
    // chosen as kill points.
    killswitch::install(killAt);
    {
        // This block closes the database before the count is taken, so writes made on closing,
        // such as a WAL checkpoint, are counted too.
        TestDb db(path, kKey);
        // Checkpoints every 16 pages, so that kills can also land in the middle of one.
        if (c.wal)
            db.exec("PRAGMA wal_autocheckpoint=16");
        if (c.work == Work::Writes) {
            for (const std::string& sql : kTransactions) {
                if (db.exec(sql) != SQLITE_OK)
                    ::_exit(3);
                // Sent only after the commit has returned. A kill between the two leaves one more
                // commit in the file than the parent hears of, which checkWrites allows for.
                report(fd, 'c');
            }
        } else {
            if (sqlite3_rekey(db.handle(), kNewKey.data(), static_cast<int>(kNewKey.size())) !=
                SQLITE_OK)
                ::_exit(3);
            // Tells the parent that the re-key has returned, apart from the insert that follows. A
            // complete re-key run thus sends two notes.
            report(fd, 'r');
            if (db.exec("INSERT INTO t(v) VALUES('after rekey')") != SQLITE_OK)
                ::_exit(3);
            report(fd, 'c');
        }
    }
    const long events = killswitch::count();
    const ssize_t written = ::write(fd, &events, sizeof events);
    (void)written;
    ::_exit(0);
}

// What the parent learns of one child. `events` stays 0 unless the child exited with 0, and
// `exitCode` stays -1 for a killed one.
struct ChildResult {
    bool killed = false;
    int exitCode = -1;
    int notes = 0;
    long events = 0;
};

ChildResult runInChild(const std::string& path, const CrashCase& c, long killAt) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // Never returns, so the child cannot run on into the parent's code or the test framework.
        runChild(path, c, killAt, fds[1]);
    }
    ::close(fds[1]);
    // Reads until end of file, which comes once the child is gone because the parent has closed
    // its own write end. Doing this before waitpid() means the child cannot block on a full pipe.
    std::string received;
    char buffer[64];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        received.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ChildResult result;
    result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    for (char note : received) {
        if (note != 'c' && note != 'r')
            break;
        ++result.notes;
    }
    // After a normal exit the raw count follows the notes. With three notes and an 8-byte long, 11
    // bytes have arrived and the count begins at offset 3; memcpy copes with that unaligned
    // position.
    if (result.exitCode == 0 && received.size() >= sizeof(long) + static_cast<size_t>(result.notes))
        std::memcpy(&result.events, received.data() + result.notes, sizeof(long));
    return result;
}

// Fingerprints after 0, 1, 2 ... committed transactions, from a plain copy.
std::vector<std::string> expectedFingerprints(const std::string& path) {
    TestDb db(path);
    fillRows(db, kRows, "row");
    // The index is the number of commits: prints[0] is the filled table and prints[3] the state
    // after all three transactions. The rows match those of prepare(), or no comparison would
    // hold.
    std::vector<std::string> prints = {db.text(kFingerprint)};
    for (const std::string& sql : kTransactions) {
        db.exec(sql);
        prints.push_back(db.text(kFingerprint));
    }
    return prints;
}

// True when the key reads the table; statements with a key that does not
// open the file fail as "not a database".
bool opensWith(const std::string& path, const std::string& key) {
    TestDb db(path, key);
    db.text("SELECT count(*) FROM t");
    // Any other code, such as a busy or corrupt database, fails the test rather than passing for a
    // wrong key.
    EXPECT_TRUE(db.rc() == SQLITE_OK || db.rc() == SQLITE_NOTADB) << db.rc();
    return db.rc() == SQLITE_OK;
}

class CrashTest : public ::testing::TestWithParam<CrashCase> {
protected:
    testsupport::TempDir dir;

    void prepare(const std::string& path) {
        // Side files left by the previous kill must go too, or SQLite could apply an old journal
        // or WAL to the new database.
        for (const char* suffix : {"", "-journal", "-wal", "-shm", "-rekey"})
            ::unlink((path + suffix).c_str());
        TestDb db(path, kKey);
        // WAL mode is recorded in the database file, so the child finds it without setting it
        // again.
        if (GetParam().wal) {
            ASSERT_EQ(db.text("PRAGMA journal_mode=WAL"), "wal");
        }
        fillRows(db, kRows, "row");
        ASSERT_EQ(db.rc(), SQLITE_OK);
    }

    std::vector<long> killPoints(long events) {
        // The set sorts the points and drops duplicates. Ten events give 1, 2, 4, 6, 8, 9, 10;
        // with three, events / 5 is 0 and is filtered out below, leaving 1, 2, 3.
        std::set<long> points = {1, 2, events / 5, 2 * events / 5, 3 * events / 5,
                                 4 * events / 5, events - 1, events};
        std::vector<long> out;
        for (long point : points)
            if (point >= 1 && point <= events)
                out.push_back(point);
        return out;
    }

    void checkWrites(const std::string& path, const ChildResult& child,
                     const std::vector<std::string>& prints, long point) {
        TestDb db(path, kKey);
        EXPECT_EQ(db.text("PRAGMA integrity_check"), "ok") << "kill at " << point;
        const std::string print = db.text(kFingerprint);
        const size_t done = static_cast<size_t>(child.notes);
        const bool atDone = print == prints[done];
        // The bound matters when all three commits were noted and the kill came while closing:
        // prints[4] does not exist.
        const bool atNext = done + 1 < prints.size() && print == prints[done + 1];
        EXPECT_TRUE(atDone || atNext) << "kill at " << point << " after " << done
                                      << " commits: " << print;
    }

    void checkRekey(const std::string& path, const ChildResult& child, long point) {
        const bool oldOpens = opensWith(path, kKey);
        const bool newOpens = opensWith(path, kNewKey);
        // Exactly one key may open the file: both failing would mean lost data, both working a
        // file not tied to one key.
        EXPECT_NE(oldOpens, newOpens) << "kill at " << point;
        if (child.notes >= 1) {
            EXPECT_TRUE(newOpens) << "kill at " << point;
        }
        EXPECT_FALSE(fileExists(path + "-rekey")) << "kill at " << point;
        TestDb db(path, newOpens ? kNewKey : kKey);
        EXPECT_EQ(db.text("PRAGMA integrity_check"), "ok") << "kill at " << point;
        const long long rows = db.number("SELECT count(*) FROM t");
        if (child.notes >= 2) {
            // Two notes mean the insert after the re-key was committed, so 301 rows are required.
            EXPECT_EQ(rows, kRows + 1) << "kill at " << point;
        } else if (oldOpens) {
            EXPECT_EQ(rows, kRows) << "kill at " << point;
        } else {
            // The new key works but the insert was not confirmed: the kill may have come before
            // its commit or just before its note, so 300 and 301 are both right.
            EXPECT_TRUE(rows == kRows || rows == kRows + 1) << "kill at " << point;
        }
    }
};

TEST_P(CrashTest, KilledChildLeavesOneKeyAndEveryCommittedRow) {
    const CrashCase& c = GetParam();
    const std::string path = dir.file("crash.db");
    const std::vector<std::string> prints = expectedFingerprints(dir.file("expected.db"));

    prepare(path);
    // LONG_MAX is out of reach, so this run finishes and reports how many events the work takes.
    // The kill points are derived from that number.
    const ChildResult dry = runInChild(path, c, LONG_MAX);
    ASSERT_EQ(dry.exitCode, 0);
    ASSERT_GT(dry.events, 2);

    for (long point : killPoints(dry.events)) {
        // Starts each run from the same state, so that its writes follow the dry run and the
        // chosen point is reached.
        prepare(path);
        const ChildResult child = runInChild(path, c, point);
        ASSERT_TRUE(child.killed) << "kill at " << point << " exit " << child.exitCode;
        // Wrong keys first: they must fail without touching journal or WAL.
        EXPECT_FALSE(opensWith(path, "")) << "kill at " << point;
        EXPECT_FALSE(opensWith(path, kWrongKey)) << "kill at " << point;
        // Only here is the new key certainly wrong; after an interrupted re-key it may be the one
        // that opens the file.
        if (c.work == Work::Writes) {
            EXPECT_FALSE(opensWith(path, kNewKey)) << "kill at " << point;
            checkWrites(path, child, prints, point);
        } else {
            checkRekey(path, child, point);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Crashes, CrashTest,
                         ::testing::Values(CrashCase{"WritesRollback", false, Work::Writes},
                                           CrashCase{"WritesWal", true, Work::Writes},
                                           CrashCase{"RekeyRollback", false, Work::Rekey},
                                           CrashCase{"RekeyWal", true, Work::Rekey}),
                         [](const ::testing::TestParamInfo<CrashCase>& info) {
                             return info.param.name;
                         });

} // namespace
