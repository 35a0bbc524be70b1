// Stages played to their end headless through the touch driver: the result
// screen comes, its way out is taken as a player would (the prompt after a
// win, the retry button after a defeat), the hub or the new battle is
// reached, and the saved progress is read back from the database file.
#include "ResultFixture.h"

#include "PlayDriver.h"

#include "data/GameReport.h"

namespace resulttest {
namespace {

// Plays one battle to a win and one to a defeat, then checks what each left in the database file.
// Spawn rows built here must be in Stage::rules before startResult, because options() turns them
// into setup SQL; their pid 991 is the wave row that options() keeps. Heroes are placed, the fight
// starts, and playToPrompt polls until the result accepts a tap. The rows read back are held
// against memory or against readings taken before the fight.
std::string rule(int id, int npcid, int siteId, int emTime, int emInterval, int num, int dmoney = 0, int chance = 0) {
    return "insert into ck_p_npc(id,pid,type,npcid,isBoss,siteId,em_time,em_interval,num,dmoney,dmoney_ran) values(" +
           std::to_string(id) + ",991,0," + std::to_string(npcid) + ",0," + std::to_string(siteId) + "," +
           std::to_string(emTime) + "," + std::to_string(emInterval) + "," + std::to_string(num) + "," +
           std::to_string(dmoney) + "," + std::to_string(chance) + ")";
}

// Frames until the result's prompt, at most two minutes of battle and result.
::testing::AssertionResult playToPrompt(testsupport::PlayDriver& play, UI_Copy* screen) {
    // The flag is looked at between blocks of 60 frames, 150 * 60 = 9000 frames in all, so the
    // prompt may already have been up for part of a block on return.
    for (int i = 0; i < 150; ++i) {
        if (screen->copyResult->isTouchContinue) return ::testing::AssertionSuccess();
        ::testing::AssertionResult ran = play.waitFrames(60);
        if (!ran) return ran;
    }
    return ::testing::AssertionFailure() << "no prompt; state " << screen->gameState;
}

TEST_F(ResultTest, AStageWonHeadlessIsLeftToTheHubWithItsProgressSaved) {
    Stage s;
    s.rules = {rule(9911, 573, 2, 0, 500, 2, 10, 100)};
    startResult(s);
    // Both readings come after startResult, which may add 20 stamina and would spoil an earlier
    // baseline.
    const int moneyBefore = Game_Unpack::getMoney();
    const int tlzBefore = Game_Unpack::getTLZ();
    hero(3, 5);
    ASSERT_TRUE(startFight());
    testsupport::PlayDriver play;
    ASSERT_TRUE(playToPrompt(play, screen));
    EXPECT_TRUE(screen->isWin);
    ASSERT_NE(play.find("name=result_continue"), nullptr);
    // Copied before the tap: result() goes through screen, and that battle screen is gone once the
    // hub is reached.
    const int stars = result()->starNum;
    EXPECT_EQ(stars, 3) << "one sent, one alive";
    ASSERT_TRUE(play.tap("name=result_continue"));
    ASSERT_TRUE(harness->waitCurtain("the hub"));
    EXPECT_NE(play.find("type=UI_World"), nullptr);
    EXPECT_EQ(play.find("type=UI_Copy"), nullptr);

    EXPECT_EQ(value("select star||','||state from user_ck where id=99"), std::to_string(stars) + ",2");
    EXPECT_EQ(value("select count(*) from user_ck where id=100"), "1");
    EXPECT_EQ(value("select f_n_list from user_setting"), "3,5");
    EXPECT_GE(number("select money from user"), moneyBefore + 20) << "two enemies of 10 coins, and the boxes";
    EXPECT_EQ(number("select money from user"), Game_Unpack::getMoney());
    // An upper bound, since the boxes are rolled: the stage costs 6 and three boxes may give back
    // 6 each, so from 20 at most 20 - 6 + 18 = 32 remain.
    EXPECT_LE(number("select tlz from user"), tlzBefore - 6 + 6 * 3);
    const GameReport::Battle* report = GameReport::lastBattle();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->win && report->saved);
    EXPECT_GT(report->frames, 0);
}

TEST_F(ResultTest, AStageLostHeadlessIsReplayedFromTheRetryButton) {
    Stage s;
    s.rules = {rule(9911, 577, 7, 0, 300, 6)};
    startResult(s);
    fightLoseTSGetLBNum = 0;  // no offer this time
    const std::string purse = value("select money||','||gold||','||tlz from user");
    FightNPC* lone = hero(4, 3);
    // Set before the fight starts, so the only hero falls to the first point of damage and the
    // battle heads for defeat.
    lone->npcInfo.hp_max = lone->npcInfo.hp = 1;
    ASSERT_TRUE(startFight());
    testsupport::PlayDriver play;
    ASSERT_TRUE(playToPrompt(play, screen));
    EXPECT_FALSE(screen->isWin);
    // The buttons are still sliding in when the prompt comes; a tap by name needs them in place.
    ASSERT_TRUE(play.waitFrames(15));
    ASSERT_TRUE(play.tap("name=menu_fo_jx"));
    ASSERT_TRUE(harness->waitCurtain("the new battle"));
    // The retry built another UI_Copy, so the fixture's pointer must be renewed before anything
    // uses it.
    screen = harness->battle();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->gameState, BattleState::kBefore);
    EXPECT_NE(play.find("type=UI_Fight_Cho"), nullptr);

    EXPECT_EQ(value("select star||','||state from user_ck where id=99"), "0,1") << "a defeat clears nothing";
    EXPECT_EQ(value("select money||','||gold||','||tlz from user"), purse) << "nor spends or grants";
    EXPECT_EQ(value("select f_n_list from user_setting"), "4,3");
    // The report still describes the lost battle, as the new one has not begun its fight.
    const std::string json = GameReport::gameReportJsonMembers();
    EXPECT_NE(json.find("\"outcome\":\"lose\""), std::string::npos) << json;
}

} // namespace
} // namespace resulttest
