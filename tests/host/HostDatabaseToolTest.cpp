// zamo_db: a player's user database exported to a plain SQLite file, changed
// with the sqlite3 program, written back and opened by the game as changed;
// the same for the package's game database; a file that is not the
// database is refused and the database stays as it was; an import replaces
// the copy of an interrupted re-key with the file.
#include "CodecFiles.h"
#include "HostReport.h"
#include "TestSupport.h"
#include "data/DBTool.h"
#include "data/GameSettings.h"
#include "dbcodec/DbCodec.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

#include <rapidjson/document.h>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testsupport::CommandResult;
using testsupport::runCommand;

std::string dbTool() { return testsupport::buildDir() + "/host/zamo_db"; }

CommandResult sqlite(const std::string& file, const std::string& sql) { return runCommand("/usr/bin/sqlite3", {file, sql}); }

// A player's report after a short run of the game on its folder.
rapidjson::Document reportOf(const std::string& writable, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"--writable", writable, "--seed", "3", "--frames", "120", "--report"};
    args.insert(args.end(), extra.begin(), extra.end());
    const CommandResult r = runCommand(testsupport::hostProgram(), args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    rapidjson::Document doc;
    EXPECT_TRUE(testsupport::lastReport(r.out, doc)) << r.out;
    return doc;
}

bool isPlainSqlite(const std::string& path) {
    return testsupport::readFile(path).compare(0, 16, std::string("SQLite format 3\0", 16)) == 0;
}

// Whether the file opens with the key and holds the user table.
bool opensWith(const std::string& path, const std::string& key) {
    dbcodec_install();
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_key(db, key.data(), static_cast<int>(key.size()));
    const int rc = sqlite3_exec(db, "select count(*) from user", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

class HostDatabaseTool : public ::testing::Test {
protected:
    void TearDown() override { testsupport::resetGlobals(); }
    CommandResult tool(const std::vector<std::string>& args) { return runCommand(dbTool(), args); }
    testsupport::TempDir dir_;
    const std::string phone_ = dir_.file("phone");
    const std::string plain_ = dir_.file("user.sqlite");
};

TEST_F(HostDatabaseTool, AUserDatabaseChangedWithSqliteOpensInTheGameAsChanged) {
    reportOf(phone_);
    CommandResult r = tool({"export", "USER.db", plain_, "--writable", phone_});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(isPlainSqlite(plain_));
    r = sqlite(plain_, "update user set money=12345, gold=77;");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = tool({"import", "USER.db", plain_, "--writable", phone_});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(isPlainSqlite(phone_ + "/USER.db")) << "written back keyed";
    const rapidjson::Document report = reportOf(phone_);
    EXPECT_EQ(report["account"]["money"].GetInt(), 12345);
    EXPECT_EQ(report["account"]["gold"].GetInt(), 77);
    EXPECT_FALSE(report["isNewUser"].GetBool());
}

// A signed-in player's file carries its account key: read with it and
// written back with it.
TEST_F(HostDatabaseTool, ASignedInPlayersFileIsReadAndWrittenWithItsAccountKey) {
    reportOf(phone_);
    engine::FileUtils::getInstance()->setWritablePath(phone_ + "/");
    engine::UserDefault::getInstance()->reload();
    ASSERT_TRUE(GameSettings::getInstance()->loadFile(testsupport::assetsDir() + "/settings.json"));
    const std::string accountKey = "account-42+" + GameSettings::getInstance()->keyPiece();
    {
        DBTool db;
        db.initDB("USER.db");
        ASSERT_TRUE(db.setDataBaseRekey("account-42", true));
        db.closeDB();
    }
    ASSERT_TRUE(opensWith(phone_ + "/USER.db", accountKey));
    ASSERT_EQ(tool({"export", "USER.db", plain_, "--writable", phone_}).exitCode, 0);
    ASSERT_EQ(sqlite(plain_, "update user set money=4321;").exitCode, 0);
    const CommandResult r = tool({"import", "USER.db", plain_, "--writable", phone_});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(opensWith(phone_ + "/USER.db", accountKey));
    EXPECT_EQ(reportOf(phone_)["account"]["money"].GetInt(), 4321);
}

// The copy an interrupted re-key left beside the file an import replaces is
// that file's: it goes with it, and the game opens the imported one.
TEST_F(HostDatabaseTool, AnImportReplacesTheCopyOfAnInterruptedRekeyToo) {
    reportOf(phone_);
    const std::string user = phone_ + "/USER.db";
    ASSERT_EQ(tool({"export", "USER.db", plain_, "--writable", phone_}).exitCode, 0);
    ASSERT_EQ(sqlite(plain_, "update user set money=2468;").exitCode, 0);
    ASSERT_TRUE(testsupport::writeFile(user + "-rekey",
                                       testsupport::CodecFiles::rekeyCopyOf(testsupport::readFile(user))));
    const CommandResult r = tool({"import", "USER.db", plain_, "--writable", phone_});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(user + "-rekey"));
    EXPECT_EQ(reportOf(phone_)["account"]["money"].GetInt(), 2468);
}

// The package's game database, in a copy of the package: one achievement
// fewer.
TEST_F(HostDatabaseTool, AGameDatabaseChangedWithSqliteOpensInTheGameAsChanged) {
    const std::string package = dir_.file("package");
    std::filesystem::copy(testsupport::assetsDir(), package, std::filesystem::copy_options::recursive);
    const int before = reportOf(phone_, {"--assets", package})["containers"]["achievements"].GetInt();
    const std::string plain = dir_.file("game.sqlite");
    ASSERT_EQ(tool({"export", "GAME.db", plain, "--assets", package}).exitCode, 0);
    ASSERT_EQ(sqlite(plain, "delete from ach where id=(select max(id) from ach);").exitCode, 0);
    const CommandResult r = tool({"import", "GAME.db", plain, "--assets", package});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(isPlainSqlite(package + "/GAME.db"));
    EXPECT_EQ(reportOf(phone_, {"--assets", package})["containers"]["achievements"].GetInt(), before - 1);
}

TEST_F(HostDatabaseTool, WhatIsNotTheDatabaseIsRefusedAndNothingChanges) {
    // No player yet.
    CommandResult r = tool({"export", "USER.db", plain_, "--writable", dir_.path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no USER.db"), std::string::npos) << r.err;
    reportOf(phone_);
    const std::string before = testsupport::readFile(phone_ + "/USER.db");
    const std::string junk = dir_.file("junk.db");
    ASSERT_TRUE(testsupport::writeFile(junk, "not a database"));
    const std::string other = dir_.file("other.sqlite");
    ASSERT_EQ(sqlite(other, "create table t(x);").exitCode, 0);
    for (const std::string& file : {junk, other, dir_.file("missing.sqlite")}) {
        r = tool({"import", "USER.db", file, "--writable", phone_});
        EXPECT_EQ(r.exitCode, 1) << file;
        EXPECT_NE(r.err.find("not a plain SQLite database with the user table"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(testsupport::readFile(phone_ + "/USER.db") == before) << "the user database was changed";
    EXPECT_FALSE(std::filesystem::exists(phone_ + "/USER.db.import"));
    // Bad usage.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"export", "USER.db"}, {"copy", "USER.db", plain_}, {"export", "FOO.db", plain_}, {"--bogus"}}) {
        EXPECT_EQ(tool(args).exitCode, 2);
    }
    EXPECT_EQ(tool({"--help"}).exitCode, 0);
}

} // namespace
