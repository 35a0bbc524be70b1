// The login-bonus slots and their reward texts.
#include "EconomyFixture.h"

#include <cstdio>
#include <iterator>
#include <utility>

namespace economytest {
namespace {

// Writes rows into the login_bonus table and checks what Game_Unpack::getLoginBonusList makes of
// them: the order, the fields and the reward pairs parsed from text. The content database brings
// rows of its own, so the tests that add slots or expect none clear the table first. One test
// reads the content rows as they are, to check that a draw from them can work.
class LoginBonusTest : public EconomyFixture {
protected:
    // The text is pasted between single quotes, so it must hold no quote itself, and the whole
    // statement must fit the 256 characters or snprintf cuts it. The fixed position values are the
    // ones the field test reads back.
    void addSlot(int id, int rand, const std::string& rewards) {
        char sql[256];
        std::snprintf(sql, sizeof(sql),
                      "insert into login_bonus(id,posx,posy,bposx,bposy,dir,tb_sc,rand,bonus_list,res_type) "
                      "values(%i,1.5,-2.25,3,4,1,0.75,%i,'%s',2)",
                      id, rand, rewards.c_str());
        exec(gameDB, sql);
    }
};

struct ParseCase {
    const char* text;
    std::vector<std::pair<int, int>> rewards;
};

TEST_F(LoginBonusTest, RewardTextsWithMalformedPieces) {
    // A bar separates rewards and a comma separates type from number. A piece without a comma is
    // dropped and a third part is ignored, so "2,5,9" gives 2 and 5. In the sixth text the empty
    // piece before the first bar vanishes, while the lone comma still yields a pair of zeros.
    const ParseCase cases[] = {
        {"0,500|1,20", {{0, 500}, {1, 20}}},
        {"0,500|", {{0, 500}}},
        {"3", {}},
        {"2,5,9", {{2, 5}}},
        {"", {}},
        {"|,|x,y|4,10", {{0, 0}, {0, 0}, {4, 10}}},  // non-numeric parts read as 0
        {"0,500|4,10", {{0, 500}, {4, 10}}},
    };
    exec(gameDB, "delete from login_bonus");
    // Ids rise in case order and the list comes back by ascending id, so list[i] belongs to
    // cases[i].
    int id = 1;
    for (const ParseCase& c : cases) addSlot(id++, 1, c.text);
    std::vector<LOGIN_BONUS_INFO> list = Game_Unpack::getLoginBonusList();
    // A slot whose text yields no reward still appears in the list, with an empty bonus_list.
    ASSERT_EQ(list.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const LOGIN_BONUS_INFO& slot = list[i];
        ASSERT_EQ(slot.bonus_list.size(), cases[i].rewards.size()) << cases[i].text;
        for (size_t k = 0; k < slot.bonus_list.size(); ++k) {
            EXPECT_EQ(slot.bonus_list[k].btype, cases[i].rewards[k].first) << cases[i].text;
            EXPECT_EQ(slot.bonus_list[k].bnum, cases[i].rewards[k].second) << cases[i].text;
        }
    }
}

TEST_F(LoginBonusTest, SlotsInAscendingIdWithTheirValues) {
    exec(gameDB, "delete from login_bonus");
    // Inserted with the higher id first, so a list in insertion order would fail.
    addSlot(9, 0, "1,20");
    addSlot(4, 30, "0,500");
    std::vector<LOGIN_BONUS_INFO> list = Game_Unpack::getLoginBonusList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, 4);
    EXPECT_EQ(list[1].id, 9);
    EXPECT_EQ(list[1].rand, 0);  // listed all the same
    EXPECT_FLOAT_EQ(list[0].posx, 1.5f);
    EXPECT_FLOAT_EQ(list[0].posy, -2.25f);
    EXPECT_FLOAT_EQ(list[0].bposx, 3.0f);
    EXPECT_FLOAT_EQ(list[0].bposy, 4.0f);
    EXPECT_EQ(list[0].dir, 1);
    EXPECT_FLOAT_EQ(list[0].tb_sc, 0.75f);
    EXPECT_EQ(list[0].res_type, 2);
}

TEST_F(LoginBonusTest, EmptyOrMissingTableGivesNoSlots) {
    exec(gameDB, "delete from login_bonus");
    EXPECT_TRUE(Game_Unpack::getLoginBonusList().empty());
    // Without the table the query itself fails, and the caller still gets an empty list.
    exec(gameDB, "drop table login_bonus");
    EXPECT_TRUE(Game_Unpack::getLoginBonusList().empty());
}

TEST_F(LoginBonusTest, ContentSlotsCanBeDrawnAndGrant) {
    std::vector<LOGIN_BONUS_INFO> list = Game_Unpack::getLoginBonusList();
    ASSERT_GE(list.size(), 3u);
    // With a total of 0 the draw would hand out the first untaken rows each time, so the content
    // needs some weight.
    int weight = 0;
    for (const LOGIN_BONUS_INFO& slot : list) {
        weight += slot.rand;
        EXPECT_FALSE(slot.bonus_list.empty()) << slot.id;
        for (const LOGIN_BONUS_BINFO& b : slot.bonus_list) EXPECT_GT(b.bnum, 0) << slot.id;
    }
    EXPECT_GT(weight, 0);
}

} // namespace
} // namespace economytest
