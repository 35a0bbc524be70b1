// The built-in products, their store prices and the confirmed pay records.
#include "EconomyFixture.h"

namespace economytest {
namespace {

// Follows a purchase through Game_Unpack. unpackPayInfo fills gamePayList for the current
// languageType, gameClnPayShowType and store query, insertUserNetPay stores a record, and
// setUserNetPayDelivered books the product's amount on it, after which the sums count it. Prices
// are worked out during unpackPayInfo, so a test sets the globals or the query first and unpacks
// again after changing them. Records live both in userNetPayInfoMap and in the user_net_pay table,
// and the delivery tests compare the two.
class PayTest : public EconomyFixture {
protected:
    // State 0 is a record awaiting delivery and 1 a delivered one. bidx names the product, rmb is
    // the booked amount and time is a day number such as 20200101.
    USER_NET_PAY_INFO record(int64_t id, int state, int bidx, int rmb, int pt, int time = 0) {
        USER_NET_PAY_INFO r;
        r.id = id;
        r.state = state;
        r.bidx = bidx;
        r.rmb = rmb;
        r.pt = pt;
        r.time = time;
        return r;
    }
};

TEST_F(PayTest, TwentyOneProductsInTheirOrder) {
    Game_Unpack::unpackPayInfo();
    // The ids rise by ten up to 170 and then 31, 81 and 82 follow, so a position cannot be
    // computed from an id: 31 sits at index 18.
    const int ids[] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 31, 81, 82};
    // The loop below indexes ids by the length of gamePayList, so a longer list must end the test
    // here.
    ASSERT_EQ(gamePayList.size(), 21u);
    for (size_t i = 0; i < gamePayList.size(); ++i) EXPECT_EQ(gamePayList[i].id, ids[i]) << i;
}

struct ProductCase {
    int id;
    int kind;
    int amount;
    int bonus;
    int price;
    int goldPriced;
    int listed;
    int badge;
    bool showBonus;
    const char* pic;
};

TEST_F(PayTest, ProductValuesOfTheChineseEdition) {
    Game_Unpack::unpackPayInfo();
    const ProductCase cases[] = {
        {0, 1, 300, 30, 30, 0, 1, 1, true, "p_pay_2.png"},
        {40, 0, 75000, 9600, 30, 0, 1, 2, true, "p_dh_6.png"},
        {50, 1, 60, 0, 6, 0, 1, 0, false, "p_pay_1.png"},
        {60, 4, 10, 0, 6, 0, 1, 0, false, "p_pay_6.png"},
        {70, 2, 60, 0, 6, 0, 0, 0, false, ""},
        {100, 1, 300, 30, 30, 0, 0, 2, true, "p_pay_11.png"},
        {110, 0, 75000, 9600, 30, 0, 0, 2, true, "p_dh_12.png"},
        {120, 6, 60, 0, 60, 1, 1, 1, false, "p_dh_1.png"},
        {170, 0, 125000, 21000, 500, 1, 1, 2, true, "p_dh_6.png"},
        {31, 1, 6480, 1500, 648, 0, 1, 2, true, "p_pay_7.png"},
        {82, 8, 680, 80, 68, 0, 0, 0, false, ""},
    };
    for (const ProductCase& c : cases) {
        const PAY_INFO* p = Game_Unpack::getPayInfo(c.id);
        // Ends the test before the null pointer of a missing product is read.
        ASSERT_NE(p, nullptr) << c.id;
        EXPECT_EQ(p->kind, c.kind) << c.id;
        EXPECT_EQ(p->amount, c.amount) << c.id;
        EXPECT_EQ(p->bonus, c.bonus) << c.id;
        EXPECT_EQ(p->price, c.price) << c.id;
        EXPECT_EQ(p->gold_priced, c.goldPriced) << c.id;
        EXPECT_EQ(p->listed, c.listed) << c.id;
        EXPECT_EQ(p->badge, c.badge) << c.id;
        EXPECT_EQ(p->show_bonus, c.showBonus) << c.id;
        EXPECT_EQ(p->pic, c.pic) << c.id;
    }
    // The lookup hands out a pointer into gamePayList and not a copy. Fetch it again after another
    // unpackPayInfo, as the price tests do.
    EXPECT_EQ(Game_Unpack::getPayInfo(31), &gamePayList[18]);
    const PAY_INFO* premium = Game_Unpack::getPayInfo(0);
    EXPECT_EQ(premium->name, "300" + Tool::getString("GOLD_STR"));
    EXPECT_EQ(premium->descr, Tool::getStringFormat("PAY_ADD_GOLD_TS", {30}));
    // Product 50 has no bonus, and its description is empty.
    EXPECT_EQ(Game_Unpack::getPayInfo(50)->descr, "");
    EXPECT_EQ(Game_Unpack::getPayInfo(120)->name, Tool::getStringFormat("PAY_ADD_TLZ_TS", {60}));
    EXPECT_EQ(Game_Unpack::getPayInfo(81)->name, Tool::getString("STR_YUEKA_LIBAO"));
    EXPECT_EQ(Game_Unpack::getPayInfo(999), nullptr);
}

TEST_F(PayTest, InternationalPricesAndVariantOne) {
    // The edition must be set before the products are unpacked. Product 0 then costs 5 instead of
    // 30, and product 31 costs 100 instead of 648.
    languageType = 1;
    Game_Unpack::unpackPayInfo();
    EXPECT_EQ(Game_Unpack::getPayInfo(0)->price, 5);
    EXPECT_EQ(Game_Unpack::getPayInfo(31)->price, 100);
    EXPECT_EQ(Game_Unpack::getPayInfo(130)->price, 20);  // exchanges keep their premium price

    languageType = 0;
    gameClnPayShowType = 1;
    Game_Unpack::unpackPayInfo();
    const PAY_INFO* p = Game_Unpack::getPayInfo(10);
    EXPECT_EQ(p->amount, 600);
    EXPECT_EQ(p->bonus, 70);
    EXPECT_EQ(p->price, 20);
}

TEST_F(PayTest, StorePricesFallBackToTheProductsOwnPriceAtStartUp) {
    languageType = 1;
    Game_Unpack::unpackPayInfo();
    const PAY_INFO* p = Game_Unpack::getPayInfo(0);
    EXPECT_DOUBLE_EQ(p->store_price, 5.0);
    EXPECT_EQ(p->currency, "USD");
    // The shown text is a cent below the whole price kept in store_price: 4.99 against 5.0. The
    // Chinese edition below shows its price unchanged and puts the sign after it.
    EXPECT_EQ(p->show_price, Tool::getString("USB_STR") + "4.99");

    languageType = 0;
    Game_Unpack::unpackPayInfo();
    p = Game_Unpack::getPayInfo(31);
    EXPECT_DOUBLE_EQ(p->store_price, 648.0);
    EXPECT_EQ(p->currency, "CNY");
    EXPECT_EQ(p->show_price, "648" + Tool::getString("RMB_STR"));
}

TEST_F(PayTest, StoreAnswersComeFirst) {
    // The query receives a method name and a pay id, and an empty text means the store has no
    // answer. The fallback works product by product: 10 takes the store's values while 20 keeps
    // its built-in 100.
    Game_Unpack::setStoreQuery([](const char* method, int payId) -> std::string {
        if (payId != 10) return "";
        std::string m = method;
        if (m == "getItemPriceStringbyIdx") return "7.49";
        if (m == "getItemCurrencybyIdx") return "EUR";
        return "7,49 EUR";
    });
    Game_Unpack::unpackPayInfo();
    const PAY_INFO* p = Game_Unpack::getPayInfo(10);
    EXPECT_DOUBLE_EQ(p->store_price, 7.49);
    EXPECT_EQ(p->currency, "EUR");
    EXPECT_EQ(p->show_price, "7,49 EUR");
    EXPECT_DOUBLE_EQ(Game_Unpack::getPayInfo(20)->store_price, 100.0);
}

TEST_F(PayTest, StorePriceThatIsNoFiniteNumberFallsBackToTheBuiltInPrice) {
    // The usual text-to-number conversions accept "nan" and "inf", so a check that the text parses
    // is not enough and the value must be finite as well.
    for (const char* answer : {"nan", "inf", "-inf", "abc"}) {
        // The lambda copies only the pointer, which stays valid because string literals live as
        // long as the program.
        Game_Unpack::setStoreQuery([answer](const char* method, int payId) -> std::string {
            return payId == 20 && std::string(method) == "getItemPriceStringbyIdx" ? answer : "";
        });
        Game_Unpack::unpackPayInfo();
        EXPECT_DOUBLE_EQ(Game_Unpack::getPayInfo(20)->store_price, 100.0) << answer;
    }
}

TEST_F(PayTest, SmallestIdAndTheNextRedeemId) {
    // 0 stands for no records at all. A negative id, as redeem codes use, becomes the smallest as
    // soon as it is stored.
    EXPECT_EQ(Game_Unpack::getUserNetPaySmallId(), 0);
    Game_Unpack::insertUserNetPay(record(27, 0, 10, 0, 0));
    Game_Unpack::insertUserNetPay(record(15, 0, 10, 0, 0));
    EXPECT_EQ(Game_Unpack::getUserNetPaySmallId(), 15);
    Game_Unpack::insertUserNetPay(record(-3, 1, 0, 500, 1));
    EXPECT_EQ(Game_Unpack::getUserNetPaySmallId(), -3);
    EXPECT_EQ(userNetPayInfoMap.size(), 3u);
}

TEST_F(PayTest, SumsCountDeliveredRecordsByPayType) {
    EXPECT_EQ(Game_Unpack::getUserPayRmb(-1), 0);
    EXPECT_EQ(Game_Unpack::getUserPayRmb(1), 0);
    EXPECT_EQ(Game_Unpack::getUserPayCount(), 0);

    // Type -1 adds up all types: 3000 + 600 + 5000 = 8600. Type 1 gives 600 + 5000 = 5600. Today's
    // sum leaves out the 600 dated 2020, which makes 8000. Record 3 is undelivered and has no
    // amount, so only the count of 3 shows that it is skipped.
    Game_Unpack::insertUserNetPay(record(1, 1, 40, 3000, 0, Tool::getcurrTime()));
    Game_Unpack::insertUserNetPay(record(2, 1, 0, 600, 1, 20200101));
    Game_Unpack::insertUserNetPay(record(3, 0, 10, 0, 0, Tool::getcurrTime()));
    Game_Unpack::insertUserNetPay(record(-1, 1, 0, 5000, 1, Tool::getcurrTime()));  // redeem code

    EXPECT_EQ(Game_Unpack::getUserPayRmb(-1), 8600);
    EXPECT_EQ(Game_Unpack::getUserPayRmb(0), 3000);
    EXPECT_EQ(Game_Unpack::getUserPayRmb(1), 5600);  // the redeem code counts as premium
    EXPECT_EQ(Game_Unpack::getUserPayRmb(4), 0);
    EXPECT_EQ(Game_Unpack::getUserPayCount(), 3);
    EXPECT_EQ(Game_Unpack::getUserTodayPayNum(), 8000);
}

TEST_F(PayTest, DeliveryMarksTheRecordWithItsProduct) {
    Game_Unpack::unpackPayInfo();
    Game_Unpack::insertUserNetPay(record(11, 0, 20, 0, 0));
    // A reference to the map's own entry, so the delivery changes the stored record and the checks
    // on r see it.
    USER_NET_PAY_INFO& r = userNetPayInfoMap[11];
    EXPECT_TRUE(Game_Unpack::setUserNetPayDelivered(r));
    EXPECT_EQ(r.state, 1);
    // The booked amount is 100 times the product's price: product 20 costs 100, which gives 10000.
    EXPECT_EQ(r.rmb, 10000);
    EXPECT_EQ(r.pt, 1);
    EXPECT_EQ(firstValue(userDB, "select state||','||rmb||','||pt from user_net_pay where id=11"),
              "1,10000,1");
    // The state is already 1, so the second call refuses. A caller that hands out goods only on
    // true gives them once.
    EXPECT_FALSE(Game_Unpack::setUserNetPayDelivered(r));  // once only
}

TEST_F(PayTest, RecordOfAnUnknownProductStaysUndelivered) {
    // The products are loaded first, so the refusal comes from the unknown id and not from an
    // empty list.
    Game_Unpack::unpackPayInfo();
    Game_Unpack::insertUserNetPay(record(12, 0, 777, 0, 0));
    USER_NET_PAY_INFO& r = userNetPayInfoMap[12];
    EXPECT_FALSE(Game_Unpack::setUserNetPayDelivered(r));
    EXPECT_EQ(r.state, 0);
    EXPECT_EQ(firstInt(userDB, "select state from user_net_pay where id=12"), 0);
}

TEST_F(PayTest, RecordWhoseDeliveryCannotBeSavedStaysUndelivered) {
    Game_Unpack::unpackPayInfo();
    // With the festival on, a sum that stays 0 shows that nothing was counted for the failed save.
    userSetting.festival_state = 1;
    Game_Unpack::insertUserNetPay(record(13, 0, 20, 0, 0));
    exec(userDB, "delete from user_net_pay where id=13");  // the save changes nothing
    USER_NET_PAY_INFO& r = userNetPayInfoMap[13];
    EXPECT_FALSE(Game_Unpack::setUserNetPayDelivered(r));  // goods not given
    // The record in memory must match the failed save. If it stayed at 1, a later attempt would be
    // refused as already delivered.
    EXPECT_EQ(r.state, 0);
    EXPECT_EQ(r.rmb, 0);
    EXPECT_EQ(r.pt, 0);
    EXPECT_EQ(userSetting.festival_paynum, 0);
}

TEST_F(PayTest, FestivalSumCountsEachPurchaseOnceOnDelivery) {
    Game_Unpack::unpackPayInfo();
    userSetting.festival_state = 1;
    // Product 0 costs 30, so its delivery adds 3000 to the festival sum.
    Game_Unpack::insertUserNetPay(record(21, 0, 0, 0, 0));
    USER_NET_PAY_INFO& r = userNetPayInfoMap[21];
    ASSERT_TRUE(Game_Unpack::setUserNetPayDelivered(r));
    EXPECT_EQ(userSetting.festival_paynum, 3000);
    Game_Unpack::updateUserNetPay(r);  // saved again: no second count
    EXPECT_EQ(userSetting.festival_paynum, 3000);
    EXPECT_EQ(firstInt(userDB, "select festival_paynum from user_setting"), 3000);

    userSetting.festival_state = 0;
    // The sum stays at 3000 when the festival ends, and the delivery itself still succeeds.
    Game_Unpack::insertUserNetPay(record(22, 0, 10, 0, 0));
    ASSERT_TRUE(Game_Unpack::setUserNetPayDelivered(userNetPayInfoMap[22]));
    EXPECT_EQ(userSetting.festival_paynum, 3000);  // festival off: not counted
}

// Without a user database an insert leaves the map empty too, so the record is not kept in memory
// alone, and the queries answer 0.
class PayNoDatabaseTest : public NoDatabaseFixture {};

TEST_F(PayNoDatabaseTest, RecordsNeedAUserDatabase) {
    USER_NET_PAY_INFO r;
    r.id = 5;
    Game_Unpack::insertUserNetPay(r);
    EXPECT_TRUE(userNetPayInfoMap.empty());
    EXPECT_EQ(Game_Unpack::getUserPayRmb(-1), 0);
    EXPECT_EQ(Game_Unpack::getUserNetPaySmallId(), 0);
}

} // namespace
} // namespace economytest
