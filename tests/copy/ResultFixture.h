#pragma once
// A battle on fixture stage 99 ended by the test, for the result: its drop
// columns and two enemy rules (one of the enemy-count achievement's type on
// all three lanes), the stage opened in the user database, the next stage
// 100, and readers of the user database through a connection of their own
// (what a reopened file holds).
#include "../fight/FightFixture.h"

#include <sstream>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Director.h"
#include "engine/Label.h"

#include "copy/UI_Copy_Result.h"
#include "copy/UI_Copy_TopLayer.h"
#include "data/DBTool.h"
#include "GameDataEnv.h"

namespace resulttest {

// The fixture stage's variables.
struct Stage {
    int gtype = 0;
    int maxStar = 3;
    int dGold = 10, dGoldNum = 7, dArm = 40;
    std::string armList = "1,25|21,25|41,20|51,20";
    long seed = 7;
    std::vector<std::string> userSql;
    // Spawn rules of the stage's one wave in place of the two that never fall due.
    std::vector<std::string> rules;
};

class ResultTest : public fighttest::FightTest {
protected:

    static testsupport::BattleHarness::Options options(const Stage& s) {
        testsupport::BattleHarness::Options o;
        o.seed = s.seed;
        std::ostringstream ck;
        ck << "insert into ck(id,map_id,name,max_star,em_n_lvl,nl_base,door_num,max_d_money,gtype,next_ck,"
           << "d_money_num,d_gold,d_gold_num,d_arm,d_arm_list,kd_money_num,kd_gold,kd_gold_num,kd_arm,kd_arm_list) "
           << "values(99,1,'fixture'," << s.maxStar << ",1,1.0,1000,100," << s.gtype << ",100,240," << s.dGold << ","
           << s.dGoldNum << "," << s.dArm << ",'" << s.armList << "',360,15,13,48,'2,25|22,25|42,20|52,20')";
        o.gameSql = {ck.str(),
                     "insert into ck(id,map_id,name,max_star,em_n_lvl,nl_base,door_num,max_d_money) "
                     "values(100,1,'next',3,1,1.0,1000,100)",
                     "insert into ck_p(id,ck_id,lvl,sp_num,type) values(991,99,1,0,0)",
                     "insert into ck_p_npc(id,pid,type,npcid,siteId,em_time,em_interval,num) "
                     "values(9911,991,0,573,7,100000000,1000,2)",
                     "insert into ck_p_npc(id,pid,type,npcid,siteId,em_time,em_interval,num) "
                     "values(9912,991,0,577,3,100000000,1000,0)"};
        if (!s.rules.empty()) {
            o.gameSql.resize(3);
            for (const std::string& rule : s.rules) o.gameSql.push_back(rule);
        }
        o.userSql = s.userSql;
        o.userSql.push_back("insert or replace into user_ck(id,star,state,kstar,kstate) values(99,0,1,0,-1)");
        return o;
    }

    void startResult(const Stage& s = Stage()) {
        start(options(s));
        if (::testing::Test::HasFatalFailure()) return;
        // Enough stamina for a stage unless a test takes it.
        if (Game_Unpack::getTLZ() < 20) Game_Unpack::addTLZ(20, true, true);
    }

    // Heroes on their sites, the fight begun.
    void field(const std::vector<std::pair<int, int>>& heroes) {
        for (const auto& h : heroes) hero(h.first, h.second);
        ASSERT_TRUE(startFight());
    }

    UI_Copy_Result* result() const { return screen->copyResult; }

    // Ends the battle and runs frames until the result has its outcome.
    ::testing::AssertionResult endBattle(bool win) {
        screen->fightOver(win);
        return harness->waitFor([this] { return result()->hasResult; }, 200, "the result's outcome");
    }
    ::testing::AssertionResult waitPrompt(int limit = 60 * 20) {
        return harness->waitFor([this] { return result()->isTouchContinue; }, limit, "the prompt to tap on");
    }

    // The result's armature `arm` made anew from the animation `name` (a
    // changed copy), in the same place with the same handler.
    void replaceArm(engine::Armature*& arm, const std::string& name, engine::Node*,
                    engine::ArmatureAnimation::MovementCallback handler) {
        ASSERT_NE(arm, nullptr);
        engine::Armature* next = engine::Armature::create(name);
        ASSERT_NE(next, nullptr) << name;
        next->setPosition(arm->getPosition());
        next->setVisible(false);
        next->getAnimation()->setMovementEventCallFunc(std::move(handler));
        arm->getParent()->addChild(next, arm->getLocalZOrder());
        arm->removeFromParent();
        arm = next;
    }
    unsigned long frameNow() const { return engine::Director::getInstance()->getTotalFrames(); }

    // ---- the user database as a new connection reads it
    static std::vector<Game_Result_Data> read(const std::string& sql) {
        DBTool* reader = new DBTool();
        reader->initDB(DB_USER);
        std::vector<Game_Result_Data> rows = testsupport::GameDataEnv::rows(reader, sql);
        testsupport::GameDataEnv::closeDatabase(reader);
        return rows;
    }
    static std::string value(const std::string& sql) {
        const std::vector<Game_Result_Data> rows = read(sql);
        return rows.empty() ? std::string("<none>") : rows.front().value(0);
    }
    static int number(const std::string& sql) { return std::atoi(value(sql).c_str()); }

    // Everything a result writes, in one line.
    static std::string savedState() {
        std::string line;
        for (const char* sql : {"select money||','||gold||','||tlz from user",
                                "select f_n_list||','||touch_ck_id from user_setting",
                                "select ifnull(group_concat(id||':'||star||':'||state||':'||kstate),'') from "
                                "(select * from user_ck order by id)",
                                "select count(*) from my_atk_npc_logs",
                                "select ifnull(group_concat(id||':'||num),'') from (select * from user_ach order by id)",
                                "select count(*) from user_goods"})
            line += value(sql) + " | ";
        return line;
    }
    // The same from memory.
    static std::string memoryState() {
        std::string line = std::to_string(game_pc.money) + "," + std::to_string(game_pc.gold) + "," +
                           std::to_string(game_pc.tlz) + " | " + userSetting.f_n_list + "," +
                           std::to_string(userSetting.touch_ck_id) + " | ";
        std::vector<USER_CK_INFO> stages(game_pc.userCKList.begin(), game_pc.userCKList.end());
        std::sort(stages.begin(), stages.end(), [](const USER_CK_INFO& a, const USER_CK_INFO& b) { return a.id < b.id; });
        std::string ck;
        for (const USER_CK_INFO& r : stages)
            ck += (ck.empty() ? "" : ",") + std::to_string(r.id) + ":" + std::to_string(r.star) + ":" +
                  std::to_string(r.state) + ":" + std::to_string(r.kstate);
        line += ck + " | " + std::to_string(userFightEMLogList.size()) + " | ";
        std::vector<const USER_ACH_INFO*> ach;
        for (const USER_ACH_INFO& a : userAchInfoList) ach.push_back(&a);
        std::sort(ach.begin(), ach.end(), [](const USER_ACH_INFO* a, const USER_ACH_INFO* b) { return a->id < b->id; });
        std::string achText;
        for (const USER_ACH_INFO* a : ach)
            achText += (achText.empty() ? "" : ",") + std::to_string(a->id) + ":" + std::to_string(a->num);
        return line + achText + " | " + std::to_string(userGoodsList.size()) + " | ";
    }
};

} // namespace resulttest
