// Attribute computation of fighters: level formulas, the level cap, item
// sums with their forge factor and truncation, transformation, PVP copies
// and team power. Small hand-made records; no database.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "data/Unpack_Fighter.h"
#include "TablesFixture.h"

namespace tablestest {
namespace {

// The tables are process-wide globals, so they are reset before a test, to drop what earlier ones
// left, and again after it. The helpers build records straight in those globals: a type, a
// template, an owned item, then a fighter that points to them.
class FighterComputationTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::GameDataEnv::resetGlobals(); }
    void TearDown() override { testsupport::GameDataEnv::resetGlobals(); }

    // A type with neutral values: growth 1, nothing at level 0.
    NPC_INFO& addType(int id, int camp, int rtype = 0) {
        NPC_INFO t;
        t.id = id;
        t.camp = camp;
        t.rtype = rtype;
        t.init_star = 1;
        t.gs = 1000;
        t.hp_czl = t.ap_czl = t.def_czl = t.tx_czl = 1.0f;
        // The room is for 16 types. A test that adds a seventeenth would move the list and leave
        // the fighters' npc pointers dangling. Repeating the reserve on later calls changes
        // nothing.
        fightNPCBaseList.reserve(16);  // pointers into the list stay valid within a test
        fightNPCBaseList.push_back(t);
        return fightNPCBaseList.back();
    }

    NPC_GOODS_INFO& addTemplate(int id, int slot, int pz) {
        // Indexing creates the record on first use, and map elements keep their address, so the
        // returned reference and the goods_info pointers taken from it stay good while other
        // templates are added.
        NPC_GOODS_INFO& g = npcGoodsInfoMap[id];
        g.id = id;
        g.type = slot;
        g.pz = pz;
        return g;
    }

    USER_GOODS_INFO& addOwned(int id, int gid, int lvl) {
        USER_GOODS_INFO u;
        u.id = id;
        u.gid = gid;
        u.state = 1;
        u.lvl = lvl;
        // Links the item to its template by address. Call addTemplate for the same gid as well, or
        // the indexing here leaves a blank template behind the item.
        u.goods_info = &npcGoodsInfoMap[gid];
        userGoodsList.push_back(u);
        return userGoodsList.back();
    }

    // The fighter is returned by value but keeps a pointer to the type, so later changes to the
    // type show up in its next computation. initFightNPCInfoPro attaches the linked rows, such as
    // raid and se, before any attributes are computed.
    FIGHT_NPC_INFO fighterOf(NPC_INFO& t) {
        FIGHT_NPC_INFO f;
        f.npc = &t;
        Game_Unpack::initFightNPCInfoPro(f);
        return f;
    }
};

// One row of the level table: the starting values, one growth factor shared by the three
// attributes, the levels, and then the three expected results.
struct LevelCase {
    const char* name;
    int hp_ini, ap_ini, def_ini;
    float growth;
    int hp_lvl, atk_lvl, def_lvl;
    int hp_max, ap, def;
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class LevelFormulaTest : public FighterComputationTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelFormulaTest, ComputesTruncatedSinglePrecisionValues) {
    const LevelCase& c = GetParam();
    NPC_INFO& t = addType(1, 1);
    t.hp_ini = c.hp_ini;
    t.ap_ini = c.ap_ini;
    t.def_ini = c.def_ini;
    t.hp_czl = t.ap_czl = t.def_czl = c.growth;
    FIGHT_NPC_INFO f = fighterOf(t);
    f.hp_lvl = c.hp_lvl;
    f.atk_lvl = c.atk_lvl;
    f.def_lvl = c.def_lvl;
    // A second argument of 0 means no level cap. At growth 1, ten levels turn 100 health into 137
    // but 30 defence into 40, so each attribute has its own step. The case at level zero returns
    // its starting values despite a growth of 1.3.
    Game_Unpack::unpackFightNPCPro(f, 0);
    EXPECT_EQ(f.hp_max, c.hp_max);
    // Computing also fills the current health up to the new maximum.
    EXPECT_EQ(f.hp, c.hp_max);
    EXPECT_EQ(f.ap, c.ap);
    EXPECT_EQ(f.def, c.def);
    EXPECT_EQ(f.ready, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelFormulaTest,
                         ::testing::Values(LevelCase{"hp", 100, 0, 0, 1.0f, 10, 0, 0, 137, 0, 0},
                                           LevelCase{"attack", 0, 50, 0, 1.5f, 0, 20, 0, 0, 128, 0},
                                           LevelCase{"defence", 0, 0, 30, 1.0f, 0, 0, 10, 0, 0, 40},
                                           LevelCase{"level zero", 800, 90, 20, 1.3f, 0, 0, 0, 800, 90, 20}),
                         [](const ::testing::TestParamInfo<LevelCase>& i) {
                             std::string n = i.param.name;
                             // GoogleTest accepts letters, digits and underscores in a parameter
                             // name, so "level zero" becomes "level_zero".
                             for (char& ch : n) if (ch == ' ') ch = '_';
                             return n;
                         });

// With a cap of 2, level 35 counts as 20, so the result must equal that of an uncapped level 20.
// The stored level stays 35, which lets a later computation without the cap use it in full.
TEST_F(FighterComputationTest, CapLimitsLevelsWithoutChangingThem) {
    NPC_INFO& t = addType(1, 1);
    t.hp_ini = 100;
    FIGHT_NPC_INFO capped = fighterOf(t);
    capped.hp_lvl = 35;
    FIGHT_NPC_INFO same = capped;
    FIGHT_NPC_INFO at20 = capped;
    at20.hp_lvl = 20;
    Game_Unpack::unpackFightNPCPro(capped, 2);
    Game_Unpack::unpackFightNPCPro(same, 0);
    Game_Unpack::unpackFightNPCPro(at20, 0);
    EXPECT_EQ(capped.hp_max, at20.hp_max);
    EXPECT_GT(same.hp_max, at20.hp_max);
    EXPECT_EQ(capped.hp_lvl, 35);
    EXPECT_EQ(same.hp_lvl, 35);
}

// A level far out (a stored run's fight level, a stored hero) counts as the
// highest fight level, a negative one as 0: the values stay in the int range.
TEST_F(FighterComputationTest, LevelsCountBetweenZeroAndTheHighestFightLevel) {
    NPC_INFO& t = addType(1, 0);
    t.hp_ini = 6000;
    t.ap_ini = 230;
    t.def_ini = 100;
    t.hp_czl = t.ap_czl = t.def_czl = 1.8f;
    // Builds a fresh fighter for each call, so no case inherits values computed by the one before.
    // All four levels are set together.
    auto at = [&](int level, int cap) {
        FIGHT_NPC_INFO f = fighterOf(t);
        f.hp_lvl = f.atk_lvl = f.def_lvl = f.tx_lvl = level;
        Game_Unpack::unpackFightNPCPro(f, cap);
        return f;
    };
    const FIGHT_NPC_INFO top = at(Game_Unpack::kMaxFightLevel, 0);
    const FIGHT_NPC_INFO bottom = at(0, 0);
    EXPECT_GT(top.hp_max, bottom.hp_max);
    EXPECT_GT(top.ap, bottom.ap);
    // same is a reference to top or bottom, which live until the test ends, so nothing is copied.
    // The cases go one step past either end and then to the limits of int. One has a cap of
    // INT_MAX as well, to show that scaling the cap does not overflow; another pairs a negative
    // level with a cap of 2.
    const struct {
        int level, cap;
        const FIGHT_NPC_INFO& same;
    } cases[] = {{Game_Unpack::kMaxFightLevel + 1, 0, top}, {INT_MAX, 0, top}, {INT_MAX, INT_MAX, top},
                 {-1, 0, bottom}, {INT_MIN, 0, bottom}, {INT_MIN, 2, bottom}};
    for (const auto& c : cases) {
        // Adds the level and the cap to any failure in this round, since all cases share the same
        // lines.
        SCOPED_TRACE("level " + std::to_string(c.level) + ", cap " + std::to_string(c.cap));
        const FIGHT_NPC_INFO f = at(c.level, c.cap);
        EXPECT_EQ(f.hp_max, c.same.hp_max);
        EXPECT_EQ(f.ap, c.same.ap);
        EXPECT_EQ(f.def, c.same.def);
        EXPECT_FLOAT_EQ(f.tx, c.same.tx);
        EXPECT_EQ(f.hp_lvl, c.level) << "the level itself stays";
    }
}

TEST_F(FighterComputationTest, RangedRoleSpeedsUpWithAttackAndTxLevels) {
    NPC_INFO& t = addType(1, 1, 1);
    FIGHT_NPC_INFO f = fighterOf(t);
    f.atk_lvl = 50;
    f.tx_lvl = 50;
    Game_Unpack::unpackFightNPCPro(f, 0);
    EXPECT_FLOAT_EQ(f.arm_speed_rate, 1.2f);
    // 50 levels at 0.006 take off 0.3, so an interval of 1000 falls to about 700. The expected
    // value is written with float steps because EXPECT_EQ compares exactly.
    EXPECT_EQ(f.gs, 1000.0f * (1.0f - 50.0f * 0.006f));
}

// A computation has to start from the type's values and not from its own last result. Otherwise
// the second pass would shorten gs again and count the ring twice, giving 0.1 instead of 0.05 in
// eff_4.
TEST_F(FighterComputationTest, RecomputingGivesTheSameValues) {
    NPC_INFO& t = addType(1, 1, 1);
    t.hp_ini = 500;
    NPC_GOODS_INFO& ring = addTemplate(10, 2, 0);
    ring.eff_t = 4;
    ring.eff = 0.05f;
    addOwned(7, 10, 0);
    FIGHT_NPC_INFO f = fighterOf(t);
    f.atk_lvl = 30;
    f.tx_lvl = 30;
    f.jz_arm = 7;
    Game_Unpack::unpackFightNPCPro(f, 0);
    const FIGHT_NPC_INFO once = f;
    Game_Unpack::unpackFightNPCPro(f, 0);  // screens and battles compute again
    EXPECT_EQ(f.gs, once.gs);
    EXPECT_EQ(f.arm_speed_rate, once.arm_speed_rate);
    EXPECT_EQ(f.eff_4, 0.05f);
    EXPECT_EQ(f.hp_max, once.hp_max);
}

// added is the expected change of health after scaling and truncation, not the raw value of the
// item, which is hp.
struct ItemCase {
    const char* name;
    int pz, lvl, hp;
    int added;
};

void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }

class ItemFactorTest : public FighterComputationTest, public ::testing::WithParamInterface<ItemCase> {};

// Quality 4 at forge level 2 gives a factor of 0.3. A bonus of 10 grows to 10 x 1.3 = 13, while a
// penalty of -10 shrinks to -10 x 0.7 = -7, so forging helps in both directions. At forge level 0
// the value is unchanged.
TEST_P(ItemFactorTest, ScalesPositiveUpAndNegativeDown) {
    const ItemCase& c = GetParam();
    NPC_INFO& t = addType(1, 1);
    t.hp_ini = 1000;
    addTemplate(10, 0, c.pz).hp = c.hp;
    addOwned(5, 10, c.lvl);
    FIGHT_NPC_INFO f = fighterOf(t);
    f.atk_arm = 5;
    Game_Unpack::unpackFightNPCPro(f, 0);
    EXPECT_EQ(f.hp_max, 1000 + c.added);
    ASSERT_NE(f.atk_goods, nullptr);
    EXPECT_EQ(f.atk_goods->id, 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, ItemFactorTest,
                         ::testing::Values(ItemCase{"minus_ten_at_0_3", 4, 2, -10, -7},
                                           ItemCase{"plus_ten_at_0_3", 4, 2, 10, 13},
                                           ItemCase{"forge_level_zero", 3, 0, 10, 10}),
                         [](const ::testing::TestParamInfo<ItemCase>& i) { return std::string(i.param.name); });

// Three items add 5 each after truncation, which gives 1015. Summing first would give 16.2 and end
// at 1016, so the cut has to be made per item.
TEST_F(FighterComputationTest, EachItemAdditionTruncates) {
    NPC_INFO& t = addType(1, 1);
    t.hp_ini = 1000;
    for (int slot : {0, 2, 3}) addTemplate(10 + slot, slot, 0).hp = 5;  // 5 x 1.08 = 5.4 each
    addOwned(1, 10, 1);
    addOwned(2, 12, 1);
    addOwned(3, 13, 1);
    FIGHT_NPC_INFO f = fighterOf(t);
    f.atk_arm = 1;
    f.jz_arm = 2;
    f.hs_arm = 3;
    Game_Unpack::unpackFightNPCPro(f, 0);
    EXPECT_EQ(f.hp_max, 1015);
}

// The arguments are quality and forge level. Level 0 gives no bonus, and a quality or level of 6
// lies outside the table and also gives 0 instead of reading past its end.
TEST_F(FighterComputationTest, ForgeFactorTable) {
    EXPECT_EQ(Game_Unpack::getGoodsLvlAddPro(5, 1), 0.10f);
    EXPECT_EQ(Game_Unpack::getGoodsLvlAddPro(4, 1), 0.15f);
    EXPECT_EQ(Game_Unpack::getGoodsLvlAddPro(2, 5), 0.70f);
    EXPECT_EQ(Game_Unpack::getGoodsLvlAddPro(0, 0), 0.0f);
    EXPECT_EQ(Game_Unpack::getGoodsLvlAddPro(6, 1), 0.0f);
    EXPECT_EQ(Game_Unpack::getGoodsLvlAddPro(0, 6), 0.0f);
}

// Wearing the exclusive armour switches npc to the type named by def_arm_nid, while id, owned and
// the levels stay with the hero. Keeping id at 3 is what lets the fighter find its way back once
// the armour is gone.
TEST_F(FighterComputationTest, ExclusiveArmourTransformsAndTakingItOffTurnsBack) {
    NPC_INFO& hero = addType(3, 1);
    hero.hp_ini = 1000;
    NPC_INFO& form = addType(103, 1);
    form.hp_ini = 2000;
    form.init_star = 4;
    fightNPCBaseList[0].def_arm_nid = 103;
    addTemplate(68, 1, 0).isZs = 1;
    addOwned(9, 68, 0);
    FIGHT_NPC_INFO f = fighterOf(fightNPCBaseList[0]);
    f.owned = 1;
    f.def_arm = 9;
    f.hp_lvl = 10;
    Game_Unpack::unpackFightNPCPro(f, 0);
    EXPECT_EQ(f.npc->id, 103);
    EXPECT_EQ(f.id, 3);
    EXPECT_EQ(f.owned, 1);
    EXPECT_EQ(f.hp_lvl, 10);
    // The form starts from 2000 health and the hero from 1000, so this bound tells whose values
    // were used.
    EXPECT_GE(f.hp_max, 2000);
    EXPECT_EQ(f.def_goods->id, 9);

    Game_Unpack::unpackFightNPCPro(f, 0);  // computed again in the form
    EXPECT_EQ(f.npc->id, 103);

    f.def_arm = 0;
    Game_Unpack::unpackFightNPCPro(f, 0);
    EXPECT_EQ(f.npc->id, 3);
    EXPECT_LT(f.hp_max, 2000);
    EXPECT_EQ(f.def_goods, nullptr);
}

// Turning back and putting on the new armour happen in one computation. If the fighter were reset
// after the item effects had been added, eff_5 would be lost.
TEST_F(FighterComputationTest, PlainArmourKeepsItsEffectWhenTheFormReverts) {
    addType(3, 1).def_arm_nid = 103;
    addType(103, 1);
    addTemplate(68, 1, 0).isZs = 1;
    NPC_GOODS_INFO& plain = addTemplate(21, 1, 0);
    plain.eff_t = 5;
    plain.eff = 0.1f;
    addOwned(9, 68, 0);
    addOwned(10, 21, 0);
    FIGHT_NPC_INFO f = fighterOf(fightNPCBaseList[0]);
    f.def_arm = 9;
    Game_Unpack::unpackFightNPCPro(f, 0);
    ASSERT_EQ(f.npc->id, 103);
    f.def_arm = 10;  // exclusive armour swapped for a plain one
    Game_Unpack::unpackFightNPCPro(f, 0);
    EXPECT_EQ(f.npc->id, 3);
    EXPECT_EQ(f.eff_5, 0.1f);
}

// A fighter of camp 0 has its item ids and owned flag cleared. The type starts with no health, so
// the item's 100 would be visible in hp_max if it were still counted.
TEST_F(FighterComputationTest, EnemyKeepsNoItemIdsAndIsNotOwned) {
    NPC_INFO& t = addType(573, 0);
    addTemplate(10, 0, 0).hp = 100;
    addOwned(5, 10, 0);
    FIGHT_NPC_INFO f = fighterOf(t);
    f.atk_arm = 5;
    f.def_arm = 6;
    f.owned = 1;
    Game_Unpack::unpackFightNPCPro(f, 0);
    EXPECT_EQ(f.atk_arm, 0);
    EXPECT_EQ(f.def_arm, 0);
    EXPECT_EQ(f.owned, 0);
    EXPECT_EQ(f.atk_goods, nullptr);
    EXPECT_EQ(f.hp_max, 0);
}

// The item values come from the copy inside the fighter, so no owned item is needed and hs_goods
// stays null. Quality 4 at level 2 gives 0.3 again: the template's 10 becomes 13 and the rolled
// -10 becomes -7, 1006 in all.
TEST_F(FighterComputationTest, PvpHeroCountsItsEmbeddedCopies) {
    NPC_INFO& t = addType(573, 0);  // any camp: PVP items always count
    t.hp_ini = 1000;
    NPC_GOODS_INFO& g = addTemplate(10, 3, 4);
    g.hp = 10;
    g.eff_t = 6;
    g.eff = 0.02f;
    FIGHT_NPC_INFO f = fighterOf(t);
    f.hs_goods_copy.gid = 10;
    f.hs_goods_copy.lvl = 2;
    f.hs_goods_copy.ahp = -10;
    f.hs_goods_copy.goods_info = &npcGoodsInfoMap[10];
    Game_Unpack::unpackPVPFightNPCPro(f);
    EXPECT_EQ(f.hp_max, 1000 + 13 - 7);
    EXPECT_EQ(f.eff_6, 0.02f);
    EXPECT_EQ(f.hs_goods, nullptr);
}

// raid and se fall back to a row under key 0 and can be read without a check. atk, bs and tx_info
// have no such fallback and stay null, so their readers must test them.
TEST_F(FighterComputationTest, MissingReachAndSoundRowsUseAnAllZeroKeyZero) {
    NPC_INFO& t = addType(1, 1);
    FIGHT_NPC_INFO f = fighterOf(t);
    ASSERT_NE(f.raid, nullptr);
    ASSERT_NE(f.se, nullptr);
    EXPECT_EQ(f.raid->raid_w, 0.0f);
    EXPECT_EQ(fightInfoRaidS.count(0), 1u);
    EXPECT_EQ(fightSEInfoMap.count(0), 1u);
    EXPECT_EQ(f.atk, nullptr);
    EXPECT_EQ(f.bs, nullptr);
    EXPECT_EQ(f.tx_info, nullptr);
}

TEST_F(FighterComputationTest, TeamPower) {
    NPC_INFO& t = addType(1, 1);
    std::vector<FIGHT_NPC_INFO> team;
    EXPECT_EQ(Game_Unpack::getUserPower(team), 0);
    FIGHT_NPC_INFO a = fighterOf(t);
    a.star = 2;
    a.hp_lvl = 20;
    team.push_back(a);
    // Power is read from star and levels directly; no attributes have been computed for this
    // fighter.
    EXPECT_EQ(Game_Unpack::getUserPower(team), 362);
    FIGHT_NPC_INFO b = fighterOf(t);
    b.star = 0;
    b.hp_lvl = b.atk_lvl = b.def_lvl = b.tx_lvl = 9;
    team = {b};
    EXPECT_EQ(Game_Unpack::getUserPower(team), 155);
    NPC_GOODS_INFO& g = addTemplate(10, 3, 1);
    USER_GOODS_INFO& amulet = addOwned(1, 10, 2);
    b.hs_goods = &amulet;
    b.xf_goods = &g;
    team = {b};
    // The two pointers are set by hand, so they alone make the difference. The amulet adds 2 x (5
    // + 16) = 42 and the xf_goods template 2 x 18 = 36, which brings 155 to 233.
    EXPECT_EQ(Game_Unpack::getUserPower(team), 155 + 2 * (2 * 2.5 + 16) + 2 * 18);
    (void)g;
    // Stored levels and stars far out: the power stops at the int range's top.
    FIGHT_NPC_INFO far = fighterOf(t);
    far.star = INT_MAX;
    far.hp_lvl = far.atk_lvl = far.def_lvl = far.tx_lvl = INT_MAX;
    // Two such fighters show that the limit holds for the team's sum and not just for a single
    // member. With the star at INT_MIN the result stops at the lower end, even though the levels
    // are still at INT_MAX.
    team = {far, far};
    EXPECT_EQ(Game_Unpack::getUserPower(team), INT_MAX);
    far.star = INT_MIN;
    team = {far};
    EXPECT_EQ(Game_Unpack::getUserPower(team), INT_MIN);
}

} // namespace
} // namespace tablestest
