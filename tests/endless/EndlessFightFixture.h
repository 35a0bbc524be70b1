#pragma once
// The endless scene over the built assets against the local game server:
// a player who has cleared the fixture stage 98 (its four endless waves are
// the whole pool), owns heroes 3, 4 and 5 and has a run in progress at
// fight 1 with those waves as its phases; the scene with its endless screen
// and the ready screen over it. Helpers tap the way a player does and wait
// for the fight's steps and read the user database.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

#include "GameServer.h"
#include "PlausibleReplies.h"
#include "PlayDriver.h"
#include "StageSession.h"
#include "TestSupport.h"

#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/GameSettings.h"
#include "endless/UI_WJ.h"
#include "net/CurlHttp.h"
#include "scene/Scene_WJ.h"

namespace endlesstest {

using testsupport::StageSession;

// The fixture stage's waves: three openings and a closing one.
constexpr const char* kPlist = "981|982|983|984";
constexpr int kStageLevel = 3;

class EndlessFightFixture : public ::testing::Test {
protected:
    // The run as the player left it, and the stored team.
    virtual std::string wujinRow() const {
        return "insert into user_wujin(time,f_n_list,num,max_fen,dmax_fen,p_fen,p_num,plist) "
               "values(20231114,'3,5|4,3|5,4',2,700,500,400,1,'" + std::string(kPlist) + "')";
    }
    virtual int heroLevel() const { return 20; }
    // More rows of the player's progress.
    virtual std::vector<std::string> extraUserSql() const { return {}; }

    void SetUp() override {
        StageSession::Options options;
        options.world = false;
        options.gameSql = fixtureWaves();
        const std::string level = std::to_string(heroLevel());
        options.userSql = {
            "insert or replace into user_ck(id,star,state,kstar,kstate) values(98,3,2,0,-1)",
            "insert or replace into my_fight_npc(id,star,hp_lvl,atk_lvl,def_lvl,tx_lvl) values(3,3," + level + "," +
                level + "," + level + "," + level + ")",
            "insert or replace into my_fight_npc(id,star,hp_lvl,atk_lvl,def_lvl,tx_lvl) values(4,3," + level + "," +
                level + "," + level + "," + level + ")",
            "insert or replace into my_fight_npc(id,star,hp_lvl,atk_lvl,def_lvl,tx_lvl) values(5,3," + level + "," +
                level + "," + level + "," + level + ")",
            "delete from user_wujin",
            wujinRow(),
        };
        for (const std::string& sql : extraUserSql()) options.userSql.push_back(sql);
        session_.reset(new StageSession(dir_.path(), options, [](const std::string& p) { ADD_FAILURE() << p; }));
        server_.reset(new gameserver::GameServer(GameSettings::getInstance()->getString("signSalt")));
        ASSERT_TRUE(gameserver::PlausibleReplies::install(*server_, gameserver::PlausibleReplies::defaultFolder()));
        ASSERT_TRUE(server_->start());
        CurlHttp::setServerBaseURL(server_->baseUrl());
        enterScene();
    }
    void TearDown() override {
        const std::string left = session_->tearDown();
        EXPECT_TRUE(left.empty()) << left;
        if (server_) server_->stop();
    }

    static std::vector<std::string> fixtureWaves() {
        return {
            "insert into ck(id,map_id,name,max_star,em_n_lvl,nl_base,door_num,max_d_money) "
            "values(98,1,'endless fixture',3," + std::to_string(kStageLevel) + ",1.0,1000,100)",
            "insert into ck_p(id,ck_id,lvl,sp_num,type) values(981,98,1,-1,2),(982,98,2,0,2),(983,98,3,0,2),"
            "(984,98,4,0,1)",
            "insert into ck_p_npc(id,pid,type,npcid,isBoss,isElite,siteId,em_time,em_interval,num) values"
            "(9811,981,0,573,0,0,2,300,800,2),"
            "(9821,982,0,573,0,0,5,200,0,1),"
            "(9831,983,1,0,0,0,0,0,500,1),(9832,983,0,577,0,1,1,600,0,1),"
            "(9841,984,0,577,1,0,2,0,0,1)",
        };
    }

    // The endless scene, new, as the world hub opens it.
    void enterScene() {
        engine::Scene* scene = Scene_WJ::createSceneWJ();
        ASSERT_NE(scene, nullptr);
        engine::Director::getInstance()->replaceScene(scene);
        frames(2);
        ASSERT_NE(screen(), nullptr);
    }

    static UI_WJ* screen() { return UI_WJ::getInstance(); }
    // The first column of the first row of a user-database query.
    static int firstInt(const std::string& sql) {
        std::vector<Game_Result_Data> rows;
        userDB->getDataInfo(sql, rows);
        return rows.empty() ? -1 : std::atoi(rows.front().value(0).c_str());
    }
    static std::string firstText(const std::string& sql) {
        std::vector<Game_Result_Data> rows;
        userDB->getDataInfo(sql, rows);
        return rows.empty() ? "<none>" : rows.front().value(0);
    }
    void frames(int n) { session_->frames(n); }
    ::testing::AssertionResult waitFor(const std::function<bool()>& done, int limit, const char* what) {
        for (int i = 0; i <= limit; ++i) {
            if (done()) return ::testing::AssertionSuccess();
            frames(1);
            // Replies take wall time to arrive.
            if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return ::testing::AssertionFailure() << "waited " << limit << " frames for " << what << "\n"
                                             << session_->dump();
    }
    static float timeScale() { return engine::Director::getInstance()->getScheduler()->getTimeScale(); }

    // The ready screen's continue: through the curtain to the walk-in, then
    // the fight.
    ::testing::AssertionResult continueRun() {
        testsupport::PlayDriver finger;
        const auto tapped = finger.tap("name=wj_menu_jxzd");
        if (!tapped) return tapped;
        return waitFor([] { return screen() && screen()->gameState == BattleState::kFighting; }, 1200,
                       "the fight to start");
    }
    // Frames until the fight's result is shown or the run has gone back.
    ::testing::AssertionResult fightToResult() {
        return waitFor([] { return screen()->gameState == BattleState::kOver; }, 60 * 240, "the fight's end");
    }

    testsupport::TempDir dir_;
    std::unique_ptr<StageSession> session_;
    std::unique_ptr<gameserver::GameServer> server_;
};

} // namespace endlesstest
