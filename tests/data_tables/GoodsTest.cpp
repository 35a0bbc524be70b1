// Owned items: bonus rolls, the owned-items list and its stability, removal,
// exclusive items, the slot and drop lists and the equip writes.
#include <set>

#include "TablesFixture.h"
#include "data/DBTransaction.h"

namespace tablestest {
namespace {

// Armour templates of the content: plate of quality 0 (no needs) and 3
// (needs two hp tiers), a robe of quality 0.
constexpr int ARMOUR_PLATE_PLAIN = 21;
constexpr int ARMOUR_PLATE_RARE = 24;
constexpr int ARMOUR_ROBE_PLAIN = 33;

// The tests use real item ids of the content, and grants go both to the user database and to the
// global userGoodsList, so checks can compare the two.
class GoodsTest : public TablesFixture {
protected:
    void SetUp() override {
        TablesFixture::SetUp();
        loadContent();
    }

    // A template with its own bonus range row.
    void addRolledTemplate(int id, const std::string& ranges) {
        // The item and its range row share one id. ranges holds twelve values: four lower bounds,
        // four upper bounds and four chances, each group in the order hp, ap, def, tx.
        exec(gameDB, "insert into npc_goods(id,name,type,otype,pz,rnd_id) values(" + std::to_string(id) +
                         ",'t',2,0,0," + std::to_string(id) + ")");
        exec(gameDB, "insert into npc_goods_rnd(id,hp,ap,def,tx,m_hp,m_ap,m_def,m_tx,rand_hp,rand_ap,rand_def,"
                     "rand_tx) values(" + std::to_string(id) + "," + ranges + ")");
        // Clearing the maps destroys the templates that owned items point to, so add all rolled
        // templates before the first grant of a test.
        npcGoodsInfoMap.clear();
        npcGoodsRndMap.clear();
        Game_Unpack::unpackNPCGoodsInfo();
    }

    // Returns the last list entry, which is the new item only if the insert worked and no outer
    // transaction is open. Tests of those two cases call insertUserGoods directly.
    USER_GOODS_INFO& grant(int gid, int level = 0) {
        Game_Unpack::insertUserGoods(gid, level);
        return userGoodsList.back();
    }

    FIGHT_NPC_INFO hero(int id) {
        // The list is a temporary that lives until the loop ends, so the match is returned as a
        // copy. Changing that copy does not touch the stored heroes.
        for (FIGHT_NPC_INFO& f : Game_Unpack::unpackFightNPCInfoList(1, 0)) {
            if (f.id == id) return f;
        }
        ADD_FAILURE() << "no hero " << id;
        return {};
    }
};

TEST_F(GoodsTest, TemplateWithoutRangesIsGrantedWithoutBonuses) {
    USER_GOODS_INFO& g = grant(123, 2);
    EXPECT_EQ(g.gid, 123);
    EXPECT_EQ(g.lvl, 2);
    EXPECT_EQ(g.state, 0);
    EXPECT_EQ(g.ahp + g.aap + g.adef, 0);
    EXPECT_EQ(g.atx, 0.0f);
    // Compares addresses: the item must point to the shared template in the map and not to a copy.
    EXPECT_EQ(g.goods_info, &npcGoodsInfoMap[123]);
    EXPECT_EQ(firstInt(userDB, "select count(*) from user_goods where gid=123 and lvl=2 and state=0"), 1);
}

// A chance of 99 lets the bonus through each time and -1 never does. Upper bounds are exclusive: a
// range of 5 to 6 yields 5. Equal bounds of 40 yield 40. The rolls are random, so the checks are
// repeated twenty times.
TEST_F(GoodsTest, ChancesAndBoundsOfTheRolls) {
    addRolledTemplate(900, "40,5,3,0.5,40,6,4,0.6,99,99,99,99");     // always, fixed health
    addRolledTemplate(901, "40,5,3,0.5,50,6,4,0.6,-1,-1,-1,-1");     // never
    addRolledTemplate(902, "0,0,0,0.004,0,0,0,0.005,99,99,99,99");   // tiny special value
    for (int i = 0; i < 20; ++i) {
        USER_GOODS_INFO& a = grant(900);
        EXPECT_EQ(a.ahp, 40);
        EXPECT_EQ(a.aap, 5);
        EXPECT_EQ(a.adef, 3);
        EXPECT_GE(a.atx, 0.5f);
        EXPECT_LT(a.atx, 0.6f);
        USER_GOODS_INFO& b = grant(901);
        EXPECT_EQ(b.ahp + b.aap + b.adef, 0);
        EXPECT_EQ(b.atx, 0.0f);
        EXPECT_EQ(grant(902).atx, 0.0f);  // 0.004 is dropped
    }
}

// The range of 1 to 2 yields 1 whenever the bonus is rolled, so adding up ahp counts the hits. A
// chance of 0 passes for one draw in a hundred, about 4 of 400, and the limits leave wide room
// around that.
TEST_F(GoodsTest, RarelyRolledBonusComesAboutOnceInAHundred) {
    addRolledTemplate(903, "1,0,0,0,2,0,0,0,0,-1,-1,-1");
    int rolled = 0;
    for (int i = 0; i < 400; ++i) rolled += grant(903).ahp;
    EXPECT_GT(rolled, 0);
    EXPECT_LT(rolled, 20);
}

// The load reads the rows newest first, giving 2, 1. Grants are then appended without sorting
// again, so 3 and 4 follow.
TEST_F(GoodsTest, GrantsAppendInGrantOrderAfterTheNewestFirstLoad) {
    exec(userDB, "insert into user_goods(gid) values(1)");
    exec(userDB, "insert into user_goods(gid) values(2)");
    Game_Unpack::unpackUserGoodsInfo(0);
    grant(3);
    grant(4);
    std::vector<int> gids;
    for (const USER_GOODS_INFO& g : userGoodsList) gids.push_back(g.gid);
    EXPECT_EQ(gids, (std::vector<int>{2, 1, 3, 4}));
}

TEST_F(GoodsTest, FailedGrantLeavesTheBagAsItWasAndSaysSo) {
    grant(1);  // the newest row a failed grant must not copy
    // The trigger makes the database itself refuse the insert, so the failure comes from the write
    // and not from a check made before it.
    exec(userDB, "create trigger refuse before insert on user_goods begin select raise(abort, 'bag full'); end");
    const size_t before = userGoodsList.size();
    EXPECT_FALSE(Game_Unpack::insertUserGoods(3, 0));
    EXPECT_EQ(userGoodsList.size(), before);
    EXPECT_EQ(firstInt(userDB, "select count(*) from user_goods"), 1);
    EXPECT_FALSE(Game_Unpack::insertUserGoods(999999, 0));  // no such template
    exec(userDB, "drop trigger refuse");
    EXPECT_TRUE(Game_Unpack::insertUserGoods(3, 0));
    EXPECT_EQ(userGoodsList.back().gid, 3);
    // Comparing with the highest row id shows that the new entry was read from the row just
    // written and not from an older one.
    EXPECT_EQ(userGoodsList.back().id, firstInt(userDB, "select max(id) from user_goods"));
}

// Inside an open transaction the grant writes its row at once but holds the list entry back until
// the commit. After a rollback both are gone, so the list never shows an item the database lacks.
TEST_F(GoodsTest, GrantInsideALargerTransactionWaitsForItsCommit) {
    {
        DBTransaction flow(*userDB);
        ASSERT_TRUE(flow.active());
        EXPECT_TRUE(Game_Unpack::insertUserGoods(3, 1));
        EXPECT_TRUE(userGoodsList.empty());  // not before the flow commits
        EXPECT_TRUE(flow.commit());
    }
    ASSERT_EQ(userGoodsList.size(), 1u);
    EXPECT_EQ(userGoodsList.back().lvl, 1);
    {
        DBTransaction flow(*userDB);
        EXPECT_TRUE(Game_Unpack::insertUserGoods(4, 0));
        flow.rollback();  // a later write of the flow failed
    }
    EXPECT_EQ(userGoodsList.size(), 1u);
    EXPECT_EQ(firstInt(userDB, "select count(*) from user_goods"), 1);
}

TEST_F(GoodsTest, PointersIntoTheOwnedListSurviveLaterGrantsAndErasures) {
    USER_GOODS_INFO* first = &grant(1);
    const int firstId = first->id;
    USER_GOODS_INFO* second = &grant(2);
    // Sixty-four grants are enough to make a growing array move its elements several times. The
    // erasure after them then takes out a neighbour of the item being watched.
    for (int i = 0; i < 64; ++i) grant(41);
    Game_Unpack::removeUserGoods(second->id);
    Game_Unpack::cleanMarkRemoveUserGoods();
    EXPECT_EQ(first->id, firstId);  // a reallocating container would leave this dangling
    EXPECT_EQ(first->gid, 1);
    EXPECT_EQ(Game_Unpack::getUserGoodsInfo(firstId), first);
}

// Removal has two stages. The row is deleted at once and the entry is marked with state -1, but it
// stays in the list until cleanMarkRemoveUserGoods, so pointers held elsewhere remain usable until
// then. An unknown id changes nothing.
TEST_F(GoodsTest, RemovalMarksAndLeavesUnknownIdsAlone) {
    USER_GOODS_INFO& g = grant(1);
    Game_Unpack::removeUserGoods(g.id);
    EXPECT_EQ(g.state, -1);
    EXPECT_EQ(Game_Unpack::getUserGoodsInfo(g.id), &g);  // still found until erased
    EXPECT_EQ(firstInt(userDB, "select count(*) from user_goods"), 0);
    const size_t before = userGoodsList.size();
    Game_Unpack::removeUserGoods(12345);
    EXPECT_EQ(userGoodsList.size(), before);
}

TEST_F(GoodsTest, ExclusiveItemsAreOwnedOnce) {
    NPC_GOODS_INFO* mail = &npcGoodsInfoMap[68];
    EXPECT_TRUE(Game_Unpack::checkGoodsCanAdd(mail));
    EXPECT_TRUE(Game_Unpack::checkGoodsCanAdd(&npcGoodsInfoMap[1]));
    grant(68);
    EXPECT_FALSE(Game_Unpack::checkGoodsCanAdd(mail));
    EXPECT_TRUE(Game_Unpack::checkGoodsCanAdd(&npcGoodsInfoMap[1]));
    // Looks up the exclusive item by hero and slot. Hero 3 has one for slot 1 and none for slot 0,
    // which gives null.
    EXPECT_EQ(Game_Unpack::getZSGoods(3, 1), mail);
    EXPECT_EQ(Game_Unpack::getZSGoods(3, 0), nullptr);
    EXPECT_EQ(Game_Unpack::getZSGoods(650, 0)->id, 71);
    EXPECT_EQ(Game_Unpack::getUserZSGoods(3, 1)->gid, 68);
}

TEST_F(GoodsTest, SlotListShowsOwnExclusiveThenWornThenWearableThenLocked) {
    USER_GOODS_INFO& locked = grant(ARMOUR_PLATE_RARE);
    USER_GOODS_INFO& free = grant(ARMOUR_PLATE_PLAIN);
    USER_GOODS_INFO& worn = grant(101);
    USER_GOODS_INFO& mail = grant(68);
    grant(ARMOUR_ROBE_PLAIN);  // another kind
    grant(41);                 // another slot
    // Being worn is recorded twice, as state 1 on the item and as its id in the hero's slot, so
    // the test sets both.
    worn.state = 1;
    FIGHT_NPC_INFO h = hero(3);
    h.def_arm = worn.id;
    // One tier of ten levels is below the two hp tiers the rare plate asks for, so that plate
    // stays locked and sorts last.
    h.hp_lvl = h.atk_lvl = 10;
    std::vector<USER_GOODS_INFO*> list = Game_Unpack::unpackUserGoodsInfo(&h, 1);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], &mail);
    EXPECT_EQ(list[1], &worn);
    EXPECT_EQ(list[2], &free);
    EXPECT_EQ(list[3], &locked);
    EXPECT_TRUE(Game_Unpack::unpackUserGoodsInfo(&h, 4).empty());
    // Unlike the slot list, the sell list spans slots and kinds. Five of the six granted items are
    // on it.
    EXPECT_TRUE(Game_Unpack::unpackUserSellGoodsInfo().size() == 5u);
}

// Changes one condition at a time. The same plate is refused while the hero is not owned, accepted
// once owned, and refused again when the slot is filled, even though the item in it is that very
// plate.
TEST_F(GoodsTest, CanPutOnOnlyWhenOwnedFreeSlotAndTrained) {
    USER_GOODS_INFO& plate = grant(ARMOUR_PLATE_PLAIN);
    USER_GOODS_INFO& robe = grant(ARMOUR_ROBE_PLAIN);
    USER_GOODS_INFO& rare = grant(ARMOUR_PLATE_RARE);
    USER_GOODS_INFO& amulet = grant(51);
    FIGHT_NPC_INFO h = hero(3);
    EXPECT_EQ(h.owned, 0);
    EXPECT_FALSE(Game_Unpack::checkNPCInfoCanEditZB(&h, &plate));
    h.owned = 1;
    EXPECT_TRUE(Game_Unpack::checkNPCInfoCanEditZB(&h, &plate));
    EXPECT_FALSE(Game_Unpack::checkNPCInfoCanEditZB(&h, &robe));
    EXPECT_FALSE(Game_Unpack::checkNPCInfoCanEditZB(&h, &rare));
    EXPECT_FALSE(Game_Unpack::checkNPCInfoCanEditZB(&h, &amulet));
    h.def_arm = plate.id;
    EXPECT_FALSE(Game_Unpack::checkNPCInfoCanEditZB(&h, &plate));
}

TEST_F(GoodsTest, DropListNamesEachTemplateOnceNormalModeFirst) {
    // Stage 1 is finished in normal mode and hard mode is still closed. unpackUserData has to run
    // after these inserts, because the states in the drop list depend on it.
    exec(userDB, "insert into user_ck(id,state,kstate) values(1,1,-1)");
    exec(userDB, "insert into user_map(id,state) values(1,1)");
    Game_Unpack::unpackUserData();
    FIGHT_NPC_INFO h = hero(3);
    EXPECT_TRUE(Game_Unpack::getNPCCanEditGoodsList(&h, 2).empty());
    std::vector<USER_CAN_EDIT_GOODS> armour = Game_Unpack::getNPCCanEditGoodsList(&h, 1);
    ASSERT_FALSE(armour.empty());
    std::set<int> seen;
    bool sawHard = false;
    for (const USER_CAN_EDIT_GOODS& e : armour) {
        // insert reports false for an id already seen, so a template that drops in several stages
        // must have been merged into one entry.
        EXPECT_TRUE(seen.insert(e.goods_info->id).second) << e.goods_info->id;
        EXPECT_EQ(e.goods_info->type, 1);
        EXPECT_EQ(e.goods_info->otype, 1);
        if (e.is_hard) sawHard = true;
        // Once a hard entry has been seen, no normal one may follow. The states read as 0 for a
        // finished stage, 1 for an unfinished one on the open map and 2 for a closed one.
        if (!e.is_hard) { EXPECT_FALSE(sawHard) << "normal entries come first"; }
        if (e.ck_info->id == 1 && !e.is_hard) { EXPECT_EQ(e.state, 0); }
        if (e.ck_info->map_id == 1 && e.ck_info->id != 1 && !e.is_hard) { EXPECT_EQ(e.state, 1); }
        if (e.ck_info->map_id > 1) { EXPECT_EQ(e.state, 2); }
        if (e.is_hard && e.ck_info->map_id == 1) {  // hard mode closed
            EXPECT_EQ(e.state, 2);
        }
    }
    EXPECT_TRUE(seen.count(68)) << "the starting hero's mail drops in hard mode";
}

TEST_F(GoodsTest, EquipWritesTheSlotAndTheStates) {
    // The equip calls update the hero's row, so it has to exist first. The results are then read
    // back with SQL and not from the globals.
    exec(userDB, "insert into my_fight_npc(id,star) values(3,1)");
    USER_GOODS_INFO& oldItem = grant(ARMOUR_PLATE_PLAIN);
    USER_GOODS_INFO& newItem = grant(101);
    Game_Unpack::updateUserNPCArming(3, &newItem, &oldItem);
    EXPECT_EQ(firstInt(userDB, "select def_arm from my_fight_npc where id=3"), newItem.id);
    EXPECT_EQ(firstInt(userDB, "select state from user_goods where id=" + std::to_string(newItem.id)), 1);
    EXPECT_EQ(firstInt(userDB, "select state from user_goods where id=" + std::to_string(oldItem.id)), 0);
    // Taking an item off is given the slot number, 1 for armour, and resets both the hero's column
    // and the item's state.
    Game_Unpack::removeUserNPCArming(3, 1, &newItem);
    EXPECT_EQ(firstInt(userDB, "select def_arm from my_fight_npc where id=3"), 0);
    EXPECT_EQ(firstInt(userDB, "select state from user_goods where id=" + std::to_string(newItem.id)), 0);
    Game_Unpack::updateUserXF(3, 123);
    EXPECT_EQ(firstInt(userDB, "select xf_arm from my_fight_npc where id=3"), 123);
}

// These are copies, so raising the level of c leaves the bag alone, while all three still point to
// the shared templates. The first order puts low quality first and then low level; the second puts
// high quality first.
TEST_F(GoodsTest, SortOrders) {
    USER_GOODS_INFO a = grant(1);  // quality 0
    USER_GOODS_INFO b = grant(6);  // quality 5
    USER_GOODS_INFO c = a;
    c.lvl = 2;
    EXPECT_TRUE(Game_Unpack::userGoodsSortBySX(&a, &b));
    EXPECT_TRUE(Game_Unpack::userGoodsSortBySX(&a, &c));
    // Comparing an item with itself must give false, since std::sort requires a strict order.
    EXPECT_FALSE(Game_Unpack::userGoodsSortBySX(&a, &a));
    EXPECT_TRUE(Game_Unpack::userGoodsSortByJX(&b, &a));
    EXPECT_FALSE(Game_Unpack::userGoodsSortByJX(&a, &a));
    EXPECT_TRUE(Game_Unpack::npcGoodsSortByPZAndOtype(&npcGoodsInfoMap[6], &npcGoodsInfoMap[1]));
    EXPECT_TRUE(Game_Unpack::npcGoodsSortByPZAndOtype(&npcGoodsInfoMap[7], &npcGoodsInfoMap[1]));  // bow kind 2
}

} // namespace
} // namespace tablestest
