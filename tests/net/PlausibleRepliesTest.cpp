// The local game server's plausible replies, as the game takes them: every
// act of its table gets a child of that act, the stored acts change what
// their handlers change, the receipts name the record that was uploaded, the
// pass-through acts carry what their screens read and the lobbies' rankings
// more rows than a lobby shows; what a player stored (its defence team and
// beast, its names and portraits) comes back on its cards and as its mirror
// among the PVP opponents.
#include "engine/JsonReader.h"
#include "NetFixture.h"
#include "PlausibleReplies.h"
#include "data/TeamDescription.h"

#include <ctime>
#include <map>

using namespace nettest;

namespace {

// Test fixture that installs the plausible replies on the server of the base fixture and keeps the
// device on the same calendar day. A test sends acts through send() and, since that returns only
// once the network is idle, can check the game's globals or its own listener's findings on the
// very next line.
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
        // A new layer is made for each act. The assertion below leaves only this helper when it
        // fails: the calling test records the failure and goes on with its next line.
        CurlHttp* layer = addLayer();
        layer->sendData(act, NetMode::kSilent, p1, 0, 0, 0, 0, s1);
        ASSERT_TRUE(pumpIdle()) << act;
    }

    // The local date as one number, year, month and day side by side. tm_year counts from 1900 and
    // tm_mon from 0, so 5 March 2024 gives (124 + 1900) * 10000 + (2 + 1) * 100 + 5 = 20240305.
    static int today() {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
    }
};

// Counts the children that arrive for each act and compares them with the count the table itself
// predicts, so new rows are covered without a change here.
TEST_F(PlausiblePeer, EveryActOfTheTableIsAnsweredWithAChildOfItsAct) {
    std::map<int, int> children;
    for (const auto& row : gameserver::PlausibleReplies::table()) {
        // The act is copied into the listener, which therefore doesn't depend on the row. A null
        // child isn't counted, so an empty answer shows up as a shortfall.
        CurlHttp::addKeyEventListener(row.act, [&children, act = row.act](const NetPayload& child) {
            if (child) ++children[act];
        });
    }
    std::map<int, int> expected;
    for (const auto& row : gameserver::PlausibleReplies::table()) {
        send(row.act);
        ++expected[row.act];
        // A row with `also` set brings a second child, of alsoAct. An act that has its own row and
        // is named by one other row is thus expected twice.
        if (row.also) ++expected[row.alsoAct];
    }
    // Compared only after all rows were sent, because a later row's extra child can still raise
    // the count of an earlier act. An act that got no child reads as 0 and fails.
    for (const auto& row : gameserver::PlausibleReplies::table())
        EXPECT_EQ(children[row.act], expected[row.act]) << row.what;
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
    // The mail must be there before the lines below read it, as at() throws for a missing key.
    ASSERT_EQ(userYJInfoMap.count(1), 1u);
    EXPECT_EQ(userYJInfoMap.at(1).state, 0);
    EXPECT_EQ(userYJInfoMap.at(1).btype, 0);
    EXPECT_GT(userYJInfoMap.at(1).bnum, 0);
}

// Both records are put in the game's store first and then uploaded. Their states change only when
// the receipt's id leads back to the stored record.
TEST_F(PlausiblePeer, AReceiptNamesTheRecordThatWasUploaded) {
    ASSERT_TRUE(Game_Unpack::insertUserClientPLog("order-7", 1, 0));
    USER_CX_P_INFO offer;
    // The offer is stored under the number 77 but uploaded as the text "77", so the receipt has to
    // match across the two forms. Its state then goes from 3 to 5.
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

// Checks only that the keys are present, not their values.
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
        {NetAct::kPvpLog, {"logList"}},
        {NetAct::kEndlessRanking, {"userList"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> found;
        // The listener holds references to `found` and `c`, which end with this round of the loop,
        // so it is removed before the round is over.
        NetCallBack* listener = CurlHttp::addEventListener(c.act, [&found, &c](const NetPayload& payload) {
            const engine::JsonValue* child = CurlHttp::payloadJson(payload);
            for (const char* key : c.keys)
                if (child && engine::JsonReader::getMember(*child, key)) found.push_back(key);
        });
        send(c.act);
        // Each key is added at most once per payload, so equal sizes mean that none is missing:
        // kNameEdit needs 2. A payload without JSON leaves `found` empty and fails.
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
        // Counts only rows that hold every listed key. One row lacking one key gives 149 instead
        // of 150.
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
        // The message is taken only with status 1, so a refused name leaves `msg` empty and fails
        // the comparison, whatever text came with the refusal.
        if (child && engine::JsonReader::getInt(*child, "status") == 1) msg = engine::JsonReader::getString(*child, "msg");
    });
    send(NetAct::kEndlessName, 0, "Tang Sanzang");
    EXPECT_EQ(msg, "Tang Sanzang");
    CurlHttp::removeEventListener(NetAct::kEndlessName, name);
}

TEST_F(PlausiblePeer, TheBattleLogNamesWhoFoughtTheDefenceAndHowItWent) {
    // Entries and complete entries are counted apart, so the test doesn't fix the length of the
    // log. The check for more than 0 entries is needed because an empty log would pass as 0 == 0.
    int entries = 0;
    int complete = 0;
    NetCallBack* listener = CurlHttp::addEventListener(NetAct::kPvpLog, [&](const NetPayload& payload) {
        const engine::JsonValue* child = CurlHttp::payloadJson(payload);
        const engine::JsonValue* list = child ? engine::JsonReader::getArray(*child, "logList") : nullptr;
        if (!list) return;
        for (const engine::JsonValue* entry : engine::JsonReader::elements(*list)) {
            ++entries;
            bool all = true;
            for (const char* key : {"uid", "name", "head", "pm", "pktime", "iswin"})
                all = all && engine::JsonReader::hasMember(*entry, key);
            complete += all ? 1 : 0;
        }
    });
    send(NetAct::kPvpLog);
    EXPECT_GT(entries, 0);
    EXPECT_EQ(complete, entries);
    CurlHttp::removeEventListener(NetAct::kPvpLog, listener);
}

// Two heroes of the player's, the second wearing a weapon.
class PlausibleMirror : public PlausiblePeer {
protected:
    void SetUp() override {
        PlausiblePeer::SetUp();
        loadHeroTables();
        ASSERT_FALSE(npcGoodsInfoMap.empty());
        // The weapon is the first one of the loaded table, not a fixed number, so the tables must
        // be loaded and found filled before begin() is read.
        blade.gid = npcGoodsInfoMap.begin()->first;
        blade.lvl = 3;
        blade.ahp = 7;
        first.id = 3;
        first.star = 2;
        first.hp_lvl = 5;
        second.id = 4;
        second.star = 1;
        second.atk_lvl = 9;
        second.atk_goods = &blade;
        // Built last, as the text takes in the values set above. Each hero is paired with its
        // site: the first stands on 4, the second on 0.
        team = TeamDescription::ofPlaced({{&first, 4}, {&second, 0}});
    }

    // Asks for the opponents anew on each call and returns the game's own list, not a copy. A
    // reference kept from one call shows the new content after the next.
    const std::vector<PVP_USER_INFO>& offered() {
        send(NetAct::kPvpOpponents);
        return pvpPageInfo.userList;
    }

    USER_GOODS_INFO blade;
    FIGHT_NPC_INFO first, second;
    std::string team;
};

// Follows one stored team through its life: none, sent by the team act, replaced through the page
// act, then dropped by texts that give no team. The fixture's three opponents stay throughout, so
// a size of 4 means a mirror is offered and 3 means none.
TEST_F(PlausibleMirror, TheDefenceTeamAPlayerSentIsOfferedFirstAsItsMirror) {
    ASSERT_EQ(offered().size(), 3u) << "no team sent yet: the fixture's opponents";
    send(NetAct::kPvpTeam, 0, team.c_str());
    const std::vector<PVP_USER_INFO>& list = offered();
    ASSERT_EQ(list.size(), 4u);
    const PVP_USER_INFO& mirror = list[0];
    EXPECT_EQ(mirror.uid, 20001) << "the player's PVP card";
    EXPECT_EQ(mirror.name, "Wukong");
    EXPECT_EQ(mirror.head, 3);
    EXPECT_EQ(mirror.pm, 120);
    EXPECT_EQ(mirror.exc, 1);
    EXPECT_EQ(mirror.exc_pz, 1);
    ASSERT_EQ(mirror.cList.size(), 2u);
    // The heroes come back in the order they were placed, not sorted by site: site 4 is still
    // ahead of site 0.
    EXPECT_EQ(mirror.cList[0].id, 3);
    EXPECT_EQ(mirror.cList[0].siteId, 4);
    EXPECT_EQ(mirror.cList[0].star, 2);
    EXPECT_EQ(mirror.cList[0].hp_lvl, 5);
    EXPECT_EQ(mirror.cList[1].id, 4);
    EXPECT_EQ(mirror.cList[1].siteId, 0);
    EXPECT_EQ(mirror.cList[1].atk_lvl, 9);
    EXPECT_EQ(mirror.cList[1].atk_goods_copy.gid, blade.gid);
    EXPECT_EQ(mirror.cList[1].atk_goods_copy.lvl, 3);
    EXPECT_EQ(mirror.cList[1].atk_goods_copy.ahp, 7);
    EXPECT_EQ(list[1].uid, 30001) << "then the fixture's opponents";
    EXPECT_EQ(list[3].uid, 30003);

    // The world hub's text of the stored defence formation takes its place.
    const std::string hubTeam = TeamDescription::ofPlaced({{&second, 8}});
    send(NetAct::kPvpPage, 1, hubTeam.c_str());
    // Still 4, not 5: the new team replaces the old mirror, which the single hero on site 8
    // confirms.
    ASSERT_EQ(offered().size(), 4u);
    ASSERT_EQ(pvpPageInfo.userList[0].cList.size(), 1u);
    EXPECT_EQ(pvpPageInfo.userList[0].cList[0].siteId, 8);

    // An empty team, a text that is no team, or one whose skill bonus is
    // beyond a double offers no mirror.
    const std::string empty = ",0,0,0,0,0,0";
    // 309 nines are about 1e309, above the largest double of about 1.8e308. The text has 12 fields
    // before that number and 19 after it, 32 in all, so it isn't refused for being short like
    // "3,4".
    const std::string huge = "3,5,1,10,0,0,0,100,2,5,3,0," + std::string(309, '9') + empty + empty + empty + ",0";
    // The hub's team is still stored when the loop starts, so the first round shows that an empty
    // text removes a mirror. The later rounds start without one and show that a bad text adds
    // none.
    for (const std::string& text : {std::string(), std::string("3,4"), huge}) {
        send(NetAct::kPvpTeam, 0, text.c_str());
        ASSERT_EQ(offered().size(), 3u) << text;
        EXPECT_EQ(pvpPageInfo.userList[0].uid, 30001) << text;
    }
}

// The third step goes back to 501 to show that the request made as 502 neither took over nor
// erased the stored team.
TEST_F(PlausibleMirror, APlayersMirrorIsOfferedToThatPlayerAlone) {
    game_pc.uid = 501;
    send(NetAct::kPvpTeam, 0, team.c_str());
    game_pc.uid = 502;
    EXPECT_EQ(offered().size(), 3u);
    game_pc.uid = 501;
    EXPECT_EQ(offered().size(), 4u);
}

TEST_F(PlausibleMirror, AnOwnedDefenceBeastIsKeptAndItsReplyBringsThePageBack) {
    // Starts at -1, which is also the default for a missing status, so no answer can't be mistaken
    // for the 0 of a refusal or the 1 of a success.
    int status = -1;
    CurlHttp::addKeyEventListener(NetAct::kPvpGateBeast, [&status](const NetPayload& child) {
        const engine::JsonValue* json = CurlHttp::payloadJson(child);
        if (json) status = engine::JsonReader::getInt(*json, "status", -1);
    });
    // Also stores the team, without which the opponents read further down would have no mirror at
    // index 0.
    send(NetAct::kPvpPage, 1, team.c_str());
    EXPECT_EQ(pvpPageInfo.exc, 1);
    EXPECT_EQ(pvpPageInfo.exc_pz, 1);
    send(NetAct::kPvpGateBeast, 0);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(pvpPageInfo.exc, 0) << "the page in the reply";
    EXPECT_EQ(pvpPageInfo.exc_pz, 0) << "the grade of the owned beast of type 0";
    send(NetAct::kPvpGateBeast, 4);
    EXPECT_EQ(status, 0) << "no beast of type 4 is owned";
    // The refused beast leaves the one chosen before in place.
    EXPECT_EQ(pvpPageInfo.exc, 0);
    ASSERT_FALSE(offered().empty());
    EXPECT_EQ(pvpPageInfo.userList[0].exc, 0) << "the mirror's gate";
    send(NetAct::kPvpGateBeast, 1);
    send(NetAct::kPvpPage, 1, team.c_str());
    EXPECT_EQ(pvpPageInfo.exc, 1);
    EXPECT_EQ(pvpPageInfo.exc_pz, 1);
}

// All four choices are sent before either card is read. The names and portraits differ between the
// two cards, so a value stored on the wrong card would show.
TEST_F(PlausiblePeer, TheCardsCarryTheNamesAndPortraitsAPlayerChose) {
    send(NetAct::kNameEdit, 0, "Tang");
    send(NetAct::kPvpPortrait, 4);
    send(NetAct::kEndlessName, 0, "Sha Wujing");
    send(NetAct::kEndlessPortrait, 6);
    send(NetAct::kPvpPage);
    EXPECT_EQ(pvpPageInfo.name, "Tang");
    EXPECT_EQ(pvpPageInfo.head, 4);
    send(NetAct::kEndlessCard);
    EXPECT_EQ(wjPageInfo.name, "Sha Wujing");
    EXPECT_EQ(wjPageInfo.head, 6);
}

TEST_F(PlausiblePeer, AReplySetForAnActTakesThePlaceOfItsHandler) {
    // The device is moved to the day the reply will name. Both that day and the 600 differ from
    // what the installed handler gives (today and 360), so they can only come from the set reply.
    setToday(20240315);
    server_->setReply(NetAct::kServerTime, "{\"zev10\":{\"systime\":\"20240315\",\"sRtnTime\":\"600\"}}");
    send(NetAct::kServerTime);
    EXPECT_EQ(netTimeConfigInfo.serverDay, 20240315);
    EXPECT_EQ(netTimeConfigInfo.returnTime, 600);
}

// A server day of its own (zamo_gameserver --day): the device takes it as
// the server day when it is within the tolerance of its own.
TEST_F(PlausiblePeer, AServerDayOfItsOwnIsTheDayOfTheServerTimeAndOfTheEndlessCard) {
    // The device and the server are one calendar day apart across a month's end, although the two
    // numbers differ by 71. The second install takes over from the one made in SetUp.
    setToday(20231130);
    ASSERT_TRUE(gameserver::PlausibleReplies::install(*server_, gameserver::PlausibleReplies::defaultFolder(), nullptr,
                                                      20231201));
    send(NetAct::kServerTime);
    EXPECT_EQ(netTimeConfigInfo.serverDay, 20231201);
    // The card is built by a direct call, without the server, so the day has to be put into the
    // peer by hand.
    gameserver::PlausibleReplies::Peer peer;
    peer.day = 20231201;
    const std::string card = gameserver::PlausibleReplies::endlessCard(gameserver::ServerRequest{}, "{}", peer);
    EXPECT_NE(card.find("\"time\":\"20231201\""), std::string::npos) << card;
}

TEST(PlausibleRepliesDay, ADayIsADateOfTheCalendar) {
    struct Case {
        const char* text;
        bool ok;
    };
    // The refusals cover 29 February in a common year, month 13, day 0, seven and nine digits, a
    // letter, a sign, a day before 1970 and an empty text. "+2023120" has eight characters, so a
    // check of the length alone would let it through.
    for (const Case& c : {Case{"20231201", true}, Case{"20240229", true}, Case{"20230229", false},
                          Case{"20231301", false}, Case{"20231200", false}, Case{"2023121", false},
                          Case{"202312011", false}, Case{"2023120a", false}, Case{"+2023120", false},
                          Case{"19691231", false}, Case{"", false}}) {
        int day = 0;
        EXPECT_EQ(gameserver::PlausibleReplies::parseDay(c.text, day), c.ok) << c.text;
        if (c.ok) {
            // Turning the number back into text shows that the parsed day holds the same digits.
            // After a refusal, the content of `day` isn't checked.
            EXPECT_EQ(std::to_string(day), c.text);
        }
    }
}

TEST(PlausibleRepliesFolder, AFixtureThatIsNoObjectInstallsNothing) {
    testsupport::TempDir dir;
    // Well-formed JSON, but an array, so the refusal is about the kind of value and not about
    // broken syntax.
    ASSERT_TRUE(testsupport::writeFile(dir.file("110.json"), "[1, 2]"));
    gameserver::GameServer server("salt");
    std::string error;
    EXPECT_FALSE(gameserver::PlausibleReplies::install(server, dir.path(), &error));
    EXPECT_NE(error.find("110.json"), std::string::npos) << error;
    // A folder without fixtures answers with empty children.
    EXPECT_TRUE(gameserver::PlausibleReplies::install(server, dir.file("none")));
}

} // namespace
