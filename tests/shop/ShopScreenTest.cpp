// The shop screen, played by touches: its two pages, exchanges, the gift-pack
// column, the purchase tip, the notices, the counters and the way back.
#include "ShopFixture.h"

#include "engine/Armature.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "scene/SceneIds.h"
#include "shop/UI_LiBao.h"

namespace shoptest {
namespace {

// Copies the ids in list order, so a comparison checks which products a page holds and also their
// order. The same order gives the cell indexes that tapPrice and touchPayIdx take.
std::vector<int> idsOf(const std::vector<PAY_INFO*>& list) {
    std::vector<int> ids;
    for (const PAY_INFO* p : list) ids.push_back(p->id);
    return ids;
}

class ShopScreen : public ShopFixture {};

TEST_F(ShopScreen, TheTransitionSceneBuildsItAndItsTabsSwitchThePages) {
    Scene_Pay* shop = openShop(Scene_Pay::kPageTopUp, SceneId::kLoginBonus);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getBackId(), SceneId::kLoginBonus);
    EXPECT_EQ(idsOf(shop->getTopUpList()), (std::vector<int>{40, 31, 0, 10, 20, 30, 50, 60}));
    EXPECT_EQ(idsOf(shop->getExchangeList()), (std::vector<int>{170, 120, 140, 130, 150, 160}));
    EXPECT_TRUE(shop->getTopUpGrid()->isVisible());
    EXPECT_FALSE(shop->getExchangeGrid()->isVisible());
    EXPECT_EQ(shop->getTopUpGrid()->getCellBatch()->getChildrenCount(), 8u);
    EXPECT_EQ(shop->getExchangeGrid()->getCellBatch()->getChildrenCount(), 6u);
    // Sounds made while the shop opened are dropped here, so the two later looks hear only the tab
    // taps.
    takeSounds();

    ASSERT_TRUE(tap(shop->getTopUpTab()));  // the page shown already: nothing, no sound
    EXPECT_EQ(shop->getPage(), Scene_Pay::kPageTopUp);
    EXPECT_TRUE(takeSounds().empty());

    ASSERT_TRUE(tap(shop->getExchangeTab()));
    EXPECT_EQ(shop->getPage(), Scene_Pay::kPageExchange);
    EXPECT_TRUE(shop->getExchangeGrid()->isVisible());
    EXPECT_FALSE(shop->getTopUpGrid()->isVisible());
    EXPECT_TRUE(shop->getExchangeTab()->isVisible());
    EXPECT_FALSE(shop->getTopUpTab()->isVisible());
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"DUV_QOV_RPG/SE/a_TouchButton.mp3"}));

    // The top-up tab was hidden by the tap before, so this tap shows that touches go by the tab's
    // place and not by its visibility. If hidden tabs refused touches, the player could not leave
    // the exchange page this way.
    ASSERT_TRUE(tap(shop->getTopUpTab()));  // hidden, but its place still switches back
    EXPECT_EQ(shop->getPage(), Scene_Pay::kPageTopUp);
}

TEST_F(ShopScreen, AnExchangeOfExactlyTheBalanceGoesThroughAtOrAboveTheStaminaCap) {
    game_pc.gold = 60;  // product 120: 60 stamina for 60 premium
    game_pc.tlz = 70;
    // Writes the values set above to the user's row, which the firstInt queries below read back.
    // The globals and the row therefore start out equal.
    ASSERT_TRUE(Game_Unpack::tbUserData());
    Scene_Pay* shop = openShop(Scene_Pay::kPageExchange);
    // Index 1 of the exchange list is product 120, as the first test's order 170, 120, 140 shows.
    // The price equals the balance, so 60 - 60 leaves 0, and stamina goes from 70 to 130 although
    // the cap shown below is 60.
    ASSERT_TRUE(tapPrice(shop->getExchangeGrid(), 1));
    EXPECT_EQ(game_pc.gold, 0);
    EXPECT_EQ(game_pc.tlz, 130);
    EXPECT_EQ(firstInt("select gold from user"), 0);
    EXPECT_EQ(firstInt("select tlz from user"), 130);
    EXPECT_EQ(boxText(shop), Tool::getString("STR_QOV_DH_OK_GXNHD") + "\n" + Tool::getString("TLZ_STR") + "+60");
    step(kFrame, 90);  // the counters roll to the new values
    EXPECT_EQ(shop->getPremiumLabel()->getString(), "0");
    EXPECT_EQ(shop->getStaminaLabel()->getString(), "130/60");
}

TEST_F(ShopScreen, OneShortShowsTheBoxWhoseOkShowsTheTopUpPage) {
    // One less than the 60 that product 120 costs, so together with the test above this pins the
    // boundary: 60 buys, 59 does not.
    game_pc.gold = 59;
    ASSERT_TRUE(Game_Unpack::tbUserData());
    const int stamina = game_pc.tlz;
    Scene_Pay* shop = openShop(Scene_Pay::kPageExchange);
    ASSERT_TRUE(tapPrice(shop->getExchangeGrid(), 1));
    EXPECT_EQ(game_pc.gold, 59);
    EXPECT_EQ(game_pc.tlz, stamina);
    // The refusal must open exactly one box. Its OK item is then tapped like a player would, and
    // that tap is what turns the page, with the shop scene staying the same object.
    std::vector<UI_MsgBox*> boxes = boxesOf(shop);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxText(shop), Tool::getString("STR_QOV_NO_GOLD"));
    ASSERT_TRUE(tap(boxes.front()->getOkItem()));
    EXPECT_EQ(shop->getPage(), Scene_Pay::kPageTopUp);
    EXPECT_EQ(Scene_Pay::getInstance(), shop);  // still in the shop
}

TEST_F(ShopScreen, ACoinExchangeWhoseWriteFailsChangesNothing) {
    game_pc.gold = 500;
    game_pc.money = 7;
    ASSERT_TRUE(Game_Unpack::tbUserData());
    Scene_Pay* shop = openShop(Scene_Pay::kPageExchange);
    // The trigger aborts each update of the user table, so the exchange fails at its database
    // write and not at its balance check. It stays in force until it is dropped below.
    ASSERT_TRUE(userDB->insertData(
        "create trigger refuse_user before update on user begin select raise(abort, 'disk full'); end"));
    ASSERT_TRUE(tapPrice(shop->getExchangeGrid(), 0));  // product 170: 146000 coins for 500
    // Both sides of the exchange are checked in memory and the coins in the row as well: a failed
    // write must neither take the 500 premium nor leave coins that exist only in the globals.
    EXPECT_EQ(game_pc.gold, 500);
    EXPECT_EQ(game_pc.money, 7);
    EXPECT_EQ(firstInt("select money from user"), 7);
    EXPECT_EQ(boxText(shop), Tool::getString("STR_TS_SAVE_FAILED"));

    ASSERT_TRUE(userDB->insertData("drop trigger refuse_user"));
    ASSERT_TRUE(tap(boxesOf(shop).front()->getOkItem()));
    // The same exchange is repeated with the trigger gone and the box closed. It goes through from
    // the untouched balances, 500 - 500 = 0 and 7 + 146000 = 146007, so the failure has left
    // nothing behind that blocks a retry.
    ASSERT_TRUE(tapPrice(shop->getExchangeGrid(), 0));
    EXPECT_EQ(game_pc.gold, 0);
    EXPECT_EQ(game_pc.money, 7 + 146000);
}

TEST_F(ShopScreen, ATopUpTapStartsThePurchaseOfItsProductOnly) {
    game_pc.uid = 55;
    Scene_Pay* shop = openShop(Scene_Pay::kPageTopUp);
    // Index 1 of the top-up list is product 31, the id the purchase layer must then carry.
    // Starting a purchase credits nothing yet, hence the look at the gold two lines on.
    ASSERT_TRUE(tapPrice(shop->getTopUpGrid(), 1));
    ASSERT_NE(UI_Net_Main_Thread::getInstance(), nullptr);
    EXPECT_EQ(UI_Net_Main_Thread::getInstance()->getPayId(), 31);
    EXPECT_EQ(game_pc.gold, Game_Unpack::getGold());
    // The list has eight entries, 0 to 7, so 8 is the first index past its end. The call still
    // returns true, and the running purchase keeps product 31.
    EXPECT_TRUE(shop->touchPayIdx(8));  // beyond the list: only the sound
    EXPECT_EQ(UI_Net_Main_Thread::getInstance()->getPayId(), 31);
}

TEST_F(ShopScreen, TheGiftPackColumnFollowsTheFlagsAndOwnedHeroes) {
    // Owning this hero is what brings pack 82 into the column; the next test inserts no hero and
    // finds no such pack.
    ASSERT_TRUE(Game_Unpack::insertUserFightNPC(CZLB_SEND_NPC_ID));
    Scene_Pay* shop = openShop(Scene_Pay::kPageTopUp);
    // The column hangs 20 below the close button and its slots are 120 apart: pack 80 at top, 70
    // at top - 120, 82 at top - 240. Each figure shares the height of its button.
    const float top = shop->getPackColumnTop();
    EXPECT_FLOAT_EQ(top, shop->getCloseButton()->getPositionY() - 20);
    ASSERT_NE(shop->getPackButton(80), nullptr);
    ASSERT_NE(shop->getPackButton(70), nullptr);
    ASSERT_NE(shop->getPackButton(82), nullptr);
    EXPECT_FLOAT_EQ(shop->getPackButton(80)->getPositionY(), top);
    EXPECT_FLOAT_EQ(shop->getPackButton(70)->getPositionY(), top - 120);
    EXPECT_FLOAT_EQ(shop->getPackButton(82)->getPositionY(), top - 240);
    EXPECT_FLOAT_EQ(shop->getPackFigure(82)->getPositionY(), top - 240);
    EXPECT_EQ(shop->getPackFigure(80)->getAnimation()->getCurrentMovementID(), "daiji");

    userSetting.pay_b_lb = 1;
    // The flag alone is only a global; this callback makes the open shop lay the column out again.
    // Pack 80 goes and the others move up one slot, 70 to top and 82 to top - 120, with no gap
    // left. Buttons are fetched anew after it instead of being kept in variables.
    shop->autoNetThreadCallBack(1, NetPayload());
    EXPECT_EQ(shop->getPackButton(80), nullptr);
    EXPECT_FLOAT_EQ(shop->getPackButton(70)->getPositionY(), top);
    EXPECT_FLOAT_EQ(shop->getPackFigure(70)->getPositionY(), top);
    EXPECT_FLOAT_EQ(shop->getPackButton(82)->getPositionY(), top - 120);

    // Tapping a pack opens its offer inside the shop, as a child at the popup height, and marks it
    // as opened by the player.
    ASSERT_TRUE(tap(shop->getPackButton(70)));
    UI_LiBao* offer = UI_LiBao::getInstance();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getPayId(), 70);
    EXPECT_EQ(offer->getBgFrame(), "lib_cz_bg.png");
    EXPECT_EQ(offer->getOpenedByPlayer(), 1);
    EXPECT_EQ(offer->getParent(), shop);
    EXPECT_EQ(offer->getLocalZOrder(), UI_LiBao::kPopupZ);
}

TEST_F(ShopScreen, WithoutHeroFiveOrSixteenThereIsNoUltimatePack) {
    // This flag removes pack 70 as pay_b_lb removes pack 80 in the test above, while pack 82 is
    // missing for want of a hero. Only pack 80 remains.
    userSetting.pay_s_lb = 1;
    Scene_Pay* shop = openShop(Scene_Pay::kPageTopUp);
    EXPECT_NE(shop->getPackButton(80), nullptr);
    EXPECT_EQ(shop->getPackButton(70), nullptr);
    EXPECT_EQ(shop->getPackButton(82), nullptr);
}

TEST_F(ShopScreen, TheTipPulsesUntilTheFirstPremiumPurchase) {
    userSetting.double_coupon = 1;
    Scene_Pay* shop = openShop(Scene_Pay::kPageTopUp);
    engine::Sprite* tip = shop->getPurchaseTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getResourceName(), "p_f_pay_tb.png");
    // The one running action is the pulse; a tip that stood still would have none.
    EXPECT_EQ(tip->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(shop->getCouponButton()->isVisible());  // no purchase yet: the coupon is offered
    EXPECT_TRUE(shop->getCouponDimLayer()->isVisible());

    earlierPremiumPurchase();
    // The purchase was recorded behind the open shop's back, so the callback is needed before the
    // tip and the coupon can react. The coupon button must be disabled as well as hidden, since
    // hiding a control does not by itself prove that it refuses touches.
    shop->autoNetThreadCallBack(1, NetPayload());
    EXPECT_EQ(shop->getPurchaseTip(), nullptr);
    EXPECT_FALSE(shop->getCouponButton()->isVisible());
    EXPECT_FALSE(shop->getCouponButton()->isEnabled());
    EXPECT_FALSE(shop->getCouponFigure()->isVisible());
}

TEST_F(ShopScreen, NewYearNoticeOpensOnEntryAndTheCouponStandsHigher) {
    CurlHttp* layer = addLayer();
    // Both answers have to be in before the shop is opened, because the notice is expected to be
    // visible on entry. The two flags are asserted first, so a bad fixture fails there and not in
    // the layout checks.
    server_->setReply(100001, fixture("100001.json"));
    server_->setReply(120, fixture("120.json"));
    layer->sendData(100001, NetMode::kSilent);
    layer->sendData(120, NetMode::kSilent);
    ASSERT_TRUE(answered(120, 1));
    ASSERT_TRUE(Game_Unpack::isInNewYear());
    ASSERT_TRUE(Game_Unpack::isHasDoubleCoupon());
    Scene_Pay* shop = openShop(Scene_Pay::kPageTopUp);
    EXPECT_TRUE(shop->getNewYearDimLayer()->isVisible());
    EXPECT_TRUE(shop->getNewYearButton()->isVisible());
    EXPECT_TRUE(shop->getNewYearFigure()->isVisible());
    EXPECT_EQ(shop->getNewYearFigure()->getAnimation()->getCurrentMovementID(), "b");
    // The coupon stands 200 above the redeem button while the new-year button is shown, and 100
    // above it otherwise, as the next test checks.
    EXPECT_FLOAT_EQ(shop->getCouponButton()->getPositionY() - shop->getRedeemButton()->getPositionY(), 200);
    EXPECT_EQ(shop->getCouponFigure()->getAnimation()->getCurrentMovementID(), "loop");
    // The notice panel grows as it opens; after 0.2 seconds it must have its full size.
    step(0.2f);
    EXPECT_FLOAT_EQ(shop->getNewYearPanel()->getScale(), 1.0f);

    earlierPremiumPurchase();
    shop->autoNetThreadCallBack(1, NetPayload());
    ASSERT_NE(shop->getPurchaseTip(), nullptr);  // the new-year tip takes its place
    EXPECT_EQ(shop->getPurchaseTip()->getResourceName(), "lunar_new_year_tip.png");
}

TEST_F(ShopScreen, OutsideTheNewYearItsButtonIsHiddenAndTheCouponStandsAHundredUp) {
    Scene_Pay* shop = openShop(Scene_Pay::kPageTopUp);
    EXPECT_FALSE(shop->getNewYearDimLayer()->isVisible());
    EXPECT_FALSE(shop->getNewYearButton()->isVisible());
    EXPECT_FALSE(shop->getNewYearButton()->isEnabled());
    EXPECT_FALSE(shop->getNewYearFigure()->isVisible());
    EXPECT_FLOAT_EQ(shop->getCouponButton()->getPositionY() - shop->getRedeemButton()->getPositionY(), 100);
    EXPECT_FALSE(shop->getCouponButton()->isVisible());  // no coupon event
}

TEST_F(ShopScreen, TheRefillTimerCountsWholeMillisecondsPerFrame) {
    Scene_Pay* shop = openShop(Scene_Pay::kPageTopUp);
    game_pc.tlz = 0;
    userSetting.m_tlz = 60;
    // Set once the shop is open and its timer is still 0, so the stamina can come only from the
    // timer's own check. Two points for 600000 ms means a point takes at most 300000 ms.
    userSetting.tlz_time = now_ - 600000;  // two points due
    ASSERT_EQ(shop->getRefillTimer(), 0);
    // Each frame adds 16 whole milliseconds: 937 frames make 14992 and nothing is refilled, the
    // next makes 15008, which triggers the check, pays both points and sets the timer back to 0.
    step(kFrame, 937);
    EXPECT_EQ(shop->getRefillTimer(), 937 * 16);
    EXPECT_EQ(game_pc.tlz, 0);
    step(kFrame);
    EXPECT_EQ(shop->getRefillTimer(), 0);
    EXPECT_EQ(game_pc.tlz, 2);
}

TEST_F(ShopScreen, TheCloseButtonStopsTheMusicAndGoesBack) {
    Scene_Pay* shop = openShop(Scene_Pay::kPageExchange, SceneId::kLoginBonus);
    step(1.1f);
    EXPECT_EQ(engine::AudioEngine::getInstance()->currentBackgroundMusic(), "DUV_QOV_RPG/MUSIC/buildBG.mp3");
    ASSERT_TRUE(tap(shop->getCloseButton()));
    // The scene change takes effect in a later frame, so one step has to pass before the running
    // scene is looked at. The way back leads through a loading scene whose target is the back id
    // given to openShop.
    step();
    EXPECT_FALSE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    Scene_Loading* next = Scene_Loading::fromScene(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getTargetId(), SceneId::kLoginBonus);
    EXPECT_EQ(Scene_Pay::getInstance(), nullptr);
}

TEST_F(ShopScreen, TheRedeemButtonFollowsTheHiddenFunctionsSwitch) {
    userSetting.s_h_gn = 0;
    Scene_Pay* shop = openShop(Scene_Pay::kPageTopUp);
    EXPECT_FALSE(shop->getRedeemButton()->isVisible());
    userSetting.s_h_gn = 1;
    // The switch is read when the screen is built and again on this callback, so the button
    // appears without the shop being reopened.
    shop->autoNetThreadCallBack(4, NetPayload());
    EXPECT_TRUE(shop->getRedeemButton()->isVisible());
    EXPECT_TRUE(shop->getRedeemButton()->isEnabled());
}

} // namespace
} // namespace shoptest
