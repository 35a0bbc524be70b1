// The mystery merchant against the local game server, played by touches:
// the hub opens it on an offer list, a confirmed buy sends one request
// whose answer grants the goods, takes the price and greys the slot in one
// grant; hostile or stray answers grant and charge nothing; a refresh is
// charged only for its own request.
#include "EventFixture.h"

#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "scene/SceneIds.h"
#include "shop/UI_MysteryShop.h"
#include "tool/Countdown_Label.h"

namespace shoptest {
namespace {

class MysteryShop : public EventFixture {
protected:
    // The balances are set in memory and then saved with tbUserData, so that later checks on the
    // user table start from the same 1000 and 5000. The fraction in merchant_time is there on
    // purpose: the countdown has to work in whole seconds.
    void SetUp() override {
        EventFixture::SetUp();
        listenAsTheHub();
        game_pc.gold = 1000;
        game_pc.money = 5000;
        ASSERT_TRUE(Game_Unpack::tbUserData());
        merchant_time = 3600.7;
    }

    // The hub's merchant button: act 131; the list opens the merchant.
    UI_MysteryShop* open(const std::string& list = "131_9.json") {
        // The reply must be in place before the hub sends, because the answer to that request is
        // what opens the merchant. The result is null when the request fails or no merchant
        // appeared, so each test asserts on it before use.
        server_->setReply(NetAct::kMerchantList, fixture(list));
        if (!hubSends(NetAct::kMerchantList)) return nullptr;
        step(0.4f);
        return UI_MysteryShop::getInstance();
    }

    // Taps an offer, its tooltip's buy button and the box's OK; true once a
    // purchase answer (the reply given) has been handled.
    bool buy(UI_MysteryShop* shop, int slot, const std::string& reply) {
        // Walks the same path as a player, and stops with false at the first touch that finds
        // nothing. True means only that an answer was handled, not that it was accepted; the
        // hostile cases depend on that difference.
        server_->setReply(NetAct::kMerchantBuy, reply);
        if (!tap(shop->getGoodsButtons().at(slot))) return false;
        if (!shop->getTooltip() || !tap(shop->getTooltipBuyButton())) return false;
        // The request goes out on the box's OK, so the count is taken just before it. Waiting for
        // one more than that count keeps the helper usable for a second buy in the same test.
        const size_t before = server_->requestsOf(NetAct::kMerchantBuy).size();
        if (!confirm(shop)) return false;
        return answered(NetAct::kMerchantBuy, before + 1);
    }

    // Builds a well-formed purchase answer. For example, purchase(1, 0, 0, 5000, 640, 0) is slot 1
    // giving 5000 coins for 640 coins, and purchase(0, 3, 68, 1, 120, 2) differs from a good
    // answer for slot 0 only in its price type.
    std::string purchase(int idx, int producttype, int productid, long long num, int price, int pricetype) {
        return R"({"zev133":{"idx":)" + std::to_string(idx) + R"(,"producttype":)" + std::to_string(producttype) +
               R"(,"productid":)" + std::to_string(productid) + R"(,"num":)" + std::to_string(num) + R"(,"price":)" +
               std::to_string(price) + R"(,"pricetype":)" + std::to_string(pricetype) + "}}";
    }

    // Both signs are needed: a disabled button that kept its colour would still look for sale, and
    // a grey one that is enabled could still be bought.
    bool greyed(UI_MysteryShop* shop, int slot) {
        engine::MenuItemSprite* item = shop->getGoodsButtons().at(slot);
        return !item->isEnabled() && item->getColor() == engine::Color3B(128, 128, 128);
    }
};

TEST_F(MysteryShop, AListFillsTheFirstNineOffersAndAnEmptyOrMissingListFillsNone) {
    UI_MysteryShop* shop = open("131_12.json");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getParent(), hub_);
    EXPECT_EQ(shop->getTag(), kPopupTag);
    // The goods list itself is cut at nine, not only the drawing, so slots 0 to 8 index the goods,
    // the buttons and the shelf's children alike.
    EXPECT_EQ(shop->getGoods().size(), 9u);
    EXPECT_EQ(shop->getShelf()->getChildrenCount(), 9u);
    EXPECT_EQ(shop->getRefreshPriceLabel()->getString(), "500");
    EXPECT_EQ(shop->getRefreshPriceType(), 0);
    // 3600.7 loses its fraction and then runs during the 0.4 s that open() steps, so a tolerance
    // of one second covers both.
    EXPECT_NEAR(shop->getCountdown()->getRemaining(), 3600.0, 1.0);  // merchant_time, whole seconds, counting
    // The slot places on the shelf picture.
    EXPECT_EQ(shop->getShelf()->getChildren()[0]->getPosition(), engine::Vec2(367, 471));
    EXPECT_EQ(shop->getShelf()->getChildren()[8]->getPosition(), engine::Vec2(606, 173));

    // A second list while it is open refills the same screen, whoever asked.
    for (const char* list : {"131_0.json", "131_nogoods.json"}) {
        // One list has an empty goods array and the other has no goods at all. Both must clear
        // what the previous answer left on the shelf, and neither may open a second merchant.
        server_->setReply(NetAct::kMerchantList, fixture(list));
        ASSERT_TRUE(hubSends(NetAct::kMerchantList)) << list;
        EXPECT_EQ(UI_MysteryShop::getInstance(), shop);
        EXPECT_TRUE(shop->getGoods().empty()) << list;
        EXPECT_EQ(shop->getShelf()->getChildrenCount(), 0u) << list;
    }
    server_->setReply(NetAct::kMerchantList, fixture("131_9.json"));
    ASSERT_TRUE(hubSends(NetAct::kMerchantList));
    // The same list is sent twice in a row, so a refill that appended would show eighteen offers
    // here and not nine.
    ASSERT_TRUE(hubSends(NetAct::kMerchantList));
    EXPECT_EQ(shop->getGoods().size(), 9u);
    EXPECT_EQ(shop->getShelf()->getChildrenCount(), 9u);
}

TEST_F(MysteryShop, OffersShowTheirPriceQuantityDiscountAndSaleState) {
    UI_MysteryShop* shop = open();
    ASSERT_NE(shop, nullptr);
    // Gathers the text of every label below a node, at whatever depth. The sort makes the result
    // independent of the order in which an offer's parts were added; it is a text sort, which is
    // why "5000" comes before "640".
    auto labels = [](engine::Node* node) {
        std::vector<std::string> out;
        Tool::setNodeRecursion(node, [&](engine::Node* n) {
            if (auto* l = dynamic_cast<engine::Label*>(n)) out.push_back(l->getString());
        });
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto& offers = shop->getShelf()->getChildren();
    EXPECT_EQ(labels(offers[0]), std::vector<std::string>{"120"});                       // no quantity, no badge
    EXPECT_EQ(labels(offers[1]), (std::vector<std::string>{"5000", "640", "800"}));  // count, price, list price
    EXPECT_EQ(labels(offers[5]), std::vector<std::string>{"50"});
    EXPECT_EQ(labels(offers[4]), (std::vector<std::string>{"100", "2", "90"}));  // quantity 2
    // Slot 3 arrives already sold in the list, so it must be grey without any purchase. Slot 0 is
    // the control that greying is not applied to the whole shelf.
    EXPECT_TRUE(greyed(shop, 3));
    EXPECT_FALSE(greyed(shop, 0));
    // A sold-out offer shows no tooltip.
    EXPECT_FALSE(tap(shop->getGoodsButtons()[3]) && shop->getTooltip());
    // Whether the disabled button refused the tap or swallowed it, no tooltip may be left behind.
    EXPECT_EQ(shop->getTooltip(), nullptr);
}

TEST_F(MysteryShop, TheTooltipDescribesTheItemOrTheCoins) {
    UI_MysteryShop* shop = open();
    ASSERT_NE(shop, nullptr);
    // Reads the tooltip that is open at the moment of the call, so it can be used again after the
    // tooltip is replaced. The order of the walk is kept, and a tooltip must be open.
    auto lines = [&]() {
        std::vector<std::string> out;
        Tool::setNodeRecursion(shop->getTooltip(), [&](engine::Node* n) {
            if (auto* l = dynamic_cast<engine::Label*>(n)) out.push_back(l->getString());
        });
        return out;
    };
    ASSERT_TRUE(tap(shop->getGoodsButtons()[0]));
    ASSERT_NE(shop->getTooltip(), nullptr);
    // The name comes from the item table, so the check follows the table, while the stat lines
    // below are fixed texts for item 68.
    const NPC_GOODS_INFO& armour = npcGoodsInfoMap[68];
    const std::vector<std::string> shown = lines();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(std::find(shown.begin(), shown.end(), armour.name), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), Tool::getString("GOODS_INFO_TS_HP") + "+800"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(),
                        Tool::getStringFormat("GOODS_INFO_TS_EFF_5", {std::string("12.0%")})),
              shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), Tool::getString("GOODS_INFO_TS_HP_CZL") + "+20.0%"), shown.end());
    // The tag carries the slot: kTagBuy plus 0 here, and kTagBuy plus 1 for the coin offer below.
    // A tooltip that was replaced but kept the old tag would buy the wrong slot.
    EXPECT_EQ(shop->getTooltipBuyButton()->getTag(), UI_MysteryShop::kTagBuy);

    ASSERT_TRUE(tap(shop->getGoodsButtons()[1]));  // replaces the open one
    // Comparing the whole vector also proves that none of the armour's lines survived the
    // replacement.
    EXPECT_EQ(lines(), std::vector<std::string>{Tool::getString("SMSHOP_BUY_GOLD") + " x5000"});
    EXPECT_EQ(shop->getTooltipBuyButton()->getTag(), UI_MysteryShop::kTagBuy + 1);
    // A touch outside the tooltip closes it; the merchant still takes it.
    testsupport::PlayDriver finger;
    ASSERT_TRUE(finger.tap(testsupport::Where(engine::Vec2(20, 20))));
    // The press has to be claimed although it hit no button, otherwise it would reach the hub
    // behind the merchant.
    EXPECT_TRUE(finger.lastPressClaimed());
    step(0.2f);
    EXPECT_EQ(shop->getTooltip(), nullptr);
}

TEST_F(MysteryShop, AConfirmedBuyGrantsAndChargesOnceAndGreysTheSlot) {
    UI_MysteryShop* shop = open();
    ASSERT_NE(shop, nullptr);
    // The boundary case: a balance equal to the price is enough, and 120 - 120 leaves 0. One less
    // is refused in TooLittleCurrencySendsNothingAndOffersTheShop.
    game_pc.gold = 120;  // exactly the price
    ASSERT_TRUE(Game_Unpack::tbUserData());
    // The count is compared with its earlier value, so the test does not depend on what the user
    // owned at the start.
    const int before = goodsOf(68);
    ASSERT_TRUE(buy(shop, 0, fixture("133.json")));
    const auto sent = server_->requestsOf(NetAct::kMerchantBuy);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().field("p1"), "0");
    // The balance is checked in memory and in the table, because a grant that changed only one of
    // them would be lost or come back at the next load.
    EXPECT_EQ(game_pc.gold, 0);
    EXPECT_EQ(firstInt("select gold from user"), 0);
    EXPECT_EQ(goodsOf(68), before + 1);
    EXPECT_TRUE(greyed(shop, 0));
    // The entry in the goods list turns to sold together with the button, so the data and the
    // picture of the slot agree.
    EXPECT_EQ(shop->getGoods()[0].status, 0);
    const std::vector<std::string> items = analytics();
    // The record names the item, the count of 1 and the price of 120 actually charged.
    EXPECT_NE(std::find(items.begin(), items.end(), "itemPurchase(Mystery_buyzb_68, 1, 120)"), items.end());
    // The labels roll to the new balance.
    step(0.6f);
    EXPECT_EQ(shop->getPremiumLabel()->getString(), "0");
}

TEST_F(MysteryShop, ACoinOfferGivesItsCountAndTakesCoins) {
    UI_MysteryShop* shop = open();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(buy(shop, 1, purchase(1, 0, 0, 5000, 640, 0)));
    // The price is taken and the goods are added to the same balance: 5000 - 640 + 5000 = 9360.
    // Price type 0 takes coins, so the gold stays untouched; the item offers in these tests use
    // type 1, which takes gold.
    EXPECT_EQ(game_pc.money, 5000 - 640 + 5000);
    EXPECT_EQ(game_pc.gold, 1000);
    EXPECT_TRUE(greyed(shop, 1));
}

TEST_F(MysteryShop, TooLittleCurrencySendsNothingAndOffersTheShop) {
    UI_MysteryShop* shop = open();
    ASSERT_NE(shop, nullptr);
    // One below the price of 120. Only the value in memory is changed, and the box then shows 119,
    // so the check reads game_pc and not the table.
    game_pc.gold = 119;
    ASSERT_TRUE(tap(shop->getGoodsButtons()[0]));
    ASSERT_TRUE(tap(shop->getTooltipBuyButton()));
    EXPECT_EQ(boxText(shop), Tool::getStringFormat("TS_DATA_NO_FULL", {Tool::getString("SMSHOP_BUY_RUYI"), 119, 120}));
    ASSERT_TRUE(confirm(shop));
    // The network is pumped until it is idle first; without that, an empty request list could just
    // mean that the request had not arrived yet.
    ASSERT_TRUE(pumpIdle());
    EXPECT_TRUE(server_->requestsOf(NetAct::kMerchantBuy).empty());
    // OK went to the shop's top-up page, back to the world.
    step(0.1f, 5);
    ASSERT_NE(Scene_Pay::getInstance(), nullptr);
    EXPECT_EQ(Scene_Pay::getInstance()->getPage(), Scene_Pay::kPageTopUp);
    EXPECT_EQ(Scene_Pay::getInstance()->getBackId(), SceneId::kWorld);
}

struct HostileCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters and digits.
    const char* name;
    int slot;           // the slot bought
    const char* reply;  // the answer to the buy request
};

class MysteryHostile : public MysteryShop, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(MysteryHostile, GrantsAndChargesNothing) {
    const HostileCase& c = GetParam();
    UI_MysteryShop* shop = open();
    ASSERT_NE(shop, nullptr);
    // Counts the rows of all items, so goods granted under an unexpected id would show as well.
    const int goods = firstInt("select count(*) from user_goods");
    // The answer must really have been handled, otherwise the unchanged balances below would prove
    // nothing.
    ASSERT_TRUE(buy(shop, c.slot, c.reply));
    step(0.2f);
    EXPECT_EQ(game_pc.gold, 1000);
    EXPECT_EQ(game_pc.money, 5000);
    EXPECT_EQ(firstInt("select gold from user"), 1000);
    EXPECT_EQ(firstInt("select money from user"), 5000);
    EXPECT_EQ(firstInt("select count(*) from user_goods"), goods);
    // The slot stays for sale after a refused answer; whether it was really sold is settled by the
    // next list.
    EXPECT_FALSE(greyed(shop, c.slot));
    EXPECT_EQ(UI_MysteryShop::getInstance(), shop);
}

// A good answer for slot 0 is item 68 of type 3, count 1, price 120, price type 1, and most rows
// spoil one field of it. SlotNine is the first index after the last slot, 8. MoreThanTheBalance
// asks 1001 from a balance of 1000. AnotherSlot is well formed but names slot 2 while slot 0 was
// asked for.
const HostileCase kHostile[] = {
    {"AnotherSlot", 0, R"({"zev133":{"idx":2,"producttype":3,"productid":54,"num":1,"price":100,"pricetype":1}})"},
    {"SlotNine", 0, R"({"zev133":{"idx":9,"producttype":3,"productid":68,"num":1,"price":120,"pricetype":1}})"},
    {"SlotMinusOne", 0, R"({"zev133":{"idx":-1,"producttype":3,"productid":68,"num":1,"price":120,"pricetype":1}})"},
    {"NegativePrice", 0, R"({"zev133":{"idx":0,"producttype":3,"productid":68,"num":1,"price":-50,"pricetype":1}})"},
    {"HugeCount", 1, R"({"zev133":{"idx":1,"producttype":0,"productid":0,"num":1000000000,"price":640,"pricetype":0}})"},
    {"HugeItemCount", 0, R"({"zev133":{"idx":0,"producttype":3,"productid":68,"num":1000000000,"price":120,"pricetype":1}})"},
    {"ZeroCount", 1, R"({"zev133":{"idx":1,"producttype":0,"productid":0,"num":0,"price":640,"pricetype":0}})"},
    {"PriceTypeTwo", 0, R"({"zev133":{"idx":0,"producttype":3,"productid":68,"num":1,"price":120,"pricetype":2}})"},
    {"PriceAsText", 0, R"({"zev133":{"idx":0,"producttype":3,"productid":68,"num":1,"price":"120","pricetype":1}})"},
    {"IdxAsText", 0, R"({"zev133":{"idx":"0","producttype":3,"productid":68,"num":1,"price":120,"pricetype":1}})"},
    {"NotAnObject", 0, R"({"zev133":[1,2,3]})"},
    {"UnknownItem", 0, R"({"zev133":{"idx":0,"producttype":3,"productid":9999,"num":1,"price":120,"pricetype":1}})"},
    {"MoreThanTheBalance", 0, R"({"zev133":{"idx":0,"producttype":3,"productid":68,"num":1,"price":1001,"pricetype":1}})"},
    {"NoPurchaseChild", 0, R"({"zev130":{"idx":0}})"},
};

// Uses the case name in place of an index, so a failure reads GrantsAndChargesNothing/SlotNine.
INSTANTIATE_TEST_SUITE_P(Answers, MysteryHostile, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MysteryShop, AnAnswerCountsOnceAndOnlyForItsOwnRequest) {
    UI_MysteryShop* shop = open();
    ASSERT_NE(shop, nullptr);
    const std::string one = purchase(5, 3, 41, 1, 50, 1);
    // A purchase child on the poll or another layer's reply does nothing.
    parse(screenLayer_, NetAct::kStatusPoll, one);
    // This is the merchant's own layer, but under the list's act and with no buy waiting, so the
    // purchase child must still be ignored.
    parse(shop->getRequestLayer(), NetAct::kMerchantList, one);
    EXPECT_EQ(game_pc.gold, 1000);
    // Two purchase children in one answer: the first counts.
    ASSERT_TRUE(buy(shop, 5, R"({"zev133":{"idx":5,"producttype":3,"productid":41,"num":1,"price":50,"pricetype":1},)"
                             R"("zev133":{"idx":5,"producttype":3,"productid":41,"num":1,"price":50,"pricetype":1}})"));
    // 1000 - 50 = 950. Had the second child counted too, the balance would be 900 and there would
    // be two of item 41.
    EXPECT_EQ(game_pc.gold, 950);
    EXPECT_EQ(goodsOf(41), 1);
    // The same answer again, unasked: nothing.
    parse(shop->getRequestLayer(), NetAct::kMerchantBuy, one);
    // Layer, act and content now match the accepted answer exactly; what is missing is a waiting
    // request, because the first answer used it up.
    EXPECT_EQ(game_pc.gold, 950);
    EXPECT_EQ(goodsOf(41), 1);
}

TEST_F(MysteryShop, ARefusedAnswerIsResyncedByTheNextList) {
    UI_MysteryShop* shop = open();
    ASSERT_NE(shop, nullptr);
    // Price type 2 is unknown, so the client refuses the answer and keeps the slot for sale,
    // whatever the server has recorded.
    ASSERT_TRUE(buy(shop, 0, purchase(0, 3, 68, 1, 120, 2)));
    EXPECT_FALSE(greyed(shop, 0));
    server_->setReply(NetAct::kMerchantList,
                      R"({"zev131":{"goods":[{"status":0,"productid":68,"price":120}]}})");
    ASSERT_TRUE(hubSends(NetAct::kMerchantList));
    // The new list replaces the nine offers with one. Its status 0 greys slot 0, which brings the
    // client back in line without a charge.
    EXPECT_EQ(shop->getGoods().size(), 1u);
    EXPECT_TRUE(greyed(shop, 0));
}

TEST_F(MysteryShop, ARefreshIsChargedOnlyForItsOwnRequestAndItsListRefills) {
    UI_MysteryShop* shop = open();
    ASSERT_NE(shop, nullptr);
    // A refresh charge that nobody asked for.
    parse(shop->getRequestLayer(), NetAct::kMerchantRefresh, R"({"zev132":{"price":20,"pricetype":1}})");
    parse(screenLayer_, NetAct::kMerchantRefresh, R"({"zev132":{"price":20,"pricetype":1}})");
    // The first answer came to the right layer and the second to a foreign one. Neither had a
    // refresh request behind it, so neither may take the 20.
    EXPECT_EQ(game_pc.gold, 1000);
    server_->setReply(NetAct::kMerchantRefresh, fixture("132.json"));
    ASSERT_TRUE(tap(shop->getRefreshButton()));
    // The parsed answers above never went through the server, so this tap makes its first refresh
    // request.
    ASSERT_TRUE(answered(NetAct::kMerchantRefresh, 1));
    // 1000 - 20 = 980. The same answer also brings the next refresh price, 40, and a new set of
    // offers.
    EXPECT_EQ(game_pc.gold, 980);
    EXPECT_EQ(shop->getRefreshPriceLabel()->getString(), "40");
    EXPECT_EQ(shop->getGoods().front().productid, 99);
    // Refresh answers that would credit or charge in an unknown currency.
    for (const char* reply : {R"({"zev132":{"price":-20,"pricetype":1}})", R"({"zev132":{"price":20,"pricetype":5}})",
                              R"({"zev132":{"price":"20","pricetype":1}})"}) {
        server_->setReply(NetAct::kMerchantRefresh, reply);
        // The loop taps again after each refused answer, so it also shows that a refusal leaves
        // the refresh button usable.
        const size_t before = server_->requestsOf(NetAct::kMerchantRefresh).size();
        ASSERT_TRUE(tap(shop->getRefreshButton()));
        ASSERT_TRUE(answered(NetAct::kMerchantRefresh, before + 1)) << reply;
        EXPECT_EQ(game_pc.gold, 980) << reply;
    }
}

TEST_F(MysteryShop, ARefreshBeyondTheBalanceSendsNothing) {
    UI_MysteryShop* shop = open("131_12.json");  // 500 coins
    ASSERT_NE(shop, nullptr);
    // One coin below the refresh price of 500. This list prices its refresh in coins, so the 1000
    // gold does not help and the box names the coins.
    game_pc.money = 499;
    ASSERT_TRUE(tap(shop->getRefreshButton()));
    EXPECT_EQ(boxText(shop), Tool::getStringFormat("TS_DATA_NO_FULL", {Tool::getString("SMSHOP_BUY_GOLD"), 499, 500}));
    ASSERT_TRUE(pumpIdle());
    EXPECT_TRUE(server_->requestsOf(NetAct::kMerchantRefresh).empty());
}

TEST_F(MysteryShop, CloseRunsOnceAndLeavingEndsTheListeners) {
    UI_MysteryShop* shop = open();
    ASSERT_NE(shop, nullptr);
    // Taken while the merchant is open, so its own listener is included. The later check expects
    // exactly one less, which allows for listeners that others registered.
    const size_t buyListeners = NetListenerRegistry::count(gameKeyNetListener, NetAct::kMerchantBuy);
    ASSERT_TRUE(tap(shop->getCloseButton()));
    // A second request to close while the first is still running; it must not start the close over
    // or end the listeners twice.
    shop->removeAction();
    EXPECT_TRUE(shop->isClosing());
    step(0.1f, 5);
    EXPECT_EQ(UI_MysteryShop::getInstance(), nullptr);
    EXPECT_EQ(NetListenerRegistry::count(gameKeyNetListener, NetAct::kMerchantBuy), buyListeners - 1);
    // The next list opens a new merchant.
    ASSERT_NE(open(), nullptr);
}

} // namespace
} // namespace shoptest
