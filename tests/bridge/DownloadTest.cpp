// The modal backup download from a local server into "USER.dl".
#include "BridgeFixture.h"
#include "LocalServer.h"

#include <sys/stat.h>
#include <unistd.h>

#include "net/BackupDBhttp.h"
#include "dbcodec/DbCodec.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "data/GameSettings.h"
#include "engine/HttpClient.h"
#include "engine/LayerColor.h"
#include "engine/NodeDump.h"
#include "engine/Scene.h"
#include "tool/Tool.h"
#include "net/ToolBridge.h"

namespace {

using bridgetest::BridgeTest;

// stat() follows links, so a link whose target is gone counts as missing.
bool exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// The bytes of a keyed database holding the given table.
std::string databaseBytes(const std::string& path, const std::string& key, const std::string& table) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // The key has to be set before the first statement, or the new file would not be written with
    // it. Closing before the read makes sure the finished file is what gets returned.
    sqlite3_key(db, key.data(), static_cast<int>(key.size()));
    sqlite3_exec(db, ("CREATE TABLE " + table + "(uid INTEGER); INSERT INTO " + table + " VALUES(7)").c_str(), nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    return testsupport::readFile(path);
}

// Serves one good backup next to five replies that must be refused: an error status, an empty
// body, plain text, a database without the user table and one with a different key.
class Download : public BridgeTest {
protected:
    void SetUp() override {
        // Has to run first: it loads the settings that the password below is read from.
        BridgeTest::SetUp();
        password = GameSettings::getInstance()->dbPassword();
        backup = databaseBytes(writable("src_ok.db"), password, "user");
        server.answerGet("/backup", 200, backup);
        server.answerGet("/missing", 404, "not here");
        server.answerGet("/empty", 200, "");
        server.answerGet("/junk", 200, "this is not a database at all");
        server.answerGet("/nouser", 200, databaseBytes(writable("src_nouser.db"), password, "other"));
        server.answerGet("/otherkey", 200, databaseBytes(writable("src_key.db"), "another-key", "user"));
    }
    void TearDown() override {
        // The callbacks hold this fixture, so the client is shut down before the globals are reset
        // and the fixture goes away.
        engine::HttpClient::destroyInstance();
        BridgeTest::TearDown();
    }
    // Starts a download and steps until its reply has been handled.
    bool download(const std::string& path) {
        Tool::downloadUserDB(server.base() + path, [this] { ++done; });
        // True means that no request is pending any more, not that the file was accepted; tests
        // read that from done.
        return stepUntil([] { return engine::HttpClient::getInstance()->pendingCount() == 0; });
    }
    // Counts the colour layers in the running scene; a download in progress is expected to add
    // one.
    static size_t dimLayers() {
        return engine::NodeDump::findAll<engine::LayerColor>(engine::Director::getInstance()->getRunningScene())
            .size();
    }

    bridgetest::LocalServer server;
    std::string password;
    std::string backup;
    int done = 0;
};

TEST_F(Download, ModalLayerBlocksTouchesUntilTheReply) {
    Tool::downloadUserDB(server.base() + "/backup", [this] { ++done; });
    // The layer is there at once, before any frame has been stepped.
    EXPECT_EQ(dimLayers(), 1u);
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    // The layer takes this touch. The same point is tried again after the reply and must then find
    // nothing, which shows that the layer's listener went away with it.
    EXPECT_TRUE(events->dispatchTouchBegan(1, engine::Vec2(100, 100)));
    events->dispatchTouchEnded(1, engine::Vec2(100, 100));
    ASSERT_TRUE(stepUntil([this] { return done == 1; }));
    EXPECT_EQ(dimLayers(), 0u);
    EXPECT_FALSE(events->dispatchTouchBegan(2, engine::Vec2(100, 100)));
    EXPECT_EQ(testsupport::readFile(BackupDBhttp::downloadPath()), backup);
    EXPECT_EQ(BackupDBhttp::downloadPath(), writable("USER.dl"));
}

TEST_F(Download, OnlyAVerifiedBodyReplacesTheFile) {
    struct Case {
        const char* path;
        bool accepted;
    };
    const Case cases[] = {{"/missing", false}, {"/empty", false},    {"/junk", false},
                          {"/nouser", false},  {"/otherkey", false}, {"/backup", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        done = 0;
        // Written anew for each row, so a refused body can be seen to leave the old file alone,
        // and the accepted one to replace it.
        ASSERT_TRUE(testsupport::writeFile(writable("USER.dl"), "old file"));
        ASSERT_TRUE(download(c.path));
        EXPECT_EQ(dimLayers(), 0u);
        // The callback runs just for an accepted body, while the layer goes away in both cases.
        EXPECT_EQ(done, c.accepted ? 1 : 0);
        EXPECT_EQ(testsupport::readFile(writable("USER.dl")), c.accepted ? backup : "old file");
        EXPECT_FALSE(exists(writable("USER.dl.part")));
    }
}

// The download is written to a new file of its own: a link planted where it
// used to go is neither followed nor installed as the downloaded file.
TEST_F(Download, APlantedLinkIsNeverWrittenThroughOrInstalled) {
    testsupport::TempDir outside;
    ASSERT_TRUE(testsupport::writeFile(outside.file("victim"), "untouched"));
    // Both names are links to a file outside the writable folder, so a write through either would
    // change the victim's text.
    for (const char* name : {"USER.dl.part", "USER.dl.tmp"})
        ASSERT_EQ(symlink(outside.file("victim").c_str(), writable(name).c_str()), 0);
    ASSERT_TRUE(download("/backup"));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(testsupport::readFile(outside.file("victim")), "untouched");
    struct stat st;
    // lstat() looks at the entry itself; stat() would follow a link and report its target as a
    // regular file.
    ASSERT_EQ(lstat(writable("USER.dl").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(testsupport::readFile(writable("USER.dl")), backup);
}

TEST_F(Download, UnreachableServerEndsSilently) {
    // Nothing listens on this port, so the connection fails and no reply body ever exists.
    Tool::downloadUserDB("http://127.0.0.1:" + std::to_string(bridgetest::closedPort()) + "/backup",
                         [this] { ++done; });
    ASSERT_TRUE(stepUntil([] { return engine::HttpClient::getInstance()->pendingCount() == 0; }));
    EXPECT_EQ(done, 0);
    EXPECT_EQ(dimLayers(), 0u);
    // No earlier file was placed here, so a failed download must not create one either.
    EXPECT_FALSE(exists(writable("USER.dl")));
}

TEST_F(Download, TwoDownloadsEachHaveTheirOwnLayer) {
    // The different steps show which callback ran: 1 means just the good download, while 10 or 11
    // would mean that the refused one ran too.
    Tool::downloadUserDB(server.base() + "/junk", [this] { done += 10; });
    Tool::downloadUserDB(server.base() + "/backup", [this] { ++done; });
    EXPECT_EQ(dimLayers(), 2u);
    ASSERT_TRUE(stepUntil([] { return engine::HttpClient::getInstance()->pendingCount() == 0; }));
    // Both layers are gone once the two requests have ended, the refused one's included.
    EXPECT_EQ(dimLayers(), 0u);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(testsupport::readFile(writable("USER.dl")), backup);
}

} // namespace
