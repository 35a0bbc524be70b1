// Property-step prices, payable tests, the one-step price and hero grants.
#include "EconomyFixture.h"

namespace economytest {
namespace {

// Fills the global price table and purse by hand and checks how Game_Unpack picks a price row,
// decides whether it can be paid and adds up a jump to the top level. Levels run to 50 in tiers of
// ten, so the next tier is level / 10 + 1, and a property at 50 has none left. Rows are looked up
// by hero, property and tier, with list 0 serving heroes that have no list of their own. The tests
// on LevelSaveTest further down use the user database and the shipped content instead.
class LevelTest : public NoDatabaseFixture {
protected:
    void addRow(int id, int nid, int ptype, int lvl, int type, int num) {
        NPC_LVL_UP_CONFIG c;
        c.id = id;
        c.nid = nid;
        c.ptype = ptype;
        c.lvl = lvl;
        c.type = type;
        c.num = num;
        npcLUPConfList[nid].push_back(c);
    }

    FIGHT_NPC_INFO hero(int id, int hp, int atk, int def, int tx) {
        FIGHT_NPC_INFO f;
        f.id = id;
        f.hp_lvl = hp;
        f.atk_lvl = atk;
        f.def_lvl = def;
        f.tx_lvl = tx;
        return f;
    }
};

TEST_F(LevelTest, OwnRowsReplaceTheDefaultsWithoutPerRowFallback) {
    addRow(1, 0, 0, 1, 0, 100);
    addRow(2, 0, 1, 1, 0, 200);
    // Hero 8 gets a single row of its own, for property 0. That is enough to cut it off from list
    // 0, so its property 1 has no price although the defaults hold one. A hero's own list must
    // therefore be complete.
    addRow(3, 8, 0, 1, 0, 999);
    EXPECT_EQ(Game_Unpack::getNPCLvlConfigInfo(5, 0, 1)->num, 100);  // no rows: defaults
    EXPECT_EQ(Game_Unpack::getNPCLvlConfigInfo(8, 0, 1)->num, 999);
    EXPECT_EQ(Game_Unpack::getNPCLvlConfigInfo(8, 1, 1), nullptr);  // own list lacks it
    EXPECT_EQ(Game_Unpack::getNPCLvlConfigInfo(5, 0, 6), nullptr);  // a maxed property
}

TEST_F(LevelTest, LaterRowOfTheSameStepWins) {
    addRow(1, 0, 2, 3, 0, 100);
    // Both rows describe property 2, tier 3. addRow() appends, so the row with id 7 comes second
    // and replaces the first, currency included.
    addRow(7, 0, 2, 3, 1, 5);
    EXPECT_EQ(Game_Unpack::getNPCLvlConfigInfo(1, 2, 3)->id, 7);
}

TEST_F(LevelTest, PayableTestByCurrency) {
    addRow(1, 0, 0, 1, 0, 100);
    addRow(2, 0, 1, 1, 1, 0);
    // Type 2 is refused although its price is 0, so a price of nothing does not make a row payable
    // by itself. For coins the limit is inclusive: 99 is too little for 100, and 100 is enough.
    addRow(3, 0, 2, 1, 2, 0);
    game_pc.money = 99;
    EXPECT_FALSE(Game_Unpack::checkLvlUPConfigCanDoIt(Game_Unpack::getNPCLvlConfigInfo(1, 0, 1)));
    game_pc.money = 100;
    EXPECT_TRUE(Game_Unpack::checkLvlUPConfigCanDoIt(Game_Unpack::getNPCLvlConfigInfo(1, 0, 1)));
    EXPECT_TRUE(Game_Unpack::checkLvlUPConfigCanDoIt(Game_Unpack::getNPCLvlConfigInfo(1, 1, 1)));  // free premium row
    EXPECT_FALSE(Game_Unpack::checkLvlUPConfigCanDoIt(Game_Unpack::getNPCLvlConfigInfo(1, 2, 1)));
    EXPECT_FALSE(Game_Unpack::checkLvlUPConfigCanDoIt(nullptr));
}

TEST_F(LevelTest, NextPayablePropertyUsesTheNextTier) {
    addRow(1, 0, 0, 2, 0, 500);
    addRow(2, 0, 1, 2, 0, 100);
    // A trap: property 0 has a cheap row for tier 1, which level 10 has already passed. Using the
    // current tier would pick property 0 for 1 coin. The right tier is 2, where property 0 costs
    // 500 and property 1 costs 100, so 200 coins pay for property 1 only.
    addRow(3, 0, 0, 1, 0, 1);
    game_pc.money = 200;
    FIGHT_NPC_INFO f = hero(3, 10, 10, 10, 10);
    EXPECT_EQ(Game_Unpack::getFightNPCInfoLvlUPType(&f), 1);
    game_pc.money = 50;
    EXPECT_EQ(Game_Unpack::getFightNPCInfoLvlUPType(&f), -1);
}

struct OneStepCase {
    const char* what;
    std::vector<NPC_LVL_UP_CONFIG> rows;
    FIGHT_NPC_INFO hero;
    int steps;
    int price;
};

// Rows go to list 0, so they apply to the hero with id 3 that levels() builds, as no case gives it
// a list of its own.
NPC_LVL_UP_CONFIG cfg(int id, int ptype, int lvl, int type, int num) {
    NPC_LVL_UP_CONFIG c;
    c.id = id;
    c.nid = 0;
    c.ptype = ptype;
    c.lvl = lvl;
    c.type = type;
    c.num = num;
    return c;
}

FIGHT_NPC_INFO levels(int hp, int atk, int def, int tx) {
    FIGHT_NPC_INFO f;
    f.id = 3;
    f.hp_lvl = hp;
    f.atk_lvl = atk;
    f.def_lvl = def;
    f.tx_lvl = tx;
    return f;
}

TEST_F(LevelTest, OneStepPriceDiscountsSeveralSteps) {
    // Three steps of 100 make 300, and the discount of a fifth leaves 240; a single step is not
    // discounted. A coin price of 1000 counts as 4 premium. In the mixed case 4 + 7 = 11, and four
    // fifths of that is 8.8, given as 8. With attack at 0 five tiers are open, but only tier 2 has
    // a row, so it counts as one step at full price.
    const OneStepCase cases[] = {
        {"one step at full price", {cfg(1, 0, 5, 1, 100)}, levels(40, 50, 50, 50), 1, 100},
        {"three premium steps", {cfg(1, 0, 3, 1, 100), cfg(2, 0, 4, 1, 100), cfg(3, 0, 5, 1, 100)},
         levels(20, 50, 50, 50), 3, 240},
        {"coins convert before the discount", {cfg(1, 0, 5, 0, 1000)}, levels(40, 50, 50, 50), 1, 4},
        {"coins and premium over two properties",
         {cfg(1, 0, 5, 0, 1000), cfg(2, 3, 5, 1, 7)}, levels(40, 50, 50, 40), 2, 8},
        {"missing tiers are not counted", {cfg(1, 1, 2, 1, 50)}, levels(50, 0, 50, 50), 1, 50},
        {"everything maxed", {cfg(1, 0, 1, 1, 50)}, levels(50, 50, 50, 50), 0, 0},
    };
    for (const OneStepCase& c : cases) {
        // The table is global, so rows of the case before would otherwise add to this one's steps
        // and price.
        npcLUPConfList.clear();
        npcLUPConfList[0] = c.rows;
        FIGHT_NPC_INFO f = c.hero;
        std::vector<int> r = Game_Unpack::getOneUPLvlNedGold(&f);
        ASSERT_EQ(r.size(), 2u) << c.what;
        EXPECT_EQ(r[0], c.steps) << c.what;
        EXPECT_EQ(r[1], c.price) << c.what;
    }
}

TEST_F(LevelTest, CapTierCountsChaptersOpenedInARow) {
    for (int id = 1; id <= 4; ++id) {
        MAP_INFO m;
        m.id = id;
        mapInfoList.push_back(m);
    }
    EXPECT_EQ(Game_Unpack::getUserFightMaxProLvl(), 0);
    // Chapter 3 is left out on purpose. Counting stops at the first gap, so chapter 4 adds nothing
    // and the result is 2, not 3.
    for (int id : {1, 2, 4}) {
        USER_MAP_INFO u;
        u.id = id;
        game_pc.userMapList.push_back(u);
    }
    EXPECT_EQ(Game_Unpack::getUserFightMaxProLvl(), 2);
}

TEST_F(LevelTest, SummonOrderByWeight) {
    NPC_INFO a, b;
    a.ran_get = 5;
    b.ran_get = 9;
    FIGHT_NPC_INFO fa, fb;
    fa.npc = &a;
    fb.npc = &b;
    EXPECT_TRUE(Game_Unpack::unlockNPCSortJX(&fb, &fa));
    EXPECT_FALSE(Game_Unpack::unlockNPCSortJX(&fa, &fb));
    // An element must not sort before itself. std::sort needs this strict order, and a comparison
    // with >= would break it for equal weights.
    EXPECT_FALSE(Game_Unpack::unlockNPCSortJX(&fa, &fa));
}

class LevelSaveTest : public EconomyFixture {};

TEST_F(LevelSaveTest, GrantingAnUnknownHeroWritesNothingButFlagsTheGain) {
    const int before = firstInt(userDB, "select count(*) from my_fight_npc");
    Game_Unpack::insertUserFightNPC(987654);
    EXPECT_EQ(firstInt(userDB, "select count(*) from my_fight_npc"), before);
    // The flag is set even though no row was written, so new_gain alone does not prove that a hero
    // was stored.
    EXPECT_EQ(userSetting.new_gain, 2);
}

TEST_F(LevelSaveTest, GrantingAKnownHeroStoresItsInitialStar) {
    loadHeroTables();
    NPC_INFO* type = Game_Unpack::getNPCInfo(34);
    ASSERT_NE(type, nullptr);
    // The row is removed first so that the insert under test is the one that sets the star,
    // whatever the database held before.
    exec(userDB, "delete from my_fight_npc where id=34");
    Game_Unpack::insertUserFightNPC(34);
    EXPECT_EQ(firstInt(userDB, "select star from my_fight_npc where id=34"), type->init_star);
    // One query covers six columns: their sum is 0 when a new hero starts without levels or
    // equipment.
    EXPECT_EQ(firstInt(userDB, "select hp_lvl+atk_lvl+def_lvl+tx_lvl+atk_arm+xf_arm from my_fight_npc where id=34"), 0);
}

TEST_F(LevelSaveTest, SummonListByWeightWithoutStars) {
    std::vector<NPC_INFO> list = Game_Unpack::getRanGetNPCList();
    ASSERT_FALSE(list.empty());
    // Weights fall or stay equal along the list, so heroes of the same weight may come in either
    // order. Stars are left at 0 in these entries; code that needs them has to use the loaded hero
    // table.
    for (size_t i = 1; i < list.size(); ++i) EXPECT_GE(list[i - 1].ran_get, list[i].ran_get);
    for (const NPC_INFO& n : list) {
        EXPECT_EQ(n.init_star, 0);
        EXPECT_EQ(n.max_star, 0);
    }
    EXPECT_TRUE(fightNPCBaseList.empty());  // the global list is not touched
}

TEST_F(LevelSaveTest, FirstHeroThatCanLevelNow) {
    loadHeroTables();
    Game_Unpack::unpackNPCLvlUpConfig();
    // Hero 3 is made the only one owned, so the result cannot depend on other rows. Both
    // currencies are set to 0 because a price row may ask for either.
    exec(userDB, "delete from my_fight_npc");
    exec(userDB, "insert into my_fight_npc(id,star) values(3,1)");
    game_pc.money = 0;
    game_pc.gold = 0;
    EXPECT_FALSE(Game_Unpack::getCanLvlUPFightNPCInfo().has_value());
    game_pc.money = 1000000;
    std::optional<FIGHT_NPC_INFO> f = Game_Unpack::getCanLvlUPFightNPCInfo();
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->id, 3);
    // With 1000000 coins property 0 can be paid, and the search returns the first payable property
    // in order.
    EXPECT_EQ(Game_Unpack::getFightNPCInfoLvlUPType(&*f), 0);
}

TEST_F(LevelSaveTest, LevelsAreSavedInTheirColumns) {
    exec(userDB, "insert into my_fight_npc(id,star) values(555,1)");
    FIGHT_NPC_INFO f;
    f.id = 555;
    // Four different values, so that two swapped columns would show in the joined string.
    f.hp_lvl = 10;
    f.atk_lvl = 20;
    f.def_lvl = 30;
    f.tx_lvl = 40;
    Game_Unpack::updateUserNPCLvl(&f);
    EXPECT_EQ(firstValue(userDB, "select hp_lvl||','||atk_lvl||','||def_lvl||','||tx_lvl from my_fight_npc where id=555"),
              "10,20,30,40");
}

TEST_F(LevelSaveTest, ContentHasDefaultRowsAndOneHeroList) {
    Game_Unpack::unpackNPCLvlUpConfig();
    ASSERT_EQ(npcLUPConfList.count(0), 1u);
    ASSERT_EQ(npcLUPConfList.size(), 2u);
    for (const auto& kv : npcLUPConfList) {
        // Four properties with five tiers make 20 rows. Together with the lookups below this also
        // rules out duplicates: 20 rows that cover 20 steps leave no room for a second row of one
        // step. Completeness matters most for the hero list, since a gap there is not filled from
        // list 0.
        EXPECT_EQ(kv.second.size(), 20u) << kv.first;
        for (int p = 0; p < 4; ++p) {
            for (int t = 1; t <= 5; ++t) {
                EXPECT_NE(Game_Unpack::getNPCLvlConfigInfo(kv.first, p, t), nullptr) << kv.first;
            }
        }
    }
}

} // namespace
} // namespace economytest
