// The luxury pack bought end to end by touches against the local game
// server: the shop's column, the offer, the user id fetched first, the store's
// pay log, its upload, the confirmed record and its one delivery.
#include "ShopFixture.h"

#include "net/Data_OCCB.h"
#include "shop/UI_LiBao.h"

namespace shoptest {
namespace {

class PackPurchase : public ShopFixture {
protected:
    int count(const std::string& sql) { return firstInt(sql); }
};

TEST_F(PackPurchase, TheLuxuryPackIsDeliveredOnceAndTheColumnIsLaidOutAgain) {
    ASSERT_TRUE(Game_Unpack::insertUserFightNPC(CZLB_SEND_NPC_ID));
    // Without a user id the purchase cannot start at once: the buy tap first sends kPayBegin, and
    // its answer brings the id 4242.
    game_pc.uid = 0;
    game_pc.gold = 100;
    ASSERT_TRUE(Game_Unpack::tbUserData());
    // All three replies are set before the first touch, because the upload and the poll follow
    // without another call from the test.
    server_->setReply(NetAct::kPayBegin, fixture("1059.json"));
    server_->setReply(NetAct::kPayLogUpload, fixture("1065.json"));
    server_->setReply(NetAct::kStatusPoll, fixture("1060.json"));

    Scene_Pay* shop = openShop(Scene_Pay::kPageTopUp);
    // Read before the delivery, as the pack now at the top is the one that will disappear.
    const float top = shop->getPackColumnTop();
    ASSERT_TRUE(tap(shop->getPackButton(80)));
    UI_LiBao* offer = UI_LiBao::getInstance();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getPayId(), 80);
    ASSERT_TRUE(tap(offer->getBuyButton()));
    ASSERT_TRUE(answered(NetAct::kPayBegin, 1));
    EXPECT_EQ(server_->requestsOf(NetAct::kPayBegin).front().field("p1"), "80");
    EXPECT_EQ(game_pc.uid, 4242);
    // The product tapped before the id was known must still be the one being bought after it
    // arrived.
    EXPECT_EQ(UI_Net_Main_Thread::getInstance()->getPayId(), 80);

    // The 5 is the log's pay type and comes back as p1 of the upload below.
    Data_OCCB::insertPLog("GPA.80-0001", 5);  // the store took the payment
    step(0.3f);
    EXPECT_EQ(UI_LiBao::getInstance(), nullptr);
    for (engine::Node* child : shop->getChildren()) EXPECT_EQ(dynamic_cast<UI_LiBao*>(child), nullptr);  // no chain

    ASSERT_TRUE(answered(NetAct::kPayLogUpload, 1));
    step(kFrame, 2);
    const auto upload = server_->requestsOf(NetAct::kPayLogUpload).front();
    EXPECT_EQ(upload.field("p_str1"), "GPA.80-0001");
    EXPECT_EQ(upload.field("p1"), "5");
    // Two separate states: the client's log is marked as uploaded, and the server's record 9101 as
    // delivered.
    EXPECT_EQ(userClientPLogMap["GPA.80-0001"].state, 1);
    EXPECT_EQ(userNetPayInfoMap[9101].state, 1);
    EXPECT_EQ(count("select count(*) from my_fight_npc where id=16"), 1);
    EXPECT_EQ(count("select count(*) from user_goods where gid=98"), 1);
    EXPECT_EQ(count("select count(*) from user_goods where gid=99"), 1);
    // 100 at the start plus 200 from the pack.
    EXPECT_EQ(game_pc.gold, 300);
    EXPECT_EQ(userSetting.pay_b_lb, 1);
    EXPECT_EQ(count("select pay_b_lb from user_setting"), 1);

    EXPECT_EQ(shop->getPackButton(80), nullptr);
    EXPECT_EQ(shop->getPackFigure(80), nullptr);
    ASSERT_NE(shop->getPackButton(70), nullptr);
    ASSERT_NE(shop->getPackButton(82), nullptr);
    // The rows below move up: pack 70 takes the freed top place and pack 82 sits one row, 120,
    // under it, with its figure alongside.
    EXPECT_FLOAT_EQ(shop->getPackButton(70)->getPositionY(), top);
    EXPECT_FLOAT_EQ(shop->getPackButton(82)->getPositionY(), top - 120);
    EXPECT_FLOAT_EQ(shop->getPackFigure(82)->getPositionY(), top - 120);

    // The server lists the same pay id again: nothing more is given.
    const size_t polls = server_->requestsOf(NetAct::kStatusPoll).size();
    // The stored reply still lists record 9101, so this poll repeats a record that is already at
    // state 1.
    shop->getRequestLayer()->sendData(NetAct::kStatusPoll, NetMode::kSilent);
    ASSERT_TRUE(answered(NetAct::kStatusPoll, polls + 1));
    step(kFrame, 2);
    EXPECT_EQ(game_pc.gold, 300);
    EXPECT_EQ(count("select count(*) from my_fight_npc where id=16"), 1);
    // One row each for 98 and 99, the same two as before the repeat.
    EXPECT_EQ(count("select count(*) from user_goods where gid in (98,99)"), 2);
    EXPECT_EQ(count("select count(*) from user_net_pay"), 1);
}

} // namespace
} // namespace shoptest
