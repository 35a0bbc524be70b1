// Campaign progress: stage clears, next-stage and hard-mode opening, chapter
// activation, the team-level check, the codex and the start-up repair.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "StartTestEnv.h"

namespace {

using startenv::query;
using startenv::scalar;
using Rows = std::vector<std::vector<std::string>>;

// Stages 1 -> 2 -> 3 (end of the line), all in chapter 1, with an open user
// database from the package template and no progress rows.
class Progress : public startenv::StartEnv {
protected:
    // The file must exist before it is opened, and the rows of the template are removed before a
    // test adds its own. The stage list is built by hand, so the tests do not depend on the game's
    // stage data.
    void SetUp() override {
        StartEnv::SetUp();
        ASSERT_TRUE(Game_Unpack::checkDBFileExist(DB_USER, false));
        Game_Unpack::openDB();
        Game_Unpack::initSystemData();
        userDB->updateData("delete from user_ck");
        userDB->updateData("delete from user_map");
        ckInfoList.clear();
        for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
            CK_INFO stage;
            stage.id = id;
            stage.map_id = 1;
            // Stage 11 is the last and gets 0, which means that no stage follows.
            stage.next_ck = id < 11 ? id + 1 : 0;
            ckInfoList.push_back(stage);
        }
        // Index 2 is stage 3, since the ids start at 1. This splits the list into two lines, 1 to
        // 3 and 4 to 11.
        ckInfoList[2].next_ck = 0;  // stage 3 ends its line
        // Makes sure that user_setting has its row, which the saved touch_ck_id and touch_kck_id
        // need.
        Game_Unpack::unpackUserSetting();
    }

    // Puts the same record into memory and into the table, since a clear changes both and the
    // tests check both. In state and kstate, 0 is newly opened, 1 is open and 2 is cleared; kstate
    // -1 means that hard mode is still closed.
    void have(USER_CK_INFO r) {
        game_pc.userCKList.push_back(r);
        userDB->insertData("insert into user_ck(id,star,state,kstar,kstate) values(" +
                           std::to_string(r.id) + "," + std::to_string(r.star) + "," +
                           std::to_string(r.state) + "," + std::to_string(r.kstar) + "," +
                           std::to_string(r.kstate) + ")");
    }
    CK_INFO* stage(int id) { return Game_Unpack::getCKInfo(id); }
    Rows stored() { return query(userDB, "select id,star,state,kstar,kstate from user_ck order by id"); }
    // Same field order as stored(), so that memory and file can be compared with the same numbers.
    static std::vector<int> ids(const USER_CK_INFO& r) {
        return {r.id, r.star, r.state, r.kstar, r.kstate};
    }
};

TEST_F(Progress, FirstNormalClearOpensHardModeAndTheNextStage) {
    have({1, 0, 1, 0, -1});
    // The stars are set in memory only. The 3 found in the table below shows that the clear saves
    // them along with the state.
    Game_Unpack::getUserCKInfo(1)->star = 3;  // the result screen records the stars first
    EXPECT_EQ(Game_Unpack::updateUserCKEnd(stage(1), false), 0);
    EXPECT_EQ(ids(*Game_Unpack::getUserCKInfo(1)), (std::vector<int>{1, 3, 2, 0, 0}));
    ASSERT_NE(Game_Unpack::getUserCKInfo(2), nullptr);
    // The next stage starts with its hard mode closed.
    EXPECT_EQ(ids(*Game_Unpack::getUserCKInfo(2)), (std::vector<int>{2, 0, 0, 0, -1}));
    EXPECT_EQ(userSetting.touch_ck_id, 2);
    EXPECT_EQ(stored(), (Rows{{"1", "3", "2", "0", "0"}, {"2", "0", "0", "0", "-1"}}));
    EXPECT_EQ(scalar(userDB, "select touch_ck_id from user_setting"), "2");
}

TEST_F(Progress, NormalClearKeepsHardModeClosedWhileItIsOpenElsewhere) {
    // The kstate of 1 means that stage 1 is open in hard mode, so clearing stage 2 leaves its
    // kstate at -1. Stage 3 opens in normal mode all the same.
    have({1, 3, 2, 0, 1});
    have({2, 0, 1, 0, -1});
    Game_Unpack::updateUserCKEnd(stage(2), false);
    EXPECT_EQ(Game_Unpack::getUserCKInfo(2)->kstate, -1);
    EXPECT_EQ(Game_Unpack::getUserCKInfo(3)->state, 0);
}

TEST_F(Progress, NormalClearReopensAHardModeClearedBeforeWhenNoneIsOpen) {
    // Both records have kstate 2, so no hard mode is open. The clear then sets stage 2 back from 2
    // to 0 and keeps its 3 hard-mode stars.
    have({1, 3, 2, 2, 2});
    have({2, 0, 1, 3, 2});  // hard mode of stage 2 was cleared before its normal mode
    Game_Unpack::updateUserCKEnd(stage(2), false);
    EXPECT_EQ(ids(*Game_Unpack::getUserCKInfo(2)), (std::vector<int>{2, 0, 2, 3, 0}));
    EXPECT_EQ(stored()[1], (std::vector<std::string>{"2", "0", "2", "3", "0"}));
}

TEST_F(Progress, NormalClearKeepsAClearedHardModeWhileAnotherIsOpen) {
    // Here stage 1 is open in hard mode, so stage 2 keeps its kstate of 2.
    have({1, 3, 2, 0, 1});
    have({2, 0, 1, 3, 2});
    Game_Unpack::updateUserCKEnd(stage(2), false);
    EXPECT_EQ(ids(*Game_Unpack::getUserCKInfo(2)), (std::vector<int>{2, 0, 2, 3, 2}));
}

TEST_F(Progress, HardClearOpensTheNextStagesHardModeOnlyWhenItWasReached) {
    have({1, 3, 2, 0, 1});
    // This record is what counts as reached: stage 2 need not be cleared in normal mode for its
    // kstate to go from -1 to 0.
    have({2, 0, 1, 0, -1});
    Game_Unpack::updateUserCKEnd(stage(1), true);
    EXPECT_EQ(Game_Unpack::getUserCKInfo(1)->kstate, 2);
    EXPECT_EQ(Game_Unpack::getUserCKInfo(2)->kstate, 0);
    EXPECT_EQ(userSetting.touch_kck_id, 2);
    EXPECT_EQ(scalar(userDB, "select touch_kck_id from user_setting"), "2");

    // Stage 2 cleared in hard mode while stage 3 has no record: nothing opens.
    Game_Unpack::updateUserCKEnd(stage(2), true);
    EXPECT_EQ(Game_Unpack::getUserCKInfo(3), nullptr);
    EXPECT_EQ(userSetting.touch_kck_id, 2);
}

TEST_F(Progress, TheEndOfTheLineOpensNothing) {
    have({3, 0, 1, 0, -1});
    // Set to a known value, so that a clear which wrongly moved the marker to next_ck, here 0,
    // would show.
    userSetting.touch_ck_id = 3;
    Game_Unpack::updateUserCKEnd(stage(3), false);
    EXPECT_EQ(game_pc.userCKList.size(), 1u);
    EXPECT_EQ(userSetting.touch_ck_id, 3);
}

TEST_F(Progress, AClearOfAStageWithoutRecordStillOpensTheNext) {
    // No record is made up for stage 4 itself; the clear goes straight to its next_ck of 5.
    Game_Unpack::updateUserCKEnd(stage(4), false);
    ASSERT_NE(Game_Unpack::getUserCKInfo(5), nullptr);
    EXPECT_EQ(Game_Unpack::getUserCKInfo(4), nullptr);
}

// A clear tells whether its writes held: nothing to write holds, a record
// the file lost or a refused insert does not.
TEST_F(Progress, AClearTellsWhetherItsWritesHeld) {
    have({3, 0, 1, 0, -1});
    EXPECT_TRUE(Game_Unpack::saveUserCKEnd(stage(3), false)) << "the end of the line";
    EXPECT_TRUE(Game_Unpack::saveUserCKEnd(stage(3), true)) << "no next stage in hard mode";

    have({1, 0, 1, 0, -1});
    // The row goes while the record stays in memory, so the update matches no row. That must count
    // as a failure although the statement itself is valid.
    userDB->updateData("delete from user_ck where id=1");
    EXPECT_FALSE(Game_Unpack::saveUserCKEnd(stage(1), false)) << "the record's row is gone";

    have({4, 0, 1, 0, -1});
    // raise(abort) makes the insert fail with an error. The trigger leaves updates alone, so stage
    // 4's own row can still be saved and the refused row of stage 5 decides the result.
    userDB->updateData("create trigger refuse before insert on user_ck begin select raise(abort,'no'); end");
    EXPECT_FALSE(Game_Unpack::saveUserCKEnd(stage(4), false)) << "the next stage's row is refused";
    // The trigger has to go before the last case, which inserts stage 7.
    userDB->updateData("drop trigger refuse");

    have({6, 0, 1, 0, -1});
    EXPECT_TRUE(Game_Unpack::saveUserCKEnd(stage(6), false));
    EXPECT_EQ(scalar(userDB, "select state from user_ck where id=7"), "0");
}

TEST_F(Progress, CurrentStageIsTheFirstOpenElseTheHighestCleared) {
    // Only 1 counts as open here. In the second case stage 4 has state 0 and is passed over, so
    // the highest cleared stage, 2, is the answer. In the third case stages 3 and 1 are both open
    // and 3 comes first in the list. The first case shows that the highest id wins and not the
    // last. No match gives 0.
    struct {
        std::vector<USER_CK_INFO> records;
        int normal;
        int hard;
    } cases[] = {
        {{{1, 0, 2, 0, -1}, {5, 0, 2, 0, -1}, {3, 0, 2, 0, -1}}, 5, 0},
        {{{4, 0, 0, 0, -1}, {2, 0, 2, 0, 2}}, 2, 2},
        {{{2, 0, 2, 0, 1}, {3, 0, 1, 0, 0}, {1, 0, 1, 0, 2}}, 3, 2},
        {{}, 0, 0},
    };
    for (const auto& c : cases) {
        game_pc.userCKList.assign(c.records.begin(), c.records.end());
        EXPECT_EQ(Game_Unpack::getCurrentCKid(), c.normal);
        EXPECT_EQ(Game_Unpack::getCurrentHardCKid(), c.hard);
    }
}

FIGHT_NPC_INFO hero(int hp, int atk, int def, int tx) {
    FIGHT_NPC_INFO f;
    f.hp_lvl = hp;
    f.atk_lvl = atk;
    f.def_lvl = def;
    f.tx_lvl = tx;
    return f;
}

TEST_F(Progress, TeamLevelSumsTheBestCappedTierCounts) {
    CK_INFO s;
    // Every ten levels make one tier, and the first argument caps the tiers of each value. With a
    // cap of 2, 25 gives 2, 31 gives 3 cut to 2, 9 gives 0 and 40 gives 4 cut to 2, which is 6;
    // the second hero adds 4. A need of 10 is met and one of 11 is not.
    std::vector<FIGHT_NPC_INFO> two = {hero(25, 31, 9, 40), hero(10, 10, 10, 10)};
    userSetting.u_in_f_n = 0;
    s.tz_ned_lvl_num = 10;
    EXPECT_TRUE(Game_Unpack::checkTZCkInfoNedLvl(2, &s, two));  // 6 + 4
    s.tz_ned_lvl_num = 11;
    EXPECT_FALSE(Game_Unpack::checkTZCkInfoNedLvl(2, &s, two));

    // Five heroes of 4, 8, 12, 16 and 20 tiers: four count until the extra slot opens.
    std::vector<FIGHT_NPC_INFO> five = {hero(10, 10, 10, 10), hero(20, 20, 20, 20),
                                        hero(50, 50, 50, 50), hero(30, 30, 30, 30),
                                        hero(40, 40, 40, 40)};
    s.tz_ned_lvl_num = 60;
    EXPECT_FALSE(Game_Unpack::checkTZCkInfoNedLvl(5, &s, five));  // 20+16+12+8 = 56
    userSetting.u_in_f_n = 1;
    EXPECT_TRUE(Game_Unpack::checkTZCkInfoNedLvl(5, &s, five));   // + 4 = 60
    std::vector<FIGHT_NPC_INFO> none;
    s.tz_ned_lvl_num = 0;
    // An empty team sums to 0, which meets a need of 0.
    EXPECT_TRUE(Game_Unpack::checkTZCkInfoNedLvl(5, &s, none));
}

TEST_F(Progress, ActivatingAChapterDemotesTheFormerNewest) {
    game_pc.userMapList.clear();
    // Chapter 2 is the newest with state 1, chapter 1 an older one with state 2. Both go into the
    // table and into memory, because both are checked below.
    for (auto c : {USER_MAP_INFO{1, 2}, USER_MAP_INFO{2, 1}}) {
        userDB->insertData("insert into user_map(id,state) values(" + std::to_string(c.id) + "," +
                           std::to_string(c.state) + ")");
        game_pc.userMapList.push_back(c);
    }
    Game_Unpack::insertUserMap(3);
    // A new chapter starts at 0; userMapJH is what activates it.
    EXPECT_EQ(Game_Unpack::getUserMapInfo(3)->state, 0);
    // Giving chapter 3 state 1 moves chapter 2 from 1 to 2, so one chapter at a time holds state
    // 1. Chapter 1 stays at 2.
    Game_Unpack::userMapJH(3, 1);
    EXPECT_EQ(query(userDB, "select id,state from user_map order by id"),
              (Rows{{"1", "2"}, {"2", "2"}, {"3", "1"}}));
    std::vector<int> states;
    for (const auto& c : game_pc.userMapList) states.push_back(c.state);
    EXPECT_EQ(states, (std::vector<int>{2, 2, 1}));
}

TEST_F(Progress, CodexAddsOnlyTypesNotMetBefore) {
    // Known in memory but not in the table, so a second entry for 573 would show up as a row.
    userFightEMLogList[573] = true;
    // The key decides and not the value: 577 is logged although its value is false.
    std::map<int, bool> met = {{577, false}, {573, true}, {584, true}};
    Game_Unpack::insertEMNPCLogs(met);
    EXPECT_EQ(query(userDB, "select npcid from my_atk_npc_logs order by id"),
              (Rows{{"577"}, {"584"}}));
    EXPECT_EQ(userFightEMLogList.size(), 3u);
}

TEST_F(Progress, StarsAddUpPerMode) {
    have({1, 3, 2, 1, 2});
    have({2, 2, 2, 0, 0});
    // The normal sum takes star, 3 + 2; the hard sum takes kstar, 1 + 0.
    EXPECT_EQ(Game_Unpack::getUserStar(false), 5);
    EXPECT_EQ(Game_Unpack::getUserStar(true), 1);
}

// ---------------------------------------------------------------- start-up repair

TEST_F(Progress, StartupOpensTheStageAfterAllPassedOnes) {
    // All ten stages are cleared, stage 3 with its next_ck of 0 among them, and stage 11 has no
    // row yet.
    for (int id = 1; id <= 10; ++id) have({id, 3, 2, 0, -1});
    // The list must be empty before the load, so that the records come from the table and not from
    // have().
    game_pc.userCKList.clear();
    Game_Unpack::unpackUserData();
    ASSERT_NE(Game_Unpack::getUserCKInfo(11), nullptr);
    EXPECT_EQ(Game_Unpack::getUserCKInfo(11)->state, 0);
    // The eleventh row shows that the repair saved the new stage and did not only add it in
    // memory.
    EXPECT_EQ(scalar(userDB, "select count(*) from user_ck"), "11");
}

TEST_F(Progress, StartupIgnoresRowsOfUnknownStages) {
    have({1, 3, 2, 0, -1});
    have({2, 0, 1, 0, -1});
    // Stage 999 is missing from ckInfoList. Its state of 1 must not pass for an open stage, which
    // would keep the repair from running below.
    userDB->insertData("insert into user_ck(id,star,state,kstar,kstate) values(999,0,1,0,-1)");
    game_pc.userCKList.clear();
    Game_Unpack::unpackUserData();
    EXPECT_EQ(Game_Unpack::getUserCKInfo(999), nullptr);
    EXPECT_EQ(game_pc.userCKList.size(), 2u);  // stage 2 is open, so nothing is repaired

    // Only an unknown stage left open: every known stage counts as passed.
    userDB->updateData("update user_ck set state = 2 where id = 2");
    game_pc.userCKList.clear();
    Game_Unpack::unpackUserData();
    // Stages 1 and 2 are both cleared now, so the repair opens stage 3 despite the open row of
    // 999.
    EXPECT_NE(Game_Unpack::getUserCKInfo(3), nullptr);
}

TEST_F(Progress, StartupGivesANewPlayerStageOneAndChapterOne) {
    game_pc.userCKList.clear();
    Game_Unpack::unpackUserData();
    // Stage 1 starts at state 1 and not at the 0 of a stage opened by a clear, so the new player
    // has a current stage at once.
    EXPECT_EQ(stored(), (Rows{{"1", "0", "1", "0", "-1"}}));
    EXPECT_EQ(query(userDB, "select id,state from user_map"), (Rows{{"1", "1"}}));
    // Memory holds the same single chapter as the table, already active.
    ASSERT_EQ(game_pc.userMapList.size(), 1u);
    EXPECT_EQ(game_pc.userMapList[0].state, 1);
}

} // namespace
