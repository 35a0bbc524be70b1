#include "engine/FileUtils.h"
#include "TestSupport.h"
#include "engine/Value.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

using engine::FileUtils;
using testsupport::TempDir;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fu = FileUtils::getInstance();
        fu->reset();
        fu->createDirectory(assets1.path() + "/sub");
        testsupport::writeFile(assets1.file("a.txt"), "one");
        testsupport::writeFile(assets2.file("a.txt"), "two");
        testsupport::writeFile(assets2.file("b.txt"), "bee");
        testsupport::writeFile(assets1.file("sub/c.txt"), "sea");
        fu->setSearchPaths({assets1.path(), assets2.path()});
        fu->setWritablePath(writable.path());
    }
    void TearDown() override { fu->reset(); }

    FileUtils* fu = nullptr;
    TempDir assets1, assets2, writable;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    EXPECT_EQ(fu->fullPathForFilename("a.txt"), assets1.path() + "/a.txt");
    EXPECT_EQ(fu->fullPathForFilename("b.txt"), assets2.path() + "/b.txt");
    EXPECT_EQ(fu->getStringFromFile("a.txt"), "one");
    fu->addSearchPath(assets2.path(), true);  // already present: order kept
    EXPECT_EQ(fu->getStringFromFile("a.txt"), "one");
    EXPECT_EQ(fu->fullPathForFilename("missing.txt"), "");
    EXPECT_EQ(fu->fullPathForFilename("/abs/never.txt"), "/abs/never.txt");
}

// A name once found is remembered until the search paths change; one not
// found is looked for again, and one gone since it was found reads as missing.
TEST_F(FileUtilsTest, FoundNamesAreRememberedUntilTheSearchPathsChange) {
    EXPECT_FALSE(fu->isFileExist("late.txt"));
    testsupport::writeFile(assets2.file("late.txt"), "late");
    EXPECT_TRUE(fu->isFileExist("late.txt"));
    EXPECT_EQ(fu->fullPathForFilename("late.txt"), assets2.path() + "/late.txt");
    EXPECT_TRUE(fu->isDirectoryExist("sub"));
    EXPECT_FALSE(fu->isFileExist("sub"));
    EXPECT_FALSE(fu->isDirectoryExist("a.txt"));

    // An earlier root gets the name: still the one found first, until the
    // paths are set again.
    testsupport::writeFile(assets1.file("late.txt"), "earlier");
    EXPECT_EQ(fu->getStringFromFile("late.txt"), "late");
    fu->setSearchPaths({assets1.path(), assets2.path()});
    EXPECT_EQ(fu->getStringFromFile("late.txt"), "earlier");

    ASSERT_EQ(std::remove(assets1.file("late.txt").c_str()), 0);
    EXPECT_EQ(fu->getStringFromFile("late.txt"), "late");  // the next root's, looked for afresh
    ASSERT_EQ(std::remove(assets2.file("late.txt").c_str()), 0);
    std::string text = "stale";
    EXPECT_FALSE(fu->getContents("late.txt", text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(fu->isFileExist("late.txt"));
}

TEST_F(FileUtilsTest, WritableFolderIsNotAnAssetRoot) {
    testsupport::writeFile(writable.file("w.txt"), "w");
    EXPECT_EQ(fu->getWritablePath(), writable.path() + "/");
    EXPECT_EQ(fu->fullPathForFilename("w.txt"), "");
    EXPECT_TRUE(fu->isFileExist(fu->getWritablePath() + "w.txt"));
}

TEST_F(FileUtilsTest, NamesThatClimbOutOfTheRootsAreRefused) {
    EXPECT_EQ(fu->fullPathForFilename("../a.txt"), "");
    EXPECT_EQ(fu->fullPathForFilename("sub/../../a.txt"), "");
    EXPECT_EQ(fu->fullPathForFilename("sub/../a.txt"), assets1.path() + "/sub/../a.txt");
}

// Names inside sheets and animation files stay inside the asset root of
// the file that names them.
TEST_F(FileUtilsTest, RelativeToAnotherFile) {
    std::string xml = fu->fullPathForFilename("sub/c.txt");
    EXPECT_EQ(fu->fullPathFromRelativeFile("d.plist", xml), assets1.path() + "/sub/d.plist");
    EXPECT_EQ(fu->fullPathFromRelativeFile("../a.txt", xml), assets1.path() + "/sub/../a.txt");
    EXPECT_EQ(fu->fullPathFromRelativeFile("d.plist", "noslash"), "d.plist");
    for (const char* outside : {"/x/y", "/etc/passwd", "../../a.txt", "x/../../../a.txt"})
        EXPECT_EQ(fu->fullPathFromRelativeFile(outside, xml), "") << outside;
    EXPECT_EQ(fu->fullPathFromRelativeFile("../b", "/elsewhere/f.plist"), "");
}

// A relative writable folder is taken from the current folder once, so its
// files are found by full path, never looked up as assets.
TEST_F(FileUtilsTest, ARelativeWritableFolderIsKeptAbsolute) {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(writable.path().c_str()), 0);
    fu->setWritablePath("w");
    const int back = chdir(here);
    ASSERT_EQ(back, 0);
    EXPECT_EQ(fu->getWritablePath(), writable.path() + "/w/");
    ASSERT_TRUE(fu->createDirectory(writable.path() + "/w"));
    ASSERT_TRUE(testsupport::writeFile(writable.path() + "/w/f.txt", "kept"));
    EXPECT_TRUE(fu->isFileExist(fu->getWritablePath() + "f.txt"));
    EXPECT_EQ(fu->getStringFromFile(fu->getWritablePath() + "f.txt"), "kept");
}

TEST_F(FileUtilsTest, WriteReadRenameRemoveReportResults) {
    std::string p = fu->getWritablePath() + "data.bin";
    std::string bytes("a\0b\xff", 4);
    ASSERT_TRUE(fu->writeDataToFile(bytes.data(), bytes.size(), p));
    std::string back;
    ASSERT_TRUE(fu->getContents(p, back));
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(fu->getFileSize(p), 4);

    std::string q = fu->getWritablePath() + "moved.bin";
    EXPECT_TRUE(fu->renameFile(p, q));
    EXPECT_FALSE(fu->isFileExist(p));
    EXPECT_FALSE(fu->renameFile(p, q));
    EXPECT_TRUE(fu->removeFile(q));
    EXPECT_FALSE(fu->removeFile(q));
    EXPECT_EQ(fu->getFileSize(q), -1);
    EXPECT_FALSE(fu->getContents(q, back));
    EXPECT_TRUE(back.empty());
    EXPECT_FALSE(fu->writeStringToFile("x", writable.path() + "/no/such/dir/f"));
    EXPECT_FALSE(fu->getContents(writable.path(), back));  // a folder is not a file
}

// What writes cut short leave: temporary files made beside one of the named
// files, and the journals of a database opened on one. Nothing else goes:
// not another program's hidden files, whatever their shape.
TEST_F(FileUtilsTest, LeftoversOfInterruptedWritesAreRemoved) {
    const std::vector<std::string> targets = {"USER.db", "USER.bak", "UserDefault.json", "GAME.db"};
    struct Case {
        const char* name;
        bool leftover;
    } cases[] = {
        {".USER.db.Ab3xZ9", true},         {".USER.bak.q1W2e3", true},     {".USER.bak.q1W2e3-journal", true},
        {".UserDefault.json.000000", true}, {".GAME.db.zzzzzz-wal", true},  {".USER.db.AAAAAA-shm", true},
        {".sdk.config", false},            {".analytics.backup", false},   {".a.b.c.zzzzzz-wal", false},
        {".x.AAAAAA-shm", false},          {".DeviceId.txt.k1LLed", false}, {".USER.db.Ab3xZ9.part", false},
        {".XUSER.db.Ab3xZ9", false},       {".USER.dbAb3xZ9", false},      {"USER.db", false},
        {"USER.db-journal", false},        {".USER.db.Ab3xZ", false},      {".USER.db.Ab3xZ99", false},
        {".USER.db.Ab3-Z9", false},        {"USER.db.Ab3xZ9", false},      {"..Ab3xZ9", false},
        {".hidden", false},                {"USER.bak.1", false},
    };
    for (const Case& c : cases) testsupport::writeFile(writable.file(c.name), "x");
    fu->createDirectory(writable.file(".USER.db.dir999"));  // a folder is never removed
    const int expected = static_cast<int>(std::count_if(std::begin(cases), std::end(cases), [](const Case& c) {
        return c.leftover;
    }));
    EXPECT_EQ(fu->removeTemporaryLeftovers(writable.path(), targets), expected);
    for (const Case& c : cases) EXPECT_EQ(fu->isFileExist(writable.file(c.name)), !c.leftover) << c.name;
    EXPECT_TRUE(fu->isDirectoryExist(writable.file(".USER.db.dir999")));
    // A temporary file made now has the shape that is removed.
    const std::string temp = fu->createTemporaryFile(writable.file("USER.db"));
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(fu->removeTemporaryLeftovers(writable.path(), {}), 0) << "no targets, nothing removed";
    EXPECT_EQ(fu->removeTemporaryLeftovers(writable.path(), targets), 1);
    EXPECT_FALSE(fu->isFileExist(temp));
    EXPECT_EQ(fu->removeTemporaryLeftovers(writable.file("none"), targets), 0);
}

TEST_F(FileUtilsTest, CreateDirectoryMakesParents) {
    std::string d = writable.path() + "/x/y/z";
    EXPECT_TRUE(fu->createDirectory(d));
    EXPECT_TRUE(fu->isDirectoryExist(d));
    EXPECT_TRUE(fu->createDirectory(d));
}

TEST_F(FileUtilsTest, ValueMapFromFile) {
    testsupport::writeFile(assets1.file("t.xml"),
                           "<?xml version=\"1.0\"?><plist><dict><key>K</key><string>v</string></dict></plist>");
    engine::ValueMap m = fu->getValueMapFromFile("t.xml");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m["K"].asString(), "v");
    EXPECT_TRUE(fu->getValueMapFromFile("nothing.xml").empty());
}

} // namespace
