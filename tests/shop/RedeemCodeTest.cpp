// Redeem codes, played by touches against the local game server: one answer
// is one grant (its entries, the single-precision bonus, one payment record
// per paid code); hostile answers grant nothing; the shop takes only the
// answer to its own request.
#include "ShopFixture.h"

#include "engine/LayerColor.h"
#include "shop/RedeemCodeReward.h"

namespace shoptest {
namespace {

// Drives the shop's code panel by touch and compares, after an answer, the purse in memory, the
// stored rows and the text of the box that opens. The fixture starts from 1000 gold and 0 money,
// so an expected gold total is 1000 plus the grant. redeem() sets a reply, claims a code and waits
// for the answer; two parameterized suites feed it a table of grants and a table of refusals.
// Other tests bring replies in by different routes to show which ones the shop credits, and the
// last checks the bonus arithmetic without a screen.
class RedeemCode : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        game_pc.gold = 1000;
        game_pc.money = 0;
        // Saves the starting purse before the shop opens, because later checks read the user table
        // and expect 1000 gold and 0 money when nothing was granted.
        ASSERT_TRUE(Game_Unpack::tbUserData());
        shop_ = openShop(Scene_Pay::kPageTopUp);
        ASSERT_NE(shop_, nullptr);
    }

    // Opens the panel, types the code and claims it; the server answers with
    // the reply given. True once the answer has been handled.
    bool redeem(const std::string& reply, const std::string& code = "GIFT2024") {
        // The reply is set before the claim goes out. Failures are returned as false because an
        // ASSERT macro can only return from a void function; callers wrap the call in ASSERT_TRUE.
        server_->setReply(NetAct::kRedeemCode, reply);
        if (!tap(shop_->getRedeemButton())) return false;
        shop_->getCodeBox()->getEditBox()->typeText(code);
        // Counted before the touch, so the wait is for one request more than earlier claims made:
        // on a test's third claim it waits for 3, and an older answer cannot end it.
        const size_t before = server_->requestsOf(NetAct::kRedeemCode).size();
        if (!tap(shop_->getRedeemClaimButton())) return false;
        if (!answered(NetAct::kRedeemCode, before + 1)) return false;
        step(0.3f);  // the panel's close animation
        return true;
    }

    std::string line(const char* key, int value) { return "\n" + Tool::getString(key) + "+" + std::to_string(value); }
    std::string thanks() { return Tool::getString("STR_QOV_GXNHD"); }
    int records() { return firstInt("select count(*) from user_net_pay"); }
    // The box the answer opened, then closed so the next claim can be touched.
    std::string takeMessage() {
        const std::string text = boxText(shop_);
        for (UI_MsgBox* box : boxesOf(shop_)) box->bkSH(nullptr);
        step(0.3f);
        return text;
    }

    Scene_Pay* shop_ = nullptr;
};

TEST_F(RedeemCode, TheCodeGoesAsTypedInAModalRequestAndTheAnswerClosesThePanel) {
    ASSERT_TRUE(tap(shop_->getRedeemButton()));
    step(0.3f);
    EXPECT_TRUE(shop_->getRedeemDimLayer()->isVisible());
    EXPECT_FLOAT_EQ(shop_->getRedeemPanel()->getScale(), 1.0f);
    shop_->getCodeBox()->getEditBox()->typeText("ABCDEFGHIJKLMN");
    EXPECT_EQ(shop_->getCodeBox()->getText(), "ABCDEFGHIJ");  // at most 10 characters
    server_->setReply(NetAct::kRedeemCode, fixture("30_free.json"));
    ASSERT_TRUE(tap(shop_->getRedeemClaimButton()));
    // Checked before answered() lets the reply in, while the request is still out.
    EXPECT_TRUE(shop_->getRequestLayer()->hasModalInFlight());
    ASSERT_TRUE(answered(NetAct::kRedeemCode, 1));
    const auto sent = server_->requestsOf(NetAct::kRedeemCode);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().field("p_str1"), "ABCDEFGHIJ");
    EXPECT_EQ(sent.front().field("p1"), "0");
    step(0.3f);
    EXPECT_FALSE(shop_->getRedeemDimLayer()->isVisible());
    EXPECT_TRUE(shop_->getCodeBox()->getEditBox()->isShowingPlaceHolder());
    EXPECT_EQ(game_pc.gold, 1100);
}

// One reply, the state it meets and the grant expected. premium and coins are gains over the
// starting purse; recordRmbPt joins rmb, pt, state and bidx of the new payment row with commas.
struct AnswerCase {
    const char* name;
    const char* reply;
    bool paidBefore;
    bool newYear;
    int premium;
    int coins;
    const char* recordRmbPt;  // "" for none
};

class RedeemAnswer : public RedeemCode, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(RedeemAnswer, GivesWhatTheAnswerLists) {
    const AnswerCase& c = GetParam();
    if (c.paidBefore) earlierPremiumPurchase();
    userSetting.new_year = c.newYear ? 1 : 0;
    // Counted after earlierPremiumPurchase(), so a row from that purchase is not taken for the
    // code's own.
    const int recordsBefore = records();
    ASSERT_TRUE(redeem(c.reply));
    EXPECT_EQ(game_pc.gold - 1000, c.premium);
    EXPECT_EQ(game_pc.money, c.coins);
    EXPECT_EQ(firstInt("select gold from user"), game_pc.gold);
    if (std::string(c.recordRmbPt).empty()) {
        EXPECT_EQ(records(), recordsBefore);
    } else {
        EXPECT_EQ(records(), recordsBefore + 1);
        EXPECT_EQ(firstValue("select rmb||','||pt||','||state||','||bidx from user_net_pay where id<0"),
                  c.recordRmbPt);
    }
}

// In a msg, | parts the entries; type 0 is coins and 1 is premium. With pnum 6, a first payment of
// 1,60 gives 60 + 18 = 78, or 60 + 30 = 90 in the new year; a repeated one gives 60, or 60 + 12 =
// 72. The row's rmb is 600, a hundred times pnum. Two premium entries get the bonus once: 60 + 18
// + 100 = 178. A paid code without premium writes no row. In the last case only 0,7 counts: the
// other entries have an unknown type, no value or an unknown id.
const AnswerCase kAnswers[] = {

        AnswerCase{"Free", R"({"zev30":{"status":1,"pnum":0,"msg":"1,100","time":"5"}})", false, false, 100, 0, ""},
        AnswerCase{"PaidFirst", R"({"zev30":{"status":1,"pnum":6,"msg":"1,60","time":"5"}})", false, false, 78, 0,
                   "600,1,1,0"},
        AnswerCase{"PaidFirstNewYear", R"({"zev30":{"status":1,"pnum":6,"msg":"1,60","time":"5"}})", false, true, 90,
                   0, "600,1,1,0"},
        AnswerCase{"PaidAgain", R"({"zev30":{"status":1,"pnum":6,"msg":"1,60","time":"5"}})", true, false, 60, 0,
                   "600,1,1,0"},
        AnswerCase{"PaidAgainNewYear", R"({"zev30":{"status":1,"pnum":6,"msg":"1,60","time":"5"}})", true, true, 72,
                   0, "600,1,1,0"},
        AnswerCase{"PaidCoinsOnly", R"({"zev30":{"status":1,"pnum":6,"msg":"0,5000","time":"5"}})", false, false, 0,
                   5000, ""},
        AnswerCase{"TwoPremiumEntriesOneRecord", R"({"zev30":{"status":1,"pnum":6,"msg":"1,60|1,100","time":"5"}})",
                   false, false, 78 + 100, 0, "600,1,1,0"},
        AnswerCase{"Invalid", R"({"zev30":{"status":0,"pnum":6,"msg":"1,60"}})", false, false, 0, 0, ""},
        AnswerCase{"SkipsUnknownAndShortEntries", R"({"zev30":{"status":1,"msg":"9,5|0|2,77777|3,99999|0,7"}})",
                   false, false, 0, 7, ""}};

INSTANTIATE_TEST_SUITE_P(Codes, RedeemAnswer, ::testing::ValuesIn(kAnswers),
    [](const auto& info) { return std::string(info.param.name); });

// Type 2 gives an item and type 3 a hero, both listed by name, while coins and premium show an
// amount. The first-payment bonus of 18 has its own line after the 60.
TEST_F(RedeemCode, TheMessageListsEachEntryInOrder) {
    ASSERT_TRUE(redeem(R"({"zev30":{"status":1,"pnum":6,"msg":"0,5000|2,68|3,9|1,60","time":"20240105"}})"));
    EXPECT_EQ(takeMessage(), thanks() + line("MONEY_STR", 5000) + "\n" + npcGoodsInfoMap[68].name + "\n" +
                                 Game_Unpack::getNPCInfo(9)->name + line("GOLD_STR", 60) + line("FRIST_GOLD_STR", 18));
    EXPECT_EQ(game_pc.money, 5000);
    EXPECT_EQ(firstValue("select lvl from user_goods where gid=68"), "0");
    EXPECT_TRUE(Tool::hasSXById(9));
    EXPECT_EQ(firstInt("select time from user_net_pay where id=-1"), 20240105);

    // An empty list with status 1 is still a valid answer, so the box holds the thanks alone.
    ASSERT_TRUE(redeem(R"({"zev30":{"status":1,"msg":""}})"));
    EXPECT_EQ(takeMessage(), thanks());
    ASSERT_TRUE(redeem(fixture("30_invalid.json")));
    EXPECT_EQ(takeMessage(), Tool::getString("STR_TS_DHM_WUXIAO"));
    ASSERT_TRUE(redeem(fixture("30_free.json")));
    EXPECT_EQ(takeMessage(), thanks() + line("GOLD_STR", 100));
}

// Ids for codes run downward and start at -1 even when the lowest stored id is 27, so the first
// code does not get 26. Later ones go one below the lowest: -2, then -3. The map in memory must
// hold the same id.
TEST_F(RedeemCode, PaidCodesTakeIdsBelowEveryStoredOne) {
    USER_NET_PAY_INFO store;
    store.id = 27;
    store.state = 1;
    Game_Unpack::insertUserNetPay(store);
    for (int expected : {-1, -2, -3}) {
        ASSERT_TRUE(redeem(fixture("30_paid.json")));
        takeMessage();
        EXPECT_EQ(firstInt("select min(id) from user_net_pay"), expected);
        EXPECT_EQ(userNetPayInfoMap.count(expected), 1u);
    }
}

TEST_F(RedeemCode, APaidCodeUpdatesTheTipAndTheColumn) {
    ASSERT_NE(shop_->getPurchaseTip(), nullptr);
    ASSERT_TRUE(redeem(fixture("30_paid.json")));
    EXPECT_EQ(shop_->getPurchaseTip(), nullptr);
}

struct HostileCase {
    const char* name;
    const char* reply;
};

class HostileAnswer : public RedeemCode, public ::testing::WithParamInterface<HostileCase> {};

// An answer is taken whole or not at all: where 1,60 stands before 0,-5000, gold must still be
// 1000. The purse is compared in memory and in the database, so a grant kept in just one of them
// is caught.
TEST_P(HostileAnswer, GrantsNothingWritesNoRecordAndSaysTheCodeIsInvalid) {
    const int recordsBefore = records();
    const int itemsBefore = firstInt("select count(*) from user_goods");
    ASSERT_TRUE(redeem(GetParam().reply));
    EXPECT_EQ(game_pc.gold, 1000);
    EXPECT_EQ(game_pc.money, 0);
    EXPECT_EQ(firstValue("select money||','||gold from user"), "0,1000");
    EXPECT_EQ(records(), recordsBefore);
    EXPECT_EQ(firstInt("select count(*) from user_goods"), itemsBefore);
    EXPECT_EQ(takeMessage(), Tool::getString("STR_TS_DHM_WUXIAO"));
}

// One 0,1 and 9999 more make 10000 well-formed entries, leaving only their number as a ground for
// refusal.
std::string manyEntries() {
    std::string msg = "0,1";
    for (int i = 0; i < 9999; ++i) msg += "|0,1";
    return R"({"zev30":{"status":1,"msg":")" + msg + R"("}})";
}

// Must stay above kHostile, which stores its c_str(): objects in one file are initialized in order
// of declaration, and the string has to live as long as the table.
const std::string kTenThousand = manyEntries();

// Wrong types are refused, not converted, so a status of "1" as text fails. A price of 2147483647
// times 100 does not fit in a 32-bit int, nor do 99999999999 coins, and 6x is not read as 6.
const HostileCase kHostile[] = {

        HostileCase{"StatusAsText", R"({"zev30":{"status":"1","msg":"1,60"}})"},
        HostileCase{"PriceAsText", R"({"zev30":{"status":1,"pnum":"6","msg":"1,60"}})"},
        HostileCase{"ListAsNumber", R"({"zev30":{"status":1,"msg":160}})"},
        HostileCase{"TimeAsNumber", R"({"zev30":{"status":1,"pnum":6,"msg":"1,60","time":5}})"},
        HostileCase{"ChildAsArray", R"({"zev30":[1,60]})"},
        HostileCase{"NegativePremium", R"({"zev30":{"status":1,"msg":"1,-500"}})"},
        HostileCase{"NegativeCoinsBesideAGoodEntry", R"({"zev30":{"status":1,"msg":"1,60|0,-5000"}})"},
        HostileCase{"NegativePrice", R"({"zev30":{"status":1,"pnum":-6,"msg":"1,60"}})"},
        HostileCase{"PriceBeyondARecord", R"({"zev30":{"status":1,"pnum":2147483647,"msg":"1,60"}})"},
        HostileCase{"PremiumOverTheBound", R"({"zev30":{"status":1,"msg":"1,100001"}})"},
        HostileCase{"CoinsBeyondAnInt", R"({"zev30":{"status":1,"msg":"0,99999999999"}})"},
        HostileCase{"NotANumber", R"({"zev30":{"status":1,"msg":"1,6x"}})"},
        HostileCase{"TenThousandEntries", kTenThousand.c_str()}};

INSTANTIATE_TEST_SUITE_P(Replies, HostileAnswer, ::testing::ValuesIn(kHostile),
    [](const auto& info) { return std::string(info.param.name); });

// Answers that are not the shop's own: nothing is granted and the panel stays.
TEST_F(RedeemCode, OnlyTheAnswerToItsOwnRequestCounts) {
    ASSERT_TRUE(tap(shop_->getRedeemButton()));
    const std::string grant = R"({"zev30":{"status":1,"msg":"1,500"}})";

    CurlHttp* other = addLayer();  // another screen asks act 30
    server_->setReply(NetAct::kRedeemCode, grant);
    other->sendData(NetAct::kRedeemCode, NetMode::kModal, 0, 0, 0, 0, 0, "OTHER");
    ASSERT_TRUE(answered(NetAct::kRedeemCode, 1));
    EXPECT_EQ(game_pc.gold, 1000);

    parse(shop_->getRequestLayer(), NetAct::kRedeemCode, grant);  // nothing asked yet
    EXPECT_EQ(game_pc.gold, 1000);

    // A 30 child in the reply of another act.
    server_->setReply(10, R"({"zev10":{"systime":"20240105"},"zev30":{"status":1,"msg":"1,500"}})");
    const size_t timeChecks = server_->requestsOf(10).size();
    shop_->getRequestLayer()->sendData(10, NetMode::kSilent);
    ASSERT_TRUE(answered(10, timeChecks + 1));
    EXPECT_EQ(game_pc.gold, 1000);
    EXPECT_TRUE(shop_->getRedeemDimLayer()->isVisible());
    EXPECT_TRUE(boxesOf(shop_).empty());

    // Its own request answered by a reply with a later child of another act:
    // its own child is the answer.
    server_->setReply(NetAct::kRedeemCode, R"({"zev30":{"status":1,"msg":"1,500"},"zev1045":{"fxTit":"x"}})");
    // The claim goes out although no code was typed. The wait is for 2 because the other layer's
    // request was the first.
    ASSERT_TRUE(tap(shop_->getRedeemClaimButton()));
    ASSERT_TRUE(answered(NetAct::kRedeemCode, 2));
    EXPECT_EQ(game_pc.gold, 1500);
    EXPECT_FALSE(shop_->getRedeemGuard().isWaiting());
}

TEST_F(RedeemCode, AFailedRequestKeepsThePanelAndTheTypedCodeAndOffersNoResend) {
    server_->setFault(NetAct::kRedeemCode, gameserver::Fault::ServerError, 1);
    ASSERT_TRUE(tap(shop_->getRedeemButton()));
    shop_->getCodeBox()->getEditBox()->typeText("PAID-6");
    ASSERT_TRUE(tap(shop_->getRedeemClaimButton()));
    ASSERT_TRUE(answered(NetAct::kRedeemCode, 1));
    EXPECT_TRUE(shop_->getRedeemDimLayer()->isVisible());
    EXPECT_EQ(shop_->getCodeBox()->getText(), "PAID-6");
    // The layer keeps no text to send again, and the box is a plain message on the request layer,
    // so a new claim has to come from the panel.
    EXPECT_EQ(shop_->getRequestLayer()->getSavedText(1), "");
    std::vector<UI_MsgBox*> boxes = boxesOf(shop_->getRequestLayer());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front()->getKind(), UI_MsgBox::KIND_CONTENT);
    ASSERT_TRUE(tap(boxes.front()->getOkItem()));

    server_->setReply(NetAct::kRedeemCode, fixture("30_paid.json"));
    ASSERT_TRUE(tap(shop_->getRedeemClaimButton()));  // the player claims again
    ASSERT_TRUE(answered(NetAct::kRedeemCode, 2));
    EXPECT_EQ(server_->requestsOf(NetAct::kRedeemCode).back().field("p_str1"), "PAID-6");
    // 1000 + 60 + the first-payment bonus of 18: the failed try gave nothing and did not count as
    // a payment.
    EXPECT_EQ(game_pc.gold, 1078);
}

TEST(RedeemBonus, IsComputedInSinglePrecisionAndTruncated) {
    struct Case {
        int value;
        bool paid, before, newYear;
        int bonus;
    };
    // The rates add up, 0.3 for a first payment and 0.2 in the new year, so a paid 60 gives 18,
    // 30, 0 or 12. An unpaid code gets no bonus even in the new year. Fractions are cut: 333 x 0.3
    // = 99.9 gives 99.
    const Case cases[] = {
        {60, true, false, false, 18}, {60, true, false, true, 30}, {60, true, true, false, 0},
        {60, true, true, true, 12},   {60, false, false, true, 0}, {7, true, false, false, 2},
        {333, true, false, false, 99}, {1000, true, true, true, 200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RedeemCodeReward::premiumBonus(c.value, c.paid, c.before, c.newYear), c.bonus) << c.value;
    }
}

} // namespace
} // namespace shoptest
