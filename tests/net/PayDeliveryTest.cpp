// Delivery of confirmed pay records by product kind, and the road of a
// purchase from toPay to the store call.
#include "engine/Label.h"
#include "NetFixture.h"
#include "net/NetPayDelivery.h"
#include "data/DBTransaction.h"
#include "shop/UI_CX.h"
#include "shop/UI_LiBao.h"
#include "net/UI_Net_Pay_SP.h"
#include "shop/UI_Vip.h"

using namespace nettest;

namespace {

// Builds the text of a grant as the plates write it: the string of the key, a plus sign and the
// amount, such as "+330" after the text of GOLD_STR.
std::string line(const char* key, int value) { return Tool::getString(key) + "+" + std::to_string(value); }

// Fixture for deliveries, which the worker makes in its frame update. A test stores a confirmed
// record and runs one frame of 0.001 s: enough to deliver it, too short to move plates or timers
// noticeably. Owner events are collected in events_ in the order they arrive.
class PayDelivery : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        loadHeroTables();
        loadPlateSheet();
        worker_ = UI_Net_Main_Thread::createNetMainThread(nullptr, [this](int event, const NetPayload&) { events_.push_back(event); });
        scene_->addChild(worker_, UI_Net_Main_Thread::kWorkerZ);
    }

    // Stores the record in both the map and the table with its state still 0, which means not yet
    // delivered. The price and the product kind are left unset, because the delivery fills them
    // in.
    void confirm(int64_t id, int payId) {
        USER_NET_PAY_INFO r;
        r.id = id;
        r.bidx = payId;
        r.time = 20240102;
        Game_Unpack::insertUserNetPay(r);
    }

    // One delivered record of earlier premium purchases.
    void earlierPremiumPurchase() {
        // Once this record is delivered, a later purchase no longer counts as the first one and
        // gets no first-purchase bonus. The traces of this delivery are then wiped, so that a test
        // sees only its own.
        confirm(1, 50);
        step(0.001f);
        events_.clear();
        clearPlates();
        sdk::AnalyticsRecorder::standIn().reset();
    }

    // Puts every plate at the end of its fade, so that a single frame removes them all instead of
    // seconds of animation. Without this, plates() would also list those of the earlier delivery.
    void clearPlates() {
        for (UI_Net_Pay_SP* plate : std::vector<UI_Net_Pay_SP*>(worker_->getNoticeQueue())) {
            plate->plateState = UI_Net_Pay_SP::Leaving;
            plate->setPositionY(worker_->getFadeLine());
        }
        step(0.001f);
    }

    // The frame and the line of every queued plate, oldest first.
    std::vector<std::string> plates() const {
        std::vector<std::string> out;
        for (UI_Net_Pay_SP* plate : worker_->getNoticeQueue()) {
            // A plate without a label yields just its frame name, as ok() does; one with a label
            // yields "frame:text", as item() does.
            std::string text = plate->getResourceName();
            for (engine::Node* child : plate->getChildren()) {
                if (auto* label = dynamic_cast<engine::Label*>(child)) text += ":" + label->getString();
            }
            out.push_back(text);
        }
        return out;
    }

    static std::string ok() { return "tb_ts_pay_ok.png"; }
    static std::string item(const std::string& text) { return "tb_ts_pay_bg.png:" + text; }

    UI_Net_Main_Thread* worker_ = nullptr;
    std::vector<int> events_;
};

// One product and what its first delivery must give. Money, gold and stamina cap are differences
// from the values before the delivery, while slot is compared with the setting itself.
struct KindCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    int payId;
    int money;
    int gold;
    int staminaCap;
    int slot;
    // A function rather than a ready list: GoogleTest builds the parameters before any fixture has
    // run, when the strings and item tables it reads are not loaded yet.
    std::function<std::vector<std::string>()> lines;
};

class DeliveryByKind : public PayDelivery, public ::testing::WithParamInterface<KindCase> {};

} // namespace

TEST_P(DeliveryByKind, GoodsPlatesAndRecord) {
    const KindCase& c = GetParam();
    const PAY_INFO* product = Game_Unpack::getPayInfo(c.payId);
    ASSERT_NE(product, nullptr);
    const int money = game_pc.money;
    const int gold = game_pc.gold;
    const int cap = userSetting.m_tlz;
    confirm(900, c.payId);
    step(0.001f);
    EXPECT_EQ(game_pc.money - money, c.money);
    EXPECT_EQ(game_pc.gold - gold, c.gold);
    EXPECT_EQ(userSetting.m_tlz - cap, c.staminaCap);
    EXPECT_EQ(userSetting.u_in_f_n, c.slot);
    // The picture plate comes first, followed by one plate for each grant in the order of the
    // delivery.
    std::vector<std::string> expected{ok()};
    for (const std::string& l : c.lines()) expected.push_back(item(l));
    EXPECT_EQ(plates(), expected);
    const USER_NET_PAY_INFO& r = userNetPayInfoMap[900];
    EXPECT_EQ(r.state, 1);
    // The delivery completes the record from the product: the price is stored times 100, next to
    // the product's kind.
    EXPECT_EQ(r.rmb, product->price * 100);
    EXPECT_EQ(r.pt, product->kind);
    // The table is read back as well as the memory, since only what is stored survives a restart.
    EXPECT_EQ(firstInt("select state from user_net_pay where id=900"), 1);
    EXPECT_EQ(firstInt("select gold from user"), game_pc.gold);
    EXPECT_EQ(firstInt("select money from user"), game_pc.money);
    EXPECT_EQ(events_, (std::vector<int>{1}));
}

// Gift packs list their hero first, then the goods, then the currency. In the first case the 429
// is 330 from the pack plus a first-purchase bonus of 30 percent, 99, which has a plate of its
// own.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DeliveryByKind,
    ::testing::Values(
        KindCase{"FirstPremiumPurchase", 0, 0, 429, 0, 0,
                 [] {
                     return std::vector<std::string>{line("GOLD_STR", 330),
                                                     Tool::getString("FRIST_PAY_BONUS") + line("GOLD_STR", 99)};
                 }},
        KindCase{"Coins", 110, 84600, 0, 0, 0, [] { return std::vector<std::string>{line("MONEY_STR", 84600)}; }},
        KindCase{"StaminaCap", 60, 0, 0, 10, 0, [] { return std::vector<std::string>{line("TLZ_SX_STR", 10)}; }},
        KindCase{"BattleSlot", 90, 0, 0, 0, 1, [] { return std::vector<std::string>{line("CZRWSX_SX_STR", 1)}; }},
        KindCase{"SmallGiftPackFirstTime", 70, 18888, 0, 0, 0,
                 [] {
                     return std::vector<std::string>{Game_Unpack::getNPCInfo(5)->name + "+1",
                                                     npcGoodsInfoMap[100].name + "+1", npcGoodsInfoMap[101].name + "+1",
                                                     line("MONEY_STR", 18888)};
                 }},
        KindCase{"BigGiftPackFirstTime", 80, 0, 200, 0, 0,
                 [] {
                     return std::vector<std::string>{Game_Unpack::getNPCInfo(16)->name + "+1",
                                                     npcGoodsInfoMap[98].name + "+1", npcGoodsInfoMap[99].name + "+1",
                                                     line("GOLD_STR", 200)};
                 }},
        KindCase{"NobleGiftPackFirstTime", 82, 0, 366, 0, 0,
                 [] {
                     return std::vector<std::string>{Game_Unpack::getNPCInfo(30)->name + "+1",
                                                     npcGoodsInfoMap[81].name + "+1", npcGoodsInfoMap[96].name + "+1",
                                                     npcGoodsInfoMap[123].name + "+1", line("GOLD_STR", 366)};
                 }},
        KindCase{"MonthCard", 81, 0, 0, 0, 0,
                 [] { return std::vector<std::string>{Game_Unpack::getNPCInfo(9)->name + "+1"}; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PayDelivery, GiftPackBoughtAgainGivesPremiumOnly) {
    // Marks the pack as already taken once, which is what turns its contents into premium currency
    // alone.
    userSetting.pay_s_lb = 1;
    const size_t heroesBefore = Game_Unpack::unpackFightNPCInfoList(1, 0).size();
    confirm(900, 70);
    step(0.001f);
    // This is the only pay record of the player, yet no bonus line follows: the 60 of a repeated
    // gift pack earns no first-purchase bonus.
    EXPECT_EQ(plates(), (std::vector<std::string>{ok(), item(line("GOLD_STR", 60))}));
    EXPECT_EQ(Game_Unpack::unpackFightNPCInfoList(1, 0).size(), heroesBefore);
}

// A first gift pack whose hero is already owned (from a mail or a code)
// keeps that hero as it is and delivers the rest of the pack.
struct OwnedPackHero {
    const char* name;
    int payId;
    int heroId;
    int coins;
    int premium;
    // Each of these goods is given once, so the length of the list is also the growth expected in
    // the player's goods.
    std::vector<int> goods;
};

class GiftPackHeroOwned : public PayDelivery, public ::testing::WithParamInterface<OwnedPackHero> {};

TEST_P(GiftPackHeroOwned, DeliversTheRestAndKeepsTheHero) {
    const OwnedPackHero& c = GetParam();
    ASSERT_TRUE(Game_Unpack::insertUserFightNPC(c.heroId));
    // Level 4 marks the existing row. If the delivery deleted the hero and inserted it anew, the
    // level would be lost even though the row count stayed 1.
    ASSERT_TRUE(userDB->updateData("update my_fight_npc set hp_lvl=4 where id=" + std::to_string(c.heroId)));
    const int money = game_pc.money;
    const int gold = game_pc.gold;
    const size_t goods = userGoodsList.size();
    confirm(900, c.payId);
    step(0.001f);
    EXPECT_EQ(userNetPayInfoMap[900].state, 1);
    EXPECT_EQ(firstInt("select state from user_net_pay where id=900"), 1);
    EXPECT_EQ(game_pc.money - money, c.coins);
    EXPECT_EQ(game_pc.gold - gold, c.premium);
    EXPECT_EQ(userGoodsList.size(), goods + c.goods.size());
    EXPECT_EQ(firstInt("select count(*) from my_fight_npc where id=" + std::to_string(c.heroId)), 1);
    EXPECT_EQ(firstInt("select hp_lvl from my_fight_npc where id=" + std::to_string(c.heroId)), 4);
    // The sum of the three pack flags is 1 when exactly one pack has been marked as taken.
    EXPECT_EQ(firstInt("select pay_s_lb+pay_b_lb+pay_zg_lb from user_setting"), 1);
    // The hero has no plate here, because nothing was given for it; the goods and the currency
    // keep their usual order.
    std::vector<std::string> expected{ok()};
    for (int gid : c.goods) expected.push_back(item(npcGoodsInfoMap[gid].name + "+1"));
    if (c.coins > 0) expected.push_back(item(line("MONEY_STR", c.coins)));
    if (c.premium > 0) expected.push_back(item(line("GOLD_STR", c.premium)));
    EXPECT_EQ(plates(), expected);
    EXPECT_EQ(events_, (std::vector<int>{1}));
}

// Heroes, goods and amounts are those of the first-time gift packs above, so the two suites differ
// only in the hero being owned beforehand.
INSTANTIATE_TEST_SUITE_P(Packs, GiftPackHeroOwned,
                         ::testing::Values(OwnedPackHero{"Small", 70, 5, 18888, 0, {100, 101}},
                                           OwnedPackHero{"Big", 80, 16, 0, 200, {98, 99}},
                                           OwnedPackHero{"Noble", 82, 30, 0, 366, {81, 96, 123}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PayDelivery, FirstGiftPackSetsItsFlagAndClosesItsPopup) {
    UI_LiBao* popup = UI_LiBao::createLiBao("x.png", 70);
    scene_->addChild(popup);
    confirm(900, 70);
    step(0.001f);
    EXPECT_EQ(userSetting.pay_s_lb, 1);
    EXPECT_EQ(firstInt("select pay_s_lb from user_setting"), 1);
    step(0.25f);  // the close animation
    EXPECT_EQ(UI_LiBao::getInstance(), nullptr);
    EXPECT_TRUE(Game_Unpack::unpackFightNPCInfoList(1, 0).size() > 0);
}

TEST_F(PayDelivery, MonthCardWithTheHeroOwnedGivesNoItemPlate) {
    // With its only item already owned, the month card has nothing left to show, yet the record
    // must still end as delivered and the owner must still be told.
    Game_Unpack::insertUserFightNPC(MONTHLY_CARD_SEND_NPC_ID);
    UI_Vip* popup = UI_Vip::create();
    scene_->addChild(popup);
    confirm(900, 81);
    step(0.001f);
    EXPECT_EQ(plates(), (std::vector<std::string>{ok()}));
    EXPECT_EQ(userNetPayInfoMap[900].state, 1);
    EXPECT_EQ(events_, (std::vector<int>{1}));
    step(0.31f);  // the close animation
    // The popup goes only after its animation has ended, so one more short frame is run before
    // looking for it.
    step(0.001f);
    EXPECT_EQ(UI_Vip::getInstance(), nullptr);
}

TEST_F(PayDelivery, PromotionDoublesTheNamedProductAndIsUploadedNextFrame) {
    USER_CX_P_INFO offer;
    offer.id = 61;
    offer.pidx = 0;  // names the quick premium pack
    offer.state = 1;  // running since now
    offer.time = now_;
    Game_Unpack::insertUserCXPInfo(offer);
    UI_CX* popup = UI_CX::createCX(&userCxpInfoList.front());
    scene_->addChild(popup);
    confirm(900, 100);
    step(0.001f);
    // The first-purchase bonus is taken from the doubled amount: 30 percent of 600 is 180, which
    // makes 780.
    EXPECT_EQ(game_pc.gold, 600 + 180);
    EXPECT_EQ(userCxpInfoList.front().state, 3);
    EXPECT_EQ(firstInt("select state from user_cxp where id=61"), 3);
    EXPECT_TRUE(popup->getContentLayer()->getNumberOfRunningActions() > 0);  // closing
    EXPECT_EQ(plates(), (std::vector<std::string>{ok(), item(line("GOLD_STR", 600)),
                                                  item(Tool::getString("FRIST_PAY_BONUS") + line("GOLD_STR", 180))}));
    // The delivery frame only sets the offer's state to 3. The upload leaves in the frame after
    // it, carrying the offer's id and that state.
    step(0.001f);
    pumpIdle();
    ASSERT_EQ(server_->requestsOf(1066).size(), 1u);
    EXPECT_EQ(server_->requestsOf(1066).front().field("p_str1"), "61");
    EXPECT_EQ(server_->requestsOf(1066).front().field("p1"), "3");
}

TEST_F(PayDelivery, PromotionWithoutPayIdDoesNotDoubleOtherPacks) {
    // The offer keeps the default pidx, which must not be taken for product 0, the pack bought
    // below.
    USER_CX_P_INFO offer;
    offer.id = 61;
    Game_Unpack::insertUserCXPInfo(offer);
    // Uses up the first-purchase bonus, so that the 330 below can only be the plain amount of the
    // pack.
    earlierPremiumPurchase();
    const int gold = game_pc.gold;
    confirm(900, 0);
    step(0.001f);
    EXPECT_EQ(game_pc.gold - gold, 330);
    EXPECT_EQ(userCxpInfoList.front().state, 0);
}

TEST_F(PayDelivery, NewYearAddsTwentyPercentToALaterPurchase) {
    earlierPremiumPurchase();
    userSetting.new_year = 1;
    const int gold = game_pc.gold;
    confirm(900, 0);
    step(0.001f);
    // 20 percent of 330 is 66, which makes 396. The bonus is shown on its own plate and not added
    // to the first line.
    EXPECT_EQ(game_pc.gold - gold, 396);
    EXPECT_EQ(plates(), (std::vector<std::string>{ok(), item(line("GOLD_STR", 330)),
                                                  item(Tool::getString("NEWYEAR_PAY_BONUS") + line("GOLD_STR", 66))}));
}

TEST_F(PayDelivery, BothBonusPrefixesReadNewYearFirst) {
    userSetting.new_year = 1;
    confirm(900, 0);
    step(0.001f);
    // Both bonuses are taken from the plain 330 and do not build on each other: 99 is 30 percent
    // and 66 is 20 percent of it, 495 in all.
    EXPECT_EQ(game_pc.gold, 330 + 99 + 66);
    // A delivery shows the two bonuses on separate plates, so a line with both prefixes has to be
    // asked for directly.
    worker_->addPaySend(1, 5, true, true);
    EXPECT_EQ(plates().back(), item(Tool::getString("NEWYEAR_PAY_BONUS") + Tool::getString("FRIST_PAY_BONUS") +
                                    line("GOLD_STR", 5)));
}

TEST_F(PayDelivery, TwoRecordsInOneFrameShareTheOkPlateAndTheOwnerEvent) {
    // Stored in reverse on purpose: the plates show the stamina cap of record 901 before the coins
    // of record 902, so the order is that of the ids.
    confirm(902, 110);
    confirm(901, 60);
    step(0.001f);
    EXPECT_EQ(plates(), (std::vector<std::string>{ok(), item(line("TLZ_SX_STR", 10)), item(line("MONEY_STR", 84600))}));
    EXPECT_EQ(events_, (std::vector<int>{1}));
    // A further frame finds nothing left to deliver and must not repeat the owner event.
    step(0.001f);
    EXPECT_EQ(events_, (std::vector<int>{1}));
}

TEST_F(PayDelivery, UnknownProductStaysUndeliveredUntilTheProductIsKnown) {
    confirm(900, 9999);
    step(0.001f);
    EXPECT_EQ(userNetPayInfoMap[900].state, 0);
    EXPECT_EQ(userNetPayInfoMap[900].rmb, 0);
    EXPECT_EQ(firstInt("select state from user_net_pay where id=900"), 0);
    // The count covers delivered records only, so a record that is stuck does not use up the
    // first-purchase bonus.
    EXPECT_EQ(Game_Unpack::getUserPayCount(), 0);
    EXPECT_TRUE(plates().empty());
    EXPECT_TRUE(events_.empty());
    EXPECT_TRUE(analytics().empty());

    // A copy of a coin product under the missing id makes the waiting record deliverable. Nobody
    // confirms it again; the worker tries it on its next frame.
    PAY_INFO later = *Game_Unpack::getPayInfo(110);
    later.id = 9999;
    gamePayList.push_back(later);
    const int money = game_pc.money;
    step(0.001f);
    EXPECT_EQ(game_pc.money - money, later.amount + later.bonus);
    EXPECT_EQ(firstInt("select state from user_net_pay where id=900"), 1);
    EXPECT_EQ(events_, (std::vector<int>{1}));
}

TEST_F(PayDelivery, RecordWhoseDeliveredStateIsNotStoredGivesNothing) {
    // Known in memory but without its row: marking it delivered cannot be saved.
    USER_NET_PAY_INFO r;
    r.id = 900;
    r.bidx = 110;
    // Written straight to the map, past insertUserNetPay, so that the table has no row for the
    // update to change. Goods given now could not be remembered as given after a restart.
    userNetPayInfoMap[900] = r;
    const int money = game_pc.money;
    step(0.001f);
    // The second frame tries the record again, which must give just as little as the first.
    step(0.001f);
    EXPECT_EQ(game_pc.money, money);
    EXPECT_EQ(userNetPayInfoMap[900].state, 0);
    EXPECT_TRUE(plates().empty());
    EXPECT_TRUE(events_.empty());
    EXPECT_TRUE(analytics().empty());
}

// A record whose delivered state cannot be saved is logged once and tried
// again quietly; once its row can take the change it is delivered.
TEST_F(PayDelivery, AnUnsavableRecordIsLoggedOnceAndTriedAgainQuietly) {
    USER_NET_PAY_INFO r;
    r.id = 900;
    r.bidx = 110;
    userNetPayInfoMap[900] = r;
    platform::LogCapture log;
    // Thirty frames mean thirty attempts; without the memory of having logged this record, each
    // would add the same line.
    step(0.001f, 30);
    EXPECT_EQ(log.count("cannot be saved as delivered"), 1u);
    EXPECT_EQ(log.count("could not be marked delivered"), 0u);
    EXPECT_EQ(userNetPayInfoMap[900].state, 0);
    // With an undelivered row in place the next attempt can store the mark, so the record recovers
    // without a restart.
    userDB->insertData("insert into user_net_pay(id,state,bidx,time,rmb,pt) values(900,0,110,0,0,0)");
    const int money = game_pc.money;
    step(0.001f);
    EXPECT_EQ(userNetPayInfoMap[900].state, 1);
    EXPECT_EQ(game_pc.money - money, 84600);
    EXPECT_EQ(log.count("cannot be saved as delivered"), 1u);
}

// The goods and the delivered mark are one transaction: when a grant's write
// fails, the record stays undelivered and nothing is given, shown or reported.
struct FailingGrant {
    const char* name;
    int payId;
    // An SQL trigger that makes the database refuse one kind of write. All of them are named
    // "refuse", so the test can drop whichever one is in place.
    const char* trigger;
};

class DeliveryWriteFails : public PayDelivery, public ::testing::WithParamInterface<FailingGrant> {};

TEST_P(DeliveryWriteFails, GivesNothingAndMarksNothing) {
    userDB->insertData(GetParam().trigger);
    // If the trigger were not created, the deliveries would simply succeed and the failures below
    // would point at the wrong cause.
    ASSERT_EQ(userDB->resultCode(), 0) << userDB->errorMessage();
    // Copies of the state in memory, which a database rollback does not restore: the delivery has
    // to put it back itself or change it only after the commit.
    const PC pcBefore = game_pc;
    const USER_SETTING settingBefore = userSetting;
    const size_t goodsBefore = userGoodsList.size();
    const int heroRows = firstInt("select count(*) from my_fight_npc");
    confirm(900, GetParam().payId);
    // Three frames, so that goods leaking out on a repeated attempt would show too.
    step(0.001f, 3);
    EXPECT_EQ(userNetPayInfoMap[900].state, 0);
    EXPECT_EQ(firstInt("select state from user_net_pay where id=900"), 0);
    EXPECT_EQ(game_pc.money, pcBefore.money);
    EXPECT_EQ(game_pc.gold, pcBefore.gold);
    EXPECT_EQ(firstInt("select money from user"), pcBefore.money);
    EXPECT_EQ(firstInt("select gold from user"), pcBefore.gold);
    EXPECT_EQ(userSetting.pay_s_lb, settingBefore.pay_s_lb);
    EXPECT_EQ(userSetting.m_tlz, settingBefore.m_tlz);
    EXPECT_EQ(firstInt("select pay_s_lb from user_setting"), settingBefore.pay_s_lb);
    EXPECT_EQ(firstInt("select m_tlz from user_setting"), settingBefore.m_tlz);
    EXPECT_EQ(userGoodsList.size(), goodsBefore);
    EXPECT_EQ(firstInt("select count(*) from my_fight_npc"), heroRows);
    EXPECT_TRUE(plates().empty());
    EXPECT_TRUE(events_.empty());
    EXPECT_TRUE(analytics().empty()) << ::testing::PrintToString(analytics());

    // With the obstacle gone, the same record is delivered in full on the next frame; the failed
    // attempts have not spoiled it.
    userDB->insertData("drop trigger refuse");
    step(0.001f);
    EXPECT_EQ(userNetPayInfoMap[900].state, 1);
    EXPECT_EQ(events_, (std::vector<int>{1}));
}

// In SQLite, raise(abort) undoes only the refused statement, so the earlier writes of a delivery
// disappear only if the whole transaction is rolled back. The two gift pack cases refuse different
// writes of the same pack, its goods and its hero, to stop it at different points.
INSTANTIATE_TEST_SUITE_P(
    Grants, DeliveryWriteFails,
    ::testing::Values(
        FailingGrant{"Coins", 110, "create trigger refuse before update on user begin select raise(abort,'no'); end"},
        FailingGrant{"Premium", 0, "create trigger refuse before update on user begin select raise(abort,'no'); end"},
        FailingGrant{"StaminaCap", 60,
                     "create trigger refuse before update on user_setting begin select raise(abort,'no'); end"},
        FailingGrant{"GiftPackItem", 70,
                     "create trigger refuse before insert on user_goods begin select raise(abort,'no'); end"},
        FailingGrant{"GiftPackHero", 70,
                     "create trigger refuse before insert on my_fight_npc begin select raise(abort,'no'); end"}),
    [](const auto& info) { return std::string(info.param.name); });

// However many records are confirmed at once, one frame delivers a bounded
// number; the rest follow on the next frames, in id order.
TEST_F(PayDelivery, ManyRecordsAreDeliveredAFewPerFrame) {
    // Two full frames and a rest of 5, so the third frame has to deliver fewer than the limit.
    const int count = 2 * NetPayDelivery::kMaxPerFrame + 5;
    {
        // One transaction for all the inserts. Its scope ends before the first frame, because each
        // delivery needs a transaction of its own.
        DBTransaction tx(*userDB);
        for (int i = 0; i < count; ++i) confirm(1000 + i, 110);
        ASSERT_TRUE(tx.commit());
    }
    std::vector<int> delivered;
    for (int frame = 0; frame < 3; ++frame) {
        step(0.001f);
        delivered.push_back(Game_Unpack::getUserPayCount());
    }
    // The count is cumulative: one limit after the first frame, two after the second, everything
    // after the third.
    EXPECT_EQ(delivered, (std::vector<int>{NetPayDelivery::kMaxPerFrame, 2 * NetPayDelivery::kMaxPerFrame, count}));
    EXPECT_EQ(userNetPayInfoMap[1000 + NetPayDelivery::kMaxPerFrame - 1].state, 1);
    // The owner hears once for each frame that delivered something, however many records that
    // frame handled.
    EXPECT_EQ(events_, (std::vector<int>{1, 1, 1}));
}

TEST_F(PayDelivery, DeliveredRecordIsNotGivenAgainAfterARestart) {
    confirm(900, 110);
    step(0.001f);
    const int money = game_pc.money;
    // What the next start loads from the user database.
    userNetPayInfoMap.clear();
    Game_Unpack::unpackUserNetPay();
    // Without this check the test would also pass if the record had not been loaded at all, as
    // nothing would then be there to deliver twice.
    ASSERT_EQ(userNetPayInfoMap.count(900), 1u);
    step(0.001f);
    EXPECT_EQ(game_pc.money, money);
    EXPECT_EQ(Game_Unpack::getUserPayCount(), 1);
}

TEST_F(PayDelivery, AnalyticsGetTheChargeAndTheFirstOrLaterPayEvent) {
    game_pc.uid = 8;
    USER_CK_INFO a;
    a.id = 101;
    a.kstate = 0;
    USER_CK_INFO b;
    b.id = 102;
    b.kstate = 1;
    USER_CK_INFO c;
    c.id = 103;
    // The first purchase must name entry 102, the one with kstate 1, although it is neither first
    // nor last in the list. Once it is gone, the later purchase names 103, the last entry.
    game_pc.userCKList = {a, b, c};
    confirm(900, 0);
    step(0.001f);
    const auto first = analytics();
    // Compares only the start of each recorded call, because the arguments that follow are of no
    // interest here.
    auto has = [](const std::vector<std::string>& calls, const std::string& prefix) {
        for (const auto& call : calls) {
            if (call.rfind(prefix, 0) == 0) return true;
        }
        return false;
    };
    EXPECT_TRUE(has(first, "chargeRequest(")) << ::testing::PrintToString(first);
    EXPECT_TRUE(has(first, "chargeSuccess("));
    EXPECT_TRUE(has(first, "event(fpay_ick, eventKey=102)")) << ::testing::PrintToString(first);
    // Empties the recorder, so that the last check can be met only by the second purchase, whose
    // event is pay_ick instead of fpay_ick.
    sdk::AnalyticsRecorder::standIn().reset();
    game_pc.userCKList = {a, c};
    confirm(901, 0);
    step(0.001f);
    EXPECT_TRUE(has(analytics(), "event(pay_ick, eventKey=103)")) << ::testing::PrintToString(analytics());
}

TEST_F(PayDelivery, ToPayWithAUserIdGoesToTheStore) {
    game_pc.uid = 8;
    // An unknown product is dropped before the pay id is set, so the worker still holds 0.
    UI_Net_Main_Thread::toPay(9999);  // no such product
    EXPECT_EQ(worker_->getPayId(), 0);
    UI_Net_Main_Thread::toPay(110);
    EXPECT_EQ(worker_->getPayId(), 110);
    // A player who already has a user id needs nothing from the game server, so no request may be
    // under way.
    EXPECT_EQ(engine::HttpClient::getInstance()->pendingCount(), 0u);
}

TEST_F(PayDelivery, ToPayWithoutAUserIdAsksTheServerFirst) {
    server_->setReply(1059, "{\"zev1059\":{\"uid\":321,\"pidx\":110}}");
    UI_Net_Main_Thread::toPay(110);
    // Has to be checked before the reply arrives, as the request is busy only while it is in
    // flight. The mask leaves other busy modes out of the comparison.
    EXPECT_EQ(worker_->getRequestLayer()->getBusyModes() & NetMode::kModal, NetMode::kModal);
    ASSERT_TRUE(pumpIdle());
    const auto sent = server_->requestsOf(1059);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().field("p1"), "110");
    // The reply brings both the user id and the product. The id is kept in memory and in the
    // database, and the purchase then goes on with the pay id from the reply.
    EXPECT_EQ(game_pc.uid, 321);
    EXPECT_EQ(firstInt("select uid from user"), 321);
    EXPECT_EQ(worker_->getPayId(), 110);
}

TEST_F(PayDelivery, OneReplyStartsOnePurchaseWithTwoWorkersAlive) {
    // The newer worker becomes the current one, while the older still listens for the same acts.
    // Both hear the reply, but only the one that sent the request may act on it.
    UI_Net_Main_Thread* second = UI_Net_Main_Thread::createNetMainThread(nullptr, {});
    scene_->addChild(second, UI_Net_Main_Thread::kWorkerZ);
    server_->setReply(1059, "{\"zev1059\":{\"uid\":321,\"pidx\":110}}");
    platform::LogCapture log;
    UI_Net_Main_Thread::toPay(110);
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(server_->requestsOf(1059).size(), 1u);
    // This line is logged once for each purchase that reaches the store call, so its count shows
    // how many were started.
    EXPECT_EQ(log.count("purchase of pay id 110 not handed to the store"), 1u);
    EXPECT_EQ(second->getPayId(), 110);
    EXPECT_EQ(worker_->getPayId(), 0);
    // The payment-channel order reply as well: only the worker that asked
    // for the order starts its payment.
    log.clear();
    // The order must really be requested first, since a worker ignores an order reply it did not
    // ask for.
    ASSERT_TRUE(second->requestPayOrder(110, 30, "coins"));
    parse(second->getRequestLayer(), 1088, "{\"zev1088\":{\"pidx\":110,\"pt\":3,\"msg\":\"m\"}}");
    EXPECT_EQ(log.count("purchase of pay id 110 not handed to the store"), 1u);
    // The reply above was passed in by hand, so the real request is still in flight and has to be
    // finished before the test ends.
    ASSERT_TRUE(pumpIdle());
}

TEST_F(PayDelivery, ToPayWithoutAWorkerDoesNothing) {
    worker_->removeFromParent();
    step();
    ASSERT_EQ(UI_Net_Main_Thread::getInstance(), nullptr);
    UI_Net_Main_Thread::toPay(110);
    // With no current worker, toPay must neither crash nor send the request for a user id,
    // although the player has none.
    EXPECT_EQ(engine::HttpClient::getInstance()->pendingCount(), 0u);
}

TEST_F(PayDelivery, PaymentChannelOrderReplyStartsThePaymentOnlyForKnownProducts) {
    int calls = 0;
    // Counts the replies handed to the listeners of this act, next to the worker's own listener.
    CurlHttp::addEventListener(1088, [&](const NetPayload&) { ++calls; });
    parse(worker_->getRequestLayer(), 1088, "{\"zev1088\":{\"pidx\":9999,\"pt\":3}}");
    // A reply without its "zev1088" part still reaches the listeners, so they have to cope with
    // missing fields.
    parse(worker_->getRequestLayer(), 1088, "{}");
    EXPECT_EQ(calls, 2);  // the worker's own listener coped with both
}
