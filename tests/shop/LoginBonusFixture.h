#pragma once
// The shop suite's set-up with the login-bonus screen: entering it the way
// the hub's act-1072 listener does (through the transition scene), playing a
// shot by touches, and a record of every animation or movement asked for
// that the package lacks.
#include "ShopFixture.h"

#include <string>
#include <vector>

#include "engine/ArmatureDataManager.h"
#include "engine/ProgressTimer.h"
#include "scene/SceneIds.h"
#include "shop/LBMonkey.h"
#include "shop/Scene_Login_Bonus.h"
#include "data/LoginBonusRules.h"
#include "shop/UI_7D.h"

namespace shoptest {

using Phase = Scene_Login_Bonus::Phase;

class LoginBonusFixture : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        engine::ArmatureAnimation::setMissingMovementHandler(
            [this](const std::string& a, const std::string& m) { missing_.push_back(a + "/" + m); });
        engine::Armature::setMissingDataHandler([this](const std::string& name) { missing_.push_back(name); });
    }

    void TearDown() override {
        engine::ArmatureAnimation::setMissingMovementHandler(nullptr);
        engine::Armature::setMissingDataHandler(nullptr);
        ShopFixture::TearDown();
    }

    // The screen as the transition scene builds id 20, idle once the cannon
    // has appeared; null when it did not come.
    Scene_Login_Bonus* enter() {
        engine::Scene* transition = Scene_Loading::scene(SceneId::kLoginBonus, 0, 0);
        if (!transition) return nullptr;
        Scene_Login_Bonus* before = Scene_Login_Bonus::getInstance();
        engine::Director::getInstance()->replaceScene(transition);
        for (int i = 0; i < 30; ++i) {
            Scene_Login_Bonus* now = Scene_Login_Bonus::getInstance();
            if (now && now != before && engine::Director::getInstance()->getRunningScene() == now->getParent()) break;
            step();
        }
        step(kFrame, 3);  // the screen's start, 0.01 s after it is built
        screen_ = Scene_Login_Bonus::getInstance();
        return screen_;
    }

    // A tap on the centre of a node as it stands now (no frame runs).
    static bool tapNow(const engine::Node* node) {
        if (!node) return false;
        const engine::Size size = node->getContentSize();
        const engine::Vec2 centre = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        testsupport::PlayDriver finger;
        return finger.tap(testsupport::Where(centre)) && finger.lastPressClaimed();
    }

    // Frames until the screen is in the phase (at most `limit`).
    bool waitFor(Phase phase, int limit = 1200) {
        for (int i = 0; i < limit; ++i) {
            if (screen_->getPhase() == phase) return true;
            step();
        }
        return screen_->getPhase() == phase;
    }

    // Begin, wait for the swing, stop with the gauge at `percent`; true once fired.
    bool fireAt(float percent) {
        if (!tapNow(screen_->getBeginButton()) || !waitFor(Phase::Swinging)) return false;
        screen_->setGaugePercentage(percent);
        if (!tapNow(screen_->getStopButton())) return false;
        return screen_->getPhase() != Phase::Swinging;
    }

    // Frames until the shot is over and its drops have landed.
    bool finishShot(int limit = 2400) {
        for (int i = 0; i < limit; ++i) {
            if (screen_->getPhase() == Phase::Idle && screen_->getPendingDrops() == 0 &&
                screen_->getFlyingDrops() == 0)
                return true;
            step();
        }
        return false;
    }

    static std::string movementOf(engine::Armature* arm) {
        return arm ? arm->getAnimation()->getCurrentMovementID() : std::string("<none>");
    }

    // The prize table as one test wants it.
    void setPrizeTable(const std::vector<std::string>& rows) {
        ASSERT_TRUE(testsupport::GameDataEnv::exec(gameDB, "delete from login_bonus"));
        for (const std::string& row : rows) {
            ASSERT_TRUE(testsupport::GameDataEnv::exec(
                gameDB, "insert into login_bonus(id,posx,posy,bposx,bposy,dir,tb_sc,rand,bonus_list,res_type) "
                        "values(" + row + ")"));
        }
    }

    void setPurse(int money, int gold, int tlz) {
        game_pc.money = money;
        game_pc.gold = gold;
        game_pc.tlz = tlz;
        ASSERT_TRUE(Game_Unpack::tbUserData());
    }

    // A restart's view of the user database.
    void reopenUserDB() {
        testsupport::GameDataEnv::closeDatabase(userDB);
        userDB = new DBTool();
        userDB->initDB("USER.db");
    }

    Scene_Login_Bonus* screen_ = nullptr;
    std::vector<std::string> missing_;
};

} // namespace shoptest
