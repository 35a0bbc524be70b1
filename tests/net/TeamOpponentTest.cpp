// The local game server's reading of a team text against the game's writers
// and readers: the heroes a writer described come back from the server as
// an act-1041 opponent's hero list holding every number of the text in its
// place, the game's reply handler reads that list back as the writer's
// heroes, and a text the game's own reader refuses the server refuses too.
#include "NetFixture.h"
#include "TeamOpponent.h"
#include "data/TeamDescription.h"

#include <rapidjson/document.h>

#include <iterator>

using namespace nettest;

namespace {

struct Slot {
    const char* id;
    const char* lvl;
    USER_GOODS_INFO FIGHT_NPC_INFO::*copy;
    int FIGHT_NPC_INFO::*arm;
};
const Slot kSlots[] = {
    {"aid", "alvl", &FIGHT_NPC_INFO::atk_goods_copy, &FIGHT_NPC_INFO::atk_arm},
    {"did", "dlvl", &FIGHT_NPC_INFO::def_goods_copy, &FIGHT_NPC_INFO::def_arm},
    {"jid", "jlvl", &FIGHT_NPC_INFO::jz_goods_copy, &FIGHT_NPC_INFO::jz_arm},
    {"bid", "blvl", &FIGHT_NPC_INFO::hs_goods_copy, &FIGHT_NPC_INFO::hs_arm},
};

int intOf(const rapidjson::Value& hero, const std::string& key) {
    auto m = hero.FindMember(key.c_str());
    return m != hero.MemberEnd() && m->value.IsInt() ? m->value.GetInt() : -999999;
}

class TeamOpponentRoundTrip : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        loadHeroTables();
        std::vector<int> gids;
        for (const auto& entry : npcGoodsInfoMap) gids.push_back(entry.first);
        ASSERT_GE(gids.size(), 5u);
        for (int id : {1, 3, 4}) ASSERT_NE(Game_Unpack::getNPCInfo(id), nullptr) << id;
        blade = item(gids[0], 2, 5, 3, 0, 0.25f);
        plate = item(gids[1], 0, 0, 0, 0, 0.0f);
        ring = item(gids[2], 5, 3, 12, 9, 0.1234f);
        amulet = item(gids[3], 1, 1, 1, 1, 0.125f);
        fifth = npcGoodsInfoMap.at(gids[4]);
        bare = hero(1, 1, 10);     // nothing worn
        armed = hero(3, 2, 20);    // a weapon and a fifth item
        armed.atk_goods = &blade;
        armed.xf_goods = &fifth;
        full = hero(4, 5, 30);     // all four slots (values the reader keeps; its clamps have their own test)
        full.atk_goods = &blade;
        full.def_goods = &plate;
        full.jz_goods = &ring;
        full.hs_goods = &amulet;
    }

    static USER_GOODS_INFO item(int gid, int lvl, int ahp, int aap, int adef, float atx) {
        USER_GOODS_INFO g;
        g.gid = gid;
        g.lvl = lvl;
        g.ahp = ahp;
        g.aap = aap;
        g.adef = adef;
        g.atx = atx;
        return g;
    }

    static FIGHT_NPC_INFO hero(int id, int star, int level) {
        FIGHT_NPC_INFO h;
        h.id = id;
        h.owned = 1;
        h.star = star;
        h.hp_lvl = level;
        h.atk_lvl = level + 1;
        h.def_lvl = level + 2;
        h.tx_lvl = level + 3;
        return h;
    }

    // The server's hero list holds the numbers the game's reader finds in the text.
    static void expectSameNumbers(const rapidjson::Value& list, const std::vector<TeamDescription::Hero>& read) {
        ASSERT_TRUE(list.IsArray());
        ASSERT_EQ(list.Size(), read.size());
        for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
            const rapidjson::Value& h = list[i];
            const TeamDescription::Hero& r = read[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(intOf(h, "npcId"), r.id);
            EXPECT_EQ(intOf(h, "siteId"), r.site);
            EXPECT_EQ(intOf(h, "star"), r.star);
            EXPECT_EQ(intOf(h, "hpLvl"), r.hpLvl);
            EXPECT_EQ(intOf(h, "atkLvl"), r.atkLvl);
            EXPECT_EQ(intOf(h, "defLvl"), r.defLvl);
            EXPECT_EQ(intOf(h, "txLvl"), r.txLvl);
            for (size_t s = 0; s < std::size(kSlots); ++s) {
                const std::string id = kSlots[s].id;
                const TeamDescription::Item& it = r.items[s];
                EXPECT_EQ(intOf(h, id), it.gid) << id;
                EXPECT_EQ(intOf(h, kSlots[s].lvl), it.lvl) << id;
                EXPECT_EQ(intOf(h, id + "_ahp"), it.ahp) << id;
                EXPECT_EQ(intOf(h, id + "_aap"), it.aap) << id;
                EXPECT_EQ(intOf(h, id + "_adef"), it.adef) << id;
                ASSERT_TRUE(h.HasMember((id + "_atx").c_str())) << id;
                EXPECT_NEAR(h[(id + "_atx").c_str()].GetDouble(), it.atx, 1e-6) << id;
            }
            EXPECT_EQ(intOf(h, "xid"), r.xid);
        }
    }

    // The game's opponent reader gives back each hero on its site, with its
    // levels and the template, forge level and whole bonuses of each item.
    static void expectHeroes(const std::vector<PVP_FIGHT_NPC_INFO>& got,
                             const std::vector<TeamDescription::Placed>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            const FIGHT_NPC_INFO& w = *want[i].hero;
            const PVP_FIGHT_NPC_INFO& g = got[i];
            SCOPED_TRACE(w.id);
            EXPECT_EQ(g.siteId, want[i].site);
            EXPECT_EQ(g.id, w.id);
            EXPECT_EQ(g.star, w.star);
            EXPECT_EQ(g.hp_lvl, w.hp_lvl);
            EXPECT_EQ(g.atk_lvl, w.atk_lvl);
            EXPECT_EQ(g.def_lvl, w.def_lvl);
            EXPECT_EQ(g.tx_lvl, w.tx_lvl);
            const USER_GOODS_INFO* const worn[] = {w.atk_goods, w.def_goods, w.jz_goods, w.hs_goods};
            for (size_t s = 0; s < std::size(kSlots); ++s) {
                const USER_GOODS_INFO* item = worn[s];
                const USER_GOODS_INFO& copy = g.*kSlots[s].copy;
                EXPECT_EQ(g.*kSlots[s].arm, item ? item->gid : 0) << kSlots[s].id;
                EXPECT_EQ(copy.gid, item ? item->gid : 0) << kSlots[s].id;
                EXPECT_EQ(copy.lvl, item ? item->lvl : 0) << kSlots[s].id;
                EXPECT_EQ(copy.ahp, item ? item->ahp : 0) << kSlots[s].id;
                EXPECT_EQ(copy.aap, item ? item->aap : 0) << kSlots[s].id;
                EXPECT_EQ(copy.adef, item ? item->adef : 0) << kSlots[s].id;
            }
            EXPECT_EQ(g.xf_arm, w.xf_goods ? w.xf_goods->id : 0);
        }
    }

    USER_GOODS_INFO blade, plate, ring, amulet;
    NPC_GOODS_INFO fifth;
    FIGHT_NPC_INFO bare, armed, full;
};

TEST_F(TeamOpponentRoundTrip, WhatAWriterDescribedComesBackAsTheOpponentsHeroes) {
    const std::vector<FIGHT_NPC_INFO> run = {full, armed, bare};
    const auto nineSites = [](int site) { return site >= 0 && site <= 8; };
    struct Case {
        const char* what;
        std::string text;
        std::vector<TeamDescription::Placed> heroes;
    } cases[] = {
        {"the PVP grid", TeamDescription::ofPlaced({{&bare, 8}, {&armed, 0}, {&full, 4}}),
         {{&bare, 8}, {&armed, 0}, {&full, 4}}},
        {"the endless run", TeamDescription::ofRunFormation("4,2|3,6|1,1", run, nineSites),
         {{&full, 2}, {&armed, 6}, {&bare, 1}}},
        {"one hero wearing nothing", TeamDescription::ofPlaced({{&bare, 5}}), {{&bare, 5}}},
        {"an empty team", TeamDescription::ofPlaced({}), {}},
    };
    CurlHttp* layer = addLayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TeamDescription::Hero> read;
        ASSERT_TRUE(TeamDescription::read(c.text, &read));
        std::string list;
        int count = -1;
        ASSERT_TRUE(gameserver::TeamOpponent::heroList(c.text, &list, &count));
        EXPECT_EQ(count, static_cast<int>(c.heroes.size()));
        rapidjson::Document doc;
        doc.Parse(list.c_str());
        ASSERT_FALSE(doc.HasParseError()) << list;
        expectSameNumbers(doc, read);

        parse(layer, NetAct::kPvpOpponents, "{\"zev1041\":{\"userList\":[{\"uid\":7,\"cList\":" + list + "}]}}");
        ASSERT_EQ(pvpPageInfo.userList.size(), 1u);
        expectHeroes(pvpPageInfo.userList[0].cList, c.heroes);
    }
}

TEST(TeamOpponentText, RefusesWhatTheGamesReaderRefuses) {
    const std::string empty = ",0,0,0,0,0,0";
    const std::string good = "3,5,1,10,0,0,0,100,2,5,3,0,0.250" + empty + empty + empty + ",0";
    for (const std::string& bad : {
             std::string("3,5"),                     // too few numbers
             good + ",0",                            // 33 numbers
             good + "|",                             // an empty last segment
             "|" + good,                             // an empty first segment
             good + "||" + good,                     // an empty segment between
             "3.5" + good.substr(1),                 // a decimal where an integer goes
             "x" + good.substr(1),                   // not a number
             "3,,1" + good.substr(3),                // an empty field
             "99999999999" + good.substr(1),         // beyond an int
             good.substr(0, good.size() - 1) + "-",  // a sign alone
             "3,5,1,10,0,0,0,100,2,5,3,0,0.2.5" + empty + empty + empty + ",0",  // two points
         }) {
        std::vector<TeamDescription::Hero> read;
        EXPECT_FALSE(TeamDescription::read(bad, &read)) << bad;
        std::string list = "unchanged";
        EXPECT_FALSE(gameserver::TeamOpponent::heroList(bad, &list)) << bad;
        EXPECT_EQ(list, "unchanged");
    }
    // A skill bonus of 309 digits is beyond a double: the list could not be
    // written as JSON. 308 digits still are a number.
    const std::string head = "3,5,1,10,0,0,0,100,2,5,3,0,";
    std::string list = "unchanged";
    EXPECT_FALSE(gameserver::TeamOpponent::heroList(head + std::string(309, '9') + empty + empty + empty + ",0", &list));
    EXPECT_EQ(list, "unchanged");
    ASSERT_TRUE(gameserver::TeamOpponent::heroList(head + std::string(308, '9') + empty + empty + empty + ",0", &list));
    rapidjson::Document parsed;
    EXPECT_FALSE(parsed.Parse(list.c_str()).HasParseError()) << list;
    int count = 0;
    ASSERT_TRUE(gameserver::TeamOpponent::heroList(good + "|" + good, &list, &count));
    EXPECT_EQ(count, 2);
    ASSERT_TRUE(gameserver::TeamOpponent::heroList("", &list, &count));
    EXPECT_EQ(list, "[]");
    EXPECT_EQ(count, 0);
}

} // namespace
