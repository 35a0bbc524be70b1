// The asset builder: keyed, reproducible databases from SQL files, and a SQL
// error that fails with the file and line. Also the built package databases.
#include "CodecTestDb.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <regex>

using codectest::TestDb;
using codectest::fileBytes;
using codectest::fileExists;
using testsupport::readFile;
using testsupport::runCommand;
using testsupport::writeFile;

namespace {

// The explicit length of 16 keeps the NUL that ends the header of a plain SQLite file. Built from
// the literal alone, the string would stop at 15 characters and could not equal a 16-byte prefix,
// so the EXPECT_NE checks against it would prove nothing.
const std::string kMagic("SQLite format 3\0", 16);
const std::string kPassword = "Abcdefghij0123456789KLMNOPqrstuv";

std::string builder() { return testsupport::buildDir() + "/tools/assetbuilder/assetbuilder"; }

class AssetBuilderTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    // Must stay below dir: members are initialized in declaration order, and this initializer
    // calls dir.file().
    std::string settings = dir.file("settings.json");

    void SetUp() override {
        ASSERT_TRUE(writeFile(settings, "{\"dbPassword\": \"" + kPassword + "\"}"));
        ASSERT_TRUE(writeFile(dir.file("10_a.sql"),
                              "CREATE TABLE item(id INTEGER PRIMARY KEY, name TEXT);\n"
                              "INSERT INTO item VALUES(1, 'sword'), (2, 'shield');\n"));
        // Changes a row that 10_a.sql inserts, so the final name of item 1 shows in which order
        // the builder applied the files.
        ASSERT_TRUE(writeFile(dir.file("20_en.sql"), "UPDATE item SET name = 'blade' WHERE id = 1;\n"));
    }

    // Keeps the order of `files` on the command line. The settings file is passed by path, so a
    // test can rewrite it before calling this.
    testsupport::CommandResult build(const std::string& out, std::vector<std::string> files) {
        std::vector<std::string> args = {"--settings", settings, "--out", out};
        for (const std::string& f : files)
            args.push_back(dir.file(f));
        return runCommand(builder(), args);
    }
};

TEST_F(AssetBuilderTest, BuildsAKeyedDatabaseReproducibly) {
    const std::string first = dir.file("first.db");
    const std::string second = dir.file("second.db");
    ASSERT_EQ(build(first, {"10_a.sql", "20_en.sql"}).exitCode, 0);
    ASSERT_EQ(build(second, {"10_a.sql", "20_en.sql"}).exitCode, 0);
    const std::string bytes = fileBytes(first);
    // Compares byte for byte: a time stamp or random value that differed between the two runs
    // would fail here.
    EXPECT_EQ(bytes, fileBytes(second));
    EXPECT_NE(bytes.substr(0, 16), kMagic);

    TestDb db(first, kPassword);
    EXPECT_EQ(db.text("SELECT name FROM item WHERE id = 1"), "blade");  // later file applied last
    EXPECT_EQ(db.number("SELECT count(*) FROM item"), 2);
}

TEST_F(AssetBuilderTest, ASqlErrorFailsWithFileAndLineAndLeavesNoOutput) {
    ASSERT_TRUE(writeFile(dir.file("30_bad.sql"), "-- broken\nINSERT INTO item VALUES(3, 'ok');\n"
                                                  "INSERT INTO missing VALUES(1);\n"));
    const std::string out = dir.file("bad.db");
    const auto result = build(out, {"10_a.sql", "30_bad.sql"});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find("30_bad.sql:3: no such table: missing"), std::string::npos)
        << result.err;
    EXPECT_FALSE(fileExists(out));
    EXPECT_FALSE(fileExists(out + ".part"));
}

TEST_F(AssetBuilderTest, SettingsWithoutPasswordFail) {
    // Replaces the settings from SetUp with valid JSON that has another key only, so the missing
    // password is what fails.
    ASSERT_TRUE(writeFile(settings, "{\"keyPiece\": \"+abc\"}"));
    const auto result = build(dir.file("x.db"), {"10_a.sql"});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find("dbPassword"), std::string::npos);
}

// Returns "" when no purely alphanumeric password is found; TestDb then opens without a key. The
// JSON needs a named string because the match holds iterators into it.
std::string packagePassword() {
    const std::string json = readFile(testsupport::assetsDir() + "/settings.json");
    std::smatch match;
    if (std::regex_search(json, match, std::regex("\"dbPassword\"\\s*:\\s*\"([A-Za-z0-9]+)\"")))
        return match[1];
    return "";
}

class PackageDatabaseTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PackageDatabaseTest, IsKeyedWithTheSettingsPassword) {
    const std::string path = testsupport::assetsDir() + "/" + GetParam();
    const std::string bytes = fileBytes(path);
    // An empty or shorter file would differ from the magic without being encrypted.
    ASSERT_GT(bytes.size(), 16u);
    EXPECT_NE(bytes.substr(0, 16), kMagic);

    // SQLite reads the file only at the first statement, so a query is needed to provoke the
    // error.
    const auto stock = runCommand("/usr/bin/sqlite3", {path, "SELECT count(*) FROM sqlite_master"});
    EXPECT_NE(stock.exitCode, 0);
    EXPECT_NE(stock.err.find("file is not a database"), std::string::npos) << stock.err;

    // Read a copy: the package file stays as built.
    testsupport::TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("copy.db"), bytes));
    TestDb db(dir.file("copy.db"), packagePassword());
    EXPECT_GT(db.number("SELECT count(*) FROM sqlite_master"), 0);
    EXPECT_EQ(db.text("PRAGMA integrity_check"), "ok");
}

INSTANTIATE_TEST_SUITE_P(Package, PackageDatabaseTest,
                         ::testing::Values("GAME.db", "GAME_en.db", "USER.db"));

} // namespace
