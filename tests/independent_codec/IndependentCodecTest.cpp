// The database codec against an independent implementation of its format:
// SQLite3 Multiple Ciphers with the cipher "aes256cbc" (the npm package
// better-sqlite3-multiple-ciphers that scripts/setup-node.sh builds, driven
// by mc.js). It opens what the game writes (the package's databases, a
// player's file under the device key and an account key, the upload copy, a
// hot journal, a WAL) and the game opens what it writes (both page-1 forms,
// every page size, many pages, text with every byte value, a hot journal, a
// WAL, a re-key); both read the same rows.
#include "DeviceFolderTest.h"
#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "dbcodec/DbCodec.h"
#include "GameDataEnv.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

using Rows = std::vector<std::string>;
using Answers = std::vector<Rows>;

bool exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

std::string hexOf(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Every byte value, as an SQL blob literal's digits.
std::string everyByteHex() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return hexOf(bytes);
}

// One step of a run of the other codec (mc.js).
struct Step {
    const char* kind;  // "sql", "exec", "rekey" or "copy"
    std::string text;
    std::vector<std::pair<std::string, std::string>> copies;
};
Step sql(std::string text) { return {"sql", std::move(text), {}}; }
Step exec(std::string text) { return {"exec", std::move(text), {}}; }
Step rekey(const std::string& key) { return {"rekey", hexOf(key), {}}; }
Step copy(std::vector<std::pair<std::string, std::string>> copies) { return {"copy", "", std::move(copies)}; }

struct OtherCodec {
    std::string file;
    std::string key;
    int legacy = 0;
    int legacyPageSize = 0;
};

struct Outcome {
    Answers answers;
    std::string error;  // empty: every step ran
};

std::string requestText(const OtherCodec& db, const std::vector<Step>& steps) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out(buffer);
    out.StartObject();
    out.Key("module");
    out.String((testsupport::buildDir() + "/node_modules/better-sqlite3-multiple-ciphers").c_str());
    out.Key("file");
    out.String(db.file.c_str());
    out.Key("hexkey");
    out.String(hexOf(db.key).c_str());
    out.Key("legacy");
    out.Int(db.legacy);
    out.Key("legacyPageSize");
    out.Int(db.legacyPageSize);
    out.Key("steps");
    out.StartArray();
    for (const Step& step : steps) {
        out.StartObject();
        out.Key(step.kind);
        if (std::string(step.kind) != "copy") {
            out.String(step.text.c_str(), static_cast<rapidjson::SizeType>(step.text.size()));
        } else {
            out.StartArray();
            for (const auto& [from, to] : step.copies) {
                out.StartArray();
                out.String(from.c_str());
                out.String(to.c_str());
                out.EndArray();
            }
            out.EndArray();
        }
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
    return buffer.GetString();
}

// Runs the steps in SQLite3 Multiple Ciphers.
Outcome runOther(const testsupport::TempDir& dir, const OtherCodec& db, const std::vector<Step>& steps) {
    const std::string request = dir.file("mc-request.json");
    if (!writeFile(request, requestText(db, steps)))
        return {{}, "cannot write the request"};
    testsupport::RunOptions options;
    options.timeoutSeconds = 120;
    const testsupport::CommandResult run = testsupport::runCommand("/usr/bin/env", {"node", ZAMO_MC_SCRIPT, request}, options);
    rapidjson::Document answer;
    answer.Parse(run.out.c_str());
    if (answer.HasParseError() || !answer.IsObject())
        return {{}, "mc.js gave no answer (exit " + std::to_string(run.exitCode) + "): " + run.err +
                        " (is the package set up? bash scripts/setup-node.sh build/debug)"};
    if (answer.HasMember("error"))
        return {{}, answer["error"].GetString()};
    Outcome outcome;
    for (const auto& result : answer["results"].GetArray()) {
        Rows rows;
        if (result.IsArray())
            for (const auto& value : result.GetArray()) rows.push_back(value.IsNull() ? "NULL" : value.GetString());
        outcome.answers.push_back(rows);
    }
    return outcome;
}

// A connection of our codec.
class OurDb {
public:
    OurDb(const std::string& path, const std::string& key) {
        dbcodec_install();
        sqlite3_open(path.c_str(), &db_);
        if (!key.empty())
            sqlite3_key(db_, key.data(), static_cast<int>(key.size()));
    }
    ~OurDb() { sqlite3_close(db_); }
    OurDb(const OurDb&) = delete;
    OurDb& operator=(const OurDb&) = delete;

    int exec(const std::string& text) { return sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr); }
    // The first column of every row (NULL as "NULL"); one "error: ..." row on failure.
    Rows rows(const std::string& text) {
        Rows out;
        const int rc = sqlite3_exec(
            db_, text.c_str(),
            [](void* target, int, char** values, char**) {
                static_cast<Rows*>(target)->push_back(values[0] ? values[0] : "NULL");
                return 0;
            },
            &out, nullptr);
        if (rc != SQLITE_OK)
            return {std::string("error: ") + sqlite3_errmsg(db_)};
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// The statements that read a whole database: its check, page size and
// schema, and every table's rows as types and hex, sorted.
std::vector<std::string> readingStatements(const std::string& path, const std::string& key) {
    std::vector<std::string> statements = {"PRAGMA integrity_check", "PRAGMA page_size",
                                           "SELECT type || ' ' || name || ' ' || ifnull(sql, '') FROM sqlite_master ORDER BY name"};
    OurDb db(path, key);
    for (const std::string& table : db.rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        std::string columns;
        for (const std::string& column : db.rows("SELECT name FROM pragma_table_info('" + table + "')")) {
            const std::string quoted = "\"" + column + "\"";
            columns += (columns.empty() ? "" : " || '|' || ") + ("typeof(" + quoted + ") || ':' || hex(" + quoted + ")");
        }
        statements.push_back("SELECT " + columns + " FROM \"" + table + "\" ORDER BY 1");
    }
    return statements;
}

Answers readWithOurs(const std::string& path, const std::string& key, const std::vector<std::string>& statements) {
    OurDb db(path, key);
    Answers answers;
    for (const std::string& statement : statements) answers.push_back(db.rows(statement));
    return answers;
}

std::vector<Step> asSteps(const std::vector<std::string>& statements) {
    std::vector<Step> steps;
    for (const std::string& statement : statements) steps.push_back(sql(statement));
    return steps;
}

size_t rowCount(const Answers& answers) {
    size_t rows = 0;
    for (const Rows& answer : answers) rows += answer.size();
    return rows;
}

// A table of `rows` rows of text and blobs, and the text of every byte value.
std::string fillScript(int rows) {
    return "CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT, b BLOB);"
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(rows) +
           ") INSERT INTO t(v, b) SELECT 'row-' || i || '-' || hex(randomblob(40)), randomblob(i % 300) FROM n;"
           "CREATE TABLE bytes(v TEXT); INSERT INTO bytes VALUES(CAST(x'" +
           everyByteHex() + "' AS TEXT));";
}

class IndependentCodec : public testsupport::DeviceFolderTest {
protected:
    IndependentCodec() : DeviceFolderTest("device-0058") {}

    // The other codec reads the file as ours does; returns what both read.
    Answers expectSameRead(const std::string& file, const std::string& key, int legacy = 0, int legacyPageSize = 0) {
        const std::vector<std::string> statements = readingStatements(file, key);
        const Answers ours = readWithOurs(file, key, statements);
        const Outcome theirs = runOther(dir, {file, key, legacy, legacyPageSize}, asSteps(statements));
        EXPECT_EQ(theirs.error, "") << file;
        EXPECT_EQ(ours.front(), Rows{"ok"}) << file;
        EXPECT_GT(rowCount(ours), statements.size()) << file;
        EXPECT_TRUE(theirs.answers == ours) << file << ": the two codecs read different rows";
        return ours;
    }

    void expectOtherRefuses(const std::string& file, const std::string& key) {
        const Outcome theirs = runOther(dir, {file, key}, {sql("SELECT count(*) FROM sqlite_master")});
        EXPECT_NE(theirs.error.find("file is not a database"), std::string::npos) << theirs.error;
    }
};

TEST_F(IndependentCodec, ThePackageDatabasesOpenWithTheDatabasePassword) {
    for (const char* name : {"GAME.db", "GAME_en.db", "USER.db"}) {
        ASSERT_TRUE(testsupport::GameDataEnv::copyPackageAsset(name, dir.path()));
        expectSameRead(path(name), password());
        expectOtherRefuses(path(name), "not-the-password");
    }
}

// The player's file through the game's own steps: moved to the device key at
// the first start, re-keyed to the account key at sign-in, and its upload
// copy keyed with the database password.
TEST_F(IndependentCodec, APlayersFileOpensUnderEachKeyItCarriesAndSoDoesItsUploadCopy) {
    ASSERT_TRUE(testsupport::GameDataEnv::copyPackageAsset(DB_USER, dir.path()));
    {
        DBTool user;
        user.initDB(DB_USER);
        user.insertData("insert into user(uid, money, uniqueno) values(58, 531, 'account-58')");
        user.createTable("create table bytes(v text)", "bytes");
        user.insertData("insert into bytes values(cast(x'" + everyByteHex() + "' as text))");
        ASSERT_EQ(user.resultCode(), SQLITE_OK);
        user.closeDB();
    }
    const Answers first = expectSameRead(path(DB_USER), builtKey(deviceId));
    expectOtherRefuses(path(DB_USER), password());

    {
        DBTool user;
        user.initDB(DB_USER);
        ASSERT_TRUE(user.setDataBaseRekey("account-58", true));
        user.closeDB();
    }
    EXPECT_EQ(expectSameRead(path(DB_USER), builtKey("account-58")), first);
    expectOtherRefuses(path(DB_USER), builtKey(deviceId));

    {
        DBTool user;
        user.initDB(DB_USER);
        ASSERT_EQ(user.backupDB(), SQLITE_OK);
        user.closeDB();
        DBTool upload;
        upload.encryptionDB("USER.bak");
    }
    EXPECT_EQ(expectSameRead(path("USER.bak"), password()), first);
}

// A transaction that spilled pages into the file leaves a hot journal; the
// other codec rolls it back to the committed rows.
TEST_F(IndependentCodec, AHotJournalOfTheGameRollsBackInTheOtherCodec) {
    const std::string key = "journal-key";
    {
        OurDb db(path("j.db"), key);
        ASSERT_EQ(db.exec(fillScript(2000)), SQLITE_OK);
    }
    const std::vector<std::string> statements = readingStatements(path("j.db"), key);
    const Answers committed = readWithOurs(path("j.db"), key, statements);
    const std::string before = readFile(path("j.db"));
    {
        OurDb db(path("j.db"), key);
        ASSERT_EQ(db.exec("PRAGMA cache_size=10; BEGIN; UPDATE t SET v = upper(v), b = NULL"), SQLITE_OK);
        ASSERT_TRUE(writeFile(path("hot.db"), readFile(path("j.db"))));
        ASSERT_TRUE(writeFile(path("hot.db-journal"), readFile(path("j.db-journal"))));
        db.exec("ROLLBACK");
    }
    ASSERT_NE(readFile(path("hot.db")), before) << "no page was spilled into the file";
    const Outcome theirs = runOther(dir, {path("hot.db"), key}, asSteps(statements));
    EXPECT_EQ(theirs.error, "");
    EXPECT_TRUE(theirs.answers == committed);
    EXPECT_FALSE(exists(path("hot.db-journal")));
}

// A WAL left by an open connection: the other codec recovers its frames
// (their checksums cover the sealed pages).
TEST_F(IndependentCodec, AWalOfTheGameIsRecoveredByTheOtherCodec) {
    const std::string key = "wal-key";
    OurDb db(path("w.db"), key);
    ASSERT_EQ(db.exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;" + fillScript(600) +
                      "UPDATE t SET v = v || '-changed' WHERE id % 3 = 0"),
              SQLITE_OK);
    const std::vector<std::string> statements = readingStatements(path("w.db"), key);
    const Answers ours = readWithOurs(path("w.db"), key, statements);
    ASSERT_TRUE(writeFile(path("copy.db"), readFile(path("w.db"))));
    ASSERT_TRUE(writeFile(path("copy.db-wal"), readFile(path("w.db-wal"))));
    ASSERT_GT(readFile(path("copy.db-wal")).size(), 100000u);
    const Outcome theirs = runOther(dir, {path("copy.db"), key}, asSteps(statements));
    EXPECT_EQ(theirs.error, "");
    EXPECT_TRUE(theirs.answers == ours);
}

struct Written {
    int legacy;
    int pageSize;
    int rows;
};

void PrintTo(const Written& w, std::ostream* out) {
    *out << "legacy " << w.legacy << ", page size " << w.pageSize << ", " << w.rows << " rows";
}

class IndependentWrites : public IndependentCodec, public ::testing::WithParamInterface<Written> {};

// What the other codec writes, in either page-1 form, opens in the game.
TEST_P(IndependentWrites, TheGameReadsWhatTheOtherCodecWrote) {
    const Written w = GetParam();
    const std::string file = path("theirs.db");
    const std::string key = "written-by-the-other-codec";
    const Outcome made = runOther(dir, {file, key, w.legacy, w.legacy ? w.pageSize : 0},
                                  {sql("PRAGMA page_size=" + std::to_string(w.pageSize)), exec(fillScript(w.rows))});
    ASSERT_EQ(made.error, "");
    const std::string bytes = readFile(file);
    ASSERT_EQ(bytes.size() % w.pageSize, 0u);
    // The current form keeps the page size in the clear; the first form does not.
    EXPECT_EQ(bytes[21] == 64 && bytes[22] == 32 && bytes[23] == 32, w.legacy == 0);

    const std::vector<std::string> statements = readingStatements(file, key);
    const Answers ours = readWithOurs(file, key, statements);
    EXPECT_EQ(ours[0], Rows{"ok"});
    EXPECT_EQ(ours[1], Rows{std::to_string(w.pageSize)});
    OurDb db(file, key);
    EXPECT_EQ(db.rows("SELECT count(*) FROM t"), Rows{std::to_string(w.rows)});
    EXPECT_EQ(db.rows("SELECT lower(hex(v)) FROM bytes"), Rows{everyByteHex()});
    const Outcome theirs = runOther(dir, {file, key, w.legacy, w.legacy ? w.pageSize : 0}, asSteps(statements));
    EXPECT_EQ(theirs.error, "");
    EXPECT_TRUE(theirs.answers == ours);
}

INSTANTIATE_TEST_SUITE_P(Files, IndependentWrites,
                         ::testing::Values(Written{0, 512, 3000}, Written{0, 1024, 300}, Written{0, 4096, 300},
                                           Written{0, 8192, 300}, Written{0, 65536, 300}, Written{1, 512, 300},
                                           Written{1, 1024, 300}, Written{1, 4096, 3000}, Written{1, 65536, 300}),
                         [](const ::testing::TestParamInfo<Written>& info) {
                             return "Legacy" + std::to_string(info.param.legacy) + "Page" +
                                    std::to_string(info.param.pageSize) + "Rows" + std::to_string(info.param.rows);
                         });

// A file of the first form changes to the current one when the game writes
// it, and the other codec then reads it in the current form.
TEST_F(IndependentCodec, AFileOfTheFirstFormWrittenByTheGameIsInTheCurrentForm) {
    const std::string file = path("legacy.db");
    const std::string key = "legacy-key";
    ASSERT_EQ(runOther(dir, {file, key, 1, 4096}, {exec(fillScript(200))}).error, "");
    {
        OurDb db(file, key);
        ASSERT_EQ(db.exec("INSERT INTO t(v) VALUES('added by the game')"), SQLITE_OK);
    }
    const std::string bytes = readFile(file);
    EXPECT_TRUE(bytes[21] == 64 && bytes[22] == 32 && bytes[23] == 32);
    expectSameRead(file, key);
}

// The other codec's re-key, hot journal and WAL, read by the game.
TEST_F(IndependentCodec, TheGameReadsTheOtherCodecsReKeyHotJournalAndWal) {
    const std::string file = path("theirs.db");
    const std::string key = "their-key";
    const std::string newKey = "their-new-key";
    ASSERT_EQ(runOther(dir, {file, key}, {exec(fillScript(2000)), rekey(newKey)}).error, "");
    const std::vector<std::string> statements = readingStatements(file, newKey);
    const Answers committed = readWithOurs(file, newKey, statements);
    ASSERT_EQ(committed[0], Rows{"ok"});
    EXPECT_EQ(readWithOurs(file, key, {"SELECT count(*) FROM t"})[0][0], "error: file is not a database");

    const Outcome hot = runOther(dir, {file, newKey},
                                 {exec("PRAGMA cache_size=10; BEGIN; UPDATE t SET v = upper(v), b = NULL"),
                                  copy({{file, path("hot.db")}, {file + "-journal", path("hot.db-journal")}}),
                                  exec("ROLLBACK")});
    ASSERT_EQ(hot.error, "");
    ASSERT_NE(readFile(path("hot.db")), readFile(file)) << "no page was spilled into the file";
    EXPECT_TRUE(readWithOurs(path("hot.db"), newKey, statements) == committed);
    EXPECT_FALSE(exists(path("hot.db-journal")));

    const Outcome wal = runOther(dir, {file, newKey},
                                 {sql("PRAGMA journal_mode=WAL"), sql("PRAGMA wal_autocheckpoint=0"),
                                  exec("UPDATE t SET v = v || '-in-the-log' WHERE id % 2 = 0"),
                                  copy({{file, path("wal.db")}, {file + "-wal", path("wal.db-wal")}})});
    ASSERT_EQ(wal.error, "");
    OurDb db(path("wal.db"), newKey);
    EXPECT_EQ(db.rows("SELECT count(*) FROM t WHERE v LIKE '%-in-the-log'"), Rows{"1000"});
    EXPECT_EQ(db.rows("PRAGMA integrity_check"), Rows{"ok"});
}

} // namespace
