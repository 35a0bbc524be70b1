// The multipart upload of the user database to a local server.
#include "BridgeFixture.h"
#include "LocalServer.h"

#include <sys/stat.h>

#include "net/BackupDBhttp.h"
#include "net/BridgeSeams.h"
#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "log/PlatformLog.h"
#include "tool/Tool.h"
#include "net/ToolBridge.h"
#include "net/UploadFile.h"

namespace {

using bridgetest::BridgeTest;
using bridgetest::FormPart;

std::vector<std::string> namesOf(const std::vector<FormPart>& parts) {
    std::vector<std::string> names;
    for (const FormPart& p : parts) names.push_back(p.name);
    return names;
}

// The form fields in the order they must arrive, the file first.
const std::vector<std::string> kFormOrder = {"userfile", "uniquetype", "uniqueno", "password", "uid",
                                             "jade",     "coin",       "ckid",     "hardckid"};

class Upload : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        // The server is a member and already running when SetUp starts, so its port is known here.
        // Each test gets its own, with the upload count at 0.
        gameNetURL = server.base();
    }
    bridgetest::LocalServer server;
};

TEST_F(Upload, SendsNinePartsInOrderWithFullNumbers) {
    // The NUL in the middle of the 8 bytes shows that the file is sent by length and not as a C
    // string.
    ASSERT_TRUE(testsupport::writeFile(writable("copy.bak"), std::string("DB\0bytes", 8)));
    game_pc.gold = 1234567;
    game_pc.money = 89;
    // Jade and coin are not passed in: the upload takes them from game_pc, gold as jade and money
    // as coin.
    UploadFile::getInstance()->uploadFile(2, "g-77", writable("copy.bak"), "g-77", 123, 10234, 56789);

    const std::vector<FormPart> parts = server.uploadedParts();
    ASSERT_EQ(namesOf(parts), kFormOrder);
    EXPECT_EQ(parts[0].filename, "copy.bak");
    EXPECT_EQ(parts[0].contentType, "multipart/form-data");
    EXPECT_EQ(parts[0].content, std::string("DB\0bytes", 8));
    const std::vector<std::string> values = {"2", "g-77", "g-77", "123", "1234567", "89", "10234", "56789"};
    // Part 0 is the file, so value i belongs to part i + 1; 1234567, for example, is value 4 and
    // sits in part 5, the jade.
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(parts[i + 1].content, values[i]) << parts[i + 1].name;
}

TEST_F(Upload, ReplyIsJudgedByTheFirstChildsExist) {
    // The first child of the reply decides, whatever follows it: "a" with 7 succeeds although "b"
    // is empty. exist has to be a number other than 0, so the text "1" fails, as does a reply that
    // is no object or no JSON.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"r":{"exist":1}})", "success"}, {R"({"a":{"exist":7},"b":{}})", "success"},
        {R"({"r":{"exist":0}})", "faild"},   {R"({"r":{}})", "faild"},
        {R"({"r":{"exist":"1"}})", "faild"}, {R"({"r":5})", "faild"},
        {R"({})", "faild"},                  {"[1,2]", "faild"},
        {"not json", "faild"},
    };
    ASSERT_TRUE(testsupport::writeFile(writable("copy.bak"), "x"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        server.setUploadReply(c.first);
        platform::LogCapture log;
        UploadFile::getInstance()->uploadFile(0, "d", writable("copy.bak"), "d", 1, 1, 1);
        // Exactly one verdict for each upload, so a second line for the same reply would fail too.
        EXPECT_EQ(log.count(std::string("##############DB upload ") + c.second), 1u);
    }
}

// A reply that arrives in several pieces is judged once, as a whole.
TEST_F(Upload, ALongReplyIsJudgedWhole) {
    ASSERT_TRUE(testsupport::writeFile(writable("copy.bak"), "x"));
    for (size_t pad : {20000u, 200000u}) {
        server.setUploadReply(R"({"r":{"exist":1,"pad":")" + std::string(pad, 'p') + R"("}})");
        platform::LogCapture log;
        UploadFile::getInstance()->uploadFile(0, "d", writable("copy.bak"), "d", 1, 1, 1);
        EXPECT_EQ(log.count("##############DB upload success"), 1u) << pad;
        EXPECT_FALSE(log.contains("faild")) << pad;
    }
    // The padding alone is as long as the limit, so the whole reply exceeds it. It is judged a
    // failure although its exist is 1.
    server.setUploadReply(R"({"r":{"exist":1,"pad":")" + std::string(UploadFile::kMaxReplyBytes, 'p') + R"("}})");
    platform::LogCapture log;
    UploadFile::getInstance()->uploadFile(0, "d", writable("copy.bak"), "d", 1, 1, 1);
    EXPECT_EQ(log.count("##############DB upload faild"), 1u);
}

TEST_F(Upload, FailuresEndQuietly) {
    ASSERT_TRUE(testsupport::writeFile(writable("copy.bak"), "x"));
    platform::LogCapture log;
    gameNetURL = "http://127.0.0.1:" + std::to_string(bridgetest::closedPort());
    UploadFile::getInstance()->uploadFile(0, "d", writable("copy.bak"), "d", 1, 1, 1);
    // Back to the running server, so that only the missing file can stop the second upload.
    gameNetURL = server.base();
    UploadFile::getInstance()->uploadFile(0, "d", writable("missing.bak"), "d", 1, 1, 1);
    // Neither attempt reached the server, and without a reply there is no verdict line in the log
    // either.
    EXPECT_EQ(server.uploads(), 0);
    EXPECT_FALSE(log.contains("DB upload"));
}

TEST_F(Upload, OneUploader) { EXPECT_EQ(UploadFile::getInstance(), UploadFile::getInstance()); }

TEST_F(Upload, UserDatabaseGoesUpKeyedWithTheDatabasePassword) {
    openUserDatabase();
    game_pc.uid = 4242;
    game_pc.uniquetype = 1;
    game_pc.uniqueno = "fb-31337";
    // The trailing slash must not keep the upload from reaching /uploadfile.
    gameNetURL = server.base() + "/";  // as the settings write it
    server.setUploadReply(R"({"r":{"exist":1}})");
    platform::LogCapture log;

    Tool::uploadUserDB();

    const std::vector<FormPart> parts = server.uploadedParts();
    ASSERT_EQ(namesOf(parts), kFormOrder);
    EXPECT_EQ(parts[0].filename, "USER.bak");
    // The received bytes are written out and opened as a database, which shows that the copy
    // arrived whole and usable.
    ASSERT_TRUE(testsupport::writeFile(writable("received.db"), parts[0].content));
    EXPECT_TRUE(BackupDBhttp::isUserDatabase(writable("received.db")));
    EXPECT_EQ(parts[1].content, "1");
    EXPECT_EQ(parts[2].content, "fb-31337");
    // The password field repeats the account code of part 2.
    EXPECT_EQ(parts[3].content, "fb-31337");
    EXPECT_EQ(parts[4].content, "4242");
    EXPECT_EQ(parts[7].content, std::to_string(Game_Unpack::getCurrentCKid()));
    EXPECT_EQ(parts[8].content, std::to_string(Game_Unpack::getCurrentHardCKid()));
    EXPECT_TRUE(log.contains("DB upload success"));
    // The code was sent in the form, but it must stay out of the log.
    EXPECT_FALSE(log.contains("fb-31337"));
    // the open database is still the game's
    EXPECT_NE(userDB->connection(), nullptr);
    EXPECT_TRUE(userDB->tableIsExist("user"));
}

TEST_F(Upload, NothingGoesUpWithoutAnOpenDatabase) {
    // A copy from an earlier run lies ready; it must not go up when no database is open.
    ASSERT_TRUE(testsupport::writeFile(writable("USER.bak"), "stale copy"));
    Tool::uploadUserDB();
    EXPECT_EQ(server.uploads(), 0);
}

TEST_F(Upload, FailedCopyIsNotUploaded) {
    openUserDatabase();
    game_pc.uniqueno = "fb-31337";
    // A folder in the copy's place: the copy cannot be made.
    ASSERT_EQ(::mkdir(writable("USER.bak").c_str(), 0700), 0);
    // With a file inside, the folder cannot be cleared away by a plain remove, so the place stays
    // blocked for the copy.
    ASSERT_TRUE(testsupport::writeFile(writable("USER.bak/keep"), "x"));
    platform::LogCapture log;
    Tool::uploadUserDB();
    EXPECT_EQ(server.uploads(), 0);
    EXPECT_TRUE(log.contains("nothing uploaded"));
    EXPECT_FALSE(log.contains("fb-31337"));
}

TEST_F(Upload, BackupQueryCarriesTheAccount) {
    std::vector<std::pair<int, std::string>> sent;
    // Stands in for the request layer and keeps what would be sent, so type and code can be
    // compared as a pair.
    BridgeSeams::hooks().sendBackupQuery = [&](int type, const std::string& code) { sent.emplace_back(type, code); };
    game_pc.uniquetype = 2;
    game_pc.uniqueno = "g-9";
    Tool::requestBackup();
    EXPECT_EQ(sent, (std::vector<std::pair<int, std::string>>{{2, "g-9"}}));

    BridgeSeams::reset();  // no request layer: nothing sent, no crash
    platform::LogCapture log;
    Tool::requestBackup();
    EXPECT_FALSE(log.contains("g-9"));
}

TEST_F(Upload, LocalBackupAndRestoreOfTheOpenDatabase) {
    platform::LogCapture log;
    // With no database open, the backup has to report the failure and return.
    Tool::backupDataBase();  // nothing open
    EXPECT_TRUE(log.contains("backup DataBase failed"));

    openUserDatabase();
    // The probe value tells the two states apart: 1 goes into the backup, 2 is written afterwards,
    // and reading 1 again proves that the restore took the older file.
    userDB->insertData("create table backup_probe(v INTEGER)");
    userDB->insertData("insert into backup_probe values(1)");
    Tool::backupDataBase();
    EXPECT_TRUE(log.contains("backup DataBase success"));
    // An unencrypted SQLite file begins with this text. rfind from position 0 can match only at
    // the very start, so it works as a prefix test.
    EXPECT_EQ(testsupport::readFile(writable("USER.bak")).rfind("SQLite format 3", 0), 0u);  // a plain copy

    userDB->insertData("update backup_probe set v = 2");
    Tool::restoreDataBase();
    std::vector<Game_Result_Data> rows;
    // Read through userDB without opening it again, so the restore has to leave a usable
    // connection behind.
    userDB->getDataInfo("select v from backup_probe", rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value(0), "1");
}

} // namespace
