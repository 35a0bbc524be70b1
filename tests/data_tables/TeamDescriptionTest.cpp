// The team description: the world hub's text of a stored formation kept to
// the byte over a table of teams, the endless and PVP writers' own readings
// of their heroes, and the reader giving back what a writer wrote.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameGlobal.h"
#include "data/GameRecords.h"
#include "data/TeamDescription.h"
#include "log/PlatformLog.h"

namespace {

// Heroes with items in some slots; every field a distinct number.
class TeamTexts : public ::testing::Test {
protected:
    void SetUp() override {
        // A PVP team of six, an endless team of four.
        cap_ = MAX_IN_FIGHT_NPC_NUM;
        extraSlot_ = userSetting.u_in_f_n;
        MAX_IN_FIGHT_NPC_NUM = 5;
        userSetting.u_in_f_n = 0;
        for (int i = 0; i < 7; ++i) {
            FIGHT_NPC_INFO h;
            h.id = 3 + i;
            h.owned = i == 6 ? 0 : 1;  // hero 9 is not the player's
            h.star = 1 + i % 5;
            h.hp_lvl = 10 + i;
            h.atk_lvl = 20 + i;
            h.def_lvl = 30 + i;
            h.tx_lvl = 40 + i;
            heroes.push_back(h);
        }
        blade = item(100, 2, 5, 3, 0, 0.25f);
        plate = item(21, 0, 0, 0, 0, 0.0f);
        ring = item(41, 7, -5, 12, 9, 0.1234f);
        amulet = item(51, 1, 1, 1, 1, -0.125f);
        fifth.id = 61;
        heroes[0].atk_goods = &blade;                          // hero 3: only a weapon
        heroes[1].def_goods = &plate;                          // hero 4: a zero bonus in a worn item
        heroes[2].atk_goods = &blade;                          // hero 5: weapon and amulet, no armour or ring
        heroes[2].hs_goods = &amulet;
        heroes[3].jz_goods = &ring;                            // hero 6: a ring, a fifth item
        heroes[3].xf_goods = &fifth;
        heroes[4].atk_goods = &blade;                          // hero 7: all four slots
        heroes[4].def_goods = &plate;
        heroes[4].jz_goods = &ring;
        heroes[4].hs_goods = &amulet;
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

    void TearDown() override {
        MAX_IN_FIGHT_NPC_NUM = cap_;
        userSetting.u_in_f_n = extraSlot_;
    }

    std::vector<FIGHT_NPC_INFO> heroes;
    USER_GOODS_INFO blade, plate, ring, amulet;
    NPC_GOODS_INFO fifth;
    int cap_ = 0;
    int extraSlot_ = 0;
};

const std::string kEmpty = ",0,0,0,0,0,0";

TEST_F(TeamTexts, TheHubsTextOfAStoredFormationStaysByteForByte) {
    // What the world hub sent with act 1033 before the writer was shared.
    const std::string three = "3,5,1,10,20,30,40,100,2,5,3,0,0.250" + kEmpty + kEmpty + kEmpty + ",0";
    const std::string four = "4,2,2,11,21,31,41" + kEmpty + ",21,0,0,0,0,0.000" + kEmpty + kEmpty + ",0";
    const std::string five = "5,8,3,12,22,32,42,100,2,5,3,0,0.250" + kEmpty + kEmpty + ",51,1,1,1,1,-0.125,0";
    const std::string six = "6,0,4,13,23,33,43" + kEmpty + kEmpty + ",41,7,-5,12,9,0.123" + kEmpty + ",61";
    const std::string seven =
        "7,4,5,14,24,34,44,100,2,5,3,0,0.250,21,0,0,0,0,0.000,41,7,-5,12,9,0.123,51,1,1,1,1,-0.125,0";
    const std::string eight = "8,7,1,15,25,35,45" + kEmpty + kEmpty + kEmpty + kEmpty + ",0";
    struct Case {
        const char* formation;
        std::string text;
    } cases[] = {
        {"", ""},                                                   // an empty team
        {"3,5", three},                                             // a weapon alone, its bonus "0.250"
        {"8,7", eight},                                             // no item at all: 24 zeros, then ",0"
        {"4,2|6,0", four + "|" + six},                              // a zero bonus "0.000"; 0.1234 is "0.123"
        {"3,5|4,2|5,8|6,0|7,4|8,7", three + "|" + four + "|" + five + "|" + six + "|" + seven + "|" + eight},
        {"9,1|5,8", five},                                          // not owned: no leading "|"
        {"7|3,5|42,1|8", three},                                    // one field, no such hero
        {"5,8,99|3,5", five + "|" + three},                         // formation order, extra fields ignored
    };
    for (const Case& c : cases) EXPECT_EQ(TeamDescription::ofStoredFormation(c.formation, heroes), c.text) << c.formation;
}

TEST_F(TeamTexts, TheEndlessTextTakesTheSitesOnItsFieldAndEachHeroOnce) {
    std::vector<FIGHT_NPC_INFO> run = {heroes[0], heroes[4], heroes[0]};  // hero 3 twice, hero 7
    run[1].owned = 0;  // the run's list holds owned heroes only: the flag is not read
    const auto nineSites = [](int site) { return site >= 0 && site <= 8; };
    EXPECT_EQ(TeamDescription::ofRunFormation("3,5|7,4|7,9|6,1", run, nineSites),
              TeamDescription::segment(run[0], 5) + "|" + TeamDescription::segment(run[1], 4));
    EXPECT_EQ(TeamDescription::ofRunFormation("3,5", run, [](int) { return false; }), "");
    EXPECT_EQ(TeamDescription::ofRunFormation("", run, nineSites), "");
}

// A stored formation gives what its lobby would field: of the first six
// entries, each hero once and each site once, at most the team; a formation
// of twenty thousand entries is a short text and one short log line.
TEST_F(TeamTexts, AFormationsTextHoldsAtMostTheTeamEachHeroAndEachSiteOnce) {
    const auto nineSites = [](int site) { return site >= 0 && site <= 8; };
    const auto seg = [this](size_t i, int site) { return TeamDescription::segment(heroes[i], site); };
    std::string huge = "4,2";
    for (int i = 0; i < 20000; ++i) huge += "|3,5";
    huge += "|5,8";
    struct Case {
        const char* what;
        std::string formation;
        std::string hub, run;
    } cases[] = {
        {"a hero twice", "3,5|3,2|4,2", seg(0, 5) + "|" + seg(1, 2), seg(0, 5) + "|" + seg(1, 2)},
        {"a site twice", "3,5|4,5|5,8", seg(0, 5) + "|" + seg(2, 8), seg(0, 5) + "|" + seg(2, 8)},
        {"off the grid", "3,9|4,-1|5,8", seg(2, 8), seg(2, 8)},
        {"more than the team", "3,0|4,1|5,2|6,3|7,4|8,5|9,6",
         seg(0, 0) + "|" + seg(1, 1) + "|" + seg(2, 2) + "|" + seg(3, 3) + "|" + seg(4, 4) + "|" + seg(5, 5),
         seg(0, 0) + "|" + seg(1, 1) + "|" + seg(2, 2) + "|" + seg(3, 3)},
        {"twenty thousand entries", huge, seg(1, 2) + "|" + seg(0, 5), seg(1, 2) + "|" + seg(0, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::LogCapture log;
        EXPECT_EQ(TeamDescription::ofStoredFormation(c.formation, heroes), c.hub);
        EXPECT_EQ(TeamDescription::ofRunFormation(c.formation, heroes, nineSites), c.run);
        ASSERT_EQ(log.count("left out"), 2u);
        for (const platform::LogLine& line : log.lines()) EXPECT_LT(line.text.size(), 200u) << line.text;
    }
    platform::LogCapture log;
    TeamDescription::ofStoredFormation(huge, heroes);
    EXPECT_TRUE(log.contains("20000 entries")) << "the entries past the sixth and the repeats";
    // Five with the extra slot bought.
    userSetting.u_in_f_n = 1;
    EXPECT_EQ(TeamDescription::ofRunFormation("3,0|4,1|5,2|6,3|7,4|8,5", heroes, nineSites),
              seg(0, 0) + "|" + seg(1, 1) + "|" + seg(2, 2) + "|" + seg(3, 3) + "|" + seg(4, 4));
}

TEST_F(TeamTexts, ThePvpTextTakesTheGridInOrder) {
    const std::vector<TeamDescription::Placed> grid = {{&heroes[4], 2}, {nullptr, 3}, {&heroes[0], 8}};
    EXPECT_EQ(TeamDescription::ofPlaced(grid),
              TeamDescription::segment(heroes[4], 2) + "|" + TeamDescription::segment(heroes[0], 8));
    EXPECT_EQ(TeamDescription::ofPlaced({}), "");
}

TEST_F(TeamTexts, TheReaderGivesBackWhatAWriterWrote) {
    std::vector<TeamDescription::Placed> team;
    for (size_t i = 0; i < 6; ++i) team.push_back({&heroes[i], static_cast<int>(8 - i)});
    std::vector<TeamDescription::Hero> read;
    ASSERT_TRUE(TeamDescription::read(TeamDescription::ofPlaced(team), &read));
    ASSERT_EQ(read.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const FIGHT_NPC_INFO& h = heroes[i];
        const TeamDescription::Hero& r = read[i];
        SCOPED_TRACE(h.id);
        EXPECT_EQ(r.id, h.id);
        EXPECT_EQ(r.site, static_cast<int>(8 - i));
        EXPECT_EQ(r.star, h.star);
        EXPECT_EQ(r.hpLvl, h.hp_lvl);
        EXPECT_EQ(r.atkLvl, h.atk_lvl);
        EXPECT_EQ(r.defLvl, h.def_lvl);
        EXPECT_EQ(r.txLvl, h.tx_lvl);
        const USER_GOODS_INFO* const worn[] = {h.atk_goods, h.def_goods, h.jz_goods, h.hs_goods};
        for (int s = 0; s < TeamDescription::kItemSlots; ++s) {
            const TeamDescription::Item& it = r.items[s];
            const USER_GOODS_INFO* g = worn[s];
            EXPECT_EQ(it.gid, g ? g->gid : 0) << "slot " << s;
            EXPECT_EQ(it.lvl, g ? g->lvl : 0);
            EXPECT_EQ(it.ahp, g ? g->ahp : 0);
            EXPECT_EQ(it.aap, g ? g->aap : 0);
            EXPECT_EQ(it.adef, g ? g->adef : 0);
            EXPECT_NEAR(it.atx, g ? g->atx : 0.0f, 0.0005f);  // written to the nearest thousandth
        }
        EXPECT_EQ(r.xid, h.xf_goods ? h.xf_goods->id : 0);
    }
    ASSERT_TRUE(TeamDescription::read("", &read));
    EXPECT_TRUE(read.empty());
}

TEST(TeamTextReader, RefusesWhatNoWriterWrites) {
    const std::string good = "3,5,1,10,0,0,0,100,2,5,3,0,0.250" + kEmpty + kEmpty + kEmpty + ",0";
    std::vector<TeamDescription::Hero> read(1);
    for (const std::string& bad : {
             std::string("3,5"),                   // too few numbers
             good + ",0",                          // 33 numbers
             good + "|",                           // an empty last segment
             "|" + good,                           // an empty first segment
             good + "||" + good,                   // an empty segment between
             "3.5" + good.substr(1),               // a decimal where an integer goes
             "x" + good.substr(1),                 // not a number
             "3,,1" + good.substr(3),              // an empty field
             "99999999999" + good.substr(1),       // beyond an int
             good.substr(0, good.size() - 1) + "-",  // a sign alone
         }) {
        EXPECT_FALSE(TeamDescription::read(bad, &read)) << bad;
        EXPECT_EQ(read.size(), 1u) << "the list is left as it was";
    }
    ASSERT_TRUE(TeamDescription::read(good, &read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_FLOAT_EQ(read[0].items[0].atx, 0.25f);
}

} // namespace
