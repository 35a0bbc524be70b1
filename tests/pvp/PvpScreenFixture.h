#pragma once
// The PVP battle screen against the local game server: three owned heroes
// at level 1 with their attack formation, the screen entered and left, an
// opponent put on offer, the challenge through the curtain, the fight to its
// end and the result; nodes found by name.
#include "ModeFixture.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scheduler.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "fight/FighterCodes.h"
#include "net/NetActTable.h"
#include "pvp/FightDoor_PVP.h"
#include "pvp/FightNPC_PVP.h"
#include "pvp/UI_Loading_PVP.h"
#include "pvp/UI_PVP.h"
#include "pvp/UI_PVP_Ready.h"
#include "pvp/UI_PVP_Result.h"

namespace pvptest {

// An opponent hero of a type at a level on a grid site (0-8 of its half).
inline PVP_FIGHT_NPC_INFO opponentHero(int type, int site, int level) {
    PVP_FIGHT_NPC_INFO h;
    h.npc = Game_Unpack::getNPCInfo(type);
    Game_Unpack::initFightNPCInfoPro(h);
    h.siteId = site;
    h.hp_lvl = h.atk_lvl = h.def_lvl = h.tx_lvl = level;
    Game_Unpack::unpackPVPFightNPCPro(h);
    return h;
}

class PvpScreenFixture : public modetest::ModeFixture {
protected:
    void SetUp() override {
        ModeFixture::SetUp();
        // Three owned heroes at level 1: a melee monkey, an archer and the smith.
        userDB->updateData("delete from my_fight_npc");
        for (int id : {1, 4, 3})
            userDB->updateData("insert into my_fight_npc(id,star,hp_lvl,atk_lvl,def_lvl,tx_lvl) values(" +
                               std::to_string(id) + ",1,1,1,1,1)");
        pvpSetting.pvp_atk_f_n_list = "1,4|4,3|3,5";
        pvpSetting.num = 5;
        pvpSetting.exc = 1;
    }
    void TearDown() override {
        if (screen_) screen_->removeFromParentAndCleanup(true);
        screen_ = nullptr;
        step();
        ModeFixture::TearDown();
    }

    // The screen made and shown (the next entry of the mode).
    UI_PVP* enter() {
        screen_ = UI_PVP::create();
        EXPECT_NE(screen_, nullptr);
        if (screen_) scene_->addChild(screen_);
        step();
        return screen_;
    }
    void leave() {
        screen_->removeFromParentAndCleanup(true);
        screen_ = nullptr;
        step();
    }
    // One opponent on offer with these heroes.
    static void offer(std::vector<PVP_FIGHT_NPC_INFO> heroes) {
        PVP_USER_INFO o;
        o.uid = 30001;
        o.name = "Nezha";
        o.pm = 100;
        o.cList = std::move(heroes);
        pvpPageInfo.rank = 120;
        pvpPageInfo.name = "Wukong";
        pvpPageInfo.userList = {o};
    }
    static engine::Node* named(engine::Node* root, const std::string& name) {
        if (!root) return nullptr;
        if (root->getName() == name) return root;
        for (engine::Node* child : root->getChildren()) {
            if (engine::Node* found = named(child, name)) return found;
        }
        return nullptr;
    }
    // The challenge, then the curtain, the walk-in and the banner: true when
    // the fight runs.
    ::testing::AssertionResult challenge() {
        if (!tap(named(screen_->pvpReady, "pvp_menu_tz"))) return ::testing::AssertionFailure() << "no challenge";
        if (!pumpUntil([&] { return screen_->gameState == BattleState::kFighting; }, 1200))
            return ::testing::AssertionFailure() << "the fight did not start";
        return ::testing::AssertionSuccess();
    }
    // The gates stand whatever their teams: the teams decide the fight.
    void strongGates() {
        for (FightDoor_PVP* gate : {screen_->myDoor, screen_->enDoor}) gate->showDoor(10000000, 0);
    }
    // The curtain's cycle is over: its doors are open and touches reach the screen.
    ::testing::AssertionResult curtainOpen() {
        if (pumpUntil([&] { return screen_->loadingLayer->touchListener == nullptr; }, 300))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the curtain stayed";
    }
    ::testing::AssertionResult fightEnds(int limit = 150 * 60 + 120) {
        for (int i = 0; i < limit && screen_->gameState != BattleState::kOver; ++i) step();
        if (screen_->gameState != BattleState::kOver) return ::testing::AssertionFailure() << "the fight did not end";
        return ::testing::AssertionSuccess();
    }
    // The report's arrival opens the result.
    ::testing::AssertionResult resultShown() {
        if (!pumpUntil([&] { return screen_->resultLayer->isVisible(); }, 600))
            return ::testing::AssertionFailure() << "no result layer";
        return ::testing::AssertionSuccess();
    }
    std::vector<gameserver::ServerRequest> reports() const { return server_->requestsOf(NetAct::kPvpResult); }
    static float timeScale() { return engine::Director::getInstance()->getScheduler()->getTimeScale(); }

    UI_PVP* screen_ = nullptr;
};

} // namespace pvptest
