// What each reply child changes in the records and the user database.
#include "NetFixture.h"
#include "net/NetReplyHandlers.h"

using namespace nettest;

namespace {

// Feeds reply children to their handlers and checks the global records and, for values that are
// saved, the rows of the user database. Most tests first put old or odd values into the records,
// so that a handler that does nothing or only appends is noticed. A reply is then parsed on one
// shared layer, and often a second one follows to show that repeated data does not overwrite what
// the player's side has already changed. Setting the records has to come before the reply, since
// handlers act on what they find there.
class ReplyHandlers : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        layer_ = addLayer();
    }
    // The act of the request defaults to 1, because handlers are chosen by the names of the
    // children and not by the request.
    void reply(const std::string& json, int act = 1) { parse(layer_, act, json); }

    CurlHttp* layer_ = nullptr;
};

} // namespace

// The first id, 123, goes into the record, the user table and the analytics account. The later 55
// changes neither the record nor the table, so an account never switches once it is set.
TEST_F(ReplyHandlers, AccountIdIsTakenOnlyWhileThePlayerHasNone) {
    reply("{\"zev5\":{\"status\":123}}");
    EXPECT_EQ(game_pc.uid, 123);
    EXPECT_EQ(firstInt("select uid from user"), 123);
    const auto calls = analytics();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "setAccount(123)"), calls.end());

    reply("{\"zev5\":{\"status\":55}}");
    EXPECT_EQ(game_pc.uid, 123);
    EXPECT_EQ(firstInt("select uid from user"), 123);
}

// The stored days are one day behind the server's 20240102, so the first reply refills the fight
// counts, clears the day's best score and the three counters, and saves them. The second reply
// brings the same day and must leave everything as it is.
TEST_F(ReplyHandlers, ServerTimeOnANewDayResetsTheDailyCountsOnce) {
    // The device's day has to be close to the server's, otherwise the day in the reply would be
    // ignored.
    setToday(20240102);
    userWuJinInfo.time = 20240101;
    userWuJinInfo.num = 0;
    userWuJinInfo.dmax_fen = 900;
    pvpSetting.time = 20240101;
    pvpSetting.num = 1;
    userSetting.lb_num = 3;
    userSetting.lb_time = 20240101;
    userSetting.xf_num = 4;
    userSetting.xf_time = 20240101;
    userSetting.sd_num = 5;
    userSetting.sd_time = 20240101;
    reply("{\"zev10\":{\"systime\":\"20240102\",\"sRtnTime\":\"90\"}}");
    EXPECT_EQ(netTimeConfigInfo.serverDay, 20240102);
    EXPECT_EQ(netTimeConfigInfo.returnTime, 90);
    EXPECT_EQ(netTimeConfigInfo.lastSyncTime, now_);
    EXPECT_EQ(userWuJinInfo.num, WUJIN_DAY_FIGHT_NUM);
    EXPECT_EQ(userWuJinInfo.dmax_fen, 0);
    EXPECT_EQ(pvpSetting.num, PVP_DAY_FIGHT_NUM);
    EXPECT_EQ(firstInt("select num from user_wujin"), WUJIN_DAY_FIGHT_NUM);
    EXPECT_EQ(firstInt("select num from pvp_setting"), PVP_DAY_FIGHT_NUM);
    EXPECT_EQ(firstInt("select lb_num from user_setting"), 0);
    EXPECT_EQ(firstInt("select xf_time from user_setting"), 20240102);
    EXPECT_EQ(firstInt("select sd_num from user_setting"), 0);

    // A marker only a save would overwrite.
    userDB->insertData("update user_setting set d7_num=77");
    userDB->insertData("update user_wujin set max_fen=77");
    // Changed in memory only. It survives the second reply because the counter's day already
    // equals the server's day.
    userSetting.lb_num = 2;
    reply("{\"zev10\":{\"systime\":\"20240102\"}}");
    EXPECT_EQ(firstInt("select d7_num from user_setting"), 77);
    EXPECT_EQ(firstInt("select max_fen from user_wujin"), 77);
    EXPECT_EQ(userSetting.lb_num, 2);
    // The reply has no sRtnTime this time, so the return time goes back to its default of 360 and
    // does not keep 90.
    EXPECT_EQ(netTimeConfigInfo.returnTime, 360);
}

// A server day is taken only when it is a real date within a few days of the
// device's: a far-future day would stop the daily resets for good.
TEST_F(ReplyHandlers, AServerDayFarFromTheDevicesOrNotADateIsIgnored) {
    const int today = dayFromToday(0);
    struct Case {
        std::string systime;
        bool taken;
    };
    // Three days off in either direction is still taken and four is not. 20231399 has no such
    // month or day, and 20230229 falls in a year without a leap day. All days but the fixed ones
    // are counted from the device's day.
    const Case cases[] = {
        {"99991231", false}, {std::to_string(dayFromToday(4)), false}, {std::to_string(dayFromToday(-4)), false},
        {"20231399", false}, {"20230229", false},                     {"1", false},
        {std::to_string(dayFromToday(3)), true},                      {std::to_string(dayFromToday(-3)), true},
        {std::to_string(today), true},
    };
    for (const Case& c : cases) {
        // Impossible old days serve as markers: any reset or save of the day would replace 5 or 1.
        netTimeConfigInfo.serverDay = 5;
        userSetting.lb_num = 3;
        userSetting.lb_time = 1;
        userWuJinInfo.time = 1;
        platform::LogCapture log;
        reply("{\"zev10\":{\"systime\":\"" + c.systime + "\",\"sRtnTime\":\"42\"}}");
        // The return time is taken in every case, even when the day beside it is refused.
        EXPECT_EQ(netTimeConfigInfo.returnTime, 42) << c.systime;
        if (c.taken) {
            EXPECT_EQ(netTimeConfigInfo.serverDay, std::atoi(c.systime.c_str())) << c.systime;
            EXPECT_EQ(userSetting.lb_num, 0) << c.systime;
            continue;
        }
        EXPECT_EQ(netTimeConfigInfo.serverDay, 5) << c.systime;
        EXPECT_EQ(userSetting.lb_num, 3) << c.systime;
        EXPECT_EQ(userSetting.lb_time, 1) << c.systime;
        EXPECT_EQ(userWuJinInfo.time, 1) << c.systime;
        EXPECT_EQ(log.count("server day ignored"), 1u) << c.systime;
    }
}

// The sync time moves to the current clock even though no day came, but the server day and the
// daily counts stay, so a reply without a day cannot trigger a reset.
TEST_F(ReplyHandlers, ServerTimeWithoutSystimeOnlyMovesTheClockFields) {
    netTimeConfigInfo.serverDay = 5;
    userSetting.lb_num = 3;
    setNow(1700000123000LL);
    reply("{\"zev10\":{\"sRtnTime\":\"42\"}}");
    EXPECT_EQ(netTimeConfigInfo.returnTime, 42);
    EXPECT_EQ(netTimeConfigInfo.lastSyncTime, 1700000123000LL);
    EXPECT_EQ(netTimeConfigInfo.serverDay, 5);
    EXPECT_EQ(userSetting.lb_num, 3);
}

// State 1 is a read mail, 0 an unread one and 2 an expired one. Mails 7 and 9 are listed and keep
// their state, while 8 is read and not listed, so it expires. Mail 12 is new; its second entry is
// ignored, so bnum stays 50 and there is one row. The apostrophe in its text has to reach the
// database unharmed.
TEST_F(ReplyHandlers, MailListInsertsNewMailsAndExpiresUnlistedReadOnes) {
    USER_YJ_INFO mail;
    for (auto idState : {std::pair<int64_t, int>{7, 1}, {8, 1}, {9, 0}}) {
        mail.id = idState.first;
        mail.state = idState.second;
        Game_Unpack::insertUserYJ(mail);
    }
    reply("{\"zev32\":{\"yjList\":[{\"id\":\"7\"},{\"id\":\"9\"},{\"id\":\"12\",\"type\":2,\"btype\":1,"
          "\"bnum\":50,\"bstr\":\"it's\",\"tstr\":\"t\"},{\"id\":\"12\",\"bnum\":99}]}}");
    EXPECT_EQ(userYJInfoMap[7].state, 1);
    EXPECT_EQ(userYJInfoMap[8].state, 2);
    EXPECT_EQ(userYJInfoMap[9].state, 0);
    EXPECT_EQ(firstInt("select state from user_yj where id=8"), 2);
    ASSERT_EQ(userYJInfoMap.count(12), 1u);
    EXPECT_EQ(userYJInfoMap[12].bnum, 50);
    EXPECT_EQ(firstInt("select count(*) from user_yj where id=12"), 1);
    EXPECT_EQ(rows("select bstr from user_yj where id=12").front().value(0), "it's");

    // A child without a list counts as an empty list: the read mail 7 expires now, and 9 stays
    // because it was never read.
    reply("{\"zev32\":{}}");
    EXPECT_EQ(userYJInfoMap[7].state, 2);
    EXPECT_EQ(userYJInfoMap[9].state, 0);
}

// A reply listing more entries than a reply may carry: the first ones are
// taken (their rows in one transaction), the rest refused with one log line.
TEST_F(ReplyHandlers, HugeListsAreBoundedAndLoggedOnce) {
    USER_YJ_INFO read;
    read.id = 5;
    read.state = 1;
    Game_Unpack::insertUserYJ(read);
    // Builds n entries with ids from 10 upwards, which leaves id 5 free for the mail stored above.
    // The ids are written as text or as numbers, depending on the flag.
    auto list = [](const char* key, int n, bool textIds) {
        std::string json = std::string("[");
        for (int i = 0; i < n; ++i) {
            if (i) json += ",";
            const std::string id = std::to_string(10 + i);
            json += std::string("{\"id\":") + (textIds ? "\"" + id + "\"" : id) + ",\"" + key + "\":1}";
        }
        return json + "]";
    };
    platform::LogCapture log;
    // The extra entry goes right after the opening bracket, so mail 5 is listed first and is
    // within the part that is read.
    reply("{\"zev32\":{\"yjList\":" + list("type", 8000, true).insert(1, "{\"id\":\"5\"},") +
          "},\"zev1060\":{\"pList\":" + list("pidx", 2000, true) + "},\"zev1044\":{\"cxList\":" +
          list("pidx", 500, true) + "},\"zev1070\":{\"pdList\":" + list("offDay", 5000, false) + "}}");
    // The limit is for newly added mails. Mail 5 was stored before and does not use up a place,
    // which makes the total one more than the limit.
    EXPECT_EQ(userYJInfoMap.size(), NetReplyHandlers::kMaxMailsPerReply + 1);
    EXPECT_EQ(firstInt("select count(*) from user_yj"), static_cast<int>(NetReplyHandlers::kMaxMailsPerReply) + 1);
    EXPECT_EQ(userYJInfoMap[5].state, 1);  // listed, so not expired
    EXPECT_EQ(userNetPayInfoMap.size(), NetReplyHandlers::kMaxPayRecordsPerReply);
    EXPECT_EQ(firstInt("select count(*) from user_net_pay"), static_cast<int>(NetReplyHandlers::kMaxPayRecordsPerReply));
    EXPECT_EQ(userCxpInfoList.size(), NetReplyHandlers::kMaxOffersPerReply);
    EXPECT_EQ(pushNotifyList.size(), NetReplyHandlers::kMaxListEntries);
    // One line for each of the four lists, however many entries were turned away.
    EXPECT_EQ(log.count("refused"), 4u);
    // A transaction left open would swallow the saves that follow.
    EXPECT_FALSE(userDB->inTransaction());
}

// A pay entry that does not name its order (a text id) and its product (a
// number) is no confirmed purchase: it is not stored and delivers nothing.
TEST_F(ReplyHandlers, PayEntriesWithoutATextIdAndAProductAreRefused) {
    platform::LogCapture log;
    // Only id "9" passes. The others fail in turn: an id that is a number, no id, no product, a
    // product given as text, an array, a string, and an id that is an object. Product 0 is valid,
    // so a missing product must not be read as 0.
    reply(R"({"zev1060":{"pList":[{"id":5,"pidx":0},{"pidx":0},{"id":"7"},{"id":"8","pidx":"0"},)"
          R"({"id":"9","pidx":0,"time":3},[1],"x",{"id":{},"pidx":0}]}})");
    ASSERT_EQ(userNetPayInfoMap.size(), 1u);
    EXPECT_EQ(userNetPayInfoMap.begin()->first, 9);
    EXPECT_EQ(firstInt("select count(*) from user_net_pay"), 1);
    // All the malformed entries share a single log line.
    EXPECT_EQ(log.count("without a text id or a product refused"), 1u);
}

// Pay entries after the last one kept are not read, not even to be refused
// as malformed: the server confirms them again later.
TEST_F(ReplyHandlers, PayEntriesBeyondTheKeptOnesAreNotRead) {
    std::string list = "[";
    for (size_t i = 0; i < NetReplyHandlers::kMaxPayRecordsPerReply; ++i)
        list += "{\"id\":\"" + std::to_string(100 + i) + "\",\"pidx\":0},";
    platform::LogCapture log;
    // Three entries follow the full quota: one without an id, one repeating id 100 and an empty
    // array. Two of them would be logged as malformed if they were read.
    reply("{\"zev1060\":{\"pList\":" + list + "{\"pidx\":0},{\"id\":\"100\",\"pidx\":0},[]]}}");
    EXPECT_EQ(userNetPayInfoMap.size(), NetReplyHandlers::kMaxPayRecordsPerReply);
    EXPECT_EQ(log.count("without a text id"), 0u);
    // The three are only counted, and the text shows the quota is 100.
    EXPECT_EQ(log.count("pay records: 3 entries beyond 100 refused"), 1u);
}

// The check runs after the reply and reads the global records, so it needs no captured state.
struct SwitchCase {
    const char* name;
    const char* info;
    std::function<bool()> check;
};

class ActivitySwitches : public ReplyHandlers, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(ActivitySwitches, Entry) {
    // A non-zero sum lets the festival cases tell a kept sum from a cleared one.
    userSetting.festival_paynum = 500;
    reply(std::string("{\"zev120\":{\"infos\":[") + GetParam().info + "]}}");
    EXPECT_TRUE(GetParam().check());
}

// The festival target is multiplied by 100, so a value1 of 50 becomes 5000, and without one it is
// 3000. The merchant's time is the difference of the two times divided by 1000 in whole numbers:
// 8200500 - 1000000 = 7200500 gives 7200. At the edge, 9223372036854775807 gives 9223372036854775,
// while a difference that does not fit 64 bits leaves state and time at 0. An unknown id changes
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Infos, ActivitySwitches,
    ::testing::Values(
        SwitchCase{"FestivalDefaultTarget", "{\"id\":1000,\"status\":1}",
                   [] { return userSetting.festival_goal == 3000 && userSetting.festival_state == 1; }},
        SwitchCase{"FestivalTarget", "{\"id\":1000,\"status\":1,\"value1\":50}",
                   [] { return userSetting.festival_goal == 5000 && userSetting.festival_paynum == 500; }},
        SwitchCase{"FestivalOver", "{\"id\":1000,\"status\":-1}",
                   [] { return userSetting.festival_state == -1 && userSetting.festival_paynum == 0; }},
        SwitchCase{"Eggs", "{\"id\":2000,\"status\":1}", [] { return userSetting.egg_on && !userSetting.lottery_on; }},
        SwitchCase{"EggsOff", "{\"id\":2000,\"status\":0}", [] { return !userSetting.egg_on; }},
        SwitchCase{"Lottery", "{\"id\":3000,\"status\":1}", [] { return userSetting.lottery_on; }},
        SwitchCase{"Merchant", "{\"id\":4000,\"status\":1,\"currtime\":\"1000000\",\"endtime\":\"8200500\"}",
                   [] { return merchant_state == 1 && merchant_time == 7200.0; }},
        SwitchCase{"DoubleCoupon", "{\"id\":5000,\"status\":1}", [] { return userSetting.double_coupon == 1; }},
        SwitchCase{"Unknown", "{\"id\":6000,\"status\":1}",
                   [] { return userSetting.double_coupon == 0 && merchant_state == 0; }},
        // Numbers whose arithmetic would overflow are refused, entry and all.
        SwitchCase{"FestivalTargetOutOfRange", "{\"id\":1000,\"status\":1,\"value1\":2147483647}",
                   [] { return userSetting.festival_goal == 3000 && userSetting.festival_state == 0; }},
        SwitchCase{"FestivalTargetNegativeOutOfRange", "{\"id\":1000,\"status\":1,\"value1\":-2147483648}",
                   [] { return userSetting.festival_goal == 3000; }},
        SwitchCase{"MerchantTimeOutOfRange",
                   "{\"id\":4000,\"status\":1,\"currtime\":\"-9223372036854775808\",\"endtime\":\"9223372036854775807\"}",
                   [] { return merchant_state == 0 && merchant_time == 0.0; }},
        SwitchCase{"MerchantTimeBelowRange",
                   "{\"id\":4000,\"status\":1,\"currtime\":\"9223372036854775807\",\"endtime\":\"-9223372036854775807\"}",
                   [] { return merchant_state == 0 && merchant_time == 0.0; }},
        SwitchCase{"MerchantAtTheEdge",
                   "{\"id\":4000,\"status\":1,\"currtime\":\"0\",\"endtime\":\"9223372036854775807\"}",
                   [] { return merchant_state == 1 && merchant_time == 9223372036854775.0; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Complements the switch case above, which looks at the record only: the cleared sum must also be
// in the table, or the old one would come back on the next load.
TEST_F(ReplyHandlers, FestivalOverSavesThePaySum) {
    userSetting.festival_paynum = 500;
    Game_Unpack::updateFestivalPayRmb();
    reply("{\"zev120\":{\"infos\":[{\"id\":1000,\"status\":-1}]}}");
    EXPECT_EQ(firstInt("select festival_paynum from user_setting"), 0);
}

TEST_F(ReplyHandlers, PvpPageAndEndlessCardTakeDefaults) {
    // Three leftover entries have to be replaced by the two in the reply, not kept or extended.
    pvpPageInfo.xcList.resize(3);
    // Neither child names a rank or a head, and the PVP one has no name either, so the defaults
    // show: "Player", 10000 and 3. The second list entry is an empty object and is still kept,
    // with defaults of its own.
    reply("{\"zev1033\":{\"xcList\":[{\"ot\":2,\"exp\":5},{}]},\"zev1052\":{\"uid\":9,\"name\":\"Wu\"}}");
    EXPECT_EQ(pvpPageInfo.name, "Player");
    EXPECT_EQ(pvpPageInfo.rank, 10000);
    EXPECT_EQ(pvpPageInfo.head, 3);
    ASSERT_EQ(pvpPageInfo.xcList.size(), 2u);
    EXPECT_EQ(pvpPageInfo.xcList[0].ot, 2);
    EXPECT_EQ(pvpPageInfo.xcList[0].maxExp, -1);
    EXPECT_EQ(pvpPageInfo.xcList[1].pz, 0) << "a grade is one of 0-5";
    EXPECT_EQ(wjPageInfo.uid, 9);
    EXPECT_EQ(wjPageInfo.name, "Wu");
    EXPECT_EQ(wjPageInfo.rank, 10000);
    EXPECT_EQ(wjPageInfo.head, 3);
}

// A card's figure of another kind than a number takes the figure's default.
TEST_F(ReplyHandlers, CardFiguresOfTheWrongKindTakeTheirDefaults) {
    for (const char* wrong : {"[1]", "\"12\"", "{}", "null", "true"}) {
        SCOPED_TRACE(wrong);
        // Fresh records for each round, so a value wrongly taken from one kind cannot leak into
        // the next.
        wjPageInfo = WJ_PAGE_INFO();
        pvpPageInfo = PVP_PAGE_INFO();
        // The same wrong value goes into all six figures. Even "12" is not converted, because a
        // number in quotes is a text.
        const std::string w = wrong;
        reply("{\"zev1052\":{\"uid\":" + w + ",\"pm\":" + w + ",\"head\":" + w + "},\"zev1033\":{\"uid\":" + w +
              ",\"pm\":" + w + ",\"head\":" + w + "}}");
        EXPECT_EQ(wjPageInfo.uid, 0);
        EXPECT_EQ(wjPageInfo.rank, 10000);
        EXPECT_EQ(wjPageInfo.head, 3);
        EXPECT_EQ(pvpPageInfo.uid, 0);
        EXPECT_EQ(pvpPageInfo.rank, 10000);
        EXPECT_EQ(pvpPageInfo.head, 3);
    }
    // The largest int is accepted unchanged, and 5.0 counts as the whole number 5.
    reply("{\"zev1052\":{\"pm\":2147483647,\"head\":5.0}}");
    EXPECT_EQ(wjPageInfo.rank, 2147483647);
    EXPECT_EQ(wjPageInfo.head, 5);
}

// Follows one opponent through the reader. Hero id 99999 is not in the table and falls back to
// hero 1, the attack item is filled in from its template, and the defence id -5 leaves that slot
// without one. The second opponent has no hero list and is kept with an empty team.
TEST_F(ReplyHandlers, PvpOpponentsWithHeroesAndItems) {
    // The hero, item and level tables have to be loaded first; the item id below is taken from
    // them, and the stats are computed from them.
    loadHeroTables();
    Game_Unpack::unpackNPCLvlUpConfig();
    ASSERT_FALSE(npcGoodsInfoMap.empty());
    const int gid = npcGoodsInfoMap.begin()->first;
    // Four leftover opponents make sure that the list is replaced.
    pvpPageInfo.userList.resize(4);
    reply("{\"zev1041\":{\"userList\":[{\"uid\":3,\"cList\":[{\"siteId\":4,\"npcId\":99999,\"star\":2,\"aid\":" +
          std::to_string(gid) +
          ",\"alvl\":3,\"aid_ahp\":0,\"aid_atx\":0.5,\"did\":-5,\"hpLvl\":7}]},{\"uid\":4,\"name\":\"B\"}]}}");
    ASSERT_EQ(pvpPageInfo.userList.size(), 2u);
    const PVP_USER_INFO& first = pvpPageInfo.userList[0];
    EXPECT_EQ(first.name, "Player");
    ASSERT_EQ(first.cList.size(), 1u);
    const PVP_FIGHT_NPC_INFO& hero = first.cList[0];
    EXPECT_EQ(hero.siteId, 4);
    ASSERT_NE(hero.npc, nullptr);
    EXPECT_EQ(hero.npc->id, 1);
    EXPECT_EQ(hero.star, 2);
    EXPECT_EQ(hero.hp_lvl, 7);
    EXPECT_EQ(hero.atk_goods_copy.gid, gid);
    EXPECT_EQ(hero.atk_goods_copy.state, 1);
    EXPECT_EQ(hero.atk_goods_copy.lvl, 3);
    EXPECT_EQ(hero.atk_goods_copy.ahp, 0);
    EXPECT_FLOAT_EQ(hero.atk_goods_copy.atx, 0.5f);
    EXPECT_NE(hero.atk_goods_copy.goods_info, nullptr);
    EXPECT_EQ(hero.def_goods_copy.goods_info, nullptr);
    EXPECT_GT(hero.hp, 0);
    EXPECT_TRUE(pvpPageInfo.userList[1].cList.empty());
    EXPECT_EQ(pvpPageInfo.userList[1].name, "B");

    // A child without a list clears the old opponents.
    reply("{\"zev1041\":{}}");
    EXPECT_TRUE(pvpPageInfo.userList.empty());
}

// Offers are known by their id. The second 88 is dropped, so pidx stays 100, and its missing mtime
// becomes 7200, while 89 keeps its own 60.
TEST_F(ReplyHandlers, PromotionOffersInsertedOnce) {
    reply("{\"zev1044\":{\"cxList\":[{\"id\":\"88\",\"pidx\":100,\"pdesc\":\"x\"},{\"id\":\"88\",\"pidx\":5},"
          "{\"id\":\"89\",\"mtime\":60}]}}");
    ASSERT_EQ(userCxpInfoList.size(), 2u);
    EXPECT_EQ(userCxpInfoList[0].pidx, 100);
    EXPECT_EQ(userCxpInfoList[0].mtime, 7200);
    EXPECT_EQ(userCxpInfoList[0].state, 0);
    EXPECT_EQ(userCxpInfoList[1].mtime, 60);
    EXPECT_EQ(firstInt("select count(*) from user_cxp"), 2);
    // Stands for an offer that has moved on since; the same id arriving again must not set it back
    // to 0.
    userCxpInfoList[0].state = 3;
    reply("{\"zev1044\":{\"cxList\":[{\"id\":\"88\"}]}}");
    EXPECT_EQ(userCxpInfoList.size(), 2u);
    EXPECT_EQ(userCxpInfoList[0].state, 3);
}

// The server repeats the same confirmed purchase in its answers. The record is stored once with
// state 0, which means not yet delivered.
TEST_F(ReplyHandlers, PayRecordsInsertedUndeliveredAndNeverTwice) {
    server_->setDuplicatePayRecord("4242", 0);
    server_->setFault(1, gameserver::Fault::DuplicatePayIds);
    layer_->sendData(1, NetMode::kSilent);
    ASSERT_TRUE(pumpIdle());
    ASSERT_EQ(userNetPayInfoMap.count(4242), 1u);
    EXPECT_EQ(userNetPayInfoMap[4242].state, 0);
    EXPECT_EQ(firstInt("select count(*) from user_net_pay where id=4242"), 1);
    // Marks the purchase as delivered in memory. If the second answer reset it to 0, the player
    // could receive the goods twice.
    userNetPayInfoMap[4242].state = 1;
    layer_->sendData(1, NetMode::kSilent);
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(userNetPayInfoMap[4242].state, 1);
    EXPECT_EQ(firstInt("select count(*) from user_net_pay where id=4242"), 1);
}

// The msg field names the record: an order text for act 1065 and an offer id for 1066. Both 1066
// children are handled. Offer 32 is not known, and its receipt must not create one.
TEST_F(ReplyHandlers, PayLogAndPromotionReceipts) {
    Game_Unpack::insertUserClientPLog("ORD-1", 5, 0);
    USER_CX_P_INFO offer;
    offer.id = 31;
    offer.state = 3;
    Game_Unpack::insertUserCXPInfo(offer);
    reply("{\"zev1065\":{\"msg\":\"ORD-1\",\"status\":4},\"zev1066\":{\"msg\":\"31\",\"status\":5},"
          "\"zev1066\":{\"msg\":\"32\",\"status\":6}}");
    EXPECT_EQ(userClientPLogMap["ORD-1"].state, 4);
    EXPECT_EQ(firstInt("select state from user_client_plog"), 4);
    EXPECT_EQ(userCxpInfoList[0].state, 5);
    EXPECT_EQ(firstInt("select state from user_cxp where id=31"), 5);
    EXPECT_EQ(userCxpInfoList.size(), 1u);
}

// The old five entries are replaced. Day -1 is skipped, and so is an entry without a day, while
// day 0 is valid and kept.
TEST_F(ReplyHandlers, PushNoticesReplaceTheListSkippingNegativeDays) {
    pushNotifyList.resize(5);
    reply("{\"zev1070\":{\"pdList\":[{\"offDay\":-1,\"title\":\"no\"},{\"offDay\":0,\"offHour\":8,\"title\":\"yes\"},"
          "{\"title\":\"missing day\"}]}}");
    ASSERT_EQ(pushNotifyList.size(), 1u);
    EXPECT_EQ(pushNotifyList[0].title, "yes");
    EXPECT_EQ(pushNotifyList[0].offHour, 8);
}

// Several small acts in one reply, each setting one field; where a value is saved, its column is
// read back as well.
TEST_F(ReplyHandlers, StatusValuesOfTheSmallActs) {
    reply("{\"zev5000\":{\"status\":6},\"zev10000\":{\"status\":120},\"zev50001\":{\"buymore\":1},"
          "\"zev100000\":{\"status\":2},\"zev100001\":{\"status\":1},\"zev1047\":{\"status\":4}}");
    EXPECT_EQ(game_pc.ust, 6);
    EXPECT_EQ(firstInt("select ust from user"), 6);
    EXPECT_EQ(netTimeConfigInfo.activationOnlineSecs, 120);
    EXPECT_EQ(userSetting.vip_buymore, 1);
    EXPECT_EQ(userSetting.s_h_gn, 2);
    EXPECT_EQ(firstInt("select s_h_gn from user_setting"), 2);
    EXPECT_EQ(userSetting.new_year, 1);
    EXPECT_EQ(userSetting.fx_num, 4);
    EXPECT_EQ(firstInt("select fx_num from user_setting"), 4);

    // A missing status keeps the earlier 120, but an explicit 0 in the next reply is taken, so the
    // two must not be treated alike.
    reply("{\"zev10000\":{}}");
    EXPECT_EQ(netTimeConfigInfo.activationOnlineSecs, 120);
    reply("{\"zev10000\":{\"status\":0}}");
    EXPECT_EQ(netTimeConfigInfo.activationOnlineSecs, 0);
}

// A status of 0 leaves the flag unset; 1 sets it and saves it.
TEST_F(ReplyHandlers, ActivationReceiptSetsTheFlagOnce) {
    reply("{\"zev10001\":{\"status\":0}}");
    EXPECT_EQ(userSetting.u_p_jh, 0);
    reply("{\"zev10001\":{\"status\":1}}");
    EXPECT_EQ(userSetting.u_p_jh, 1);
    EXPECT_EQ(firstInt("select u_p_jh from user_setting"), 1);
}

// None of these names leads to a handler, not even "ab", which is too short to hold an act. The
// account id and status are compared with a copy taken before, since fields called uid and status
// are what other acts would store there.
TEST_F(ReplyHandlers, ChildrenWithoutHandlerChangeNothing) {
    const PC before = game_pc;
    reply("{\"zev1\":{\"status\":9},\"zev1037\":{\"uid\":3},\"zev77\":{\"status\":1},\"ab\":{\"status\":1}}");
    EXPECT_EQ(game_pc.uid, before.uid);
    EXPECT_EQ(game_pc.ust, before.ust);
}
