// The game against a hostile game server: replies that are not JSON, nested
// too deep, of the wrong types, with huge counts, trickled a byte at a time
// or redirected to a file address. Every run ends by itself within its frame
// limit without a crash, and the account's rows are as they were.
#include "HostileRun.h"
#include "NetFixture.h"

#include "net/BackupDBhttp.h"
#include "net/ToolBridge.h"
#include "engine/JsonReader.h"
#include "tool/UI_MsgBox.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using hostile::accountUnchanged;
using hostile::prepareAccount;
using hostile::ranCleanly;
using hostile::startHost;

// A JSON array of n entries made by entry(i).
std::string arrayOf(int n, const std::function<std::string(int)>& entry) {
    std::string json = "[";
    for (int i = 0; i < n; ++i) json += (i ? "," : "") + entry(i);
    return json + "]";
}

std::string wrongTypes() {
    return R"({"zev5":{"status":"x"},"zev10":{"systime":5,"sRtnTime":[1]},"zev32":{"yjList":{"a":1}},)"
           R"("zev120":{"infos":"x"},"zev1033":[1,2],"zev1041":{"userList":[{"cList":"x"},5,)"
           R"({"cList":[7,{"npcId":"a","aid":"b","siteId":[]}]}]},"zev1044":{"cxList":[null,{"id":5}]},)"
           R"("zev1052":"x","zev1060":{"pList":[1,"x",{"id":5,"pidx":0},{"pidx":0},{"id":"6","pidx":"0"}]},)"
           R"("zev1065":{"msg":5,"status":"x"},"zev1066":{"msg":{}},"zev1070":{"pdList":[[],{"offDay":"1"}]},)"
           R"("zev4444":{"status":"1","msg":[]},"zev5000":{"status":{}},"zev10000":{"status":"9"},)"
           R"("zev10001":[],"zev50001":{"buymore":"x"},"zev100000":{"status":null},"zev100001":7,)"
           R"("zev1059":{"uid":"x","pidx":"y"},"zev1088":{"pidx":[],"pt":"3"},"zev1":"x","zev":{}})";
}

std::string hugeCounts() {
    const auto idEntry = [](const char* extra) {
        return [extra](int i) { return "{\"id\":\"" + std::to_string(90000 + i) + "\"" + extra + "}"; };
    };
    return "{\"zev1060\":{\"pList\":" + arrayOf(20000, idEntry(",\"pidx\":9999")) + "},\"zev32\":{\"yjList\":" +
           arrayOf(20000, idEntry(",\"btype\":1,\"bnum\":99999")) + "},\"zev1044\":{\"cxList\":" +
           arrayOf(20000, idEntry(",\"pidx\":100")) + "},\"zev1070\":{\"pdList\":" +
           arrayOf(20000, [](int) { return std::string("{\"offDay\":1}"); }) + "},\"zev1041\":{\"userList\":" +
           arrayOf(2000, [](int) {
               return "{\"cList\":" + arrayOf(20, [](int) { return std::string("{\"npcId\":3}"); }) + "}";
           }) +
           "},\"zev120\":{\"infos\":" + arrayOf(20000, [](int) { return std::string("{\"id\":2000,\"status\":1}"); }) +
           "}}";
}

// ---------------------------------------------------------------- through the host
// The host's start screen talks to the server only through the upload on its
// way to the background; the requests and replies of the screens are run in
// the game's own process below.

struct ServerCase {
    const char* name;
    gameserver::Fault fault;
    std::string (*reply)();
};

void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.name; }

const ServerCase kServerCases[] = {
    {"NotJson", gameserver::Fault::NotJson, nullptr},
    {"NestedTooDeep", gameserver::Fault::DeepNesting, nullptr},
    {"WrongTypes", gameserver::Fault::None, &wrongTypes},
    {"HugeCounts", gameserver::Fault::None, &hugeCounts},
    {"SlowTrickle", gameserver::Fault::Trickle, nullptr},
    {"RedirectToAFile", gameserver::Fault::RedirectToFile, nullptr},
    {"ServerError", gameserver::Fault::ServerError, nullptr},
};

std::string signSalt() {
    engine::JsonDocument doc;
    const std::string text = testsupport::readFile(testsupport::assetsDir() + "/settings.json");
    return doc.parse(text) ? engine::JsonReader::getString(doc.root(), "signSalt") : "";
}

class HostileServer : public ::testing::TestWithParam<ServerCase> {};

TEST_P(HostileServer, TheGameRunsOnAndKeepsTheAccount) {
    testsupport::TempDir dir;
    const std::string writable = dir.file("w");
    ASSERT_TRUE(prepareAccount(writable));
    gameserver::GameServer server(signSalt());
    ASSERT_TRUE(server.start());
    server.setTrickleIntervalMs(200);
    if (GetParam().fault != gameserver::Fault::None) server.setFault(0, GetParam().fault);
    if (GetParam().reply) server.setDefaultReply(GetParam().reply());
    // On its way to the background the game uploads its database and reads
    // the server's reply.
    EXPECT_TRUE(ranCleanly(startHost(writable, {"--server", server.baseUrl()}, 300)));
    EXPECT_FALSE(server.uploadParts().empty());
    server.stop();
    EXPECT_TRUE(accountUnchanged(writable));
    EXPECT_TRUE(ranCleanly(startHost(writable)));
    EXPECT_TRUE(accountUnchanged(writable));
}

INSTANTIATE_TEST_SUITE_P(Replies, HostileServer, ::testing::ValuesIn(kServerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- in the game's own process

class HostileReplies : public nettest::NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        loadHeroTables();
        loadPlateSheet();
        const testsupport::AccountRows account = testsupport::testAccount();
        game_pc.uid = account.uid;
        game_pc.money = account.money;
        game_pc.gold = account.gold;
        Game_Unpack::tbUserData();
        std::string sql = "BEGIN;";
        for (int i = 0; i < account.items; ++i) sql += "insert into user_goods(gid,state,lvl) values(100,0,0);";
        ASSERT_TRUE(testsupport::GameDataEnv::exec(userDB, sql + "COMMIT;"));
        worker_ = UI_Net_Main_Thread::createNetMainThread(nullptr, [](int, const NetPayload&) {});
        scene_->addChild(worker_, UI_Net_Main_Thread::kWorkerZ);
    }

    void expectAccountRowsUnchanged() {
        const testsupport::AccountRows account = testsupport::testAccount();
        EXPECT_EQ(firstInt("select uid from user"), account.uid);
        EXPECT_EQ(firstInt("select money from user"), account.money);
        EXPECT_EQ(firstInt("select gold from user"), account.gold);
        EXPECT_EQ(firstInt("select count(*) from user_goods"), account.items);
        EXPECT_EQ(game_pc.money, account.money);
        EXPECT_EQ(game_pc.gold, account.gold);
    }

    // Frames with a little wall time each (replies take real time), at most n.
    bool runFrames(const std::function<bool()>& done, int n) {
        for (int i = 0; i < n; ++i) {
            if (done()) return true;
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }

    UI_Net_Main_Thread* worker_ = nullptr;
};

// Every hostile body as the reply of a modal request: the request ends, its
// touch block is lifted and nothing the account holds changes.
TEST_F(HostileReplies, EveryHostileBodyEndsTheRequestAndLeavesTheAccount) {
    const std::pair<std::string, std::string> bodies[] = {
        {"not json", "<html>maintenance</html>"},
        {"nested", "{\"zev1041\":" + std::string(100000, '[') + std::string(100000, ']') + "}"},
        {"unclosed nesting", std::string(300000, '{')},
        {"wrong types", wrongTypes()},
        {"huge counts", hugeCounts()},
        {"not an object", "[1,2,3]"},
        {"empty", ""},
    };
    for (const auto& body : bodies) {
        SCOPED_TRACE(body.first);
        server_->setReply(1041, body.second);
        CurlHttp* layer = addLayer();
        layer->sendData(1041, NetMode::kModal);
        ASSERT_TRUE(pumpUntil([layer] { return !layer->hasModalInFlight(); }, 10000));
        step(1.0f / 60.0f, 30);  // the worker's frames: uploads, deliveries
        EXPECT_FALSE(layer->isTouchBlocked());
        expectAccountRowsUnchanged();
        layer->removeFromParent();
    }
}

// A reply trickled in a byte at a time ends by the read deadline: the modal
// request fails into its retry box, the touch block is lifted, and the
// requests queued behind it go out.
TEST_F(HostileReplies, ATrickledReplyEndsByItsDeadlineAndTheNetworkMovesOn) {
    server_->setTrickleIntervalMs(100);  // ten bytes a second: above any low-speed rule
    server_->setReply(1041, "{\"zev1041\":{\"pad\":\"" + std::string(600, '.') + "\"}}");  // 60 s of bytes
    server_->setFault(1041, gameserver::Fault::Trickle);
    CurlHttp* layer = addLayer();
    layer->sendData(1041, NetMode::kModal);
    layer->sendData(130, NetMode::kSilent);
    const int deadlineFrames = (CurlHttp::kTimeoutSeconds + 15) * 100;
    ASSERT_TRUE(runFrames([&] { return !layer->hasModalInFlight(); }, deadlineFrames));
    EXPECT_FALSE(layer->isTouchBlocked());
    EXPECT_TRUE(layer->isErrBoxShown());
    EXPECT_EQ(boxesOf(layer).size(), 1u);
    ASSERT_TRUE(runFrames([] { return engine::HttpClient::getInstance()->pendingCount() == 0; }, 500));
    EXPECT_EQ(server_->requestsOf(130).size(), 1u);
    expectAccountRowsUnchanged();
}

// A backup address that redirects to a file is not followed: nothing is
// written and the restore step never runs.
TEST_F(HostileReplies, ABackupRedirectedToAFileIsNotFetched) {
    int done = 0;
    Tool::downloadUserDB(server_->baseUrl() + "/to-file", [&done] { ++done; });
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(BackupDBhttp::downloadPath()));
    expectAccountRowsUnchanged();
}

} // namespace
