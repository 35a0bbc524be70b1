// The login-bonus screen played by touches: entering from the hub's request,
// the layout, a shot from begin to idle, the gauge's readings, prizes kept
// after leaving, paid shots and shortages, a failed write, the festival's free
// shots after a delivery, the draw's robustness and the tries plate.
#include "LoginBonusFixture.h"

#include <algorithm>

#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "net/NetCallBack.h"
#include "scene/SceneIds.h"
#include "shop/UI_LiBao.h"

namespace shoptest {
namespace {

// Drives the login-bonus screen by touches and frame steps, and checks four things together: the
// phase, the balances in memory, the rows in the database and what the screen draws. A typical
// test sets the purse and the used shots, enters, fires at a chosen gauge reading and compares the
// balances with the sums of the prizes actually drawn, since the draw is random. Purse, counter
// and prize table must be set before entering, because the screen is built from them. Balances
// change at the stop, while the shown counters follow later, so the tests read both separately.
class LoginBonusScreen : public LoginBonusFixture {
protected:
    // What the drawn prizes give, by kind (coins, premium, stamina).
    struct Sums {
        // btype 0 adds here, btype 1 to premium, and whatever else to stamina. A prize table with
        // another kind of goods would therefore be counted as stamina by sumsOf.
        int coins = 0;
        int premium = 0;
        int stamina = 0;
    };
    // A delivered premium purchase too small to unlock the free shots.
    void smallPremiumPurchase() {
        // 600 stays below the 3000 that the festival tests use as the amount for three free shots.
        // The shortage test needs a player who has bought before but still has to pay for the
        // shot.
        USER_NET_PAY_INFO r;
        r.id = 901;
        r.state = 1;
        r.rmb = 600;
        r.pt = 1;
        Game_Unpack::insertUserNetPay(r);
    }

    // Today's free shot taken, the screen entered with that purse, the paid
    // shot's notice answered and the gauge swinging.
    bool swingPaidShot(int money, int gold) {
        // With one free shot a day, a count of 1 makes the next shot a paid one. It has to be set
        // before entering, so that the begin button leads to the notice.
        userSetting.lb_num = 1;
        game_pc.money = money;
        game_pc.gold = gold;
        // The conditions run left to right and stop at the first failure, so the button is not
        // touched unless the purse was stored and the screen came up.
        if (!Game_Unpack::tbUserData() || !enter() || !tapNow(screen_->getBeginButton())) return false;
        std::vector<UI_MsgBox*> boxes = boxesOf(screen_);
        // The emptiness check comes first because back() on an empty vector is undefined. OK on
        // the newest box begins the shot, and waiting for Swinging leaves the caller free to set
        // the gauge.
        return !boxes.empty() && tap(boxes.back()->getOkItem()) && waitFor(Phase::Swinging);
    }

    // The chained conditional yields a reference to one of the three fields, so the += after it
    // adds to that field. Prizes '0,300' and '4,10' give 300 coins, 0 premium and 10 stamina.
    static Sums sumsOf(const std::vector<LOGIN_BONUS_INFO>& prizes) {
        Sums s;
        for (const LOGIN_BONUS_INFO& p : prizes) {
            for (const LOGIN_BONUS_BINFO& b : p.bonus_list) {
                (b.btype == 0 ? s.coins : b.btype == 1 ? s.premium : s.stamina) += b.bnum;
            }
        }
        return s;
    }
};

TEST_F(LoginBonusScreen, TheHubsRequestAnsweredOpensTheScreenLaidOutAndIdle) {
    // The reply has to be in place before the hub's layer sends its request below.
    server_->setReply(NetAct::kLoginBonus, fixture("1072.json"));
    // Plays the hub's part: the answer to the request, not the request itself, replaces the scene.
    // If the loading scene cannot be made, nothing is replaced and the wait below fails.
    NetCallBack* listener = CurlHttp::addEventListener(NetAct::kLoginBonus, [](const NetPayload&) {
        if (engine::Scene* next = Scene_Loading::scene(SceneId::kLoginBonus, 0, 0))
            engine::Director::getInstance()->replaceScene(next);
    });
    CurlHttp* hub = addLayer();
    hub->sendData(NetAct::kLoginBonus, NetMode::kModal);
    ASSERT_TRUE(pumpUntil([] { return Scene_Login_Bonus::getInstance() != nullptr; }));
    // The listener is removed as soon as it has done its work, or a later answer to the same
    // request would replace the scene again.
    CurlHttp::removeEventListener(NetAct::kLoginBonus, listener);
    // This test does not go through enter(), so the fixture's pointer is set by hand before the
    // helpers that rely on it are used.
    screen_ = Scene_Login_Bonus::getInstance();
    step(kFrame, 3);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // topMenuPosyBase is a fraction of the window height, so the row of counters moves with the
    // window size.
    const float top = win.height * topMenuPosyBase;
    engine::Sprite* tlz = screen_->getCounterIcon(10);
    engine::Sprite* gold = screen_->getCounterIcon(3);
    engine::Sprite* money = screen_->getCounterIcon(1);
    // Positions refer to the icon's centre, so half the width plus 15 leaves a gap of 15 to the
    // left edge.
    EXPECT_FLOAT_EQ(tlz->getPositionX(), tlz->getContentSize().width / 2 + 15);
    EXPECT_FLOAT_EQ(tlz->getPositionY(), top);
    EXPECT_LT(tlz->getPositionX(), gold->getPositionX());
    EXPECT_LT(gold->getPositionX(), money->getPositionX());
    EXPECT_EQ(screen_->getStaminaLabel()->getString(),
              TextFormat::format("%i/%i", {Game_Unpack::getTLZ(), userSetting.m_tlz}));
    EXPECT_EQ(screen_->getPremiumLabel()->getString(), std::to_string(Game_Unpack::getGold()));
    EXPECT_EQ(screen_->getCoinLabel()->getString(), std::to_string(Game_Unpack::getMoney()));

    // Begin and stop lie on the same spot, so one of them has to be hidden. The hidden stop button
    // is also disabled, which is checked apart from its visibility.
    EXPECT_TRUE(screen_->getBeginButton()->isVisible());
    EXPECT_FALSE(screen_->getStopButton()->isVisible());
    EXPECT_FALSE(screen_->getStopButton()->isEnabled());
    EXPECT_EQ(screen_->getStopButton()->getPosition(), screen_->getBeginButton()->getPosition());
    EXPECT_FLOAT_EQ(screen_->getHelpButton()->getPositionY(), win.height / 2 + 86);
    EXPECT_FALSE(screen_->getGauge()->isVisible());
    EXPECT_FLOAT_EQ(screen_->getGauge()->getRotation(), -50);
    EXPECT_FALSE(screen_->getFlash()->isVisible());
    EXPECT_EQ(screen_->getFreeShots(), 1);
    EXPECT_EQ(screen_->getTriesLabel()->getString(), Tool::getString("TODAY_LOGIN_BONUS_FREE"));
    EXPECT_EQ(movementOf(screen_->getTryIcon(0)), "");     // its first pose: today's shot is free
    EXPECT_EQ(movementOf(screen_->getTryIcon(1)), "e_1");  // not available today
    EXPECT_EQ(movementOf(screen_->getTryIcon(2)), "e_1");
    // The sizes are asserted, not merely expected, because the loop below uses one index for both
    // lists.
    ASSERT_EQ(screen_->getPrizePictures().size(), screen_->getPrizeTable().size());
    for (size_t i = 0; i < screen_->getPrizeTable().size(); ++i) {
        const LOGIN_BONUS_INFO& row = screen_->getPrizeTable()[i];
        engine::Sprite* pic = screen_->getPrizePictures()[i];
        EXPECT_FLOAT_EQ(pic->getPositionX(), win.width / 2 + row.bposx) << row.id;
        // bposy marks the picture's foot, and half the height lifts the centre above it. A picture
        // 80 high with bposy -40 has its centre at the middle of the window.
        EXPECT_FLOAT_EQ(pic->getPositionY(), win.height / 2 + row.bposy + pic->getContentSize().height / 2) << row.id;
        // A non-zero dir mirrors the picture through a negative horizontal scale.
        EXPECT_FLOAT_EQ(pic->getScaleX(), row.dir != 0 ? -1.0f : 1.0f) << row.id;
        // Rows with res_type 2 or 3 are a bare picture; the others carry one child node on top of
        // it.
        const bool box = row.res_type == 2 || row.res_type == 3;
        EXPECT_EQ(pic->getChildrenCount(), box ? 0u : 1u) << row.id;
    }
    EXPECT_EQ(engine::AudioEngine::getInstance()->currentBackgroundMusic(), "DUV_QOV_RPG/MUSIC/huobanBG.mp3");
    // The cannon plays its entrance first and changes to the idle movement by itself; one second
    // is enough for that.
    EXPECT_EQ(movementOf(screen_->getCannon()), "chuxian");
    step(1.0f);
    EXPECT_EQ(movementOf(screen_->getCannon()), "daiji_1");
    // The message after << is evaluated only when the expectation fails, which means the list has
    // an entry, so front() is not called on an empty list.
    EXPECT_TRUE(missing_.empty()) << missing_.front();
}

TEST_F(LoginBonusScreen, AFreeShotGoesFromBeginToIdleAndCreditsItsPrizesWhenFired) {
    // The arguments are coins, premium currency and stamina, in that order.
    setPurse(100, 5, 20);
    ASSERT_NE(enter(), nullptr);
    ASSERT_TRUE(tapNow(screen_->getBeginButton()));
    EXPECT_EQ(screen_->getPhase(), Phase::Aiming);
    EXPECT_EQ(movementOf(screen_->getCannon()), "daiji_2");
    EXPECT_FALSE(screen_->getBeginButton()->isVisible());
    EXPECT_FALSE(screen_->getButtonGlow()->isVisible());
    EXPECT_TRUE(screen_->getStopButton()->isEnabled());
    // The start reading is random, so only its range can be checked: from 0 up to, but not
    // including, 27.7.
    EXPECT_GE(screen_->getGaugePercentage(), 0.0f);
    EXPECT_LT(screen_->getGaugePercentage(), 27.7f);
    EXPECT_FALSE(screen_->getGauge()->isVisible());  // only once aimed
    ASSERT_TRUE(waitFor(Phase::Swinging));
    EXPECT_TRUE(screen_->getGauge()->isVisible());
    EXPECT_TRUE(screen_->getGaugeBackground()->isVisible());
    EXPECT_EQ(movementOf(screen_->getCannon()), "gundong");

    // The gauge swings by 180 x dt each frame, passes an end by one step and turns.
    screen_->setGaugePercentage(26.0f);
    // From 26 a single step already passes the upper end. The reading is not clamped there; it is
    // kept as it is and the direction turns.
    step();
    EXPECT_FLOAT_EQ(screen_->getGaugePercentage(), 26.0f + 180.0f * kFrame);
    step();
    // The sum is written in the same order as the gauge computes it, so float rounding does not
    // spoil the comparison. The step back ends at 26 again.
    EXPECT_FLOAT_EQ(screen_->getGaugePercentage(), 26.0f + 180.0f * kFrame - 180.0f * kFrame);
    screen_->setGaugePercentage(1.0f);
    step();
    // The lower end behaves the same way, so a reading can be slightly negative for one frame. A
    // stop in that frame must still count, which the test of the limits covers with -0.5.
    EXPECT_LT(screen_->getGaugePercentage(), 0.0f);
    step();
    EXPECT_FLOAT_EQ(screen_->getGaugePercentage(), 1.0f - 180.0f * kFrame + 180.0f * kFrame);

    // Empties the record of sounds, so that the check further down sees just what the stop plays.
    takeSounds();
    // 12 lies above 7 and not above 24, which means two prizes. The same 2 appears in the cannon's
    // movements 2_b and 2_e and in the number of monkeys.
    screen_->setGaugePercentage(12.0f);
    ASSERT_TRUE(tapNow(screen_->getStopButton()));
    EXPECT_EQ(screen_->getPhase(), Phase::Firing);
    EXPECT_EQ(movementOf(screen_->getCannon()), "2_b");
    ASSERT_EQ(screen_->getDrawnPrizes().size(), 2u);
    // Taken now, because the list of drawn prizes is empty again once the shot is finished.
    const Sums won = sumsOf(screen_->getDrawnPrizes());
    // Credited and saved at once; the counters wait for the drops.
    EXPECT_EQ(game_pc.money, 100 + won.coins);
    EXPECT_EQ(game_pc.gold, 5 + won.premium);
    EXPECT_EQ(game_pc.tlz, 20 + won.stamina);
    // Reading the table as well as game_pc shows that the stop itself writes, without waiting for
    // the animations or for leaving the screen.
    EXPECT_EQ(firstInt("select money from user"), 100 + won.coins);
    EXPECT_EQ(firstInt("select tlz from user"), 20 + won.stamina);
    EXPECT_EQ(userSetting.lb_num, 1);
    EXPECT_EQ(firstInt("select lb_num from user_setting"), 1);
    // The coins are already in game_pc.money, but the counter's target still holds the old 100
    // until the drops land.
    EXPECT_EQ(screen_->getMoneyTarget(), 100);
    EXPECT_EQ(movementOf(screen_->getTryIcon(0)), "b");
    // The single free shot is used now, so the plate changes from the free text to the price.
    EXPECT_EQ(screen_->getTriesLabel()->getString(),
              Tool::getStringFormat("TODAY_LOGIN_BONUS_NED_GOLD", {UserLoginBonusNedGold}));
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"DUV_QOV_RPG/SE/lb_DaPao.mp3"}));
    EXPECT_FALSE(screen_->getStopButton()->isVisible());

    // waitFor has to be called in the order the phases pass: Landing, Monkeys, Result, then Idle
    // through finishShot.
    ASSERT_TRUE(waitFor(Phase::Landing));
    EXPECT_FALSE(screen_->getGauge()->isVisible());
    EXPECT_EQ(movementOf(screen_->getCannon()), "2_e");
    ASSERT_TRUE(waitFor(Phase::Monkeys));
    EXPECT_EQ(screen_->getMonkeys().size(), 2u);
    ASSERT_TRUE(waitFor(Phase::Result));
    EXPECT_TRUE(screen_->getFlash()->isVisible());
    ASSERT_TRUE(finishShot());
    EXPECT_TRUE(screen_->getBeginButton()->isVisible());
    EXPECT_TRUE(screen_->getButtonGlow()->isVisible());
    EXPECT_TRUE(screen_->getDrawnPrizes().empty());
    // Idle is reached before the counters have finished rolling, so extra frames are needed before
    // the shown numbers can equal the balances.
    step(kFrame, 240);  // the counters roll to the balances
    EXPECT_EQ(screen_->getShownMoney(), game_pc.money);
    EXPECT_EQ(screen_->getShownGold(), game_pc.gold);
    EXPECT_EQ(screen_->getShownTLZ(), game_pc.tlz);
    EXPECT_EQ(screen_->getCoinLabel()->getString(), std::to_string(game_pc.money));
    EXPECT_TRUE(screen_->getMonkeys().empty());
    EXPECT_TRUE(missing_.empty()) << missing_.front();
}

// The limits are inclusive below: up to 7.00 gives one prize, 7.01 to 24.00 two, 24.01 and more
// three. The last two readings lie outside the gauge, as after a step past an end, and still give
// one and three.
TEST_F(LoginBonusScreen, TheGaugeWhereItStoppedDecidesOneTwoOrThreePrizes) {
    userSetting.monkey_num = 3;
    ASSERT_NE(enter(), nullptr);
    ASSERT_EQ(screen_->getFreeShots(), 3);
    const std::pair<float, size_t> cases[] = {{7.00f, 1}, {7.01f, 2}, {24.00f, 2}, {24.01f, 3}, {-0.5f, 1}, {28.0f, 3}};
    for (const auto& c : cases) {
        // Six shots are fired with three free ones. Without this reset the fourth would be a paid
        // shot and stop at the notice.
        userSetting.lb_num = 0;
        ASSERT_TRUE(fireAt(c.first)) << c.first;
        EXPECT_EQ(screen_->getDrawnPrizes().size(), c.second) << c.first;
        EXPECT_EQ(movementOf(screen_->getCannon()), std::to_string(c.second) + "_b") << c.first;
        ASSERT_TRUE(finishShot()) << c.first;
    }
}

TEST_F(LoginBonusScreen, StoppingWhileStillAimingFiresAtTheStartReading) {
    ASSERT_NE(enter(), nullptr);
    ASSERT_TRUE(tapNow(screen_->getBeginButton()));
    // Read before the stop: the gauge does not move while the cannon aims, so this is the reading
    // the shot uses. It is random, hence the expected count comes from the same rule and not from
    // a fixed number.
    const float start = screen_->getGaugePercentage();
    ASSERT_TRUE(tapNow(screen_->getStopButton()));
    EXPECT_EQ(screen_->getDrawnPrizes().size(), static_cast<size_t>(LoginBonusRules::prizeCount(start)));
    ASSERT_TRUE(finishShot());
}

TEST_F(LoginBonusScreen, ThePrizesAreInTheReopenedDatabaseAfterLeavingDuringTheMonkeys) {
    setPurse(0, 0, 10);
    ASSERT_NE(enter(), nullptr);
    // 26 is above 24, so the largest draw is at stake when the screen is left.
    ASSERT_TRUE(fireAt(26.0f));
    const Sums won = sumsOf(screen_->getDrawnPrizes());
    ASSERT_TRUE(waitFor(Phase::Monkeys));
    ASSERT_TRUE(tapNow(screen_->getCloseButton()));
    // Closing takes some frames. The loop ends as soon as the screen is gone, and 30 frames bound
    // it if it never goes.
    for (int i = 0; i < 30 && Scene_Login_Bonus::getInstance(); ++i) step();
    ASSERT_EQ(Scene_Login_Bonus::getInstance(), nullptr);
    // The screen has been destroyed, so the pointer is cleared to keep later code from using it.
    screen_ = nullptr;
    // After reopening, the values come from what was stored, not from the balances still held in
    // memory.
    reopenUserDB();
    EXPECT_EQ(firstInt("select money from user"), won.coins);
    EXPECT_EQ(firstInt("select gold from user"), won.premium);
    EXPECT_EQ(firstInt("select tlz from user"), 10 + won.stamina);
    EXPECT_EQ(firstInt("select lb_num from user_setting"), 1);
}

TEST_F(LoginBonusScreen, TheFirstPaidBeginOfAVisitOnlyShowsTheNoticeAndAPaidShotCostsTenOnce) {
    userSetting.lb_num = 1;  // today's free shot is taken
    setPurse(0, 100, 10);
    ASSERT_NE(enter(), nullptr);
    // This touch leaves the phase at Idle and the premium at 100: the notice comes before the
    // price is checked or taken.
    ASSERT_TRUE(tapNow(screen_->getBeginButton()));
    EXPECT_EQ(screen_->getPhase(), Phase::Idle);
    EXPECT_TRUE(screen_->isPaidNoticeShown());
    EXPECT_EQ(boxText(screen_), Tool::getStringFormat("TS_TODAY_GET_LOGIN_BONUS_FULL", {UserLoginBonusNedGold}));
    EXPECT_EQ(game_pc.gold, 100);
    ASSERT_TRUE(tap(boxesOf(screen_).back()->getOkItem()));  // OK begins the shot
    ASSERT_TRUE(waitFor(Phase::Swinging));
    screen_->setGaugePercentage(3.0f);
    ASSERT_TRUE(tapNow(screen_->getStopButton()));
    const Sums won = sumsOf(screen_->getDrawnPrizes());
    // The price and the won premium are booked together at the stop. A prize with 3 premium would
    // leave 100 - 10 + 3 = 93.
    EXPECT_EQ(game_pc.gold, 100 - 10 + won.premium);
    EXPECT_EQ(firstInt("select gold from user"), 100 - 10 + won.premium);
    EXPECT_EQ(userSetting.lb_num, 1);  // a paid shot is not counted
    // The counter drops by the price at once, while premium won in the shot is left out until its
    // drops land. That is why the target is 90 whatever was drawn.
    EXPECT_EQ(screen_->getGoldTarget(), 90);
    ASSERT_TRUE(finishShot());
    step(0.5f);
    // The notice must not come back after the shot; a box that is still in the tree passes if it
    // is hidden or of kind 0.
    for (UI_MsgBox* box : boxesOf(screen_)) EXPECT_FALSE(box->isVisible() && box->getKind() != 0) << box->getKind();

    // Later paid begins of the visit go straight to the price check.
    const int before = game_pc.gold;
    // fireAt goes straight from begin to stop here, so a second notice in the same visit would
    // make this fail.
    ASSERT_TRUE(fireAt(3.0f));
    EXPECT_EQ(game_pc.gold, before - 10 + sumsOf(screen_->getDrawnPrizes()).premium);
}

TEST_F(LoginBonusScreen, TooLittlePremiumOpensTheShortageAndChargesNothing) {
    struct Case {
        bool boughtPremiumBefore;
        bool offer;  // the quick top-up; else the not-enough box
    };
    // The order matters: the purchase made for the second case stays recorded, so the case without
    // one has to run first.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        if (c.boughtPremiumBefore) smallPremiumPurchase();
        userSetting.lb_num = 1;
        // 9 is one short of the price of 10.
        setPurse(0, 9, 10);
        ASSERT_NE(enter(), nullptr);
        ASSERT_TRUE(tapNow(screen_->getBeginButton()));  // the notice
        ASSERT_EQ(boxesOf(screen_).size(), 1u);
        // Agreeing to the notice is not enough to start the shot; the price is checked after it,
        // which is why the shortage shows only now.
        ASSERT_TRUE(tap(boxesOf(screen_).back()->getOkItem()));
        step(0.3f);
        EXPECT_EQ(screen_->getPhase(), Phase::Idle);
        EXPECT_EQ(game_pc.gold, 9);
        if (c.offer) {
            ASSERT_NE(UI_LiBao::getInstance(), nullptr);
            // The quick top-up is opened as a child of this screen, so the player does not leave
            // the login bonus for it.
            EXPECT_EQ(UI_LiBao::getInstance()->getPayId(), 100);
            EXPECT_EQ(UI_LiBao::getInstance()->getParent(), screen_);
        } else {
            ASSERT_FALSE(boxesOf(screen_).empty());
            EXPECT_EQ(boxesOf(screen_).back()->getKind(), UI_MsgBox::KIND_NO_DATA);
            // The box remembers this scene, so that the way back from the shop leads here.
            EXPECT_EQ(boxesOf(screen_).back()->getPayBackScene(), SceneId::kLoginBonus);
        }
    }
}

TEST_F(LoginBonusScreen, AStopShortOfThePriceDoesNothingAndTheGaugeSwingsOn) {
    // Exactly 10 is enough to begin, and beginning does not charge anything yet.
    ASSERT_TRUE(swingPaidShot(0, 10));
    game_pc.gold = 9;  // spent elsewhere meanwhile
    // The price is checked a second time at the stop, since the purse can change while the gauge
    // swings. On a shortage nothing is drawn or charged and the shot stays open.
    ASSERT_TRUE(tapNow(screen_->getStopButton()));
    EXPECT_EQ(screen_->getPhase(), Phase::Swinging);
    EXPECT_TRUE(screen_->isGaugeRunning());
    EXPECT_EQ(game_pc.gold, 9);
    EXPECT_TRUE(screen_->getDrawnPrizes().empty());
}

TEST_F(LoginBonusScreen, AStopWhoseWriteFailsChangesNothingAndTheScreenIsIdleAgain) {
    ASSERT_TRUE(swingPaidShot(50, 100));
    // The trigger aborts each update of the user table, so the statement that stores price and
    // prizes fails inside SQLite.
    ASSERT_TRUE(userDB->insertData(
        "create trigger refuse_user before update on user begin select raise(abort, 'disk full'); end"));
    screen_->setGaugePercentage(26.0f);
    ASSERT_TRUE(tapNow(screen_->getStopButton()));
    EXPECT_EQ(screen_->getPhase(), Phase::Idle);
    // Memory has to go back along with the table; otherwise the player would see a balance that is
    // lost at the next start.
    EXPECT_EQ(game_pc.gold, 100);
    EXPECT_EQ(game_pc.money, 50);
    EXPECT_EQ(firstInt("select gold from user"), 100);
    EXPECT_EQ(firstInt("select money from user"), 50);
    EXPECT_EQ(boxText(screen_), Tool::getString("STR_TS_SAVE_FAILED"));
    EXPECT_TRUE(screen_->getBeginButton()->isVisible());
    EXPECT_FALSE(screen_->getGauge()->isVisible());
    EXPECT_TRUE(screen_->getMonkeys().empty());

    // A free shot's counter is kept or lost with its prizes.
    ASSERT_TRUE(tap(boxesOf(screen_).back()->getOkItem()));
    // Now the user table accepts updates again and only user_setting refuses them, so the failure
    // hits the second half of the same save.
    ASSERT_TRUE(userDB->insertData("drop trigger refuse_user"));
    ASSERT_TRUE(userDB->insertData(
        "create trigger refuse_setting before update on user_setting begin select raise(abort, 'disk full'); end"));
    userSetting.lb_num = 0;
    // The screen worked out its free shots with the old counter, so it is told to refresh before
    // the next begin.
    screen_->autoNetThreadCallBack(2, NetPayload());  // as after a new day
    // fireAt reports that the buttons were played, not that the shot was paid out, so it succeeds
    // although the save fails.
    ASSERT_TRUE(fireAt(26.0f));
    EXPECT_EQ(screen_->getPhase(), Phase::Idle);
    EXPECT_EQ(userSetting.lb_num, 0);
    EXPECT_EQ(firstInt("select lb_num from user_setting"), 0);
    EXPECT_EQ(game_pc.money, 50);
    // The user row could have been written this time. That it still holds 50 shows that prizes and
    // shot counter are stored together or not at all.
    EXPECT_EQ(firstInt("select money from user"), 50);
}

TEST_F(LoginBonusScreen, AFestivalEntitledPlayerKeepsThreeFreeShotsAfterADelivery) {
    CurlHttp* layer = addLayer();
    server_->setReply(NetAct::kActivitySwitches, fixture("120_festival_on.json"));
    layer->sendData(NetAct::kActivitySwitches, NetMode::kSilent);
    ASSERT_TRUE(answered(NetAct::kActivitySwitches, 1));
    ASSERT_EQ(userSetting.festival_state, 1);
    // Set after the switches have arrived, because an answer without the festival clears this
    // amount, as the next test shows.
    userSetting.festival_paynum = 3000;  // spent during the festival
    ASSERT_TRUE(Game_Unpack::updateFestivalPayRmb());
    ASSERT_NE(enter(), nullptr);
    ASSERT_EQ(screen_->getFreeShots(), 3);

    // A purchase far below the pay threshold is delivered while the screen is open.
    game_pc.uid = 77;
    server_->setReply(NetAct::kStatusPoll, fixture("1060_lb.json"));
    screen_->getRequestLayer()->sendData(NetAct::kStatusPoll, NetMode::kSilent);
    ASSERT_TRUE(answered(NetAct::kStatusPoll, 1));
    // count() is asked first, because operator[] on a map would insert an empty record for a
    // purchase that has not arrived.
    ASSERT_TRUE(pumpUntil([] { return userNetPayInfoMap.count(9301) && userNetPayInfoMap[9301].state == 1; }));
    step(kFrame, 2);
    // The recorded purchases alone stay below 3000, so the three free shots can only rest on the
    // festival amount. The delivery must not recompute them from the purchases.
    EXPECT_LT(Game_Unpack::getUserPayRmb(-1), 3000);
    EXPECT_EQ(screen_->getFreeShots(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(movementOf(screen_->getTryIcon(i)), "e_2") << i;
    EXPECT_EQ(screen_->getGoldTarget(), game_pc.gold);  // the delivered premium currency rolls in

    userSetting.lb_num = 1;
    // Read after the delivery, so that the premium it brought is not mistaken for a prize.
    const int gold = game_pc.gold;
    ASSERT_TRUE(fireAt(3.0f));
    EXPECT_EQ(game_pc.gold, gold + sumsOf(screen_->getDrawnPrizes()).premium);  // free: nothing charged
    // The second of three free shots is counted, unlike a paid one, which leaves lb_num alone.
    EXPECT_EQ(userSetting.lb_num, 2);
}

TEST_F(LoginBonusScreen, TheFestivalSwitchDecidesTheFreeShotsOfAPlayerWhoHasNotPaid) {
    for (const char* reply : {"120_festival_on.json", "120_festival_off.json"}) {
        const bool on = std::string(reply) == "120_festival_on.json";
        // Both amounts are set afresh in each round, since the answer and the previous round may
        // have changed them.
        userSetting.monkey_num = 1;
        userSetting.festival_paynum = 3000;
        ASSERT_TRUE(Game_Unpack::updateFestivalPayRmb());
        server_->setReply(NetAct::kActivitySwitches, fixture(reply));
        // The requests sent so far are counted first, so the wait below ends with this round's
        // answer and not with the one from the round before.
        const size_t sent = server_->requestsOf(NetAct::kActivitySwitches).size();
        addLayer(engine::Director::getInstance()->getRunningScene())->sendData(NetAct::kActivitySwitches,
                                                                              NetMode::kSilent);
        ASSERT_TRUE(answered(NetAct::kActivitySwitches, sent + 1));
        // An answer with the festival off wipes the amount spent, and with it the three free
        // shots; with the festival on, 3000 is kept.
        EXPECT_EQ(userSetting.festival_paynum, on ? 3000 : 0) << reply;
        ASSERT_NE(enter(), nullptr);
        EXPECT_EQ(screen_->getFreeShots(), on ? 3 : 1) << reply;
    }
}

TEST_F(LoginBonusScreen, AnEmptyPrizeTableRefusesTheShotWithoutACharge) {
    setPrizeTable({});
    // The shot would be a paid one, so the test can tell which check comes first: the empty table
    // is reported, and the notice is neither shown nor marked as seen.
    userSetting.lb_num = 1;
    setPurse(0, 100, 10);
    ASSERT_NE(enter(), nullptr);
    EXPECT_TRUE(screen_->getPrizePictures().empty());
    ASSERT_TRUE(tapNow(screen_->getBeginButton()));
    EXPECT_EQ(screen_->getPhase(), Phase::Idle);
    EXPECT_EQ(boxText(screen_), Tool::getString("TS_LOGIN_BONUS_NO_PRIZE"));
    EXPECT_FALSE(screen_->isPaidNoticeShown());
    EXPECT_EQ(game_pc.gold, 100);
    EXPECT_TRUE(screen_->getBeginButton()->isVisible());
    // Callers get a row with id 0 here, whereas an unknown id in a filled table falls back to the
    // first row.
    EXPECT_EQ(screen_->getLBInfo(3).id, 0);  // lookups in an empty table give an empty row
    EXPECT_EQ(screen_->getNextLBInfo(3, -1).id, 0);
}

TEST_F(LoginBonusScreen, TwoRowsAndAThreePrizeShotGiveTwoPrizesAndTwoMonkeysThatLeaveTogether) {
    setPrizeTable({"1,-100,-40,-100,30,0,1.0,5,'0,300',0", "2,100,-40,100,30,1,1.0,5,'4,10',4"});
    setPurse(0, 0, 10);
    ASSERT_NE(enter(), nullptr);
    // 26 asks for three prizes, but the table has two rows. Each row is drawn at most once, so two
    // prizes are given.
    ASSERT_TRUE(fireAt(26.0f));
    ASSERT_EQ(screen_->getDrawnPrizes().size(), 2u);
    // The purse starts at 0 coins and 10 stamina; '0,300' adds the coins, and '4,10' raises
    // stamina to 20.
    EXPECT_EQ(game_pc.money, 300);
    EXPECT_EQ(game_pc.tlz, 20);
    // The cannon follows the gauge and shows the movement for three, although only two prizes were
    // drawn.
    EXPECT_EQ(movementOf(screen_->getCannon()), "3_b");
    ASSERT_TRUE(waitFor(Phase::Monkeys));
    ASSERT_EQ(screen_->getMonkeys().size(), 2u);
    // The monkeys start 200 apart: 500 for the first and 700 for the second.
    EXPECT_EQ(screen_->getMonkeys()[0]->getDelay(), 500);
    EXPECT_EQ(screen_->getMonkeys()[1]->getDelay(), 700);
    bool bothLeft = false;
    for (int i = 0; i < 600 && !bothLeft; ++i) {
        step();
        const std::vector<LBMonkey*> m = screen_->getMonkeys();
        // The size is checked before indexing, because the list may shrink while monkeys are
        // removed. The first frame in which either one leaves is the one examined.
        if (m.size() == 2 && (m[0]->isLeaving() || m[1]->isLeaving())) {
            EXPECT_TRUE(m[0]->isLeaving() && m[1]->isLeaving());  // neither leaves before both cheer
            EXPECT_EQ(m[0]->getState(), LBMonkey::kCheering);
            EXPECT_EQ(m[1]->getState(), LBMonkey::kCheering);
            bothLeft = true;
        }
    }
    ASSERT_TRUE(bothLeft);
    ASSERT_TRUE(finishShot());
    EXPECT_TRUE(missing_.empty()) << missing_.front();
}

TEST_F(LoginBonusScreen, AMissingOrLoopingAnimationStillEndsInIdleWithThePrizes) {
    struct Case {
        const char* name;
        const char* fixtureDir;     // put before the package; null: none
        const char* removedAfterEntering;  // animation data dropped once the screen is built
        const char* missingName;    // what the missing-animation record names
        bool landingLoops;
    };
    const Case cases[] = {
        {"no monkey", nullptr, "DL_Monkey", "DL_Monkey", false},
        {"no flash", "lb_no_flash", nullptr, "DL_MK_Guang", false},
        {"a looping landing", "lb_looping", nullptr, nullptr, true},
    };
    for (const Case& c : cases) {
        missing_.clear();
        // The fixture folder is searched before the package, so its file replaces the normal one,
        // and files it lacks still come from the package.
        if (c.fixtureDir)
            engine::FileUtils::getInstance()->setSearchPaths(
                {std::string(SHOP_FIXTURES_DIR) + "/" + c.fixtureDir, testsupport::assetsDir()});
        // Starting from 0 coins lets the final balance be compared directly with what was won.
        setPurse(0, 0, 10);
        userSetting.lb_num = 0;
        ASSERT_NE(enter(), nullptr) << c.name;
        // Removing the data after entering lets the screen itself be built normally; the lack
        // shows only when the monkeys are made.
        if (c.removedAfterEntering) engine::ArmatureDataManager::getInstance()->removeArmatureData(c.removedAfterEntering);
        ASSERT_TRUE(fireAt(3.0f)) << c.name;  // one prize
        const Sums won = sumsOf(screen_->getDrawnPrizes());
        // Runs until the phase has left Landing, at most 300 frames. A looping landing has no last
        // frame to wait for, so the screen has to move on without one.
        for (int i = 0; i < 300 && (screen_->getPhase() == Phase::Firing || screen_->getPhase() == Phase::Landing); ++i)
            step();
        EXPECT_EQ(movementOf(screen_->getCannon()), "1_e") << c.name;  // landed
        EXPECT_EQ(screen_->getCannon()->getAnimation()->isLooping(), c.landingLoops) << c.name;
        // Without its data no monkey is made, yet the shot must still reach Idle and pay out.
        EXPECT_EQ(screen_->getMonkeys().empty(), c.removedAfterEntering != nullptr) << c.name;
        EXPECT_EQ(screen_->getFlash() == nullptr, c.fixtureDir && std::string(c.fixtureDir) == "lb_no_flash") << c.name;
        ASSERT_TRUE(finishShot()) << c.name;
        EXPECT_EQ(game_pc.money, won.coins) << c.name;
        EXPECT_EQ(firstInt("select money from user"), won.coins) << c.name;
        EXPECT_TRUE(screen_->getBeginButton()->isVisible()) << c.name;
        step(kFrame, 240);
        EXPECT_EQ(screen_->getShownMoney(), game_pc.money) << c.name;
        EXPECT_EQ(screen_->getShownGold(), game_pc.gold) << c.name;
        if (c.missingName) {
            EXPECT_NE(std::find(missing_.begin(), missing_.end(), c.missingName), missing_.end()) << c.name;
        } else {
            EXPECT_TRUE(missing_.empty()) << c.name;
        }
        // Back to the package for the next case: leave and forget what was loaded.
        engine::FileUtils::getInstance()->setSearchPaths({testsupport::assetsDir()});
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        step(kFrame, 2);
        // The cache is emptied after the old scene has gone, or the next case would use animations
        // loaded from this one's folder.
        engine::ArmatureDataManager::getInstance()->removeAll();
    }
}

TEST_F(LoginBonusScreen, TappingTheTriesPlateOffersTheShopWhileFewerThanThreeShotsAreFree) {
    ASSERT_NE(enter(), nullptr);
    const engine::Rect r = screen_->getTriesRect();
    testsupport::PlayDriver finger;
    // The point is 10 below the upper edge of the rectangle, which is given in the screen's own
    // coordinates; the touch needs world coordinates, hence the conversion.
    const engine::Vec2 inside(r.origin.x + r.size.width / 2, r.origin.y + r.size.height - 10);  // the strip above the plate
    ASSERT_TRUE(finger.tap(testsupport::Where(screen_->convertToWorldSpace(inside))));
    ASSERT_EQ(boxesOf(screen_).size(), 1u);
    EXPECT_EQ(boxText(screen_), Tool::getStringFormat("TS_PAY_TO_LOGIN_BONUS_MAX_NUM", {30, 20}));
    ASSERT_TRUE(tap(boxesOf(screen_).back()->getOkItem()));
    ASSERT_TRUE(pumpUntil([] { return Scene_Pay::getInstance() != nullptr; }, 60));
    EXPECT_EQ(Scene_Pay::getInstance()->getPage(), Scene_Pay::kPageTopUp);
    // The shop is given this scene as its way back.
    EXPECT_EQ(Scene_Pay::getInstance()->getBackId(), SceneId::kLoginBonus);
    step(kFrame, 5);  // the transition hands over to the shop

    userSetting.monkey_num = 3;
    // The point computed on the first screen is reused, since the plate lies at the same place on
    // the new one. With three free shots there is nothing to offer, so the touch opens no box.
    ASSERT_NE(enter(), nullptr);
    ASSERT_TRUE(finger.tap(testsupport::Where(screen_->convertToWorldSpace(inside))));
    EXPECT_TRUE(boxesOf(screen_).empty());
}

TEST_F(LoginBonusScreen, AMalformedEntryGivesWhatCanBeReadAndANegativeOneRefusesTheShot) {
    // "3" and "" are skipped, "," reads as 0 coins.
    setPrizeTable({"1,0,0,0,0,0,1.0,1,'0,500|3|,|',0"});
    setPurse(0, 0, 10);
    ASSERT_NE(enter(), nullptr);
    // Split at the bars, the text has four parts: "0,500", "3", "," and an empty one. The first
    // and third become entries, so the shot gives 500 + 0 coins.
    ASSERT_EQ(screen_->getPrizeTable().front().bonus_list.size(), 2u);
    ASSERT_TRUE(fireAt(3.0f));
    EXPECT_EQ(game_pc.money, 500);
    ASSERT_TRUE(finishShot());

    setPrizeTable({"1,0,0,0,0,0,1.0,1,'0,-500',0"});
    userSetting.lb_num = 0;
    ASSERT_NE(enter(), nullptr);
    // The purse holds 500 from the first shot, so taking 500 away would not even go below zero.
    // The negative amount itself makes the save refuse the shot.
    ASSERT_TRUE(fireAt(3.0f));
    EXPECT_EQ(screen_->getPhase(), Phase::Idle);
    EXPECT_EQ(game_pc.money, 500);
    EXPECT_EQ(userSetting.lb_num, 0);  // the free shot is not used up
    EXPECT_EQ(boxText(screen_), Tool::getString("STR_TS_SAVE_FAILED"));
}

} // namespace
} // namespace shoptest
