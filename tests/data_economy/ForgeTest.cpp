// Forge tables, the master-forging price, sell bonuses and the candidate lists.
#include "EconomyFixture.h"

namespace economytest {
namespace {

// Checks the forge's number tables, the price of master forging, and the lists of items offered as
// material or for picking. The table functions depend on their arguments alone and run without a
// fixture. The list tests fill npcGoodsInfoMap and userGoodsList by hand, with items pointing at
// their templates, and compare the resulting order of ids. One last test uses the real user
// database to see a forged item stored.
struct ExpCase {
    int quality;
    int level;
    int material;
    int next;
};

TEST(ForgeTables, MaterialAndNextLevelExperience) {
    const ExpCase cases[] = {
        {0, 0, 2, 1},     {0, 4, 7, 4},      {0, 5, 8, 1970},
        {1, 3, 30, 30},   {2, 3, 110, 120},  {3, 1, 120, 120},
        {4, 4, 660, 1060}, {5, 3, 920, 1400}, {5, 4, 1480, 1970},
        {5, 5, 2280, 1970},
        {2, -1, 30, 1970},  // level outside: material at base, need the outside value
        {2, 6, 30, 1970},
        {6, 1, 1, 1970},    // quality outside
        {-1, 0, 1, 1970},
    };
    // At level 5 an item still has a material value, 2280 for quality 5, but the next-level need
    // is already the outside value 1970. Quality 5 at level 4 needs 1970 as a regular entry, so
    // that number alone does not tell that a level is out of range.
    for (const ExpCase& c : cases) {
        EXPECT_EQ(Game_Unpack::getGoodsTGExp(c.quality, c.level), c.material) << c.quality << "/" << c.level;
        EXPECT_EQ(Game_Unpack::getDZGoodsNextLvlExp(c.quality, c.level), c.next) << c.quality << "/" << c.level;
    }
}

// The factor is the share added to the base price, so 0 leaves the price as it is.
struct SellCase {
    int quality;
    int level;
    float factor;
};

TEST(ForgeTables, SellBonusFactors) {
    const SellCase cases[] = {
        {0, 1, 0.05f},  {0, 5, 0.6f},   {1, 4, 0.5f},   {2, 3, 0.385f}, {3, 4, 0.725f},
        {4, 5, 1.75f},  {5, 3, 1.0f},   {5, 5, 2.5f},
        {5, 0, 0.0f},   {2, 6, 0.0f},   {2, -1, 0.0f},  {6, 2, 0.0f},   {-1, 1, 0.0f},
    };
    for (const SellCase& c : cases) {
        EXPECT_FLOAT_EQ(Game_Unpack::getGoodsLvlAddSellMoney(c.quality, c.level), c.factor)
            << c.quality << "/" << c.level;
    }
    // The bag's price of a quality-5 item worth 400: forged to 5, and not forged.
    EXPECT_EQ(static_cast<int>(400 * (1 + Game_Unpack::getGoodsLvlAddSellMoney(5, 5))), 1400);
    // The factor 2.5 gives 400 * 3.5 = 1400 above; level 0 has no bonus and keeps 400.
    EXPECT_EQ(static_cast<int>(400 * (1 + Game_Unpack::getGoodsLvlAddSellMoney(5, 0))), 400);
}

class ForgeTest : public NoDatabaseFixture {
protected:
    void SetUp() override {
        // The base set-up resets the globals, so the templates are added after it.
        NoDatabaseFixture::SetUp();
        addTemplate(1, 0, 1);
        addTemplate(2, 0, 3);
        addTemplate(3, 2, 2);
        addTemplate(4, 3, 5);  // pets are not forged
    }

    void addTemplate(int id, int type, int pz) {
        NPC_GOODS_INFO t;
        t.id = id;
        t.type = type;
        t.pz = pz;
        npcGoodsInfoMap[id] = t;
    }

    // The returned pointer refers to an element inside userGoodsList, so adding or removing items
    // later may invalidate it. A test that needs the pointer takes it from its last addItem call.
    USER_GOODS_INFO* addItem(int id, int gid, int state, int lvl, int exp = 0) {
        USER_GOODS_INFO g;
        g.id = id;
        g.gid = gid;
        g.state = state;
        g.lvl = lvl;
        g.exp = exp;
        auto it = npcGoodsInfoMap.find(gid);
        // An unknown gid gives an item without a template, which the list code has to cope with.
        g.goods_info = it == npcGoodsInfoMap.end() ? nullptr : &it->second;
        userGoodsList.push_back(g);
        return &userGoodsList.back();
    }

    void TearDown() override {
        npcGoodsInfoMap.clear();
        NoDatabaseFixture::TearDown();
    }

    static std::vector<int> ids(const std::vector<USER_DZ_GOODS_INFO>& list) {
        std::vector<int> out;
        for (const USER_DZ_GOODS_INFO& e : list) out.push_back(e.goods->id);
        return out;
    }
};

TEST_F(ForgeTest, MasterForgingPriceIsAtLeastOne) {
    USER_GOODS_INFO* g = addItem(1, 3, 0, 3, 100);
    // The missing experience is 120 - 100 = 20, and 20 * 35 / 250 = 2.8 is cut to 2. One missing
    // point gives 0.14 and an exp of 500 a negative amount; both are raised to 1.
    EXPECT_EQ(Game_Unpack::getDSJDZNedGold(g), 2);  // 20 * 35 / 250
    g->exp = 119;
    EXPECT_EQ(Game_Unpack::getDSJDZNedGold(g), 1);
    g->exp = 500;
    EXPECT_EQ(Game_Unpack::getDSJDZNedGold(g), 1);
}

TEST_F(ForgeTest, MaterialListHasFreeItemsLowestFirst) {
    addItem(10, 2, 0, 0);
    addItem(11, 1, 0, 2, 5);
    addItem(12, 1, 0, 2, 1);
    addItem(13, 4, 0, 0);    // pet
    addItem(14, 99, 0, 0);   // unknown template
    addItem(15, 1, 1, 0);    // worn
    addItem(16, 1, -1, 0);   // removed
    USER_GOODS_INFO* target = addItem(17, 3, 0, 1);
    std::vector<FIGHT_NPC_INFO> heroes;
    std::vector<USER_DZ_GOODS_INFO> list = Game_Unpack::getUserDZGoodsList(heroes, false, true, false, target);
    // Quality is compared first, then exp decides between items 12 and 11, which share quality and
    // level. Item 10 comes last for its quality 3 despite its level 0. The target itself is left
    // out.
    EXPECT_EQ(ids(list), (std::vector<int>{12, 11, 10}));
    EXPECT_EQ(list[0].exp, Game_Unpack::getGoodsTGExp(1, 2));
    EXPECT_EQ(list[0].npc_id, 0);
    EXPECT_EQ(list[0].npc_name, "NULL");
}

TEST_F(ForgeTest, PickerListsWornThenFreeBestFirstWithMaxedItemsLast) {
    NPC_INFO type;
    type.id = 7;
    type.name = "Hero Seven";
    FIGHT_NPC_INFO hero;
    hero.id = 7;
    hero.npc = &type;
    // The hero's slot holds the item's id, and this is the only link from item 21 to its wearer.
    hero.def_arm = 21;
    std::vector<FIGHT_NPC_INFO> heroes{hero};

    addItem(20, 1, 1, 5);    // worn, maxed, wearer not in the list
    addItem(21, 2, 1, 1);    // worn by hero 7
    addItem(22, 3, 0, 5);    // free, maxed
    addItem(23, 1, 0, 0);
    addItem(24, 2, 0, 4);
    std::vector<USER_DZ_GOODS_INFO> list = Game_Unpack::getUserDZGoodsList(heroes, true, false, true, nullptr);
    // Level 5 is the maximum, so 20 and 22 go to the end whatever their quality, again with the
    // worn one first. Among the others the worn 21 leads, and 24 with quality 3 precedes 23 with
    // quality 1.
    EXPECT_EQ(ids(list), (std::vector<int>{21, 24, 23, 20, 22}));
    EXPECT_EQ(list[0].npc_id, 7);
    EXPECT_EQ(list[0].npc_name, "Hero Seven");
    // A worn item shows no material value, while the free item 22 at the end shows its own.
    EXPECT_EQ(list[0].exp, 0);
    EXPECT_EQ(list[3].npc_id, 0);
    EXPECT_EQ(list[3].npc_name, "NULL");
    EXPECT_EQ(list[4].exp, Game_Unpack::getGoodsTGExp(2, 5));
}

TEST_F(ForgeTest, RemovedItemsLeaveTheListOnCleanUp) {
    addItem(1, 1, 0, 0);
    addItem(2, 1, -1, 0);
    addItem(3, 1, 1, 0);
    addItem(4, 1, -1, 0);
    // State -1 only marks an item; this call takes it out of the list and keeps the order of the
    // rest.
    Game_Unpack::cleanMarkRemoveUserGoods();
    std::vector<int> left;
    for (const USER_GOODS_INFO& g : userGoodsList) left.push_back(g.id);
    EXPECT_EQ(left, (std::vector<int>{1, 3}));
}

class ForgeSaveTest : public EconomyFixture {};

TEST_F(ForgeSaveTest, ForgedItemIsSaved) {
    if (!userDB->tableIsExist("user_goods")) GTEST_SKIP() << "no user_goods table in the template";
    exec(userDB, "insert into user_goods(id,gid,state,lvl,exp) values(901,1,0,0,0)");
    // This item is not in userGoodsList, so the update has to find the row through the id it is
    // given.
    USER_GOODS_INFO g;
    g.id = 901;
    g.lvl = 3;
    g.exp = 42;
    Game_Unpack::updateDZGoodsInfo(&g);
    EXPECT_EQ(firstValue(userDB, "select lvl||','||exp from user_goods where id=901"), "3,42");
}

} // namespace
} // namespace economytest
