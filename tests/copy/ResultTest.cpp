// The result of a stage battle: what a win saves in the frame the result
// gets it (and a reopened database holds), a failed write and a killed save
// that keep all or none, the box rolls, the timeline of the screen with its
// prompt, result animations missing or looping, the offer after a defeat,
// the buttons, the retry's stamina check, the partner hall, the milestone
// event once, and the battle in the report.
#include "ResultFixture.h"

#include <climits>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Director.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"

#include "sdk/AdjustRecorder.h"
#include "FileKillSwitch.h"
#include "PlayDriver.h"

#include "data/GameReport.h"
#include "fight/FightNPC.h"
#include "tool/Tool.h"

namespace resulttest {
namespace {

using Reward = UI_Copy_Result::BoxReward;

const std::vector<std::pair<int, int>> kFour = {{3, 5}, {4, 3}, {5, 1}, {6, 7}};

int boxTotal(const std::vector<Reward>& rewards, int kind) {
    int sum = 0;
    for (const Reward& r : rewards)
        if (r.kind == kind) sum += r.amount;
    return sum;
}

TEST_F(ResultTest, AWinIsSavedWholeInTheFrameTheResultGetsIt) {
    startResult();
    field(kFour);
    const Game_Unpack::Purse before = Game_Unpack::getPurse();
    const int achBefore = number("select num from user_ach where id=18");
    const int goodsBefore = number("select count(*) from user_goods");
    screen->topLayer->money = 40;
    screen->topLayer->gold = 3;
    harness->frames(30);
    ASSERT_TRUE(endBattle(true));
    UI_Copy_Result* r = result();
    ASSERT_TRUE(r->saved.written);
    EXPECT_EQ(r->starNum, 3) << "four sent, four alive";
    ASSERT_EQ(r->boxRewards.size(), 3u) << "one box reward per star";
    EXPECT_EQ(r->boxGoodsNum, 0) << "nothing shown yet";

    const int coins = 40 + boxTotal(r->boxRewards, Reward::Coins);
    const int premium = 3 + boxTotal(r->boxRewards, Reward::Premium);
    const int stamina = -6 + boxTotal(r->boxRewards, Reward::Stamina);
    EXPECT_EQ(value("select money||','||gold||','||tlz from user"),
              std::to_string(before.money + coins) + "," + std::to_string(before.gold + premium) + "," +
                  std::to_string(before.tlz + stamina));
    EXPECT_EQ(r->saved.coins, coins);
    EXPECT_EQ(r->saved.premium, premium);
    EXPECT_EQ(value("select star||','||state from user_ck where id=99"), "3,2");
    EXPECT_EQ(value("select state from user_ck where id=100"), "0") << "the next stage opened";
    EXPECT_EQ(number("select count(*) from my_atk_npc_logs where npcid in (573,577)"), 2);
    EXPECT_EQ(number("select num from user_ach where id=18"), achBefore + 2 * 3)
        << "two enemies of its type on all three lanes; the other type does not count";
    EXPECT_EQ(value("select f_n_list from user_setting"), "3,5|4,3|5,1|6,7");
    int items = 0;
    for (const Reward& b : r->boxRewards) {
        if (b.kind != Reward::Item) continue;
        ++items;
        EXPECT_EQ(number("select count(*) from user_goods where gid=" + std::to_string(b.goodsId) +
                         " and lvl=" + std::to_string(b.level)),
                  1);
    }
    EXPECT_EQ(number("select count(*) from user_goods"), goodsBefore + items);
    EXPECT_EQ(memoryState(), savedState()) << "memory follows the commit";

    const GameReport::Battle* report = GameReport::lastBattle();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->stage, 99);
    EXPECT_TRUE(report->win);
    EXPECT_EQ(report->stars, 3);
    EXPECT_EQ(report->coins, coins);
    EXPECT_EQ(report->frames, 30) << "from the fight's start to its end";
    const std::string json = GameReport::gameReportJsonMembers();
    EXPECT_NE(json.find("\"battle\":{\"stage\":99,\"hard\":false,\"outcome\":\"win\""), std::string::npos) << json;

    // Shown later: exactly what was granted, at the Part's places.
    ASSERT_TRUE(waitPrompt());
    EXPECT_EQ(r->boxGoodsNum, 3);
    for (int k = 0; k < 3; ++k) {
        engine::Node* icon = r->getChildByName("result_reward_" + std::to_string(k));
        ASSERT_NE(icon, nullptr) << k;
        EXPECT_EQ(icon->getPosition(), engine::Vec2(568 - 170 + 170 * k, 310)) << k;
    }
    EXPECT_FALSE(r->hbItem->isVisible()) << "no buttons after a win";
    engine::Node* notice = r->getChildByName("result_not_saved");
    EXPECT_TRUE(notice == nullptr || !notice->isVisible()) << "a saved result has no notice";
    EXPECT_FALSE(r->resertItem->isVisible());
    EXPECT_EQ(savedState(), memoryState()) << "nothing more is written by the screen";
}

TEST_F(ResultTest, TheSameSeedRollsTheSameBoxesAndHardModeUsesItsColumns) {
    std::vector<Reward> first;
    for (int run = 0; run < 2; ++run) {
        startResult();
        field(kFour);
        ASSERT_TRUE(endBattle(true));
        if (run == 0) {
            first = result()->boxRewards;
        } else {
            EXPECT_EQ(result()->boxRewards, first);
        }
        TearDown();
        harness.reset();
    }
    // Items only, from a list of one entry per column set: which list rolled shows.
    Stage s;
    s.dGold = 0;
    s.dArm = 100;
    s.armList = "1,100";
    startResult(s);
    screen->isHard = true;
    screen->ckInfo->kd_gold = 0;
    screen->ckInfo->kd_arm = 100;
    screen->ckInfo->kd_arm_list = {{2, 100}};
    field(kFour);
    ASSERT_TRUE(endBattle(true));
    for (const Reward& b : result()->boxRewards) {
        if (b.kind == Reward::Item) {
            EXPECT_EQ(b.goodsId, 2) << "the kd_ list";
        }
        EXPECT_NE(b.kind, Reward::Premium);
    }
}

TEST_F(ResultTest, BoxRollsGrantAGoodsIdOnceAndSkipOwnedUniqueOrUnknownItems) {
    struct Case {
        const char* what;
        std::string list;
        std::string owned;  // a unique item owned before
        std::vector<int> allowed;
    } cases[] = {
        {"one id in the list: at most once", "1,100", "", {1}},
        {"an id without a template is skipped", "99999,50|1,50", "", {1}},
    };
    for (const Case& c : cases) {
        Stage s;
        s.dGold = 0;
        s.dArm = 100;
        s.armList = c.list;
        startResult(s);
        field(kFour);
        ASSERT_TRUE(endBattle(true));
        int items = 0;
        for (const Reward& b : result()->boxRewards) {
            if (b.kind != Reward::Item) continue;
            ++items;
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), b.goodsId), c.allowed.end()) << c.what;
        }
        EXPECT_LE(items, 1) << c.what << ": the same id never twice";
        TearDown();
        harness.reset();
    }
    // A unique item the player owns is never a candidate: coins instead.
    const int unique = 68;
    Stage s;
    s.dGold = 0;
    s.dArm = 100;
    s.armList = std::to_string(unique) + ",100";
    startResult(s);
    ASSERT_EQ(npcGoodsInfoMap[unique].isZs, 1) << "the content's unique item";
    ASSERT_TRUE(Game_Unpack::insertUserGoods(unique, 0));
    field(kFour);
    ASSERT_TRUE(endBattle(true));
    ASSERT_FALSE(result()->boxRewards.empty());
    for (const Reward& b : result()->boxRewards) EXPECT_EQ(b.kind, Reward::Coins);
}

TEST_F(ResultTest, AFailedWriteGivesNothingTakesNothingAndTheResultCanStillBeLeft) {
    startResult();
    field(kFour);
    screen->topLayer->money = 40;
    ASSERT_TRUE(testsupport::GameDataEnv::exec(
        userDB, "create trigger refuse_user_ck before update on user_ck begin select raise(abort, 'disk full'); end"));
    const std::string stored = savedState();
    const std::string memory = memoryState();
    ASSERT_TRUE(endBattle(true));
    EXPECT_FALSE(result()->saved.written);
    EXPECT_TRUE(result()->boxRewards.empty()) << "nothing granted, nothing shown as granted";
    EXPECT_EQ(savedState(), stored);
    EXPECT_EQ(memoryState(), memory);
    ASSERT_TRUE(waitPrompt());
    // The player is told: the result could not be saved.
    testsupport::PlayDriver play;
    auto* notice = dynamic_cast<engine::Label*>(play.find("name=result_not_saved"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->getString(), Tool::getString("STR_TS_RESULT_SAVE_FAILED"));
    EXPECT_NE(notice->getString(), "STR_TS_RESULT_SAVE_FAILED");
    ASSERT_TRUE(play.tap(engine::Vec2(568, 320)));
    EXPECT_EQ(result()->leftBy, 1);
    ASSERT_TRUE(harness->waitCurtain("the hub"));
    EXPECT_NE(play.find("type=UI_World"), nullptr);
    ASSERT_TRUE(testsupport::GameDataEnv::exec(userDB, "drop trigger refuse_user_ck"));
}

// Each progress write tells whether it held: a stage record the game knows
// but the file lost takes no update, and the win is then not saved at all.
TEST_F(ResultTest, AProgressWriteThatDidNotHoldSavesNothing) {
    startResult();
    field(kFour);
    screen->topLayer->money = 40;
    ASSERT_TRUE(testsupport::GameDataEnv::exec(userDB, "delete from user_ck where id=99"));
    const std::string stored = savedState();
    const std::string memory = memoryState();
    ASSERT_TRUE(endBattle(true));
    EXPECT_FALSE(result()->saved.written);
    EXPECT_TRUE(result()->boxRewards.empty());
    EXPECT_EQ(savedState(), stored);
    EXPECT_EQ(memoryState(), memory);
}

// The save runs in a child killed after its k-th statement, for every k:
// the file then holds none of it or, once the commit ran, all of it.
TEST_F(ResultTest, ASaveKilledAnywhereKeepsAllOfItOrNone) {
    startResult();
    field(kFour);
    screen->topLayer->money = 40;
    screen->updateGameState(BattleState::kOver);
    const std::string none = savedState();
    // Once a killed save has committed, the file holds all of it and the loop ends.
    std::string all;
    int runs = 0;
    for (int cut = 1; cut < 400 && all.empty(); ++cut) {
        const pid_t child = ::fork();
        if (child == 0) {
            userDB = new DBTool();
            userDB->initDB(DB_USER);
            int count = 0;
            userDB->setStatementObserver([&count, cut](const std::string&) {
                if (++count == cut) ::kill(::getpid(), SIGKILL);
            });
            result()->initResult(true);
            ::_exit(result()->saved.written ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ++runs;
        if (WIFEXITED(status)) EXPECT_EQ(WEXITSTATUS(status), 0) << "the unkilled save was kept";
        else ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        const std::string state = savedState();
        if (state != none) all = state;
    }
    ASSERT_FALSE(all.empty()) << "the save never completed";
    EXPECT_GT(runs, 3) << "killed inside the save before its end";
    for (const char* part : {"3,5|4,3|5,1|6,7,100", "99:3:2:0", "100:0:0:-1"})
        EXPECT_NE(all.find(part), std::string::npos) << part << " in " << all;
    EXPECT_NE(all.substr(0, all.find(' ')), none.substr(0, none.find(' '))) << "the purse changed with the rest";
}

// Between the end and the result the pause button does nothing: the won
// battle cannot be paused, left or restarted before it is saved.
TEST_F(ResultTest, ThePauseButtonDoesNothingOnceTheBattleIsOver) {
    startResult();
    field(kFour);
    testsupport::PlayDriver play;
    ASSERT_TRUE(play.waitFrames(90));  // the bars slide in
    screen->fightOver(true);
    ASSERT_TRUE(play.waitFrames(10));
    ASSERT_TRUE(play.tap("name=menu_stop"));
    screen->topLayer->touchPause(nullptr);
    EXPECT_EQ(screen->getChildByTag(UI_Copy::kPauseTag), nullptr);
    EXPECT_FALSE(screen->isPaused());
    ASSERT_TRUE(harness->waitFor([this] { return result()->hasResult; }, 200, "the result's outcome"));
    EXPECT_TRUE(result()->saved.written);
    EXPECT_EQ(value("select star||','||state from user_ck where id=99"), "3,2");
}

// The same save killed at its n-th file write under the codec, for every n,
// so the kill also falls inside the commit (journal, pages, the journal's
// removal): the file holds none of it or all of it, the whole save an
// unkilled run writes.
TEST_F(ResultTest, ASaveKilledAtAnyFileWriteKeepsAllOfItOrNone) {
    startResult();
    field(kFour);
    screen->topLayer->money = 40;
    screen->updateGameState(BattleState::kOver);
    const std::string path = harness->folder() + "/" + DB_USER;
    const std::string none = savedState();
    const std::string before = testsupport::readFile(path);
    ASSERT_FALSE(before.empty());
    // Runs the save in a child that dies at its killAt-th write; the exit status.
    auto saveInChild = [&](long killAt) {
        const pid_t child = ::fork();
        if (child == 0) {
            userDB = new DBTool();
            userDB->initDB(DB_USER);
            testsupport::FileKillSwitch::install(killAt);
            result()->initResult(true);
            ::_exit(result()->saved.written ? 0 : 1);
        }
        int status = 0;
        return ::waitpid(child, &status, 0) == child ? status : -1;
    };
    // The whole save, from an unkilled run; then the file as it was.
    const int whole = saveInChild(LONG_MAX);
    ASSERT_TRUE(WIFEXITED(whole) && WEXITSTATUS(whole) == 0) << whole;
    const std::string all = savedState();
    ASSERT_NE(all, none);
    ASSERT_TRUE(testsupport::writeFile(path, before));
    ASSERT_EQ(savedState(), none);

    int killed = 0;
    bool committed = false;
    for (long cut = 1; cut < 2000 && !committed; ++cut) {
        const int status = saveInChild(cut);
        ASSERT_TRUE(WIFEXITED(status) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) << status;
        if (WIFSIGNALED(status)) ++killed;
        const std::string state = savedState();
        if (state == none) continue;
        EXPECT_EQ(state, all) << "killed at write " << cut;
        committed = true;
    }
    EXPECT_TRUE(committed) << "no save reached its commit";
    EXPECT_GT(killed, 3) << "killed inside the save before its end";
}

TEST_F(ResultTest, TheWinTimelineBringsThePromptAndTapsBeforeItDoNothing) {
    startResult();
    field(kFour);
    ASSERT_TRUE(endBattle(true));
    const unsigned long t0 = frameNow();  // the frame initResult ran in
    // 1.5 s fade, the panel 1.0, stars from 0.5 every 0.3, the cheer 0.8, the
    // box's "b" 0.5, three rewards and the last tick every 0.4, then 0.4: 7.2 s.
    const unsigned long prompt = t0 + 432;
    testsupport::PlayDriver play;
    while (frameNow() + 60 < prompt) {
        ASSERT_TRUE(play.tap(engine::Vec2(568, 320)));
        EXPECT_TRUE(play.lastPressClaimed()) << "the layer swallows every touch";
        EXPECT_EQ(result()->leftBy, 0) << "taps before the prompt do nothing";
        ASSERT_TRUE(play.waitFrames(40));
    }
    while (!result()->isTouchContinue && frameNow() < prompt + 60) ASSERT_TRUE(play.waitFrames(1));
    const long late = static_cast<long>(frameNow()) - static_cast<long>(prompt);
    EXPECT_LE(std::labs(late), 1) << "the prompt " << late << " frames off 7.2 s";
    EXPECT_TRUE(result()->djjxLabel->isVisible());
    ASSERT_TRUE(play.tap(engine::Vec2(100, 100)));
    EXPECT_EQ(result()->leftBy, 1);
    ASSERT_TRUE(harness->waitCurtain("the hub"));
    EXPECT_NE(play.find("type=UI_World"), nullptr);
}

// The result's awaited pieces missing or looping: the prompt still comes,
// the rewards are shown and a tap leaves.
TEST_F(ResultTest, MissingOrLoopingResultAnimationsStillLetThePlayerLeave) {
    // A changed copy of a result animation in place of the screen's own.
    const auto changed = [this](const char* source, const std::string& movement, bool loop, bool role) {
        return [this, source, movement, loop, role](UI_Copy_Result* r) {
            const std::string name = std::string(source) + (loop ? "_loop" : "_cut");
            if (!loop) harness->allowMissing(movement);
            withAnimation(source, name, loop ? looping(movement) : without(movement));
            engine::ArmatureAnimation::MovementCallback handler =
                [r, role](engine::Armature* a, engine::MovementEventType e, const std::string& n) {
                    if (role) r->winRoleArmCheck(a, e, n);
                    else r->boxArmCheck(a, e, n);
                };
            replaceArm(role ? r->roleArm : r->boxArm, name, r, handler);
        };
    };
    struct Case {
        const char* what;
        std::function<void(UI_Copy_Result*)> change;
    } cases[] = {
        {"the cheer is missing", changed("JieSuan_RenWu", "JieSuan_RenWu_b_2", false, true)},
        {"the cheer loops", changed("JieSuan_RenWu", "JieSuan_RenWu_b_2", true, true)},
        {"the box opening loops", changed("F_R_Baoxiang", "b", true, false)},
        {"no hero, no box, no label",
         [](UI_Copy_Result* r) {
             for (engine::Armature** arm : {&r->roleArm, &r->boxArm}) {
                 (*arm)->removeFromParent();
                 *arm = nullptr;
             }
             r->djjxLabel->removeFromParent();
             r->djjxLabel = nullptr;
         }},
    };
    for (const Case& c : cases) {
        startResult();
        c.change(result());
        field(kFour);
        ASSERT_TRUE(endBattle(true)) << c.what;
        ASSERT_TRUE(waitPrompt(60 * 12)) << c.what;
        EXPECT_EQ(result()->boxGoodsNum, 3) << c.what << ": every reward shown";
        testsupport::PlayDriver play;
        ASSERT_TRUE(play.tap(engine::Vec2(568, 320))) << c.what;
        EXPECT_EQ(result()->leftBy, 1) << c.what;
        ASSERT_TRUE(harness->waitCurtain("the hub")) << c.what;
        TearDown();
        harness.reset();
    }
}

TEST_F(ResultTest, AStageWithoutStarsShowsNoBoxAndThePromptFollowsThePanel) {
    Stage s;
    s.maxStar = 0;
    startResult(s);
    field(kFour);
    ASSERT_TRUE(endBattle(true));
    EXPECT_EQ(result()->starNum, 0);
    EXPECT_TRUE(result()->boxRewards.empty());
    // 1.5 s fade, the panel 1.0 s, then 0.4 s.
    harness->frames(174 - 1);
    EXPECT_FALSE(result()->isTouchContinue);
    harness->frames(2);
    EXPECT_TRUE(result()->isTouchContinue);
    EXPECT_FALSE(result()->boxArm->isVisible());
}

TEST_F(ResultTest, TheFirstDefeatOffersThePackThenATapLeaves) {
    startResult();
    field({{3, 5}});
    EXPECT_EQ(fightLoseTSGetLBNum, 2) << "at start";
    const std::string stored = savedState();
    ASSERT_TRUE(endBattle(false));
    EXPECT_EQ(result()->starNum, 0);
    EXPECT_EQ(value("select state from user_ck where id=99"), "1") << "a defeat clears nothing";
    EXPECT_EQ(value("select f_n_list from user_setting"), "3,5") << "the formation is saved after a defeat too";
    EXPECT_EQ(value("select money||','||gold||','||tlz from user"), stored.substr(0, stored.find(' ')))
        << "a defeat spends no stamina";
    // 1.5 s fade, then the buttons and the prompt 1.0 s later.
    harness->frames(150 - 1);
    EXPECT_FALSE(result()->isTouchContinue);
    EXPECT_FALSE(result()->hbItem->isVisible());
    harness->frames(2);
    EXPECT_TRUE(result()->isTouchContinue);
    EXPECT_TRUE(result()->hbItem->isVisible());
    EXPECT_TRUE(result()->resertItem->isVisible());
    testsupport::PlayDriver play;
    ASSERT_TRUE(play.tap(engine::Vec2(568, 200)));
    EXPECT_EQ(fightLoseTSGetLBNum, 0);
    EXPECT_TRUE(result()->isLiBaoShow);
    EXPECT_NE(play.find("type=UI_LiBao"), nullptr);
    EXPECT_EQ(result()->leftBy, 0);
    ASSERT_TRUE(play.waitFrames(30));
    // Whatever the popup does, the next tap on the result leaves.
    if (engine::Node* popup = play.find("type=UI_LiBao")) popup->removeFromParent();
    ASSERT_TRUE(play.tap(engine::Vec2(568, 200)));
    EXPECT_EQ(result()->leftBy, 1);
    ASSERT_TRUE(harness->waitCurtain("the hub"));
}

TEST_F(ResultTest, RetryNeedsTheStaminaOfAStageAndBuildsTheStageOnItsPick) {
    startResult();
    field({{3, 5}});
    fightLoseTSGetLBNum = 0;
    ASSERT_TRUE(endBattle(false));
    ASSERT_TRUE(waitPrompt());
    testsupport::PlayDriver play;
    ASSERT_TRUE(play.waitFrames(15));  // the buttons slide in
    Game_Unpack::useTLZ(Game_Unpack::getTLZ(), true);
    ASSERT_TRUE(play.tap("name=menu_fo_jx"));
    EXPECT_EQ(result()->leftBy, 0) << "no stamina: no replay";
    EXPECT_NE(play.find("type=UI_MsgBox"), nullptr);
    EXPECT_TRUE(harness->curtainIdle());
    if (engine::Node* box = play.find("type=UI_MsgBox")) box->removeFromParent();
    Game_Unpack::addTLZ(6, true, true);
    ASSERT_TRUE(play.tap("name=menu_fo_jx"));
    EXPECT_EQ(result()->leftBy, 3);
    ASSERT_TRUE(harness->waitCurtain("the new battle"));
    screen = harness->battle();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->ckInfo->id, 99);
    EXPECT_EQ(play.find("type=UI_Dialog"), nullptr) << "no story dialogue";
    EXPECT_NE(play.find("type=UI_Fight_Cho"), nullptr) << "its pick shown at once";
    EXPECT_EQ(Game_Unpack::getTLZ(), 6) << "a replay spends nothing by itself";
}

TEST_F(ResultTest, TheHeroesButtonOpensThePartnerHall) {
    startResult();
    field({{3, 5}});
    fightLoseTSGetLBNum = 0;
    ASSERT_TRUE(endBattle(false));
    ASSERT_TRUE(waitPrompt());
    testsupport::PlayDriver play;
    ASSERT_TRUE(play.waitFrames(15));
    ASSERT_TRUE(play.tap("name=menu_fo_bq"));
    EXPECT_EQ(result()->leftBy, 2);
    screen = nullptr;
    ASSERT_TRUE(play.waitForNode("type=Scene_HuoBan", 600));
}

TEST_F(ResultTest, TheMilestoneIsSentOnceWhenTheNinthStageRecordIsMade) {
    const auto milestones = [] {
        int n = 0;
        for (const std::string& t : sdk::AdjustRecorder::standIn().texts())
            if (t.find("k2mzq4") != std::string::npos) ++n;
        return n;
    };
    struct Case {
        const char* what;
        int others;  // stage records besides 99
        bool win;
        int events;
    } cases[] = {
        {"a win making the ninth record", 7, true, 1},
        {"a defeat with nine records", 8, false, 0},
        {"a win making the tenth record", 8, true, 0},
    };
    for (const Case& c : cases) {
        Stage s;
        s.userSql = {"delete from user_ck"};
        for (int id = 1; id <= c.others; ++id)
            s.userSql.push_back("insert into user_ck(id,star,state,kstar,kstate) values(" + std::to_string(id) +
                                ",1,2,0,-1)");
        startResult(s);
        sdk::AdjustRecorder::standIn().reset();
        ASSERT_EQ(game_pc.userCKList.size(), static_cast<size_t>(c.others + 1)) << c.what;
        field(kFour);
        ASSERT_TRUE(endBattle(c.win)) << c.what;
        EXPECT_EQ(result()->milestoneDue, c.events == 1) << c.what;
        ASSERT_TRUE(waitPrompt()) << c.what;
        EXPECT_EQ(milestones(), c.events) << c.what;
        TearDown();
        harness.reset();
    }
}

} // namespace
} // namespace resulttest
