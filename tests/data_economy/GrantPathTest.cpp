// The grant path: a charge, rewards and their markers in one transaction,
// refused whole by its bounds, memory changed only after the commit.
#include "GrantFixture.h"

#include <climits>
#include <functional>

#include "data/GameSettings.h"
#include "engine/FileUtils.h"
#include "log/PlatformLog.h"

namespace economytest {
namespace {

using Order = Game_Unpack::GrantOrder;
using Outcome = Game_Unpack::GrantOutcome;

// Builds orders of charges, rewards and markers, hands them to Game_Unpack::grant and compares the
// outcome with the user database and the globals game_pc, userSetting, userGoodsList and
// userNetPayInfoMap. The usual path is to take a snapshot, provoke a refusal or a failed write,
// and expect an equal snapshot afterwards. Failed writes come from triggers planted in the
// database, refusals from amounts past a bound, past the int range or past what the purse holds.
// Expected balances start from the fixture's 1000 coins, 50 premium, 10 stamina and cap of 60.
constexpr int kItem = kGrantItemA;
constexpr int kHero = kGrantHero;

class GrantPathTest : public GrantFixture {
protected:
    void TearDown() override {
        GameSettings::getInstance()->load();  // a test may have loaded other settings
        GrantFixture::TearDown();
    }

    // The trigger makes the chosen statement fail inside SQLite. Abort undoes that one statement
    // and leaves the transaction open, so taking back the earlier writes is left to the code under
    // test. The trigger is named after the table alone, so a table can have one at a time and the
    // caller drops it by that name before the next case.
    void refuse(const std::string& event, const std::string& table) {
        exec(userDB, "create trigger refuse_" + table + " before " + event + " on " + table +
                         " begin select raise(abort, 'refused'); end");
    }

    // Everything a grant may change, as the file and memory hold it.
    struct Snapshot {
        std::string purseOnFile;
        int money, gold, tlz, cap;
        int items, listedItems, heroes, records, claims;
        size_t payMap;
        // New fields have to be added here as well as in snapshot(), or a change to them goes
        // unnoticed. The settings flags pay_b_lb and new_gain and the user_cxp state are not
        // covered; tests that touch them check them separately.
        bool operator==(const Snapshot& o) const {
            return purseOnFile == o.purseOnFile && money == o.money && gold == o.gold && tlz == o.tlz &&
                   cap == o.cap && items == o.items && listedItems == o.listedItems && heroes == o.heroes &&
                   records == o.records && claims == o.claims && payMap == o.payMap;
        }
    };
    // The braces fill the struct by position, and neighbouring fields are plain ints, so a swapped
    // pair would still compile. The order must follow the declaration. Balances are read from file
    // and from memory, which lets a comparison catch a change that reached just one of them.
    Snapshot snapshot() {
        return {firstValue(userDB, "select money||','||gold||','||tlz from user"),
                game_pc.money,
                game_pc.gold,
                game_pc.tlz,
                userSetting.m_tlz,
                firstInt(userDB, "select count(*) from user_goods"),
                static_cast<int>(userGoodsList.size()),
                firstInt(userDB, "select count(*) from my_fight_npc where id=" + std::to_string(kHero)),
                firstInt(userDB, "select count(*) from user_net_pay"),
                firstInt(userDB, "select count(*) from user_claim"),
                userNetPayInfoMap.size()};
    }

    static USER_NET_PAY_INFO record(int64_t id, int rmb) {
        USER_NET_PAY_INFO r;
        r.id = id;
        r.state = 1;
        r.rmb = rmb;
        r.pt = 1;
        return r;
    }

    // Every kind at once, with a marker that writes a state row.
    static Order wholeOrder() {
        Order order("test reward");
        order.charge(Game_Unpack::GrantPremium, 20)
            .reward(Game_Unpack::GrantCoins, 500)
            .reward(Game_Unpack::GrantPremium, 70)
            .reward(Game_Unpack::GrantStamina, 100)
            .reward(Game_Unpack::GrantStaminaCap, 5)
            .reward(Game_Unpack::GrantItem, kItem)
            .reward(Game_Unpack::GrantHero, kHero)
            .payRecord(record(-1, 600))
            .claim("mail", 4242)
            .settings([](USER_SETTING& s) { s.pay_b_lb = 1; })
            .marker([] { return userDB->updateData("update user_cxp set state=3 where id=7"); });
        return order;
    }
};

TEST_F(GrantPathTest, AWholeGrantIsWrittenAndThenInMemory) {
    exec(userDB, "insert into user_cxp(id,state) values(7,1)");
    int committed = 0;
    Order order = wholeOrder();
    // The function captures the local counter by reference, so the order must not outlive this
    // test body. Counting the calls shows that it runs once per commit, and the check inside it
    // pins the moment at which it runs.
    order.onCommit([&] {
        ++committed;
        EXPECT_EQ(game_pc.gold, 100);  // memory first, then the order's own functions
    });
    ASSERT_EQ(Game_Unpack::grant(order), Outcome::Granted);
    EXPECT_EQ(committed, 1);
    EXPECT_EQ(firstValue(userDB, "select money||','||gold||','||tlz from user"), "1500,100,110");
    EXPECT_EQ(game_pc.money, 1500);
    EXPECT_EQ(game_pc.tlz, 110);  // beyond the cap
    EXPECT_EQ(userSetting.m_tlz, 65);
    EXPECT_EQ(userSetting.pay_b_lb, 1);
    EXPECT_EQ(firstValue(userDB, "select m_tlz||','||pay_b_lb from user_setting"), "65,1");
    EXPECT_EQ(firstInt(userDB, "select count(*) from user_goods where gid=" + std::to_string(kItem)), 1);
    EXPECT_EQ(firstInt(userDB, "select count(*) from my_fight_npc where id=" + std::to_string(kHero)), 1);
    EXPECT_EQ(userSetting.new_gain, 2);
    EXPECT_EQ(firstValue(userDB, "select rmb||','||pt||','||state from user_net_pay where id=-1"), "600,1,1");
    EXPECT_EQ(userNetPayInfoMap.count(-1), 1u);
    EXPECT_TRUE(Game_Unpack::isClaimed("mail", 4242));
    // A claim is found by its kind together with its id, so the same number under another kind is
    // still free.
    EXPECT_FALSE(Game_Unpack::isClaimed("prize", 4242));
    EXPECT_EQ(firstInt(userDB, "select state from user_cxp where id=7"), 3);
}

// The cases fail one table at a time, so each kind of write in the order is once the one that
// breaks. Since a failed grant leaves its claim unwritten, "mail" 4242 stays free and the next
// round reaches its own trigger instead of ending as Claimed.
TEST_F(GrantPathTest, AnyFailedWriteGivesNothingAndTakesNothing) {
    exec(userDB, "insert into user_cxp(id,state) values(7,1)");
    struct Case {
        const char* event;
        const char* table;
    };
    const Case cases[] = {
        {"update", "user"},         {"update", "user_setting"}, {"insert", "user_goods"},
        {"insert", "my_fight_npc"}, {"insert", "user_net_pay"}, {"insert", "user_claim"},
        {"update", "user_cxp"},
    };
    for (const Case& c : cases) {
        const Snapshot before = snapshot();
        refuse(c.event, c.table);
        // Reset so that a gain flagged by this round's failed grant would show up as a value other
        // than 0.
        userSetting.new_gain = 0;
        EXPECT_EQ(Game_Unpack::grant(wholeOrder()), Outcome::Failed) << c.table;
        EXPECT_TRUE(snapshot() == before) << c.table;
        EXPECT_EQ(userSetting.pay_b_lb, 0) << c.table;
        EXPECT_EQ(userSetting.new_gain, 0) << c.table;
        EXPECT_EQ(firstInt(userDB, "select state from user_cxp where id=7"), 1) << c.table;
        exec(userDB, std::string("drop trigger refuse_") + c.table);
    }
    // A marker can also fail without a database error: returning false is enough to undo the
    // grant. This one is added after the order's other marker, so the user_cxp update has been
    // asked for as well.
    Order refusedMarker = wholeOrder();
    refusedMarker.marker([] { return false; });
    const Snapshot before = snapshot();
    EXPECT_EQ(Game_Unpack::grant(refusedMarker), Outcome::Failed);
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(GrantPathTest, BrokenRulesRefuseTheWholeGrantAndTheLogNamesOnlyTheRule) {
    struct Case {
        const char* name;
        Order order;
    };
    // Each order begins with 10 coins that would be acceptable alone. If entries were applied one
    // by one before the check, those coins would remain and the snapshot would differ.
    auto make = [](auto fill) {
        Order o("hostile reply");
        o.reward(Game_Unpack::GrantCoins, 10);  // a sound entry that must not be given either
        fill(o);
        return o;
    };
    // Bounds apply to sums as well as to single entries: 60000 premium passes alone, but two such
    // rewards make 120000 against a bound of 100000. Likewise 5000000 coins are refused here
    // because the 10 from make() bring the sum to 5000010. The last case has 65 entries, the first
    // one plus 64 more.
    std::vector<Case> cases = {
        {"negative coins", make([](Order& o) { o.reward(Game_Unpack::GrantCoins, -500); })},
        {"negative premium", make([](Order& o) { o.reward(Game_Unpack::GrantPremium, -1); })},
        {"negative charge", make([](Order& o) { o.charge(Game_Unpack::GrantPremium, -60); })},
        {"coins over the bound", make([](Order& o) { o.reward(Game_Unpack::GrantCoins, 5000000); })},
        {"premium over the bound", make([](Order& o) { o.reward(Game_Unpack::GrantPremium, 100001); })},
        {"premium total over the bound",
         make([](Order& o) { o.reward(Game_Unpack::GrantPremium, 60000).reward(Game_Unpack::GrantPremium, 60000); })},
        {"stamina over the bound", make([](Order& o) { o.reward(Game_Unpack::GrantStamina, 10001); })},
        {"cap over the bound", make([](Order& o) { o.reward(Game_Unpack::GrantStaminaCap, 1001); })},
        {"unknown item", make([](Order& o) { o.reward(Game_Unpack::GrantItem, 99999); })},
        {"unknown hero", make([](Order& o) { o.reward(Game_Unpack::GrantHero, 99999); })},
        {"charge of an item", make([](Order& o) { o.charge(Game_Unpack::GrantItem, kItem); })},
        {"record over the bound", make([this](Order& o) { o.payRecord(record(-1, 10000001)); })},
        {"negative record", make([this](Order& o) { o.payRecord(record(-1, -600)); })},
        {"too many entries", make([](Order& o) {
             for (int i = 0; i < 64; ++i) o.reward(Game_Unpack::GrantCoins, 1);
         })},
    };
    for (const Case& c : cases) {
        // The capture lives for one round, so the count of one refers to this order and not to
        // lines logged by earlier cases.
        platform::LogCapture log;
        const Snapshot before = snapshot();
        EXPECT_EQ(Game_Unpack::grant(c.order), Outcome::Refused) << c.name;
        EXPECT_TRUE(snapshot() == before) << c.name;
        EXPECT_EQ(log.count("hostile reply refused"), 1u) << c.name;
        // The searched digits come from the refused amounts and ids, such as -500 or the unknown
        // id 99999. The log may name the order and the rule, but must not repeat values taken from
        // the reply.
        EXPECT_FALSE(log.contains("500")) << c.name;
        EXPECT_FALSE(log.contains("99999")) << c.name;
    }
    // The same limits from the other side: exactly 5000000 coins and 100000 premium are still
    // given, so the comparison is inclusive.
    Order atBounds("bounds");
    atBounds.reward(Game_Unpack::GrantCoins, 5000000).reward(Game_Unpack::GrantPremium, 100000);
    EXPECT_EQ(Game_Unpack::grant(atBounds), Outcome::Granted);
}

// A grant that would carry a balance past the int range is refused whole,
// like one past a bound; one that lands exactly on the top is given.
TEST_F(GrantPathTest, AGrantPastTheIntRangeOfABalanceIsRefused) {
    struct Case {
        const char* name;
        std::function<void()> near;  // the balance set close to the top
        Game_Unpack::GrantKind kind;
        int amount;
    };
    // The amounts lie far below the bounds of the previous test, so the int range is the one
    // reason left to refuse. For coins, INT_MAX - 4999 + 5000 is one too many, while 4999 lands on
    // INT_MAX. For the cap, which is already at the top, the exact amount is 0, and an order for
    // nothing is granted too.
    const Case cases[] = {
        {"coins", [] { game_pc.money = INT_MAX - 4999; }, Game_Unpack::GrantCoins, 5000},
        {"premium", [] { game_pc.gold = INT_MAX - 10; }, Game_Unpack::GrantPremium, 11},
        {"stamina", [] { game_pc.tlz = INT_MAX - 1; }, Game_Unpack::GrantStamina, 2},
        {"stamina cap", [] { userSetting.m_tlz = INT_MAX; }, Game_Unpack::GrantStaminaCap, 1},
    };
    for (const Case& c : cases) {
        c.near();
        // The altered balances are saved before the snapshot, so that file and memory agree at the
        // start of the round.
        ASSERT_TRUE(Game_Unpack::tbUserData());
        ASSERT_TRUE(Game_Unpack::tbUserSetting());
        const Snapshot before = snapshot();
        platform::LogCapture log;
        Order order("hostile reply");
        // The item stands first and is valid, so it would be left behind if the overflow were
        // found only when the balance is reached.
        order.reward(Game_Unpack::GrantItem, kItem).reward(c.kind, c.amount);
        EXPECT_EQ(Game_Unpack::grant(order), Outcome::Refused) << c.name;
        EXPECT_TRUE(snapshot() == before) << c.name;
        EXPECT_EQ(log.count("hostile reply refused"), 1u) << c.name;
        Order exact("top");
        exact.reward(c.kind, c.amount - 1);
        EXPECT_EQ(Game_Unpack::grant(exact), Outcome::Granted) << c.name;
    }
    EXPECT_EQ(game_pc.money, INT_MAX);
    EXPECT_EQ(game_pc.gold, INT_MAX);
    EXPECT_EQ(game_pc.tlz, INT_MAX);
    EXPECT_EQ(userSetting.m_tlz, INT_MAX);
    // A charge taken in the same order makes room for the reward.
    Order exchange("shop exchange");
    // With coins at INT_MAX the reward alone would overflow. The range check has to use the net
    // result, INT_MAX - 5000 + 5000, for this order to pass.
    exchange.charge(Game_Unpack::GrantCoins, 5000).reward(Game_Unpack::GrantCoins, 5000);
    EXPECT_EQ(Game_Unpack::grant(exchange), Outcome::Granted);
    EXPECT_EQ(game_pc.money, INT_MAX);
}

TEST_F(GrantPathTest, AShortChargeOrAClaimedIdGivesNothingAndDoesNotDoomTheCallersTransaction) {
    Order once("mail");
    once.reward(Game_Unpack::GrantCoins, 5).claim("mail", 9);
    ASSERT_EQ(Game_Unpack::grant(once), Outcome::Granted);

    // The three grants below run inside this transaction. Short and Claimed are answers, not
    // failures, so they must leave it able to commit; otherwise the third grant would be lost with
    // them.
    DBTransaction outer(*userDB);
    Order tooDear("shop exchange");
    // One more premium than the 50 held. The order further down takes exactly 50, which empties
    // the purse and is allowed.
    tooDear.charge(Game_Unpack::GrantPremium, 51).reward(Game_Unpack::GrantCoins, 5000);
    EXPECT_EQ(Game_Unpack::grant(tooDear), Outcome::Short);
    EXPECT_EQ(Game_Unpack::grant(once), Outcome::Claimed);
    Order exact("shop exchange");
    exact.charge(Game_Unpack::GrantPremium, 50).reward(Game_Unpack::GrantCoins, 5000);
    EXPECT_EQ(Game_Unpack::grant(exact), Outcome::Granted);
    EXPECT_EQ(game_pc.gold, 50);  // inside the caller's transaction memory waits
    ASSERT_TRUE(outer.commit());
    EXPECT_EQ(game_pc.gold, 0);
    // 1000 at the start, 5 from the mail and 5000 from the exchange. Neither the order that fell
    // short nor the repeated mail added anything.
    EXPECT_EQ(game_pc.money, 6005);
}

TEST_F(GrantPathTest, AHeroOwnedAlreadyIsLeftAsItIs) {
    ASSERT_TRUE(Game_Unpack::insertUserFightNPC(kHero));
    // Level 7 marks the existing row. A grant that replaced the row would lose the mark, and one
    // that added a second row would change the count. The coins in the same order must still
    // arrive, so an owned hero is no reason to refuse.
    exec(userDB, "update my_fight_npc set hp_lvl=7 where id=" + std::to_string(kHero));
    Order order("redeem code");
    order.reward(Game_Unpack::GrantHero, kHero).reward(Game_Unpack::GrantCoins, 5);
    EXPECT_EQ(Game_Unpack::grant(order), Outcome::Granted);
    EXPECT_EQ(firstValue(userDB, "select count(*)||','||max(hp_lvl) from my_fight_npc where id=" +
                                     std::to_string(kHero)),
              "1,7");
    EXPECT_EQ(game_pc.money, 1005);
}

TEST_F(GrantPathTest, AMissingBoundRefusesWhatNeedsIt) {
    std::string settings = testsupport::readFile(testsupport::assetsDir() + "/settings.json");
    // The text must match the settings file to the letter, including the trailing comma, which
    // goes too so that the rest stays valid JSON. The check below stops the test if the entry was
    // reformatted, since erasing from npos would throw.
    const std::string key = "\"grantMaxPremium\": \"100000\",";
    ASSERT_NE(settings.find(key), std::string::npos);
    settings.erase(settings.find(key), key.size());
    ASSERT_TRUE(GameSettings::getInstance()->loadText(settings));
    // A bound that is absent reads as -1 rather than as unlimited, so even one premium is over it.
    // Coins have their own bound and are still given.
    EXPECT_EQ(Game_Unpack::grantBounds().premium, -1);
    Order premium("test");
    premium.reward(Game_Unpack::GrantPremium, 1);
    EXPECT_EQ(Game_Unpack::grant(premium), Outcome::Refused);
    Order coins("test");
    coins.reward(Game_Unpack::GrantCoins, 1);
    EXPECT_EQ(Game_Unpack::grant(coins), Outcome::Granted);
}

} // namespace
} // namespace economytest
