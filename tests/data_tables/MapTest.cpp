// Chapters, stages, drop lists, decorations and story lines.
#include <ostream>

#include "TablesFixture.h"

namespace tablestest {
namespace {

// Checks how Game_Unpack turns the chapter and stage tables into mapInfoList and ckInfoList, and
// how star totals, drop texts and story lines are read. A test adds its rows first and calls
// unpackMapInfo after, since the lists hold what that call read; getCKDialog is used here without
// such a load.
class MapTest : public TablesFixture {};

struct DropCase {
    const char* text;
    std::vector<std::pair<int, int>> entries;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in DropCase's namespace; a
// failing case then shows its drop text instead of raw bytes.
void PrintTo(const DropCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class DropListTest : public ::testing::TestWithParam<DropCase> {};

TEST_P(DropListTest, ParsesPairsAndSkipsShortPieces) {
    std::vector<DROP_ARMING_INFO> list = Game_Unpack::parseDropList(GetParam().text);
    ASSERT_EQ(list.size(), GetParam().entries.size()) << GetParam().text;
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].gid, GetParam().entries[i].first);
        EXPECT_EQ(list[i].ran, GetParam().entries[i].second);
    }
}

// A piece needs two numbers to count: in "1201,30|1305" the 1305 has no second one and is dropped,
// while the third field of "1201,30,9" is ignored. Cases are named by index because test names may
// not hold commas or bars.
INSTANTIATE_TEST_SUITE_P(Cases, DropListTest,
                         ::testing::Values(DropCase{"1201,30|1305,20", {{1201, 30}, {1305, 20}}},
                                           DropCase{"1201,30|1305", {{1201, 30}}},
                                           DropCase{"1201,30,9|", {{1201, 30}}},
                                           DropCase{"", {}}, DropCase{"NULL", {}}),
                         [](const ::testing::TestParamInfo<DropCase>& i) { return "case" + std::to_string(i.index); });

TEST_F(MapTest, LoadsChaptersAndStagesOfTheContent) {
    loadContent();
    ASSERT_EQ(mapInfoList.size(), 6u);
    ASSERT_EQ(ckInfoList.size(), 30u);
    EXPECT_EQ(Game_Unpack::getMapStar(), 90);
    const CK_INFO* first = Game_Unpack::getCKInfo(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->map_id, 1);
    EXPECT_EQ(first->next_ck, 2);
    EXPECT_EQ(first->d_arm_list.size(), 4u);
    EXPECT_EQ(Game_Unpack::getCKInfo(2)->nl_base, 0.85f);
    EXPECT_EQ(Game_Unpack::getCKInfo(31), nullptr);
    EXPECT_EQ(CKArmatureList.size(), 9u);
    EXPECT_EQ(mapNPCArmatureList.size(), 12u);
}

TEST_F(MapTest, TeamLevelTruncatesTowardZeroAndStrayRowsStay) {
    exec(gameDB, "insert into map(id,pic,name) values(9,9,'x')");
    exec(gameDB, "insert into ck(id,map_id,name,tz_ned_lvl_num,nl_base) values(901,9,'a',2.9,0.5)");
    exec(gameDB, "insert into ck(id,map_id,name,tz_ned_lvl_num) values(902,9,'b',-1.5)");
    exec(gameDB, "insert into ck(id,map_id,name) values(904,10,'orphan')");  // no such chapter
    Game_Unpack::unpackMapInfo();
    EXPECT_EQ(Game_Unpack::getCKInfo(901)->tz_ned_lvl_num, 2);
    // Cut toward zero: -1.5 gives -1, where rounding down would give -2.
    EXPECT_EQ(Game_Unpack::getCKInfo(902)->tz_ned_lvl_num, -1);
    EXPECT_EQ(Game_Unpack::getCKInfo(901)->nl_base, 0.5f);
    EXPECT_NE(Game_Unpack::getCKInfo(904), nullptr);
    // The content's six chapters plus chapter 9; the orphan stage adds none for its map_id 10.
    EXPECT_EQ(mapInfoList.size(), 7u);
}

TEST_F(MapTest, SameIdInTwoChaptersGivesTheEarlierChapter) {
    exec(gameDB, "drop table ck");  // a table without key or defaults
    exec(gameDB, "create table ck(id,map_id,cm_id,name,max_star,em_n_lvl,kem_n_lvl,tz_ned_lvl_num,nl_base,posx,"
                 "posy,dir,type,gtype,next_ck,door_num,d_money_num,d_gold,d_gold_num,d_arm,d_arm_list,max_d_money,"
                 "kdoor_num,kd_money_num,kd_gold,kd_gold_num,kd_arm,kd_arm_list,kmax_d_money,k_copy_d_money)");
    // Chapter 2 goes in first, so insertion order would find 'later'; the chapter order has to
    // decide.
    exec(gameDB, "insert into ck(id,map_id,name,max_star) values(5,2,'later',3)");
    exec(gameDB, "insert into ck(id,map_id,name,max_star) values(5,1,'earlier',2)");
    Game_Unpack::unpackMapInfo();
    ASSERT_EQ(ckInfoList.size(), 2u);
    EXPECT_EQ(Game_Unpack::getCKInfo(5)->name, "earlier");
    // Both rows count, 3 + 2, though the lookup by id gives one of them.
    EXPECT_EQ(Game_Unpack::getMapStar(), 5);
    EXPECT_EQ(ckInfoList[0].max_d_money, 0);  // NULL columns read as 0
    EXPECT_TRUE(ckInfoList[0].d_arm_list.empty());
}

TEST_F(MapTest, NoStagesGiveNoStars) { EXPECT_EQ(Game_Unpack::getMapStar(), 0); }

TEST_F(MapTest, StoryLinesComeInTidOrder) {
    // The second line gets the lower id and goes in first, so neither id nor insertion order can
    // pass for tid order.
    exec(gameDB, "insert into ck_dialog(id,ck_id,tid,content) values(900,3,2,'second')");
    exec(gameDB, "insert into ck_dialog(id,ck_id,tid,content) values(901,3,1,'first')");
    engine::ValueVector lines = Game_Unpack::getCKDialog(3);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].asString(), "first");
    EXPECT_EQ(lines[1].asString(), "second");
    EXPECT_EQ(Game_Unpack::getCKDialog(10).size(), 3u);
    EXPECT_TRUE(Game_Unpack::getCKDialog(2).empty());
}

} // namespace
} // namespace tablestest
