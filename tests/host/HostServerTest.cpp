// The host against the local game server, and against none.
#include "GameServer.h"
#include "TestSupport.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

namespace {

// Gives an empty string when the settings do not parse or lack the key. The value must be a
// string, as GetString asserts on other types.
std::string settingOf(const char* key) {
    rapidjson::Document doc;
    doc.Parse(testsupport::readFile(testsupport::assetsDir() + "/settings.json").c_str());
    if (doc.HasParseError() || !doc.HasMember(key)) return "";
    return doc[key].GetString();
}

// Runs 120 frames without a script. The server is asked only after the host has exited, so an
// upload sent at the very end counts too.
TEST(HostServer, GoingToTheBackgroundUploadsTheUserDatabase) {
    gameserver::GameServer server(settingOf("signSalt"));
    ASSERT_TRUE(server.start());
    testsupport::TempDir dir;
    auto r = testsupport::runCommand(testsupport::hostProgram(),
                                     {"--writable", dir.file("w"), "--frames", "120", "--server",
                                      server.baseUrl(), "--report"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<gameserver::UploadPart> parts = server.uploadParts();
    ASSERT_FALSE(parts.empty()) << r.err;
    bool hasFile = false;
    // One part with a file name is enough; the other parts may be plain fields.
    for (const auto& p : parts) hasFile = hasFile || !p.filename.empty();
    EXPECT_TRUE(hasFile);
    for (const auto& req : server.requests()) {
        // Only requests to this path are checked for a signature; others are passed over.
        if (req.path == std::string(gameserver::GameServer::kBasePath) + "/zevServlet") {
            EXPECT_TRUE(req.signatureOk) << req.act;
        }
    }
}

TEST(HostServer, WithoutAServerTheGameRunsOn) {
    gameserver::GameServer server(settingOf("signSalt"));
    ASSERT_TRUE(server.start());
    // Read while the server runs, so the address is one that was really in use.
    std::string url = server.baseUrl();
    server.stop();  // nothing listens there any more
    testsupport::TempDir dir;
    auto r = testsupport::runCommand(testsupport::hostProgram(),
                                     {"--writable", dir.file("w"), "--frames", "300", "--server", url,
                                      "--report"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    rapidjson::Document doc;
    doc.Parse(r.out.c_str());
    ASSERT_FALSE(doc.HasParseError()) << r.out;
    // All 300 frames are played: failed connections neither end the run early nor change its exit
    // code.
    EXPECT_EQ(doc["frames"].GetInt64(), 300);
}

} // namespace
