// The keyed connection on real files in a temporary writable folder: the
// open-and-key procedure with its key order, re-key for a new account,
// statements and rows, backup and restore, and the upload copy.
#include "CodecFiles.h"
#include "DeviceFolderTest.h"
#include "data/DBTool.h"
#include "dbcodec/DbCodec.h"
#include "data/GameGlobal.h"
#include "data/GameSettings.h"
#include "TestSupport.h"
#include "engine/UserDefault.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <vector>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

bool exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// Opens a file with a key outside DBTool; true when the user table reads.
bool opensWith(const std::string& path, const std::string& key) {
    // A wrong key is not noticed by sqlite3_open or sqlite3_key; it shows at the first read, which
    // is why the result comes from the SELECT. An empty key skips sqlite3_key and so asks whether
    // the file is plain. A file without a user table also gives false.
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    if (!key.empty())
        sqlite3_key(db, key.data(), static_cast<int>(key.size()));
    const int rc = sqlite3_exec(db, "SELECT count(*) FROM user", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

// Tests start with the device id device-0001. One that needs another id assigns deviceId before
// the open that should use it.
class DBToolTest : public testsupport::DeviceFolderTest {
protected:
    DBToolTest() : DeviceFolderTest("device-0001") {}

    // An empty result means that no account code is stored.
    std::string uniKey() const {
        return engine::UserDefault::getInstance()->getStringForKey("uniKey", "");
    }
    void copyPackage(const std::string& asset, const std::string& name) {
        // A failed ASSERT leaves this helper but not the test that called it, which goes on to its
        // own checks.
        ASSERT_TRUE(writeFile(path(name), readFile(testsupport::assetsDir() + "/" + asset)));
    }
    // A user database keyed with `key`, holding one account row.
    void makeUserDb(const std::string& key) {
        // The results are not checked here; a file that was not made shows up later as a uid other
        // than 7. An empty key gives a plain file, which the PlainCopy case below uses. The file
        // must not exist yet under another key, or the CREATE fails.
        sqlite3* db = nullptr;
        sqlite3_open(path(DB_USER).c_str(), &db);
        sqlite3_key(db, key.data(), static_cast<int>(key.size()));
        sqlite3_exec(db, "CREATE TABLE user(uid INTEGER, uniqueno TEXT); INSERT INTO user VALUES(7, 'x')",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // getDataCount returns a value read from the result, not the number of rows: the single row of
    // makeUserDb gives 7. No row, or a file that cannot be read, gives 0.
    int userUid(DBTool& tool) { return tool.getDataCount("select uid from user"); }
};

TEST_F(DBToolTest, PackageCopyMovesToTheDeviceKey) {
    copyPackage("USER.db", DB_USER);
    DBTool tool;
    tool.initDB(DB_USER);
    EXPECT_TRUE(tool.tableIsExist("user"));
    // The connection is closed before the file is probed with other keys, so the probe sees the
    // finished file and meets no lock.
    tool.closeDB();
    EXPECT_TRUE(opensWith(path(DB_USER), builtKey(deviceId)));
    EXPECT_FALSE(opensWith(path(DB_USER), password()));
    // Moving to the device key stores no account code.
    EXPECT_EQ(uniKey(), "");
}

// Trace callback for SQLITE_TRACE_STMT, where the third argument is the statement and the context
// is the list to fill. The text belongs to the statement, so it is copied into a string.
int recordStatement(unsigned, void* seen, void* stmt, void*) {
    if (const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)))
        static_cast<std::vector<std::string>*>(seen)->push_back(sql);
    return 0;
}

TEST_F(DBToolTest, AFileThatCarriesItsTargetKeyIsNotReKeyed) {
    makeUserDb(builtKey(deviceId));
    DBTool tool;
    // The first open supplies the connection that the trace is attached to; the start under test
    // is the openDBandReKey call after it.
    tool.initDB(DB_USER);
    std::vector<std::string> seen;
    sqlite3_trace_v2(tool.connection(), SQLITE_TRACE_STMT, recordStatement, &seen);
    tool.openDBandReKey(path(DB_USER), DB_USER);  // a start that finds the device key
    // The test takes BEGIN EXCLUSIVE as the mark of a re-key.
    for (const std::string& sql : seen) EXPECT_EQ(sql.find("BEGIN EXCLUSIVE"), std::string::npos) << sql;
    EXPECT_EQ(userUid(tool), 7);
    tool.closeDB();
    EXPECT_TRUE(opensWith(path(DB_USER), builtKey(deviceId)));
}

// The keys a tool needs to open and write the user database as the game does.
TEST_F(DBToolTest, TheUserKeysAreTheDeviceKeyAndTheTargetKeyOfTheStoredCode) {
    // With no account code stored, the device key is also the target key.
    DBTool::UserKeys keys = DBTool::userKeys();
    EXPECT_EQ(keys.device, deviceId);
    EXPECT_EQ(keys.deviceKey, builtKey(deviceId));
    EXPECT_EQ(keys.targetKey, builtKey(deviceId));
    // A stored code changes the target key and leaves the device key alone. The keys are worked
    // out again on each call, so the new setting counts at once.
    engine::UserDefault::getInstance()->setStringForKey("uniKey", "account-42");
    keys = DBTool::userKeys();
    EXPECT_EQ(keys.deviceKey, builtKey(deviceId));
    EXPECT_EQ(keys.targetKey, builtKey("account-42"));
    EXPECT_FALSE(keys.codeTooLong);
    // A code of 90 characters gives a key that is too long. It is flagged, and the target falls
    // back to the device key instead of using a shortened code.
    engine::UserDefault::getInstance()->setStringForKey("uniKey", std::string(90, 'c'));
    keys = DBTool::userKeys();
    EXPECT_TRUE(keys.codeTooLong);
    EXPECT_EQ(keys.targetKey, builtKey(deviceId));
    // Without a device id both keys are empty, even though a code is still stored.
    deviceId.clear();
    keys = DBTool::userKeys();
    EXPECT_TRUE(keys.deviceKey.empty());
    EXPECT_TRUE(keys.targetKey.empty());
}

// Follows one file through a sign-in and the start after it. The re-key has to store the code
// under "uniKey", because the next start builds the target key from that setting.
TEST_F(DBToolTest, SignInMovesToTheAccountKeyAndTheNextStartFindsIt) {
    makeUserDb(builtKey(deviceId));
    {
        DBTool tool;
        tool.initDB(DB_USER);
        ASSERT_TRUE(tool.setDataBaseRekey("account-42", true));
        EXPECT_EQ(uniKey(), "account-42");
        EXPECT_EQ(userUid(tool), 7);  // the open connection goes on working
        tool.closeDB();
    }
    // The account key replaces the earlier keys; neither the device key nor the package password
    // opens the file afterwards.
    EXPECT_TRUE(opensWith(path(DB_USER), builtKey("account-42")));
    EXPECT_FALSE(opensWith(path(DB_USER), builtKey(deviceId)));
    EXPECT_FALSE(opensWith(path(DB_USER), password()));

    // Next start: the device key and the password fail, the target key opens.
    DBTool tool;
    tool.initDB(DB_USER);
    EXPECT_EQ(userUid(tool), 7);
    tool.closeDB();
    EXPECT_TRUE(opensWith(path(DB_USER), builtKey("account-42")));
}

// A re-key cut short after the file took the new account key but before
// "uniKey" was written: the pending code still opens it at the next start.
TEST_F(DBToolTest, ReKeyCutShortBeforeTheSettingIsWrittenStillOpens) {
    makeUserDb(builtKey("account-new"));
    engine::UserDefault::getInstance()->setStringForKey("uniKey", "account-old");
    engine::UserDefault::getInstance()->setStringForKey("uniKeyPending", "account-new");
    DBTool tool;
    tool.initDB(DB_USER);
    EXPECT_EQ(userUid(tool), 7);
    // The pending code proved to be the file's key, so it becomes the stored code and the pending
    // entry is cleared.
    EXPECT_EQ(uniKey(), "account-new");
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("uniKeyPending", ""), "");
    tool.closeDB();
    EXPECT_TRUE(opensWith(path(DB_USER), builtKey("account-new")));
}

// The reverse of the case above, with the same two settings but the file still under the old key.
// The key that opens the file decides which code survives, and the pending one is dropped.
TEST_F(DBToolTest, ReKeyCutShortBeforeTheFileChangedKeepsTheOldKey) {
    makeUserDb(builtKey("account-old"));
    engine::UserDefault::getInstance()->setStringForKey("uniKey", "account-old");
    engine::UserDefault::getInstance()->setStringForKey("uniKeyPending", "account-new");
    DBTool tool;
    tool.initDB(DB_USER);
    EXPECT_EQ(userUid(tool), 7);
    EXPECT_EQ(uniKey(), "account-old");
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("uniKeyPending", ""), "");
}

TEST_F(DBToolTest, RekeyWithTheSameCodeKeepsTheKey) {
    makeUserDb(builtKey(deviceId));
    DBTool tool;
    tool.initDB(DB_USER);
    ASSERT_TRUE(tool.setDataBaseRekey("account-42", true));
    // The second call asks for the key the file already has; it must report success and leave the
    // file readable.
    ASSERT_TRUE(tool.setDataBaseRekey("account-42", true));
    EXPECT_EQ(userUid(tool), 7);
    tool.closeDB();
    EXPECT_TRUE(opensWith(path(DB_USER), builtKey("account-42")));
}

TEST_F(DBToolTest, RekeyOfAClosedObjectReopensFirst) {
    makeUserDb(builtKey(deviceId));
    DBTool tool;
    tool.initDB(DB_USER);
    tool.closeDB();
    // The object still knows its file after closeDB, so the re-key can open it again, and the
    // connection stays usable afterwards.
    ASSERT_TRUE(tool.setDataBaseRekey("account-7", false));
    EXPECT_EQ(userUid(tool), 7);
    tool.closeDB();
    EXPECT_TRUE(opensWith(path(DB_USER), builtKey("account-7")));
}

TEST_F(DBToolTest, DownloadedBackupOpensWithThePasswordAndMovesToTheAccountKey) {
    makeUserDb(password());
    // A stored code together with a file under the password is the state after a download. One
    // initDB takes the file straight to the account key, not to the device key.
    engine::UserDefault::getInstance()->setStringForKey("uniKey", "restored-code");
    DBTool tool;
    tool.initDB(DB_USER);
    EXPECT_EQ(userUid(tool), 7);
    tool.closeDB();
    EXPECT_TRUE(opensWith(path(DB_USER), builtKey("restored-code")));
    EXPECT_FALSE(opensWith(path(DB_USER), password()));
}

TEST_F(DBToolTest, WithoutDeviceIdTheUserDatabaseKeepsThePassword) {
    // No device key can be built from an empty id, so the file has no key to move to and stays
    // under the password.
    deviceId = "";
    copyPackage("USER.db", DB_USER);
    DBTool tool;
    tool.initDB(DB_USER);
    EXPECT_TRUE(tool.tableIsExist("user"));
    tool.closeDB();
    EXPECT_TRUE(opensWith(path(DB_USER), password()));
}

TEST_F(DBToolTest, GameDatabaseOpensWithThePassword) {
    copyPackage("GAME.db", DB_GAME);
    DBTool tool;
    tool.initDB(DB_GAME);
    EXPECT_TRUE(tool.tableIsExist("game_version"));
    EXPECT_EQ(tool.resultCode(), SQLITE_OK);
    tool.closeDB();
}

// No known key opens the file: it is kept aside under a new number each
// time, never overwritten, and the connection stays closed.
TEST_F(DBToolTest, AFileNoKnownKeyOpensIsKeptAsideAndNeverOverwritten) {
    std::vector<std::string> kept;
    // Each round can create its file afresh because the round before moved the old one aside.
    for (const char* key : {"somebody-elses-key", "another-unknown-key"}) {
        makeUserDb(key);
        // The bytes are taken before the open, so the comparison at the end covers whatever the
        // open did to the file.
        kept.push_back(readFile(path(DB_USER)));
        platform::LogCapture log;
        DBTool tool;
        tool.initDB(DB_USER);
        EXPECT_TRUE(log.contains("no known key opens"));
        EXPECT_FALSE(tool.tableIsExist("user"));
        // The write must fail on the closed connection and must not create a new database in place
        // of the one set aside.
        tool.insertData("insert into user values(1, 'y')");
        EXPECT_NE(tool.resultCode(), SQLITE_OK);
        tool.closeDB();
        EXPECT_FALSE(exists(path(DB_USER)));
    }
    // The first file keeps number 1 and its bytes after the second round; the second file takes
    // number 2.
    EXPECT_EQ(readFile(path("USER.db.unreadable.1")), kept[0]);
    EXPECT_EQ(readFile(path("USER.db.unreadable.2")), kept[1]);
}

// A file keyed with a device id that only a damaged settings copy still
// holds (the unnumbered copy of earlier builds or a numbered one) opens and
// moves to the current device key.
class DBToolEarlierIdTest : public DBToolTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DBToolEarlierIdTest, AnIdOfADamagedSettingsCopyStillOpensTheFile) {
    makeUserDb(builtKey("old-device-id"));
    // The text stops after "x": and is not valid JSON, so the id has to be recovered from a
    // document that does not parse as a whole.
    ASSERT_TRUE(writeFile(path(std::string("UserDefault.json") + GetParam()),
                          "{\"isShowPt\":\"true\",\"udid\":\"old-device-id\",\"x\":"));
    DBTool tool;
    tool.initDB(DB_USER);
    EXPECT_EQ(userUid(tool), 7);
    tool.closeDB();
    EXPECT_TRUE(opensWith(path(DB_USER), builtKey(deviceId)));
    // Opening with a recovered key counts as success, so nothing is set aside.
    EXPECT_FALSE(exists(path("USER.db.unreadable.1")));
}

INSTANTIATE_TEST_SUITE_P(Copies, DBToolEarlierIdTest, ::testing::Values(".corrupt", ".corrupt.2"),
                         [](const auto& info) {
                             // Test names may not contain dots, so the suffix is mapped to a word.
                             // The parameter is turned into a string because comparing two const
                             // char* values would compare addresses.
                             return std::string(info.param) == ".corrupt" ? "EarlierBuild" : "Numbered";
                         });

TEST_F(DBToolTest, AnAccountCodeOfADamagedSettingsCopyOpensTheFileAndIsNamedAgain) {
    makeUserDb(builtKey("account-9"));
    // Valid JSON this time, but udid is a number. The account code is still usable: it opens the
    // file, is stored as "uniKey" again, and the file stays under the account key.
    ASSERT_TRUE(writeFile(path("UserDefault.json.corrupt.1"), "{\"uniKey\":\"account-9\",\"udid\":5}"));
    DBTool tool;
    tool.initDB(DB_USER);
    EXPECT_EQ(userUid(tool), 7);
    EXPECT_EQ(uniKey(), "account-9");
    tool.closeDB();
    EXPECT_TRUE(opensWith(path(DB_USER), builtKey("account-9")));
}

// With no key for the file, the last backup copy (the upload copy keyed with
// the password, or a plain one) takes its place under the device key.
class DBToolBackupTakesOverTest : public DBToolTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DBToolBackupTakesOverTest, TheLastBackupCopyTakesThePlaceOfAnUnreadableFile) {
    const bool keyedCopy = GetParam();
    // makeUserDb writes to the user database path, so the backup is made there first and renamed;
    // the file with the unknown key then takes the free path.
    makeUserDb(keyedCopy ? password() : "");
    ASSERT_EQ(std::rename(path(DB_USER).c_str(), path("USER.bak").c_str()), 0);
    makeUserDb("somebody-elses-key");
    const std::string unreadable = readFile(path(DB_USER));
    DBTool tool;
    tool.initDB(DB_USER);
    EXPECT_EQ(userUid(tool), 7);
    tool.closeDB();
    // The content comes from the backup, but the file ends under the device key whether the backup
    // was keyed or plain.
    EXPECT_TRUE(opensWith(path(DB_USER), builtKey(deviceId)));
    EXPECT_EQ(readFile(path("USER.db.unreadable.1")), unreadable);
}

INSTANTIATE_TEST_SUITE_P(Copies, DBToolBackupTakesOverTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "UploadCopy" : "PlainCopy"); });

// A re-key from the password to the device key cut short after page 1: the
// device key, tried first, leaves the copy alone; the password puts it back
// and the file moves to the device key again.
TEST_F(DBToolTest, AReKeyCutShortIsPutBackByTheKeyOfItsCopy) {
    makeUserDb(password());
    // The bytes under the password serve twice: as the pages the re-key did not reach and as the
    // content of the copy.
    const std::string before = readFile(path(DB_USER));
    {
        sqlite3* db = nullptr;
        sqlite3_open(path(DB_USER).c_str(), &db);
        sqlite3_key(db, password().data(), static_cast<int>(password().size()));
        const std::string key = builtKey(deviceId);
        ASSERT_EQ(sqlite3_rekey(db, key.data(), static_cast<int>(key.size())), SQLITE_OK);
        sqlite3_close(db);
    }
    std::string live = readFile(path(DB_USER));
    // Equal sizes are needed for the splice below to keep the pages at their offsets.
    ASSERT_EQ(live.size(), before.size());
    // The first 4096 bytes stay under the device key and the rest goes back to the password, so
    // neither key can read the whole file.
    live.replace(4096, std::string::npos, before.substr(4096));
    ASSERT_TRUE(writeFile(path(DB_USER), live));
    ASSERT_TRUE(writeFile(path("USER.db-rekey"), testsupport::CodecFiles::rekeyCopyOf(before)));
    DBTool tool;
    tool.initDB(DB_USER);
    EXPECT_EQ(userUid(tool), 7);
    tool.closeDB();
    // Once put back, the copy has to go, or a later open would find it again.
    EXPECT_FALSE(exists(path("USER.db-rekey")));
    EXPECT_TRUE(opensWith(path(DB_USER), builtKey(deviceId)));
}

// A complete-looking copy whose body is no database never takes the player's
// place: the player's file is used as it is and the copy kept aside.
TEST_F(DBToolTest, AReKeyCopyThatIsNoDatabaseLeavesThePlayersFile) {
    makeUserDb(builtKey(deviceId));
    const std::string player = readFile(path(DB_USER));
    // The 8192 bytes are the same value throughout, so the copy has the outer form of a re-key
    // copy around a body that does not open.
    const std::string copy = testsupport::CodecFiles::rekeyCopyOf(std::string(8192, '\x5a'));
    ASSERT_TRUE(writeFile(path("USER.db-rekey"), copy));
    DBTool tool;
    tool.initDB(DB_USER);
    EXPECT_EQ(userUid(tool), 7);
    tool.closeDB();
    // The file already has its target key, so a correct open leaves it unchanged to the byte.
    EXPECT_EQ(readFile(path(DB_USER)), player);
    EXPECT_FALSE(exists(path("USER.db.unreadable.1")));
    EXPECT_EQ(readFile(path("USER.db-rekey.unreadable.1")), copy);
}

// A file no known key opens goes aside with the copy of its interrupted
// re-key, which would otherwise wait beside the next file.
TEST_F(DBToolTest, AnUnreadableFileGoesAsideWithItsReKeyCopy) {
    makeUserDb("somebody-elses-key");
    const std::string copy = testsupport::CodecFiles::rekeyCopyOf(readFile(path(DB_USER)));
    ASSERT_TRUE(writeFile(path("USER.db-rekey"), copy));
    DBTool tool;
    tool.initDB(DB_USER);
    tool.closeDB();
    EXPECT_FALSE(exists(path("USER.db-rekey")));
    // The suffix comes after the number, so the pair keeps the "<db>-rekey" naming and the copy
    // still stands beside the file it belongs to.
    EXPECT_EQ(readFile(path("USER.db.unreadable.1-rekey")), copy);
}

TEST_F(DBToolTest, AFailedMoveKeepsTheWorkingKey) {
    makeUserDb(builtKey(deviceId));
    // The stored code makes the target key differ from the file's key, so initDB has a reason to
    // re-key.
    engine::UserDefault::getInstance()->setStringForKey("uniKey", "account-1");
    sqlite3* reader = nullptr;
    sqlite3_open(path(DB_USER).c_str(), &reader);
    const std::string key = builtKey(deviceId);
    sqlite3_key(reader, key.data(), static_cast<int>(key.size()));
    // BEGIN alone takes no lock; the SELECT does. The open transaction then holds its shared lock
    // while the tool tries to write.
    sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM user", nullptr, nullptr, nullptr);

    DBTool tool;
    tool.initDB(DB_USER);  // the re-key is refused while the reader is active
    EXPECT_EQ(userUid(tool), 7);
    tool.closeDB();
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    // The reader ends before the last check, which shows the file still under the device key and
    // not half moved to account-1.
    sqlite3_close(reader);
    EXPECT_TRUE(opensWith(path(DB_USER), builtKey(deviceId)));
}

struct TooLongCase {
    const char* name;
    size_t deviceLength;
    size_t codeLength;
};

class DBToolKeyLengthTest : public DBToolTest, public ::testing::WithParamInterface<TooLongCase> {};

// Covers both places where a key is built: the device id at the open and the account code at the
// re-key. A refusal at either must leave a working connection.
TEST_P(DBToolKeyLengthTest, CodesLongerThanTheKeyBufferAreRejected) {
    deviceId = std::string(GetParam().deviceLength, 'd');
    copyPackage("USER.db", DB_USER);
    platform::LogCapture log;
    DBTool tool;
    tool.initDB(DB_USER);
    EXPECT_TRUE(tool.tableIsExist("user"));
    // The expected outcome is worked out from the built key, not from the length of the id or the
    // name of the case, because builtKey decides how long the key gets. The limit itself still
    // fits.
    const bool deviceFits = builtKey(deviceId).size() <= DBTool::kMaxKeyLength;
    EXPECT_EQ(log.contains("device id too long"), !deviceFits);

    const std::string code(GetParam().codeLength, 'c');
    const bool codeFits = builtKey(code).size() <= DBTool::kMaxKeyLength;
    EXPECT_EQ(tool.setDataBaseRekey(code, true), codeFits);
    // A refused code must not be stored, or the next start would look for a key that was not set.
    EXPECT_EQ(uniKey(), codeFits ? code : "");
    EXPECT_TRUE(tool.tableIsExist("user"));
    tool.closeDB();
}

INSTANTIATE_TEST_SUITE_P(Lengths, DBToolKeyLengthTest,
                         ::testing::Values(TooLongCase{"BothFit", 81, 81},
                                           TooLongCase{"DeviceTooLong", 82, 10},
                                           TooLongCase{"CodeTooLong", 10, 82},
                                           TooLongCase{"BothHuge", 5000, 5000}),
                         [](const ::testing::TestParamInfo<TooLongCase>& info) {
                             return info.param.name;
                         });

// The device id and the account code both contain "secret", so one search covers the two. The
// password and the key piece are searched for separately.
TEST_F(DBToolTest, NoKeyOrAccountCodeIsEverLogged) {
    deviceId = "secret-device-id";
    copyPackage("USER.db", DB_USER);
    // Capturing starts before the first open, so the lines of the key trials are included.
    platform::LogCapture log;
    {
        DBTool tool;
        tool.initDB(DB_USER);
        tool.setDataBaseRekey("secret-account", true);
        tool.execBound("update user set uniqueno = ?", {"secret-account"});
        // This statement fails on purpose: an error is the likeliest place for a bound value to
        // slip into the log.
        tool.execBound("update nosuchtable set x = ?", {"secret-account"});
        tool.closeDB();
    }
    // The second start runs with a stored code and a file under the account key, which is another
    // path through the key order.
    DBTool again;
    again.initDB(DB_USER);
    again.closeDB();
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(password()), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(GameSettings::getInstance()->keyPiece()), std::string::npos);
    }
}

// Gives the statement tests an open scratch database with two rows, of which the first has a NULL
// note. The base is set up before the file is opened and torn down after it is closed.
class DBToolStatementTest : public DBToolTest {
protected:
    DBTool tool;
    void SetUp() override {
        DBToolTest::SetUp();
        tool.initDB("scratch.db");
        tool.createTable("create table item(id INTEGER, name TEXT, note TEXT)", "item");
        tool.insertData("insert into item values(1, 'a', NULL)");
        tool.insertData("insert into item values(2, 'b', 'x')");
    }
    void TearDown() override {
        tool.closeDB();
        DBToolTest::TearDown();
    }
};

TEST_F(DBToolStatementTest, RowsComeBackAsTextsWithNullAsNULL) {
    std::vector<Game_Result_Data> rows;
    EXPECT_EQ(tool.getDataInfo("select id, name, note from item order by id", rows), SQLITE_OK);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].columnCount, 3);
    EXPECT_EQ(rows[0].columnNames, (std::vector<std::string>{"id", "name", "note"}));
    EXPECT_EQ(rows[0].columnValues, (std::vector<std::string>{"1", "a", "NULL"}));
    EXPECT_EQ(rows[1].value(2), "x");
    // An index past the last column reads like a NULL instead of failing.
    EXPECT_EQ(rows[1].value(9), "NULL");

    // The list is appended to, never cleared.
    EXPECT_EQ(tool.getDataInfo("select id from item where id = 2", rows), SQLITE_OK);
    EXPECT_EQ(rows.size(), 3u);
    // A query that fails to prepare adds nothing to the list, so the size stays at 2 + 1 = 3.
    EXPECT_NE(tool.getDataInfo("select nope from item", rows), SQLITE_OK);
    EXPECT_EQ(rows.size(), 3u);

    // Two rows with ids 1 and 2 give 2, the value from the last row. NULL and an empty result both
    // give 0, so a caller cannot tell these apart from a stored 0.
    EXPECT_EQ(tool.getDataCount("select id from item order by id"), 2);
    EXPECT_EQ(tool.getDataCount("select note from item where id = 1"), 0);
    EXPECT_EQ(tool.getDataCount("select id from item where id > 5"), 0);
    EXPECT_EQ(tool.getDataColumnCount("select id, name from item"), 2);
    // The column count comes from the rows: one selected column without a row gives 0.
    EXPECT_EQ(tool.getDataColumnCount("select id from item where id > 5"), 0);
}

TEST_F(DBToolStatementTest, TableOperationsFollowTableExistence) {
    EXPECT_TRUE(tool.tableIsExist("item"));
    EXPECT_FALSE(tool.tableIsExist("it'em"));
    EXPECT_EQ(tool.resultCode(), SQLITE_OK);  // a quote cannot break the query
    // The quote in the name is doubled, so the name stays one SQL text.
    EXPECT_NE(tool.lastStatement().find("name ='it''em'"), std::string::npos);

    platform::LogCapture log;
    tool.createTable("create table item(x)", "item");  // exists: not run
    EXPECT_FALSE(log.contains("failed"));
    // An empty table name skips the existence check and the statement is run as given.
    tool.createTable("create table other(x)", "");
    EXPECT_TRUE(tool.tableIsExist("other"));
    tool.deleteTable("drop table other", "other");
    EXPECT_FALSE(tool.tableIsExist("other"));
    tool.deleteTable("drop table other", "other");  // missing: not run
    EXPECT_FALSE(log.contains("failed"));

    tool.updateData("update item set name = 'c' where id = 2");
    EXPECT_TRUE(log.contains("sql=update item set name = 'c' where id = 2"));
    tool.insertData("insert into nowhere values(1)");
    EXPECT_EQ(tool.resultCode(), SQLITE_ERROR);
    EXPECT_TRUE(log.contains("no such table: nowhere"));
    EXPECT_EQ(tool.errorMessage(), "no such table: nowhere");

    // Clearing the log first means that the check below sees the ALTER alone. Adding a column that
    // exists is reported through the return value and logs nothing.
    log.clear();
    EXPECT_EQ(tool.insertColumnToTable("alter table item add column name TEXT"), SQLITE_ERROR);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(DBToolStatementTest, RowsCanBeCollectedThroughAPointer) {
    std::vector<Game_Result_Data> rows;
    EXPECT_EQ(tool.getDataInfo("select name from item order by id", &rows), SQLITE_OK);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].value(0), "b");
    // A null list is refused with a result code before a row could be stored through it.
    EXPECT_EQ(tool.getDataInfo("select name from item", nullptr), SQLITE_MISUSE);
}

TEST_F(DBToolStatementTest, OpeningAgainReplacesTheConnection) {
    // No closeDB comes first: initDB drops the open connection itself, and item is then missing
    // because it belongs to the other file.
    tool.initDB("second.db");
    EXPECT_EQ(tool.fileName(), "second.db");
    EXPECT_FALSE(tool.tableIsExist("item"));
    tool.createTable("create table other(x)", "other");
    EXPECT_TRUE(tool.tableIsExist("other"));
    tool.initDB("scratch.db");  // the first file again, its rows kept
    EXPECT_EQ(tool.getDataCount("select count(*) from item"), 2);
}

TEST_F(DBToolStatementTest, BoundTextsCannotChangeTheStatement) {
    // Pasted into the SQL, this text would end the value and drop the table. Bound, it is stored
    // and found again character for character.
    const std::string hostile = "z'); drop table item; --";
    EXPECT_EQ(tool.execBound("insert into item values(3, ?, ?)", {hostile, "n"}), SQLITE_OK);
    std::vector<Game_Result_Data> rows;
    EXPECT_EQ(tool.getDataInfoBound("select name, note from item where name = ?", {hostile}, rows),
              SQLITE_OK);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].columnValues, (std::vector<std::string>{hostile, "n"}));
    EXPECT_TRUE(tool.tableIsExist("item"));

    // One placeholder and no text: the statement is refused instead of running with NULL in the
    // gap, which would have emptied the names.
    EXPECT_EQ(tool.execBound("update item set name = ?", {}), SQLITE_RANGE);
    // A second statement after the semicolon is refused, and the table check below shows that it
    // was not run.
    EXPECT_EQ(tool.execBound("update item set name = ?; drop table item", {"q"}), SQLITE_MISUSE);
    EXPECT_TRUE(tool.tableIsExist("item"));
    // Results are appended, so the list is emptied before the next count.
    rows.clear();
    // The value is bound as text but still matches, because the column's INTEGER affinity converts
    // it for the comparison.
    EXPECT_EQ(tool.getDataInfoBound("select note from item where id = ?", {"1"}, rows), SQLITE_OK);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value(0), "NULL");
}

// Calls on an object without a connection must end in an error code, false or 0, and closing it
// must be harmless.
TEST_F(DBToolTest, ANeverOpenedObjectAnswersWithoutCrashing) {
    DBTool tool;
    EXPECT_FALSE(tool.tableIsExist("user"));
    std::vector<Game_Result_Data> rows;
    EXPECT_NE(tool.getDataInfo("select 1", rows), SQLITE_OK);
    EXPECT_EQ(tool.getDataCount("select 1"), 0);
    tool.insertData("insert into user values(1)");
    EXPECT_NE(tool.resultCode(), SQLITE_OK);
    EXPECT_NE(tool.execBound("select ?", {"a"}), SQLITE_OK);
    EXPECT_NE(tool.backupDB(), SQLITE_OK);
    tool.closeDB();
}

// Each test starts with an open user database that was copied from the package, moved to the
// device key and given a row with uid 11. That row is what the tests look for after a restore or
// an upload.
class DBToolBackupTest : public DBToolTest {
protected:
    DBTool user;
    void SetUp() override {
        DBToolTest::SetUp();
        copyPackage("USER.db", DB_USER);
        user.initDB(DB_USER);
        user.insertData("insert into user(uid) values(11)");
    }
    void TearDown() override {
        user.closeDB();
        DBToolTest::TearDown();
    }
    std::string bak() const { return path("USER.bak"); }
};

TEST_F(DBToolBackupTest, BackupWritesAPlainCopyReplacingAnOldOne) {
    // The old file is far larger than a fresh copy need be, so bytes left over from it would show
    // up in the search for a run of the letter o.
    ASSERT_TRUE(writeFile(bak(), std::string(100000, 'o')));
    // SQLite takes a journal beside a database as an unfinished transaction and may roll it back
    // into the file, so a stale one must not outlive the old copy.
    ASSERT_TRUE(writeFile(bak() + "-journal", std::string(5000, 'j')));
    EXPECT_EQ(user.backupDB(), SQLITE_OK);
    // Fifteen characters are compared because the sixteenth byte of the header is a zero.
    EXPECT_EQ(readFile(bak()).compare(0, 15, "SQLite format 3"), 0);
    EXPECT_EQ(readFile(bak()).find("ooooooooooooooooooooooo"), std::string::npos);
    EXPECT_FALSE(exists(bak() + "-journal"));
    EXPECT_TRUE(opensWith(bak(), ""));
}

// A copy that cannot be made leaves the last good one as it was.
TEST_F(DBToolBackupTest, AFailedCopyKeepsTheLastGoodOne) {
    ASSERT_EQ(user.backupDB(), SQLITE_OK);
    const std::string good = readFile(bak());
    ASSERT_FALSE(good.empty());
    // The 8192 letters are no database under any key, so the copy fails at its source, after a
    // good backup already exists.
    ASSERT_TRUE(writeFile(path("broken.db"), std::string(8192, 'x')));
    DBTool broken;
    broken.initDB("broken.db");
    EXPECT_NE(broken.backupDB(), SQLITE_OK);
    EXPECT_EQ(readFile(bak()), good);
    // An object that was not opened fails earlier, and that path must leave the good copy alone
    // too.
    DBTool closed;
    EXPECT_NE(closed.backupDB(), SQLITE_OK);
    EXPECT_EQ(readFile(bak()), good);
    broken.closeDB();
}

TEST_F(DBToolBackupTest, RestoreReadsTheCopyBackIntoTheKeyedDatabase) {
    ASSERT_EQ(user.backupDB(), SQLITE_OK);
    // Emptying the table first makes the restore visible: uid reads 0 before it and 11 after.
    user.deleteData("delete from user");
    EXPECT_EQ(userUid(user), 0);
    EXPECT_EQ(user.restoreDB(), SQLITE_OK);
    EXPECT_EQ(userUid(user), 11);
    user.closeDB();
    // The backup is plain, yet the restored database keeps its key; restoring copies the content,
    // not the missing encryption.
    EXPECT_TRUE(opensWith(path(DB_USER), builtKey(deviceId)));
}

TEST_F(DBToolBackupTest, RestoreFromAMissingOrEmptyCopyChangesNothing) {
    EXPECT_NE(user.restoreDB(), SQLITE_OK);
    // SQLite creates a missing file when it opens one for writing, so the failed restore must not
    // leave an empty USER.bak behind.
    EXPECT_FALSE(exists(bak()));
    // To SQLite a file of zero bytes is a valid, empty database. Restoring it would succeed and
    // wipe the user table, so it has to be refused.
    ASSERT_TRUE(writeFile(bak(), ""));
    EXPECT_NE(user.restoreDB(), SQLITE_OK);
    EXPECT_EQ(userUid(user), 11);
}

TEST_F(DBToolBackupTest, EncryptionKeysAPlainCopyWithThePassword) {
    ASSERT_EQ(user.backupDB(), SQLITE_OK);
    DBTool upload;
    // The steps are printed to standard output, not to the platform log, so they are captured
    // there. The first run prints steps 1, 2 and 4; the second prints 3 and 4.
    testing::internal::CaptureStdout();
    upload.encryptionDB("USER.bak");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("1 USER.bak opened, encrypting"), std::string::npos) << out;
    EXPECT_NE(out.find("2 USER.bak password changed"), std::string::npos) << out;
    EXPECT_NE(out.find("4 USER.bak verification succeeded"), std::string::npos) << out;
    EXPECT_FALSE(opensWith(bak(), ""));
    EXPECT_TRUE(opensWith(bak(), password()));

    // A second run finds the copy keyed: it only verifies.
    const std::string keyed = readFile(bak());
    testing::internal::CaptureStdout();
    upload.encryptionDB("USER.bak");
    const std::string again = testing::internal::GetCapturedStdout();
    EXPECT_NE(again.find("3 USER.bak opening without key failed"), std::string::npos) << again;
    EXPECT_NE(again.find("4 USER.bak verification succeeded"), std::string::npos) << again;
    EXPECT_EQ(again.find("password changed"), std::string::npos);
    EXPECT_TRUE(opensWith(bak(), password()));
    // The second run must not encrypt the copy again, and the unchanged size goes with that.
    EXPECT_EQ(readFile(bak()).size(), keyed.size());

    // The uploaded copy, placed as a device's user database, moves to its key.
    user.closeDB();
    ASSERT_TRUE(writeFile(path(DB_USER), readFile(bak())));
    // A different id shows that the uploaded copy is not tied to the device that made it: the
    // password opens it, and it moves to the key of the device it lands on.
    deviceId = "other-device";
    DBTool restored;
    restored.initDB(DB_USER);
    EXPECT_EQ(userUid(restored), 11);
    restored.closeDB();
    EXPECT_TRUE(opensWith(path(DB_USER), builtKey("other-device")));
}

} // namespace
