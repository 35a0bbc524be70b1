// An endless fight's result on every road to the server, through the real
// screens against the local game server, each won and lost (the table of
// ModeOutcomeRoads.h): the server receives it and counts it once (every copy
// the same, with the run's fight number, p2), the device applies it once
// (the run's score, bests, fight number and phases, the win's reward in the
// purse or the bag, the loss counted toward the gift-pack offer), the
// player sees it (the result at the fight, a notice elsewhere, or that it
// was not saved), and nothing else changes.
#include "EndlessFightFixture.h"
#include "ModeOutcomeRoads.h"

#include "engine/Label.h"
#include "engine/MenuItemSprite.h"

#include "data/DBTool.h"
#include "data/Game_Unpack.h"
#include "endless/UI_Loading_WJ.h"
#include "endless/UI_WJ_Ready.h"
#include "endless/UI_WJ_Result.h"
#include "endless/UI_WJ_TopLayer.h"
#include "net/NetActTable.h"
#include "tool/UI_MsgBox.h"

namespace endlesstest {
namespace {

using namespace outcometest;
using testsupport::PlayDriver;

constexpr int kEndless = 1;  // mode_outcome's endless row

// The endless fixture with a new launch over the same files, as after a kill.
class EndlessRelaunch : public EndlessFightFixture {
protected:
    void relaunch() {
        session_.reset();
        StageSession::Options options;
        options.world = false;
        options.gameSql = fixtureWaves();
        session_.reset(new StageSession(dir_.path(), options, [](const std::string& p) { ADD_FAILURE() << p; }));
        CurlHttp::setServerBaseURL(server_->baseUrl());
        afterRelaunch();
        enterScene();
    }
    virtual void afterRelaunch() {}
};

// The run before the fight: won at fight 1 by heroes at level 20, or lost
// deep in the run (fight 90) by heroes at level 0. Either way its score is
// 400, the day's best 500 and the best ever 700.
class ModeOutcomeFixture : public EndlessRelaunch, public ::testing::WithParamInterface<Row> {
protected:
    bool wins() const { return GetParam().win; }
    int fightNo() const { return wins() ? 1 : 90; }
    std::string wujinRow() const override {
        return "insert into user_wujin(time,f_n_list,num,max_fen,dmax_fen,p_fen,p_num,plist) values(20231114,'" +
               std::string(wins() ? "3,5|4,3|5,4" : "3,5") + "',2,700,500,400," + std::to_string(fightNo()) + ",'" +
               kPlist + "')";
    }
    int heroLevel() const override { return wins() ? 20 : 0; }

    void SetUp() override {
        EndlessRelaunch::SetUp();
        keepStartScreenSheets();
    }
    // The notices' picture: the start screen keeps its sheet for the process.
    static void keepStartScreenSheets() {
        std::string sheet = "sthPlist";
        Tool::initPlistCache(sheet, 1);
    }

    void afterRelaunch() override {
        fightLoseTSGetLBNum = 0;
        keepStartScreenSheets();
    }

    ::testing::AssertionResult foughtToTheEnd() {
        if (auto r = continueRun(); !r) return r;
        // Sped up: every road ends at normal speed.
        if (auto r = PlayDriver().tap("name=menu_kj"); !r) return r;
        if (auto r = fightToResult(); !r) return r;
        if (screen()->isWin != wins()) return ::testing::AssertionFailure() << "the other outcome";
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult resultShown() {
        return waitFor([] { return screen()->resultLayer->isVisible(); }, 600, "the result");
    }
    ::testing::AssertionResult onReadyScreen() {
        return waitFor([] { return screen()->wjReady != nullptr && !screen()->loadingLayer->touchListener; }, 900,
                       "the ready screen");
    }
    static UI_MsgBox* box() { return dynamic_cast<UI_MsgBox*>(PlayDriver().find("type=UI_MsgBox")); }
    ::testing::AssertionResult tapBox(bool ok) {
        if (auto r = waitFor([] { return box() != nullptr; }, 900, "a message box"); !r) return r;
        engine::MenuItemSprite* item = ok ? box()->getOkItem() : box()->getCloseItem();
        PlayDriver finger;
        return finger.tap(item->getParent()->convertToWorldSpace(item->getPosition()));
    }
    // Continue on the ready screen while the result waits: a box tells it,
    // and its OK sends it again.
    ::testing::AssertionResult continueHeldThenOk() {
        PlayDriver finger;
        if (auto r = finger.waitForNode("name=wj_menu_jxzd"); !r) return r;
        if (auto r = finger.tap("name=wj_menu_jxzd"); !r) return r;
        frames(2);
        if (!PlayDriver().find("name=mode_fight_waiting"))
            return ::testing::AssertionFailure() << "no box tells that the last fight waits";
        frames(30);
        if (screen()->gameState == BattleState::kFighting || !screen()->wjReady)
            return ::testing::AssertionFailure() << "a fight started";
        return tapBox(true);
    }
    ::testing::AssertionResult applied() {
        return waitFor([] { return keptOutcome(kEndless).serial == 0; }, 900, "the result applied");
    }
    std::vector<gameserver::ServerRequest> results() const { return server_->requestsOf(NetAct::kEndlessResult); }
    ::testing::AssertionResult sentTimes(size_t n) {
        return waitFor([this, n] { return results().size() >= n; }, 900, "the result sent");
    }
};

TEST_P(ModeOutcomeFixture, ReachesTheServerOnceIsAppliedOnceAndIsShown) {
    const Row row = GetParam();
    const bool win = row.win;
    fightLoseTSGetLBNum = 0;
    int lossesBefore = 0;
    const Purse before = storedPurse();
    Kept kept;
    int gain = 0;
    bool counted = true;
    bool atTheFight = false;
    bool noticed = false;
    int copies = 1;
    auto keep = [&] {
        kept = keptOutcome(kEndless);
        gain = storedInt("select gain from mode_outcome where mode=1");
    };
    switch (row.road) {
    case Road::AtOnce:
        ASSERT_TRUE(foughtToTheEnd());
        keep();
        ASSERT_TRUE(resultShown());
        atTheFight = true;
        break;
    case Road::RefusedOnce:
        server_->setFault(NetAct::kEndlessResult, gameserver::Fault::ServerError, 1);
        ASSERT_TRUE(foughtToTheEnd());
        keep();
        ASSERT_TRUE(sentTimes(1));
        ASSERT_TRUE(tapBox(true)) << "the retry box's OK";
        ASSERT_TRUE(resultShown());
        atTheFight = true;
        copies = 2;
        break;
    case Road::RefusedThenNextEntry:
        server_->setFault(NetAct::kEndlessResult, gameserver::Fault::ServerError, 1);
        ASSERT_TRUE(foughtToTheEnd());
        keep();
        ASSERT_TRUE(tapBox(false)) << "the retry box closed";
        ASSERT_TRUE(onReadyScreen());
        EXPECT_FALSE(screen()->resultLayer->isVisible());
        EXPECT_EQ(storedInt("select p_num from user_wujin"), fightNo()) << "nothing counted before the server has it";
        enterScene();
        ASSERT_TRUE(applied());
        noticed = true;
        copies = 2;
        break;
    case Road::KilledAfterSending:
        server_->setFault(NetAct::kEndlessResult, gameserver::Fault::Hold, 1);
        ASSERT_TRUE(foughtToTheEnd());
        keep();
        ASSERT_TRUE(sentTimes(1));
        relaunch();
        lossesBefore = fightLoseTSGetLBNum;
        server_->releaseHeld();
        ASSERT_TRUE(applied());
        noticed = true;
        copies = 2;
        break;
    case Road::KilledBeforeSending:
        ASSERT_TRUE(foughtToTheEnd());
        keep();
        frames(10);
        EXPECT_TRUE(results().empty()) << "nothing is sent in the end delay";
        relaunch();
        lossesBefore = fightLoseTSGetLBNum;
        ASSERT_TRUE(applied());
        noticed = true;
        break;
    case Road::LateOlderReply: {
        // The run's result before, answered and applied; this one refused.
        AnsweredRequests answered(NetAct::kEndlessResult);
        ASSERT_TRUE(foughtToTheEnd());
        ASSERT_TRUE(resultShown());
        ASSERT_EQ(answered.ids().size(), 1u);
        // A run on its fight again, as before the first.
        userWuJinInfo.p_num = fightNo();
        userWuJinInfo.p_fen = 400;
        userWuJinInfo.plist = kPlist;
        userWuJinInfo.dmax_fen = 500;
        userWuJinInfo.max_fen = 700;
        ASSERT_TRUE(Game_Unpack::tbUserWuJin());
        screen()->resultLayer->backToWJ(nullptr);
        ASSERT_TRUE(onReadyScreen());
        const Purse afterFirst = storedPurse();
        fightLoseTSGetLBNum = lossesBefore = 0;
        server_->clearRecords();
        server_->setFault(NetAct::kEndlessResult, gameserver::Fault::ServerError, 1);
        ASSERT_TRUE(foughtToTheEnd());
        keep();
        ASSERT_TRUE(tapBox(false));
        ASSERT_TRUE(onReadyScreen());
        deliverReplyAgain(screen()->curlHttp, NetAct::kEndlessResult, answered.ids().front());
        frames(5);
        EXPECT_EQ(keptOutcome(kEndless).serial, kept.serial) << "an answer to the last fight leaves this one waiting";
        EXPECT_EQ(storedInt("select p_num from user_wujin"), fightNo());
        EXPECT_EQ(storedPurse(), afterFirst);
        ASSERT_TRUE(continueHeldThenOk());
        ASSERT_TRUE(applied());
        noticed = true;
        copies = 2;
        EXPECT_EQ(storedPurse(), withRewards(afterFirst, kept.rewards));
        counted = false;  // checked here against the purse after the first
        break;
    }
    case Road::DuplicatedReply: {
        AnsweredRequests answered(NetAct::kEndlessResult);
        ASSERT_TRUE(foughtToTheEnd());
        keep();
        ASSERT_TRUE(resultShown());
        ASSERT_EQ(answered.ids().size(), 1u);
        deliverReplyAgain(screen()->curlHttp, NetAct::kEndlessResult, answered.ids().front());
        frames(5);
        atTheFight = true;
        break;
    }
    case Road::KeepFails:
        refuseOutcomeWrites(true);
        ASSERT_TRUE(foughtToTheEnd());
        ASSERT_TRUE(onReadyScreen()) << "back to the ready screen";
        EXPECT_TRUE(shownText(notSavedText())) << "the player is told";
        frames(60);
        allowOutcomeWrites();
        counted = false;
        copies = 0;
        break;
    case Road::ApplyFails:
        refuseOutcomeWrites(false);
        ASSERT_TRUE(foughtToTheEnd());
        keep();
        ASSERT_TRUE(onReadyScreen()) << "back to the ready screen";
        EXPECT_TRUE(shownText(notSavedText())) << "the player is told";
        EXPECT_FALSE(screen()->resultLayer->isVisible()) << "nothing shown as counted";
        EXPECT_EQ(keptOutcome(kEndless).serial, kept.serial) << "it waits";
        EXPECT_EQ(storedPurse(), before);
        EXPECT_EQ(storedInt("select p_num from user_wujin"), fightNo());
        EXPECT_EQ(fightLoseTSGetLBNum, 0);
        allowOutcomeWrites();
        ASSERT_TRUE(continueHeldThenOk());
        ASSERT_TRUE(applied());
        noticed = true;
        copies = 2;
        break;
    }
    frames(5);
    // The server: every copy the same, with the fight's number.
    const auto sent = results();
    EXPECT_EQ(copiesOfOne(sent, "p2"), copies);
    if (copies > 0 && !sent.empty()) {
        EXPECT_EQ(sent.front().field("p2"), std::to_string(fightNo()));
    }
    // The device: applied once, nothing waits.
    EXPECT_EQ(keptOutcome(kEndless).serial, 0);
    const bool applies = counted || row.road == Road::LateOlderReply;
    const int runScore = applies ? 400 + gain : 400;
    EXPECT_EQ(storedInt("select p_fen from user_wujin"), runScore);
    EXPECT_EQ(userWuJinInfo.p_fen, runScore);
    EXPECT_EQ(storedInt("select dmax_fen from user_wujin"), std::max(500, runScore));
    EXPECT_EQ(storedInt("select max_fen from user_wujin"), std::max(700, runScore));
    const int fightAfter = !applies ? fightNo() : win ? fightNo() + 1 : 0;
    EXPECT_EQ(storedInt("select p_num from user_wujin"), fightAfter);
    EXPECT_EQ(userWuJinInfo.p_num, fightAfter);
    if (applies && !win) {
        EXPECT_EQ(storedText("select plist from user_wujin"), "");
    }
    if (counted) {
        if (win) {
            EXPECT_FALSE(storedPurse() == before) << "the win gave its reward";
        }
        EXPECT_EQ(storedPurse(), win ? withRewards(before, kept.rewards) : before);
        EXPECT_EQ(std::count(kept.rewards.begin(), kept.rewards.end(), ',') , win ? 2 : 0) << "one reward on a win";
    } else if (row.road == Road::KeepFails) {
        EXPECT_EQ(storedPurse(), before);
    }
    EXPECT_EQ(fightLoseTSGetLBNum, lossesBefore + (applies && !win ? 1 : 0)) << "the loss counted once";
    // The player: the result at the fight, with the reward given, or the notice.
    if (atTheFight) {
        EXPECT_TRUE(screen()->resultLayer->isVisible());
    }
    if (noticed) {
        EXPECT_TRUE(shownText(noticeText(kEndless, win, fightNo(), gain, kept.rewards))) << labelsStartingWith("");
    }
    if (noticed && screen()->wjReady) {
        EXPECT_EQ(screen()->wjReady->dmaxFenLabel->getString(), std::to_string(userWuJinInfo.dmax_fen))
            << "today's best as it now stands";
    }
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Roads, ModeOutcomeFixture, ::testing::ValuesIn(rows()), rowName);

// Another modal request of the screen's node is out when the end delay is
// over: the result goes as soon as that one ends, and the result opens.
class EndlessHeldUpResult : public EndlessRelaunch {};

// A won fight at the last fight number a run can hold, its score near the
// top of the int range, kept by an earlier release: applied at the entry,
// the run stays at that number and its score at the top instead of wrapping.
TEST_F(EndlessHeldUpResult, AWinAtTheLastFightNumberKeepsTheRunInTheIntRange) {
    for (const char* column : {"pend_num INTEGER DEFAULT 0", "pend_p1 INTEGER DEFAULT 0", "pend_gain INTEGER DEFAULT 0",
                               "pend_win INTEGER DEFAULT 0", "pend_team TEXT DEFAULT ''"})
        userDB->updateData(std::string("alter table user_wujin add column ") + column);
    userDB->updateData("update user_wujin set p_num=2147483647,p_fen=2147483000,pend_num=2147483647,"
                       "pend_p1=2147483647,pend_gain=1000,pend_win=1,pend_team='3,5,1'");
    relaunch();
    ASSERT_TRUE(waitFor([] { return storedInt("select p_fen from user_wujin") != 2147483000; }, 900, "the result"));
    frames(5);
    EXPECT_EQ(storedInt("select p_num from user_wujin"), 2147483647);
    EXPECT_EQ(storedInt("select p_fen from user_wujin"), 2147483647);
    EXPECT_EQ(storedInt("select dmax_fen from user_wujin"), 2147483647);
    EXPECT_EQ(storedInt("select max_fen from user_wujin"), 2147483647);
    const auto sent = server_->requestsOf(NetAct::kEndlessResult);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("p2"), "2147483647");
}

TEST_F(EndlessHeldUpResult, GoesWhenTheOtherRequestOfTheNodeEnds) {
    server_->setFault(NetAct::kEndlessRanking, gameserver::Fault::Hold, 1);
    ASSERT_TRUE(continueRun());
    ASSERT_TRUE(fightToResult());
    ASSERT_TRUE(screen()->isWin);
    screen()->curlHttp->sendData(NetAct::kEndlessRanking, NetMode::kModal);
    frames(90);
    EXPECT_TRUE(server_->requestsOf(NetAct::kEndlessResult).empty()) << "the node takes no second modal request";
    server_->releaseHeld();
    ASSERT_TRUE(waitFor([] { return screen()->resultLayer->isVisible(); }, 900, "the result"));
    EXPECT_EQ(server_->requestsOf(NetAct::kEndlessResult).size(), 1u);
    EXPECT_EQ(storedInt("select p_num from user_wujin"), 2);
}

} // namespace
} // namespace endlesstest
