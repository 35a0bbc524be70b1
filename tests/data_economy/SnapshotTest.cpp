// The user-data snapshot, read back as JSON, and the economy report.
#include "EconomyFixture.h"

#include <rapidjson/document.h>

namespace economytest {
namespace {

// The tests put rows into the user database, let Game_Unpack build the snapshot from them and
// compare the parsed JSON with what was stored. parsed() takes a new snapshot at each call, so a
// test that changes a row has to call it again. The raw text is searched where the exact spelling
// counts, such as escapes and an empty list.
class SnapshotTest : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // A table without constraints, so that NULL columns can be stored.
        exec(userDB, "drop table if exists user_goods");
        exec(userDB,
             "create table user_goods(id INTEGER PRIMARY KEY,gid INTEGER,state INTEGER,"
             "lvl INTEGER,exp INTEGER,ahp INTEGER,aap INTEGER,adef INTEGER,atx REAL)");
        // These loaders store a default row when their table has none, which gives the snapshot a
        // row for its pvp_setting and user_wujin sections.
        Game_Unpack::unpackPVPSetting();
        Game_Unpack::unpackUserWuJin();
    }

    // The checks are EXPECT and not ASSERT because a fatal assertion needs a function that returns
    // void. A text that does not parse is therefore reported, and the caller still goes on with
    // the document.
    rapidjson::Document parsed() {
        const std::string text = Game_Unpack::getUserData();
        rapidjson::Document doc;
        doc.Parse(text.c_str(), text.size());
        EXPECT_FALSE(doc.HasParseError()) << text;
        EXPECT_TRUE(doc.IsObject()) << text;
        return doc;
    }

    // rapidjson keeps members in the order of the text, so comparing this list checks the order as
    // well as the names.
    static std::vector<std::string> keys(const rapidjson::Value& obj) {
        std::vector<std::string> out;
        for (auto it = obj.MemberBegin(); it != obj.MemberEnd(); ++it) out.push_back(it->name.GetString());
        return out;
    }
};

// The list sections, which follow the single-row sections in this order.
const std::vector<std::string> kListKeys = {"npcList",  "ckList", "mapList",    "payLogList",
                                            "shopList", "yjList", "atkLogList", "achList",
                                            "goodsList", "helpList"};

TEST_F(SnapshotTest, SectionsInOrderAndVersionOnlyWithItsRow) {
    // Without a row the version key is left out altogether, not written as null or as an empty
    // object.
    exec(userDB, "delete from user_version");
    std::vector<std::string> expect = {"user", "user_setting", "pvp_setting", "user_wujin"};
    expect.insert(expect.end(), kListKeys.begin(), kListKeys.end());
    EXPECT_EQ(keys(parsed()), expect);

    exec(userDB, "insert into user_version(v) values(5)");
    // Index 1 puts the version directly behind "user".
    expect.insert(expect.begin() + 1, "version");
    rapidjson::Document doc = parsed();
    EXPECT_EQ(keys(doc), expect);
    EXPECT_EQ(doc["version"]["v"].GetInt(), 5);
}

TEST_F(SnapshotTest, SettingsMembersInColumnOrderWithSixtyFourBitTimes) {
    // Both times are too large for 32 bits: 4294967296 is 2 to the power of 32 and would be cut to
    // 0. tlz_time is given as text and still has to come out as a number.
    exec(userDB, "update user_setting set tlz_time='3000000000123',u_p_time=4294967296,f_n_list='3,1|5,2'");
    rapidjson::Document doc = parsed();
    const rapidjson::Value& s = doc["user_setting"];
    const std::vector<std::string> expect = {
        "touch_k", "touch_ck_id", "touch_kck_id", "s_pt", "u_in_f_n", "op_s", "pay_s_lb",
        "pay_b_lb", "pay_zg_lb", "s_kefu_time", "m_tlz", "tlz_time", "f_n_list", "xf_num",
        "xf_time", "fx_ts", "fx_num", "fx_state", "lb_num", "lb_time", "d7_num", "d7_time",
        "pj_state", "u_p_time", "u_p_jh"};
    EXPECT_EQ(keys(s), expect);
    ASSERT_TRUE(s["tlz_time"].IsInt64());
    EXPECT_EQ(s["tlz_time"].GetInt64(), 3000000000123LL);
    EXPECT_EQ(s["u_p_time"].GetInt64(), 4294967296LL);
    EXPECT_STREQ(s["f_n_list"].GetString(), "3,1|5,2");
    EXPECT_TRUE(s["m_tlz"].IsInt());
    EXPECT_EQ(keys(doc["user"]), (std::vector<std::string>{"uid", "money", "gold", "tlz", "ust"}));
}

TEST_F(SnapshotTest, ListsCarryTheirRowsWithTheirTypes) {
    // The NULL in exp has to come out as the number 0, so that a reader finds the same type in
    // each row.
    exec(userDB, "insert into user_goods(id,gid,state,lvl,exp,ahp,aap,adef,atx) values(7,1,0,2,NULL,1,2,3,0.25)");
    exec(userDB, "insert into user_goods(id,gid,state,lvl,exp,ahp,aap,adef,atx) values(12,2,1,0,9,0,0,0,0)");
    // 6000000000 does not fit in 32 bits, so the id must be carried as a 64-bit number.
    exec(userDB, "insert into user_net_pay(id,state,bidx,time,rmb,pt) values(6000000000,1,10,20240101,5000,1)");
    USER_YJ_INFO m;
    m.id = 3;
    // Quotes and backslashes end or alter a JSON string unless they are escaped, and a raw tab
    // inside one is invalid.
    m.bstr = "he said \"hi\" \\ bye";
    m.tstr = "tab\there";
    Game_Unpack::insertUserYJ(m);
    exec(userDB, "insert into user_map(id,state) values(77,2)");

    const std::string text = Game_Unpack::getUserData();
    EXPECT_NE(text.find("he said \\\"hi\\\" \\\\ bye"), std::string::npos);
    rapidjson::Document doc = parsed();

    const rapidjson::Value& goods = doc["goodsList"];
    ASSERT_EQ(goods.Size(), 2u);
    // Item 7 was inserted first, yet 12 leads: the list runs from the highest id down.
    EXPECT_EQ(goods[0]["id"].GetInt(), 12);
    EXPECT_EQ(goods[1]["id"].GetInt(), 7);
    EXPECT_EQ(goods[1]["exp"].GetInt(), 0);
    ASSERT_TRUE(goods[1]["atx"].IsDouble());
    EXPECT_DOUBLE_EQ(goods[1]["atx"].GetDouble(), 0.25);
    EXPECT_EQ(keys(goods[0]),
              (std::vector<std::string>{"id", "gid", "state", "lvl", "exp", "ahp", "aap", "adef", "atx"}));

    const rapidjson::Value& pay = doc["payLogList"];
    ASSERT_EQ(pay.Size(), 1u);
    EXPECT_EQ(pay[0]["id"].GetInt64(), 6000000000LL);

    const rapidjson::Value& mail = doc["yjList"];
    ASSERT_EQ(mail.Size(), 1u);
    EXPECT_STREQ(mail[0]["bstr"].GetString(), m.bstr.c_str());
    EXPECT_STREQ(mail[0]["tstr"].GetString(), m.tstr.c_str());

    bool found = false;
    // The table may hold other chapters, so the row is searched for. Its id column appears as
    // "map_id" in the snapshot.
    for (const auto& row : doc["mapList"].GetArray()) {
        if (row["map_id"].GetInt() == 77) found = row["state"].GetInt() == 2;
    }
    EXPECT_TRUE(found);
}

TEST_F(SnapshotTest, AnInfiniteItemValueIsWrittenAsZeroAndTheTextStaysWhole) {
    // 1e999 is beyond the range of a double and SQLite reads it as infinity, for which JSON has no
    // number.
    exec(userDB, "insert into user_goods(id,gid,state,lvl,exp,ahp,aap,adef,atx) values(7,1,0,0,0,0,0,0,1e999)");
    exec(userDB, "insert into user_goods(id,gid,state,lvl,exp,ahp,aap,adef,atx) values(5,1,0,0,0,0,0,0,-1e999)");
    rapidjson::Document doc = parsed();
    // helpList is the last section, so finding it shows that the text was not cut off at the
    // infinite value in goodsList.
    ASSERT_TRUE(doc.HasMember("helpList"));
    const rapidjson::Value& goods = doc["goodsList"];
    ASSERT_EQ(goods.Size(), 2u);
    EXPECT_DOUBLE_EQ(goods[0]["atx"].GetDouble(), 0.0);
    EXPECT_DOUBLE_EQ(goods[1]["atx"].GetDouble(), 0.0);
}

TEST_F(SnapshotTest, NoItemsGiveAnEmptyList) {
    exec(userDB, "delete from user_goods");
    rapidjson::Document doc = parsed();
    ASSERT_TRUE(doc["goodsList"].IsArray());
    EXPECT_EQ(doc["goodsList"].Size(), 0u);
    const std::string text = Game_Unpack::getUserData();
    // The key stays with an empty array, so a reader need not handle a missing list.
    EXPECT_NE(text.find("\"goodsList\":[]"), std::string::npos);
}

TEST_F(SnapshotTest, ReportHasTheEconomy) {
    // These values are set in memory and no saver is called, so the report has to take them from
    // the globals. A tlz of 61 above the m_tlz of 60 is reported as it is, not capped.
    game_pc.money = 1234;
    game_pc.gold = 56;
    game_pc.tlz = 61;
    userSetting.m_tlz = 60;
    Game_Unpack::unpackPayInfo();
    rapidjson::Document doc;
    const std::string text = Game_Unpack::getEconomyReport();
    doc.Parse(text.c_str());
    ASSERT_TRUE(doc.IsObject()) << text;
    EXPECT_EQ(doc["money"].GetInt(), 1234);
    EXPECT_EQ(doc["gold"].GetInt(), 56);
    EXPECT_EQ(doc["tlz"].GetInt(), 61);
    EXPECT_EQ(doc["m_tlz"].GetInt(), 60);
    EXPECT_EQ(doc["products"].GetInt(), 21);
    EXPECT_EQ(doc["achievements"].GetInt(), 0);
}

class SnapshotNoDatabaseTest : public NoDatabaseFixture {};

TEST_F(SnapshotNoDatabaseTest, NothingWithoutAUserDatabase) {
    // The result is an empty string, not an empty JSON object.
    EXPECT_TRUE(Game_Unpack::getUserData().empty());
}

} // namespace
} // namespace economytest
