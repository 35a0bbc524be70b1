// The copy an interrupted re-key leaves beside a database ("<db>-rekey") is
// put back only when it opens with its key: a complete copy whose body is not
// a database is set aside and the live file is kept; a copy under another key
// waits for that key.
#include "CodecFiles.h"
#include "CodecTestDb.h"
#include "TestSupport.h"
#include "log/PlatformLog.h"

#include <gtest/gtest.h>

#include <random>

using codectest::TestDb;
using codectest::fileBytes;
using codectest::fileExists;
using codectest::fillRows;
using testsupport::CodecFiles::rekeyCopyOf;

namespace {

const std::string kLiveKey = "rekey-copy-live";
const std::string kOldKey = "rekey-copy-old";

std::string randomBytes(size_t size) {
    std::mt19937 random(58);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

class RekeyCopyTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::string path = dir.file("player.db");
    std::string copyPath = path + "-rekey";

    // A database of `rows` rows under `key`, as a file's bytes.
    std::string database(const std::string& key, int rows, const std::string& marker) {
        const std::string file = dir.file("made-" + marker + ".db");
        {
            TestDb db(file, key);
            fillRows(db, rows, marker);
        }
        return fileBytes(file);
    }

    long long rowsWith(const std::string& key) {
        TestDb db(path, key);
        return db.number("SELECT count(*) FROM t");
    }
};

struct BadCopy {
    const char* name;
    std::string (*body)(const std::string& live);
};

void PrintTo(const BadCopy& copy, std::ostream* out) { *out << copy.name; }

class RekeyGarbageCopyTest : public RekeyCopyTest, public ::testing::WithParamInterface<BadCopy> {};

TEST_P(RekeyGarbageCopyTest, IsSetAsideAndTheLiveFileKept) {
    const std::string live = database(kLiveKey, 120, "live");
    ASSERT_TRUE(testsupport::writeFile(path, live));
    const std::string copy = rekeyCopyOf(GetParam().body(live));
    ASSERT_TRUE(testsupport::writeFile(copyPath, copy));

    platform::LogCapture log;
    EXPECT_EQ(rowsWith(kLiveKey), 120);
    EXPECT_EQ(fileBytes(path), live);
    EXPECT_FALSE(fileExists(copyPath));
    EXPECT_EQ(fileBytes(copyPath + ".unreadable.1"), copy);
    EXPECT_TRUE(log.contains("kept as " + copyPath + ".unreadable.1"));
    // A second bad copy takes the next name.
    ASSERT_TRUE(testsupport::writeFile(copyPath, copy));
    EXPECT_EQ(rowsWith(kLiveKey), 120);
    EXPECT_TRUE(fileExists(copyPath + ".unreadable.2"));
}

INSTANTIATE_TEST_SUITE_P(
    Copies, RekeyGarbageCopyTest,
    ::testing::Values(BadCopy{"RandomBytes", [](const std::string& live) { return randomBytes(live.size()); }},
                      BadCopy{"Zeros", [](const std::string& live) { return std::string(live.size(), '\0'); }},
                      BadCopy{"TooShort", [](const std::string&) { return randomBytes(100); }},
                      BadCopy{"PlainMagicThenGarbage",
                              [](const std::string& live) {
                                  return std::string("SQLite format 3\0", 16) + randomBytes(live.size() - 16);
                              }}),
    [](const ::testing::TestParamInfo<BadCopy>& info) { return std::string(info.param.name); });

// A genuine copy under the old key with a live file half rewritten: another
// key changes nothing, the old key puts the copy back.
TEST_F(RekeyCopyTest, ACopyUnderAnotherKeyWaitsForItsKey) {
    const std::string old = database(kOldKey, 80, "old");
    const std::string rewritten = database(kLiveKey, 80, "new");
    ASSERT_EQ(old.size(), rewritten.size());
    std::string live = rewritten.substr(0, rewritten.size() / 2) + old.substr(old.size() / 2);
    ASSERT_TRUE(testsupport::writeFile(path, live));
    ASSERT_TRUE(testsupport::writeFile(copyPath, rekeyCopyOf(old)));

    {
        TestDb db(path, kLiveKey);
        db.number("SELECT count(*) FROM t");
        EXPECT_EQ(db.rc(), SQLITE_NOTADB);
    }
    EXPECT_EQ(fileBytes(path), live);
    EXPECT_TRUE(fileExists(copyPath));

    TestDb db(path, kOldKey);
    EXPECT_EQ(db.number("SELECT count(*) FROM t WHERE v LIKE 'old-%'"), 80);
    EXPECT_EQ(db.text("PRAGMA integrity_check"), "ok");
    EXPECT_FALSE(fileExists(copyPath));
}

// A copy of a plain file needs no key: any connection puts it back.
TEST_F(RekeyCopyTest, APlainCopyIsPutBackWhateverTheKey) {
    const std::string plain = database("", 50, "plain");
    ASSERT_TRUE(testsupport::writeFile(path, database(kLiveKey, 50, "half")));
    ASSERT_TRUE(testsupport::writeFile(copyPath, rekeyCopyOf(plain)));
    {
        TestDb keyed(path, kLiveKey);
        keyed.number("SELECT count(*) FROM t");
    }
    EXPECT_FALSE(fileExists(copyPath));
    EXPECT_EQ(fileBytes(path), plain);
    EXPECT_EQ(rowsWith(""), 50);
}

} // namespace
