// The picks' rules without nodes, by tables: the formation text read and
// written, the site of a role, the assist's condition codes, the active
// bonds, the enemy preview's columns and the star texts' keys.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "copy/PickRules.h"

namespace {

using PickRules::Seat;

std::string seats(const std::vector<Seat>& list) {
    std::string text;
    for (const Seat& s : list) text += "(" + std::to_string(s.npcId) + "," + std::to_string(s.siteId) + ")";
    return text;
}

TEST(PickRulesTest, TheFormationIsReadWithItsCapAndFreeSites) {
    struct Case {
        const char* text;
        int cap;
        const char* seats;
    };
    const Case cases[] = {
        {"0", 4, ""},                                      // a new player's default restores nothing
        {"", 4, ""},
        {"99,5|3,5", 4, "(99,5)(3,0)"},                    // the unowned first entry still takes site 5
        {"1,0|3,1|4,2|5,3|6,4", 4, "(1,0)(3,1)(4,2)(5,3)"},  // five entries, four slots
        {"1,0|3,1|4,2|5,3|6,4", 5, "(1,0)(3,1)(4,2)(5,3)(6,4)"},
        {"junk|3,2|4", 4, "(3,2)"},                        // malformed entries count toward the cap
        {"x,y|3,4", 4, "(0,0)(3,4)"},                      // no number reads as 0
        {"3,12|4,-1|5,8", 4, "(3,12)(4,-1)(5,8)"},         // sites off the grid are kept for the caller to refuse
        {"3,2|4,2|5,2", 4, "(3,2)(4,0)(5,1)"},
        {"|3,2", 4, "(3,2)"},                              // an empty first entry
    };
    for (const Case& c : cases) {
        EXPECT_EQ(seats(PickRules::readFormation(c.text, c.cap)), c.seats) << c.text << " cap " << c.cap;
    }
}

TEST(PickRulesTest, TheFormationIsWrittenWithoutEmptyEntries) {
    EXPECT_EQ(PickRules::writeFormation({}), "");
    EXPECT_EQ(PickRules::writeFormation({{3, 5}}), "3,5");
    EXPECT_EQ(PickRules::writeFormation({{3, 5}, {4, 0}, {12, 7}}), "3,5|4,0|12,7");
    // What is written reads back the same.
    const std::vector<Seat> team = {{3, 5}, {4, 0}, {12, 7}};
    EXPECT_EQ(seats(PickRules::readFormation(PickRules::writeFormation(team), 5)), seats(team));
}

TEST(PickRulesTest, AHeroTakesTheFirstFreeSiteOfItsRolesColumns) {
    struct Case {
        std::vector<int> occupied;
        int rtype;
        int site;
    };
    const Case cases[] = {
        {{}, 0, 2},          {{2}, 0, 5},           {{2, 5, 8}, 0, 1},  {{2, 5, 8, 1, 4, 7}, 0, 0},
        {{}, 1, 0},          {{0, 3, 6}, 1, 1},     {{}, 2, 1},         {{1, 4, 7}, 2, 2},
        {{1, 4, 7, 2, 5, 8}, 2, 0}, {{}, 7, 1},     {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PickRules::siteForRole(c.occupied, c.rtype), c.site) << testing::PrintToString(c.occupied) << " rtype "
                                                                       << c.rtype;
    EXPECT_EQ(PickRules::freeSiteInColumn({2, 5}, 2), 8);
    EXPECT_EQ(PickRules::freeSiteInColumn({2, 5, 8}, 2), -1);
}

TEST(PickRulesTest, TheAssistComesByItsConditionCode) {
    struct Case {
        int code;
        int state, star, kstate, kstar;
        bool hard;
        bool comes;
    };
    const Case cases[] = {
        {0, 1, 0, -1, 0, false, true},  {0, 2, 3, -1, 0, false, false}, {0, 0, 0, -1, 0, false, false},
        {1, 2, 1, -1, 0, false, true},  {1, 1, 0, -1, 0, false, false}, {2, 2, 3, -1, 0, false, true},
        {2, 2, 2, -1, 0, false, false}, {3, 0, 0, -1, 0, false, true},  {7, 2, 3, -1, 0, false, true},
        // Hard mode reads the hard-mode state and stars.
        {0, 2, 3, 1, 0, true, true},    {1, 2, 3, 1, 0, true, false},   {2, 2, 3, 2, 1, true, false},
        {2, 0, 0, 2, 3, true, true},
    };
    for (const Case& c : cases) {
        USER_CK_INFO record;
        record.state = c.state;
        record.star = c.star;
        record.kstate = c.kstate;
        record.kstar = c.kstar;
        EXPECT_EQ(PickRules::assistComes(c.code, &record, 3, c.hard), c.comes)
            << "code " << c.code << " state " << c.state << "/" << c.kstate << " stars " << c.star << "/" << c.kstar
            << (c.hard ? " hard" : "");
    }
    // No record: state 0 with no stars.
    EXPECT_FALSE(PickRules::assistComes(0, nullptr, 3, false));
    EXPECT_FALSE(PickRules::assistComes(1, nullptr, 3, false));
    EXPECT_FALSE(PickRules::assistComes(2, nullptr, 3, false));
    EXPECT_TRUE(PickRules::assistComes(2, nullptr, 0, false));
    EXPECT_TRUE(PickRules::assistComes(3, nullptr, 3, false));
}

NPC_FETTERS_INFO bond(int id, int tid, int lvl, std::vector<int> members) {
    NPC_FETTERS_INFO b;
    b.id = id;
    b.tid = tid;
    b.lvl = lvl;
    members.resize(6, 0);
    b.nid_1 = members[0];
    b.nid_2 = members[1];
    b.nid_3 = members[2];
    b.nid_4 = members[3];
    b.nid_5 = members[4];
    b.nid_6 = members[5];
    return b;
}

TEST(PickRulesTest, ActiveBondsTakeTheHighestOfATidWhoseMembersAreAllFielded) {
    // Ordered by level descending, as the game's list is.
    const std::vector<NPC_FETTERS_INFO> bonds = {bond(1, 7, 3, {3, 13}), bond(2, 8, 2, {0, 7, 0, 12}),
                                                 bond(3, 7, 1, {3}), bond(4, 9, 1, {3, 4, 5})};
    struct Case {
        std::vector<int> fielded;
        std::vector<int> active;
    };
    const Case cases[] = {
        {{}, {}},
        {{3, 13}, {1}},             // lvl 3 wins its tid; the lvl-1 one of the same tid is left out
        {{3}, {3}},                 // without 13 the lower bond of that tid is the one
        {{7, 12}, {2}},             // only nid_2 and nid_4 are members
        {{12, 7, 3, 13, 4}, {1, 2}},  // extra heroes never stop a bond
        {{3, 4, 5}, {3, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PickRules::activeBonds(bonds, c.fielded), c.active) << testing::PrintToString(c.fielded);
    }
}

TEST(PickRulesTest, ThePreviewListsEnemyTypesOnceWithTheirStrongForms) {
    std::map<int, NPC_INFO> types;
    auto type = [&](int id, int camp, int base) {
        NPC_INFO& n = types[id];
        n.id = id;
        n.camp = camp;
        n.base_id = base;
    };
    type(12, 0, 0);
    type(112, 0, 12);  // the boss form of 12
    type(20, 0, 0);
    type(30, 3, 0);    // a captive
    type(40, 0, 0);
    type(41, 0, 0);
    type(42, 0, 0);
    auto lookup = [&](int id) -> const NPC_INFO* {
        auto it = types.find(id);
        return it == types.end() ? nullptr : &it->second;
    };
    auto rule = [](int type, int npcid, int boss = 0, int elite = 0) {
        CK_P_NPC r;
        r.type = type;
        r.npcid = npcid;
        r.isBoss = boss;
        r.isElite = elite;
        return r;
    };
    auto columns = [&](const std::vector<std::vector<CK_P_NPC>>& waves) {
        std::vector<CK_P_INFO> list;
        for (const auto& rules : waves) {
            CK_P_INFO w;
            w.rules = rules;
            list.push_back(w);
        }
        std::string text;
        for (const PickRules::PreviewEntry& e : PickRules::previewList(list, lookup))
            text += std::to_string(e.npcid) + (e.boss ? "B" : e.elite ? "E" : "") + " ";
        return text;
    };
    // Captives, assists, unknown types and empty rules give an empty panel.
    EXPECT_EQ(columns({{rule(0, 30), rule(3, 12), rule(0, 777), rule(1, 0)}}), "");
    // A boss of base 12 and a plain 12: one column, the boss.
    EXPECT_EQ(columns({{rule(0, 112, 1)}, {rule(0, 12)}}), "112B ");
    // A plain rule before a boss rule of the same id lists the plain one only.
    EXPECT_EQ(columns({{rule(0, 20), rule(0, 20, 1)}}), "20 ");
    EXPECT_EQ(columns({{rule(0, 20, 0, 1), rule(0, 12)}, {rule(0, 40), rule(0, 41), rule(0, 42), rule(0, 20)}}),
              "20E 12 40 41 42 ");
}

TEST(PickRulesTest, StarTextsOfOtherStageKindsReadThePlainStagesKeys) {
    EXPECT_EQ(PickRules::starNeedKey(0, 1), "STR_QOV_STAR_NEED_0_1");
    EXPECT_EQ(PickRules::starNeedKey(1, 2), "STR_QOV_STAR_NEED_1_2");
    EXPECT_EQ(PickRules::starNeedKey(2, 3), "STR_QOV_STAR_NEED_2_3");
    EXPECT_EQ(PickRules::starNeedKey(4, 3), "STR_QOV_STAR_NEED_0_3");
    EXPECT_EQ(PickRules::starNeedKey(-1, 1), "STR_QOV_STAR_NEED_0_1");
}

} // namespace
