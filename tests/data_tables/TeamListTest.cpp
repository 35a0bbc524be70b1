// A stored team as a lobby puts it back (each hero and each site once, at
// most the team, of the first entries read), the short text that names what
// was left out, and the team sizes of the two modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameGlobal.h"
#include "data/TeamList.h"

namespace {

using Seat = TeamList::Seat;

std::string seats(const std::vector<Seat>& list) {
    std::string text;
    for (const Seat& s : list) text += "(" + std::to_string(s.npcId) + "," + std::to_string(s.siteId) + ")";
    return text;
}

TEST(TeamListTest, AStoredTeamKeepsItsGoodEntriesAndNamesTheSkippedOnes) {
    // Owned heroes 3, 4, 7 and 12; sites 0..8.
    const auto owned = [](int id) { return id == 3 || id == 4 || id == 7 || id == 12; };
    const auto site = [](int s) { return s >= 0 && s < 9; };
    struct Case {
        const char* text;
        int maxEntries, limit;
        const char* seats;
        std::vector<std::string> skipped;
    };
    const Case cases[] = {
        {"", 6, 4, "", {}},
        {"0", 6, 4, "", {"0"}},
        {"3,5", 6, 4, "(3,5)", {}},
        {"3,5|7", 6, 4, "(3,5)", {"7"}},                                 // no comma
        {"99,2|3,2", 6, 4, "(3,2)", {"99,2"}},                           // not owned
        {"3,9|4,-1|7,0", 6, 4, "(7,0)", {"3,9", "4,-1"}},                // no such site
        {"3,5|3,2|4,5", 6, 4, "(3,5)", {"3,2", "4,5"}},                  // hero, then site, taken
        {"3,0|4,1|7,2|12,3", 6, 3, "(3,0)(4,1)(7,2)", {"12,3"}},         // over the team limit
        {"9,0|9,1|9,2|9,3|9,4|9,5|3,6", 6, 5, "", {"9,0", "9,1", "9,2", "9,3", "9,4", "9,5", "3,6"}},  // past six
        {"3,5,8|x,y", 6, 4, "(3,5)", {"x,y"}},                           // extra fields ignored, no number is 0
        {"|3,5|", 6, 4, "(3,5)", {"", ""}},
        {"12,4|3,5", 6, 0, "", {"12,4", "3,5"}},                         // no room
    };
    for (const Case& c : cases) {
        const TeamList::Stored team = TeamList::readStored(c.text, c.maxEntries, c.limit, owned, site);
        EXPECT_EQ(seats(team.seats), c.seats) << c.text;
        EXPECT_EQ(team.skipped, c.skipped) << c.text;
    }
}

TEST(TeamListTest, WhatWasLeftOutIsNamedShortly) {
    struct Case {
        std::vector<std::string> skipped;
        std::string text;
    } cases[] = {
        {{}, ""},
        {{"", "0", ""}, ""},  // a new player's "0" and empty entries are not named
        {{"7"}, "1 entry: \"7\""},
        {{"99,2", "0", "3,9"}, "2 entries: \"99,2\" \"3,9\""},
        {{"1,1", "2,2", "3,3", "4,4", "5,5", "6,6"}, "6 entries: \"1,1\" \"2,2\" \"3,3\" \"4,4\" and 2 more"},
        {{std::string(30, '7')}, "1 entry: \"" + std::string(24, '7') + "...\""},
    };
    for (const Case& c : cases) EXPECT_EQ(TeamList::skippedText(c.skipped), c.text);
    // Twenty thousand entries make one short line.
    const std::vector<std::string> many(20000, "3,5");
    EXPECT_LT(TeamList::skippedText(many).size(), 80u) << TeamList::skippedText(many);
}

TEST(TeamListTest, TheModesTeamSizes) {
    const int cap = MAX_IN_FIGHT_NPC_NUM;
    const int extraSlot = userSetting.u_in_f_n;
    MAX_IN_FIGHT_NPC_NUM = 5;
    EXPECT_EQ(TeamList::entriesRead(), 6);
    EXPECT_EQ(TeamList::pvpTeamSize(), 6);
    userSetting.u_in_f_n = 0;
    EXPECT_EQ(TeamList::endlessTeamSize(), 4);
    userSetting.u_in_f_n = 1;
    EXPECT_EQ(TeamList::endlessTeamSize(), 5) << "the extra slot bought";
    MAX_IN_FIGHT_NPC_NUM = cap;
    userSetting.u_in_f_n = extraSlot;
}

} // namespace
