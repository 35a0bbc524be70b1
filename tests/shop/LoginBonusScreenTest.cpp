// The login-bonus screen played by touches: entering from the hub's request,
// the layout, a shot from begin to idle, the gauge's readings, prizes kept
// after leaving, paid shots and shortages, a failed write, the festival's free
// shots after a delivery, the draw's robustness and the tries plate.
#include "LoginBonusFixture.h"

#include "Scene.h"
#include "net/NetCallBack.h"
#include "shop/UI_LiBao.h"

namespace shoptest {
namespace {

class LoginBonusScreen : public LoginBonusFixture {
protected:
    // What the drawn prizes give, by kind (coins, premium, stamina).
    struct Sums {
        int coins = 0;
        int premium = 0;
        int stamina = 0;
    };
    // A delivered premium purchase too small to unlock the free shots.
    void smallPremiumPurchase() {
        USER_NET_PAY_INFO r;
        r.id = 901;
        r.state = 1;
        r.rmb = 600;
        r.pt = 1;
        Game_Unpack::insertUserNetPay(r);
    }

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
    server_->setReply(NetAct::kLoginBonus, fixture("1072.json"));
    NetCallBack* listener = CurlHttp::addEventListener(NetAct::kLoginBonus, [](const NetPayload&) {
        if (engine::Scene* next = Scene_Loading::scene(Scene_Login_Bonus::kSceneId, 0, 0))
            engine::Director::getInstance()->replaceScene(next);
    });
    CurlHttp* hub = addLayer();
    hub->sendData(NetAct::kLoginBonus, NetMode::kModal);
    ASSERT_TRUE(pumpUntil([] { return Scene_Login_Bonus::getInstance() != nullptr; }));
    CurlHttp::removeEventListener(NetAct::kLoginBonus, listener);
    screen_ = Scene_Login_Bonus::getInstance();
    step(kFrame, 3);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float top = win.height * topMenuPosyBase;
    engine::Sprite* tlz = screen_->getCounterIcon(10);
    engine::Sprite* gold = screen_->getCounterIcon(3);
    engine::Sprite* money = screen_->getCounterIcon(1);
    EXPECT_FLOAT_EQ(tlz->getPositionX(), tlz->getContentSize().width / 2 + 15);
    EXPECT_FLOAT_EQ(tlz->getPositionY(), top);
    EXPECT_LT(tlz->getPositionX(), gold->getPositionX());
    EXPECT_LT(gold->getPositionX(), money->getPositionX());
    EXPECT_EQ(screen_->getStaminaLabel()->getString(),
              TextFormat::format("%i/%i", {Game_Unpack::getTLZ(), userSetting.m_tlz}));
    EXPECT_EQ(screen_->getPremiumLabel()->getString(), std::to_string(Game_Unpack::getGold()));
    EXPECT_EQ(screen_->getCoinLabel()->getString(), std::to_string(Game_Unpack::getMoney()));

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
    ASSERT_EQ(screen_->getPrizePictures().size(), screen_->getPrizeTable().size());
    for (size_t i = 0; i < screen_->getPrizeTable().size(); ++i) {
        const LOGIN_BONUS_INFO& row = screen_->getPrizeTable()[i];
        engine::Sprite* pic = screen_->getPrizePictures()[i];
        EXPECT_FLOAT_EQ(pic->getPositionX(), win.width / 2 + row.bposx) << row.id;
        EXPECT_FLOAT_EQ(pic->getPositionY(), win.height / 2 + row.bposy + pic->getContentSize().height / 2) << row.id;
        EXPECT_FLOAT_EQ(pic->getScaleX(), row.dir != 0 ? -1.0f : 1.0f) << row.id;
        const bool box = row.res_type == 2 || row.res_type == 3;
        EXPECT_EQ(pic->getChildrenCount(), box ? 0u : 1u) << row.id;
    }
    EXPECT_EQ(engine::AudioEngine::getInstance()->currentBackgroundMusic(), "DUV_QOV_RPG/MUSIC/huobanBG.mp3");
    EXPECT_EQ(movementOf(screen_->getCannon()), "chuxian");
    step(1.0f);
    EXPECT_EQ(movementOf(screen_->getCannon()), "daiji_1");
    EXPECT_TRUE(missing_.empty()) << missing_.front();
}

TEST_F(LoginBonusScreen, AFreeShotGoesFromBeginToIdleAndCreditsItsPrizesWhenFired) {
    setPurse(100, 5, 20);
    ASSERT_NE(enter(), nullptr);
    ASSERT_TRUE(tapNow(screen_->getBeginButton()));
    EXPECT_EQ(screen_->getPhase(), Phase::Aiming);
    EXPECT_EQ(movementOf(screen_->getCannon()), "daiji_2");
    EXPECT_FALSE(screen_->getBeginButton()->isVisible());
    EXPECT_FALSE(screen_->getButtonGlow()->isVisible());
    EXPECT_TRUE(screen_->getStopButton()->isEnabled());
    EXPECT_GE(screen_->getGaugePercentage(), 0.0f);
    EXPECT_LT(screen_->getGaugePercentage(), 27.7f);
    EXPECT_FALSE(screen_->getGauge()->isVisible());  // only once aimed
    ASSERT_TRUE(waitFor(Phase::Swinging));
    EXPECT_TRUE(screen_->getGauge()->isVisible());
    EXPECT_TRUE(screen_->getGaugeBackground()->isVisible());
    EXPECT_EQ(movementOf(screen_->getCannon()), "gundong");

    // The gauge swings by 180 x dt each frame, passes an end by one step and turns.
    screen_->setGaugePercentage(26.0f);
    step();
    EXPECT_FLOAT_EQ(screen_->getGaugePercentage(), 26.0f + 180.0f * kFrame);
    step();
    EXPECT_FLOAT_EQ(screen_->getGaugePercentage(), 26.0f + 180.0f * kFrame - 180.0f * kFrame);
    screen_->setGaugePercentage(1.0f);
    step();
    EXPECT_LT(screen_->getGaugePercentage(), 0.0f);
    step();
    EXPECT_FLOAT_EQ(screen_->getGaugePercentage(), 1.0f - 180.0f * kFrame + 180.0f * kFrame);

    takeSounds();
    screen_->setGaugePercentage(12.0f);
    ASSERT_TRUE(tapNow(screen_->getStopButton()));
    EXPECT_EQ(screen_->getPhase(), Phase::Firing);
    EXPECT_EQ(movementOf(screen_->getCannon()), "2_b");
    ASSERT_EQ(screen_->getDrawnPrizes().size(), 2u);
    const Sums won = sumsOf(screen_->getDrawnPrizes());
    // Credited and saved at once; the counters wait for the drops.
    EXPECT_EQ(game_pc.money, 100 + won.coins);
    EXPECT_EQ(game_pc.gold, 5 + won.premium);
    EXPECT_EQ(game_pc.tlz, 20 + won.stamina);
    EXPECT_EQ(firstInt("select money from user"), 100 + won.coins);
    EXPECT_EQ(firstInt("select tlz from user"), 20 + won.stamina);
    EXPECT_EQ(userSetting.lb_num, 1);
    EXPECT_EQ(firstInt("select lb_num from user_setting"), 1);
    EXPECT_EQ(screen_->getMoneyTarget(), 100);
    EXPECT_EQ(movementOf(screen_->getTryIcon(0)), "b");
    EXPECT_EQ(screen_->getTriesLabel()->getString(),
              Tool::getStringFormat("TODAY_LOGIN_BONUS_NED_GOLD", {UserLoginBonusNedGold}));
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"DUV_QOV_RPG/SE/lb_DaPao.mp3"}));
    EXPECT_FALSE(screen_->getStopButton()->isVisible());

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
    step(kFrame, 240);  // the counters roll to the balances
    EXPECT_EQ(screen_->getShownMoney(), game_pc.money);
    EXPECT_EQ(screen_->getShownGold(), game_pc.gold);
    EXPECT_EQ(screen_->getShownTLZ(), game_pc.tlz);
    EXPECT_EQ(screen_->getCoinLabel()->getString(), std::to_string(game_pc.money));
    EXPECT_TRUE(screen_->getMonkeys().empty());
    EXPECT_TRUE(missing_.empty()) << missing_.front();
}

TEST_F(LoginBonusScreen, TheGaugeWhereItStoppedDecidesOneTwoOrThreePrizes) {
    userSetting.monkey_num = 3;
    ASSERT_NE(enter(), nullptr);
    ASSERT_EQ(screen_->getFreeShots(), 3);
    const std::pair<float, size_t> cases[] = {{7.00f, 1}, {7.01f, 2}, {24.00f, 2}, {24.01f, 3}, {-0.5f, 1}, {28.0f, 3}};
    for (const auto& c : cases) {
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
    const float start = screen_->getGaugePercentage();
    ASSERT_TRUE(tapNow(screen_->getStopButton()));
    EXPECT_EQ(screen_->getDrawnPrizes().size(), static_cast<size_t>(LoginBonusRules::prizeCount(start)));
    ASSERT_TRUE(finishShot());
}

TEST_F(LoginBonusScreen, ThePrizesAreInTheReopenedDatabaseAfterLeavingDuringTheMonkeys) {
    setPurse(0, 0, 10);
    ASSERT_NE(enter(), nullptr);
    ASSERT_TRUE(fireAt(26.0f));
    const Sums won = sumsOf(screen_->getDrawnPrizes());
    ASSERT_TRUE(waitFor(Phase::Monkeys));
    ASSERT_TRUE(tapNow(screen_->getCloseButton()));
    for (int i = 0; i < 30 && Scene_Login_Bonus::getInstance(); ++i) step();
    ASSERT_EQ(Scene_Login_Bonus::getInstance(), nullptr);
    screen_ = nullptr;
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
    EXPECT_EQ(game_pc.gold, 100 - 10 + won.premium);
    EXPECT_EQ(firstInt("select gold from user"), 100 - 10 + won.premium);
    EXPECT_EQ(userSetting.lb_num, 1);  // a paid shot is not counted
    EXPECT_EQ(screen_->getGoldTarget(), 90);
    ASSERT_TRUE(finishShot());
    step(0.5f);
    for (UI_MsgBox* box : boxesOf(screen_)) EXPECT_FALSE(box->isVisible() && box->getKind() != 0) << box->getKind();

    // Later paid begins of the visit go straight to the price check.
    const int before = game_pc.gold;
    ASSERT_TRUE(fireAt(3.0f));
    EXPECT_EQ(game_pc.gold, before - 10 + sumsOf(screen_->getDrawnPrizes()).premium);
}

TEST_F(LoginBonusScreen, TooLittlePremiumOpensTheShortageAndChargesNothing) {
    struct Case {
        bool boughtPremiumBefore;
        bool offer;  // the quick top-up; else the not-enough box
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        if (c.boughtPremiumBefore) smallPremiumPurchase();
        userSetting.lb_num = 1;
        setPurse(0, 9, 10);
        ASSERT_NE(enter(), nullptr);
        ASSERT_TRUE(tapNow(screen_->getBeginButton()));  // the notice
        ASSERT_EQ(boxesOf(screen_).size(), 1u);
        ASSERT_TRUE(tap(boxesOf(screen_).back()->getOkItem()));
        step(0.3f);
        EXPECT_EQ(screen_->getPhase(), Phase::Idle);
        EXPECT_EQ(game_pc.gold, 9);
        if (c.offer) {
            ASSERT_NE(UI_LiBao::getInstance(), nullptr);
            EXPECT_EQ(UI_LiBao::getInstance()->getPayId(), 100);
            EXPECT_EQ(UI_LiBao::getInstance()->getParent(), screen_);
        } else {
            ASSERT_FALSE(boxesOf(screen_).empty());
            EXPECT_EQ(boxesOf(screen_).back()->getKind(), UI_MsgBox::KIND_NO_DATA);
            EXPECT_EQ(boxesOf(screen_).back()->getPayBackScene(), Scene_Login_Bonus::kSceneId);
        }
    }
}

TEST_F(LoginBonusScreen, AStopShortOfThePriceDoesNothingAndTheGaugeSwingsOn) {
    userSetting.lb_num = 1;
    setPurse(0, 10, 10);
    ASSERT_NE(enter(), nullptr);
    ASSERT_TRUE(tapNow(screen_->getBeginButton()));
    ASSERT_TRUE(tap(boxesOf(screen_).back()->getOkItem()));
    ASSERT_TRUE(waitFor(Phase::Swinging));
    game_pc.gold = 9;  // spent elsewhere meanwhile
    ASSERT_TRUE(tapNow(screen_->getStopButton()));
    EXPECT_EQ(screen_->getPhase(), Phase::Swinging);
    EXPECT_TRUE(screen_->isGaugeRunning());
    EXPECT_EQ(game_pc.gold, 9);
    EXPECT_TRUE(screen_->getDrawnPrizes().empty());
}

TEST_F(LoginBonusScreen, AStopWhoseWriteFailsChangesNothingAndTheScreenIsIdleAgain) {
    userSetting.lb_num = 1;
    setPurse(50, 100, 10);
    ASSERT_NE(enter(), nullptr);
    ASSERT_TRUE(tapNow(screen_->getBeginButton()));
    ASSERT_TRUE(tap(boxesOf(screen_).back()->getOkItem()));
    ASSERT_TRUE(waitFor(Phase::Swinging));
    ASSERT_TRUE(userDB->insertData(
        "create trigger refuse_user before update on user begin select raise(abort, 'disk full'); end"));
    screen_->setGaugePercentage(26.0f);
    ASSERT_TRUE(tapNow(screen_->getStopButton()));
    EXPECT_EQ(screen_->getPhase(), Phase::Idle);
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
    ASSERT_TRUE(userDB->insertData("drop trigger refuse_user"));
    ASSERT_TRUE(userDB->insertData(
        "create trigger refuse_setting before update on user_setting begin select raise(abort, 'disk full'); end"));
    userSetting.lb_num = 0;
    screen_->autoNetThreadCallBack(2, NetPayload());  // as after a new day
    ASSERT_TRUE(fireAt(26.0f));
    EXPECT_EQ(screen_->getPhase(), Phase::Idle);
    EXPECT_EQ(userSetting.lb_num, 0);
    EXPECT_EQ(firstInt("select lb_num from user_setting"), 0);
    EXPECT_EQ(game_pc.money, 50);
    EXPECT_EQ(firstInt("select money from user"), 50);
}

} // namespace
} // namespace shoptest
