// The local game server's plausible replies, as the game takes them: every
// act of its table gets a child of that act, the stored acts change what
// their handlers change, the receipts name the record that was uploaded, the
// pass-through acts carry what their screens read and the lobbies' rankings
// more rows than a lobby shows.
#include "engine/JsonReader.h"
#include "NetFixture.h"
#include "PlausibleReplies.h"

#include <ctime>
#include <map>

using namespace nettest;

namespace {

class PlausiblePeer : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        // The peer answers with its own calendar day; the device keeps the same one.
        setToday(today());
        ASSERT_TRUE(gameserver::PlausibleReplies::install(*server_, gameserver::PlausibleReplies::defaultFolder()));
    }

    // Sends the act silently and runs frames until its reply is handled.
    void send(int act, int p1 = 0, const char* s1 = nullptr) {
        CurlHttp* layer = addLayer();
        layer->sendData(act, NetMode::kSilent, p1, 0, 0, 0, 0, s1);
        ASSERT_TRUE(pumpIdle()) << act;
    }

    static int today() {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
    }
};

TEST_F(PlausiblePeer, EveryActOfTheTableIsAnsweredWithAChildOfItsAct) {
    std::map<int, int> children;
    for (const auto& row : gameserver::PlausibleReplies::table()) {
        CurlHttp::addKeyEventListener(row.act, [&children, act = row.act](const NetPayload& child) {
            if (child) ++children[act];
        });
    }
    for (const auto& row : gameserver::PlausibleReplies::table()) send(row.act);
    for (const auto& row : gameserver::PlausibleReplies::table()) EXPECT_EQ(children[row.act], 1) << row.what;
    for (const gameserver::ServerRequest& r : server_->requests()) EXPECT_TRUE(r.signatureOk) << r.act;
}

TEST_F(PlausiblePeer, TheStoredActsSetTheServerDayTheSwitchesTheActivationAndAMail) {
    send(NetAct::kServerTime);
    EXPECT_EQ(netTimeConfigInfo.serverDay, today());
    EXPECT_EQ(netTimeConfigInfo.returnTime, 360);
    EXPECT_EQ(userSetting.lb_time, today());
    send(NetAct::kActivationReport);
    EXPECT_EQ(userSetting.u_p_jh, 1);
    send(NetAct::kVipConfig);
    EXPECT_NE(userSetting.vip_buymore, 0);
    send(NetAct::kMailList);
    ASSERT_EQ(userYJInfoMap.count(1), 1u);
    EXPECT_EQ(userYJInfoMap.at(1).state, 0);
    EXPECT_EQ(userYJInfoMap.at(1).btype, 0);
    EXPECT_GT(userYJInfoMap.at(1).bnum, 0);
}

TEST_F(PlausiblePeer, AReceiptNamesTheRecordThatWasUploaded) {
    ASSERT_TRUE(Game_Unpack::insertUserClientPLog("order-7", 1, 0));
    USER_CX_P_INFO offer;
    offer.id = 77;
    offer.state = 3;
    ASSERT_TRUE(Game_Unpack::insertUserCXPInfo(offer));
    send(NetAct::kPayLogUpload, 1, "order-7");
    ASSERT_EQ(userClientPLogMap.count("order-7"), 1u);
    EXPECT_EQ(userClientPLogMap.at("order-7").state, 1);
    send(NetAct::kPromotionUpload, 3, "77");
    ASSERT_NE(Game_Unpack::getUserCXPInfoById(77), nullptr);
    EXPECT_EQ(Game_Unpack::getUserCXPInfoById(77)->state, 5);  // finished: not uploaded again
}

TEST_F(PlausiblePeer, ThePassThroughActsCarryWhatTheirScreensRead) {
    struct Case {
        int act;
        std::vector<const char*> keys;
    } cases[] = {
        {NetAct::kVideoStatus, {"remain", "adid", "scapminute", "lastview"}},
        {NetAct::kVideoPlay, {"type", "amount", "remain", "scapminute", "adid"}},
        {NetAct::kShareInfo, {"fxTit", "fxDescr", "fxPic", "fxHtml", "yqm", "smenu", "uyq_num"}},
        {NetAct::kNameEdit, {"status", "msg"}},
        {NetAct::kEndlessName, {"status", "msg"}},
        {NetAct::kPvpRanking, {"logList"}},
        {NetAct::kEndlessRanking, {"userList"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> found;
        NetCallBack* listener = CurlHttp::addEventListener(c.act, [&found, &c](const NetPayload& payload) {
            const engine::JsonValue* child = CurlHttp::payloadJson(payload);
            for (const char* key : c.keys)
                if (child && engine::JsonReader::getMember(*child, key)) found.push_back(key);
        });
        send(c.act);
        EXPECT_EQ(found.size(), c.keys.size()) << c.act;
        CurlHttp::removeEventListener(c.act, listener);
    }
}

TEST_F(PlausiblePeer, TheLobbiesRankingsHoldMoreRowsThanALobbyShowsAndANameIsTakenAsTyped) {
    struct Case {
        int act;
        const char* list;
        std::vector<const char*> keys;
    } cases[] = {
        {NetAct::kPvpRanking, "logList", {"uid", "name", "head", "pm"}},
        {NetAct::kEndlessRanking, "userList", {"uid", "name", "head", "pm", "p_fen", "p_num", "npcList"}},
    };
    for (const Case& c : cases) {
        int complete = 0;
        NetCallBack* listener = CurlHttp::addEventListener(c.act, [&](const NetPayload& payload) {
            const engine::JsonValue* child = CurlHttp::payloadJson(payload);
            const engine::JsonValue* list = child ? engine::JsonReader::getArray(*child, c.list) : nullptr;
            if (!list) return;
            for (const engine::JsonValue* row : engine::JsonReader::elements(*list)) {
                bool all = true;
                for (const char* key : c.keys) all = all && engine::JsonReader::hasMember(*row, key);
                complete += all ? 1 : 0;
            }
        });
        send(c.act);
        EXPECT_EQ(complete, 150) << c.act;
        CurlHttp::removeEventListener(c.act, listener);
    }
    std::string msg;
    NetCallBack* name = CurlHttp::addEventListener(NetAct::kEndlessName, [&msg](const NetPayload& payload) {
        const engine::JsonValue* child = CurlHttp::payloadJson(payload);
        if (child && engine::JsonReader::getInt(*child, "status") == 1) msg = engine::JsonReader::getString(*child, "msg");
    });
    send(NetAct::kEndlessName, 0, "Tang Sanzang");
    EXPECT_EQ(msg, "Tang Sanzang");
    CurlHttp::removeEventListener(NetAct::kEndlessName, name);
}

TEST_F(PlausiblePeer, AReplySetForAnActTakesThePlaceOfItsHandler) {
    setToday(20240315);
    server_->setReply(NetAct::kServerTime, "{\"zev10\":{\"systime\":\"20240315\",\"sRtnTime\":\"600\"}}");
    send(NetAct::kServerTime);
    EXPECT_EQ(netTimeConfigInfo.serverDay, 20240315);
    EXPECT_EQ(netTimeConfigInfo.returnTime, 600);
}

TEST(PlausibleRepliesFolder, AFixtureThatIsNoObjectInstallsNothing) {
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::writeFile(dir.file("110.json"), "[1, 2]"));
    gameserver::GameServer server("salt");
    std::string error;
    EXPECT_FALSE(gameserver::PlausibleReplies::install(server, dir.path(), &error));
    EXPECT_NE(error.find("110.json"), std::string::npos) << error;
    // A folder without fixtures answers with empty children.
    EXPECT_TRUE(gameserver::PlausibleReplies::install(server, dir.file("none")));
}

} // namespace
