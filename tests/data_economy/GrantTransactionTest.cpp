// Grants and charges inside one user-database transaction: the purse is
// staged until the commit, a failed write gives nothing and takes nothing,
// and the data layer's own multi-row writes are all or nothing.
#include "GrantFixture.h"

namespace economytest {
namespace {

// Drives the purse, item, hero, refill and payment functions of Game_Unpack directly, either
// within a DBTransaction opened by the test or with none open. A test makes a table refuse writes,
// calls the function, checks that file and memory still agree on the old values, then often drops
// the trigger and repeats the call to see it succeed. Reads through getMoney and getGold show the
// staged purse, while game_pc shows what has been committed, so the two differ while a transaction
// is open.
constexpr int kItemA = kGrantItemA;
constexpr int kHero = kGrantHero;

class GrantTransactionTest : public GrantFixture {
protected:
    // A failing write of one table, as a full disk or a damaged page would give.
    void refuse(const std::string& event, const std::string& table) {
        // Abort cancels the failing statement but not the transaction around it, so earlier writes
        // stay pending until the code rolls them back. The trigger stays until it is dropped by
        // name.
        exec(userDB, "create trigger refuse_" + table + " before " + event + " on " + table +
                         " begin select raise(abort, 'refused'); end");
    }

    int storedItems() { return firstInt(userDB, "select count(*) from user_goods"); }
    int storedHero() {
        return firstInt(userDB, "select count(*) from my_fight_npc where id=" + std::to_string(kHero));
    }
};

TEST_F(GrantTransactionTest, PurseIsStagedUntilTheCommit) {
    DBTransaction tx(*userDB);
    ASSERT_TRUE(Game_Unpack::updateMoney(200, true));
    ASSERT_TRUE(Game_Unpack::updateMoney(-50, false));
    // Stamina is 10, so asking for 1000 gives -1. The call must also leave the staged coins alone,
    // as the next check shows.
    EXPECT_EQ(Game_Unpack::useTLZ(1000, true), -1);  // reads the staged stamina
    EXPECT_EQ(Game_Unpack::getMoney(), 1150);  // the flow sees its own changes
    EXPECT_EQ(game_pc.money, 1000);             // memory waits for the commit
    // Saving in the middle of a transaction writes the staged 1150, not the 1000 still in memory.
    // The query sees it before the commit because it runs on the same connection.
    ASSERT_TRUE(Game_Unpack::tbUserData());
    EXPECT_EQ(firstInt(userDB, "select money from user"), 1150);
    ASSERT_TRUE(tx.commit());
    EXPECT_EQ(game_pc.money, 1150);
    EXPECT_EQ(Game_Unpack::getMoney(), 1150);
}

TEST_F(GrantTransactionTest, CommittedRewardIsWholeInMemoryAndOnFile) {
    const size_t items = userGoodsList.size();
    ASSERT_TRUE(grantReward());
    EXPECT_EQ(game_pc.money, 1500);
    // 50 + 30 - 5, so both premium changes of the reward are counted, the unsaved one and the
    // saved one.
    EXPECT_EQ(game_pc.gold, 75);
    EXPECT_EQ(firstValue(userDB, "select money||','||gold from user"), "1500,75");
    EXPECT_EQ(storedItems(), 2);
    EXPECT_EQ(storedHero(), 1);
    EXPECT_EQ(userGoodsList.size(), items + 2);
    EXPECT_EQ(userSetting.new_gain, 2);
}

TEST_F(GrantTransactionTest, FailedWriteGivesNothing) {
    struct Case {
        const char* event;
        const char* table;
    };
    // grantReward() ignores the results of its single calls and returns only that of commit().
    // These cases show that a write failing anywhere along the way makes the commit fail too, so a
    // caller need check just that one result.
    const Case cases[] = {
        {"insert", "user_goods"},   // an item
        {"insert", "my_fight_npc"}, // the hero
        {"update", "user"},         // the purse
    };
    for (const Case& c : cases) {
        refuse(c.event, c.table);
        userSetting.new_gain = 0;
        EXPECT_FALSE(grantReward()) << c.table;
        EXPECT_EQ(game_pc.money, 1000) << c.table;
        EXPECT_EQ(game_pc.gold, 50) << c.table;
        // The staged purse must be dropped together with the transaction. If it lingered, this
        // getter would still return 1500 although memory and file say 1000.
        EXPECT_EQ(Game_Unpack::getMoney(), 1000) << c.table;
        EXPECT_EQ(firstValue(userDB, "select money||','||gold from user"), "1000,50") << c.table;
        EXPECT_EQ(storedItems(), 0) << c.table;
        EXPECT_EQ(storedHero(), 0) << c.table;
        EXPECT_EQ(userSetting.new_gain, 0) << c.table;
        exec(userDB, std::string("drop trigger refuse_") + c.table);
    }
}

TEST_F(GrantTransactionTest, RolledBackPurseIsNotSeenByTheNextTransaction) {
    {
        DBTransaction tx(*userDB);
        Game_Unpack::updateGold(999, true);
        tx.rollback();
    }
    EXPECT_EQ(Game_Unpack::getGold(), 50);
    DBTransaction next(*userDB);
    Game_Unpack::updateGold(1, true);
    EXPECT_EQ(Game_Unpack::getGold(), 51);
    ASSERT_TRUE(next.commit());
    EXPECT_EQ(firstInt(userDB, "select gold from user"), 51);
}

TEST_F(GrantTransactionTest, OutsideATransactionAFailedSaveIsReported) {
    refuse("update", "user");
    EXPECT_FALSE(Game_Unpack::updateGold(10, true));
    EXPECT_EQ(game_pc.gold, 60);  // kept in memory, as without a transaction before
    // With false as second argument the change is made without a save, so the trigger is not met
    // and the call succeeds. The explicit save after it does meet the trigger and reports the
    // failure.
    EXPECT_TRUE(Game_Unpack::updateGold(10, false));
    EXPECT_FALSE(Game_Unpack::tbUserData());
}

TEST_F(GrantTransactionTest, RefillWritesStaminaAndItsTimeTogether) {
    userSetting.m_tlz = 60;
    game_pc.tlz = 10;
    ASSERT_TRUE(Game_Unpack::tbUserData());
    const int64_t start = userSetting.tlz_time;
    ASSERT_TRUE(Game_Unpack::tbUserSetting());
    // Three steps of 300000 ms and one more millisecond have passed since the stored time. That is
    // worth 3 stamina, and 10 + 3 stays well below the cap of 60.
    setNow(start + 3 * 300000 + 1);

    // Stamina lives in user and its time in user_setting. If only the first were written, the same
    // three steps would be credited again later; here the refused second write has to undo the
    // first.
    refuse("update", "user_setting");
    EXPECT_EQ(Game_Unpack::sysTimeAddTLZ(), 0);
    EXPECT_EQ(game_pc.tlz, 10);
    EXPECT_EQ(userSetting.tlz_time, start);
    EXPECT_EQ(firstInt(userDB, "select tlz from user"), 10);

    exec(userDB, "drop trigger refuse_user_setting");
    // The clock has not moved since the failed call, which must therefore not have used up the
    // waiting time. The stored time then advances by the 900000 ms paid out, not to the present,
    // so the odd millisecond counts towards the next point.
    EXPECT_EQ(Game_Unpack::sysTimeAddTLZ(), 3);
    EXPECT_EQ(game_pc.tlz, 13);
    EXPECT_EQ(userSetting.tlz_time, start + 900000);
    EXPECT_EQ(firstInt(userDB, "select tlz from user"), 13);
    EXPECT_EQ(firstValue(userDB, "select tlz_time from user_setting"), std::to_string(start + 900000));
}

TEST_F(GrantTransactionTest, DeliveredRecordAndFestivalSumGoTogether) {
    Game_Unpack::unpackPayInfo();
    userSetting.festival_state = 1;
    USER_NET_PAY_INFO r;
    r.id = 31;
    r.bidx = 20;
    // The record has to be inserted first: the lookups by 31 below use operator[], which would
    // create an empty entry if the key were missing.
    ASSERT_TRUE(Game_Unpack::insertUserNetPay(r));
    // Delivery changes the record's state and the festival sum in two tables. With the settings
    // refused, the record must stay at state 0, or a later attempt would find it delivered and the
    // sum would never be added.
    refuse("update", "user_setting");
    EXPECT_FALSE(Game_Unpack::setUserNetPayDelivered(userNetPayInfoMap[31]));
    EXPECT_EQ(userNetPayInfoMap[31].state, 0);
    EXPECT_EQ(firstInt(userDB, "select state from user_net_pay where id=31"), 0);
    EXPECT_EQ(userSetting.festival_paynum, 0);

    exec(userDB, "drop trigger refuse_user_setting");
    EXPECT_TRUE(Game_Unpack::setUserNetPayDelivered(userNetPayInfoMap[31]));
    EXPECT_EQ(userSetting.festival_paynum, 10000);
    EXPECT_EQ(firstInt(userDB, "select festival_paynum from user_setting"), 10000);
}

TEST_F(GrantTransactionTest, SaleThatIsRolledBackKeepsTheItem) {
    ASSERT_TRUE(Game_Unpack::insertUserGoods(kItemA, 0));
    USER_GOODS_INFO& item = userGoodsList.back();
    const int id = item.id;
    {
        DBTransaction tx(*userDB);
        EXPECT_TRUE(Game_Unpack::removeUserGoods(id));
        Game_Unpack::updateMoney(item.goods_info->sell_money, true);
        EXPECT_EQ(item.state, 0);  // not before the commit
    }
    EXPECT_EQ(item.state, 0);
    EXPECT_EQ(storedItems(), 1);
    EXPECT_EQ(game_pc.money, 1000);

    refuse("delete", "user_goods");
    EXPECT_FALSE(Game_Unpack::removeUserGoods(id));
    EXPECT_EQ(item.state, 0);
    exec(userDB, "drop trigger refuse_user_goods");
    EXPECT_TRUE(Game_Unpack::removeUserGoods(id));
    // A removed item is marked with state -1 in memory, and that is set only once its row is gone
    // from the file.
    EXPECT_EQ(item.state, -1);
}

TEST_F(GrantTransactionTest, EquipIsWrittenWholeOrNotAtAll) {
    exec(userDB, "insert into my_fight_npc(id,star) values(" + std::to_string(kHero) + ",1)");
    ASSERT_TRUE(Game_Unpack::insertUserGoods(kItemA, 0));
    USER_GOODS_INFO& item = userGoodsList.back();
    ASSERT_NE(item.goods_info, nullptr);
    // The item's type is the index into this list, so type 0 is looked up in atk_arm and type 4 in
    // xf_arm. The order must match the one the game code uses. A type outside 0 to 4 makes at()
    // throw instead of reading a wrong column.
    const std::string column = std::vector<std::string>{"atk_arm", "def_arm", "jz_arm", "hs_arm", "xf_arm"}.at(
        static_cast<size_t>(item.goods_info->type));
    const std::string worn = "select " + column + " from my_fight_npc where id=" + std::to_string(kHero);

    // Equipping writes the item's id into the hero's row and state 1 into the item's row. Refusing
    // the second table shows that the hero's column is put back to 0, so no hero wears an item
    // that counts as free.
    refuse("update", "user_goods");
    EXPECT_FALSE(Game_Unpack::updateUserNPCArming(kHero, &item, nullptr));
    EXPECT_EQ(firstInt(userDB, worn), 0);
    exec(userDB, "drop trigger refuse_user_goods");

    EXPECT_TRUE(Game_Unpack::updateUserNPCArming(kHero, &item, nullptr));
    EXPECT_EQ(firstInt(userDB, worn), item.id);
    EXPECT_EQ(firstInt(userDB, "select state from user_goods where id=" + std::to_string(item.id)), 1);

    refuse("update", "user_goods");
    // The same rule when taking the item off: as its row cannot be updated, the hero keeps wearing
    // it.
    EXPECT_FALSE(Game_Unpack::removeUserNPCArming(kHero, item.goods_info->type, &item));
    EXPECT_EQ(firstInt(userDB, worn), item.id);
}

}  // namespace
}  // namespace economytest
