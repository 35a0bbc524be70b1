// A PVP fight's outcome on every road to the server, through the real
// screens against the local game server, each won and lost (the table of
// ModeOutcomeRoads.h): the server receives it and counts it once (every copy
// carries its serial, p4), the device applies it once (the day's fight spent
// on a win, the three rewards in the purse and the bag), the player sees it
// (the result at the fight, a notice elsewhere, or that it was not saved),
// and nothing else changes. Then the challenge while an outcome waits.
#include "ModeOutcomeRoads.h"
#include "PvpScreenFixture.h"

#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/SpriteFrameCache.h"
#include "engine/UserDefault.h"
#include "sdk/AnalyticsRecorder.h"
#include "sdk/AnalyticsService.h"

#include "data/DBTool.h"
#include "net/NetActTable.h"
#include "engine/Sprite.h"
#include "pvp/UI_PVP_TopLayer.h"
#include "engine/MenuItemSprite.h"
#include "tool/UI_MsgBox.h"

namespace {

using namespace outcometest;
using modetest::kFrame;
using pvptest::opponentHero;

constexpr int kPvp = 2;  // mode_outcome's PVP row
constexpr int kFightsAtStart = 5;

class PvpOutcomeFixture : public pvptest::PvpScreenFixture {
protected:
    void SetUp() override {
        PvpScreenFixture::SetUp();
        ASSERT_TRUE(Game_Unpack::tbPVPSetting());
    }

    // A new launch after the process was killed: everything of the old one
    // gone but the files; the databases opened again, as they are.
    void relaunch() {
        screen_ = nullptr;
        engine::HttpClient::destroyInstance();
        testsupport::resetGlobals();
        engine::FileUtils::getInstance()->setSearchPaths({testsupport::assetsDir()});
        engine::FileUtils::getInstance()->setWritablePath(dir_.path());
        engine::UserDefault::getInstance()->reload();
        Tool::seedRandom(11);
        setNow(now_);
        sdk::AnalyticsService::setCurrent(&sdk::AnalyticsRecorder::standIn());
        Game_Unpack::initSystemData();
        userDB = new DBTool();
        userDB->initDB(DB_USER);
        gameDB = new DBTool();
        gameDB->initDB(DB_GAME);
        Game_Unpack::unpackUser();
        Game_Unpack::unpackUserSetting();
        Game_Unpack::unpackPVPSetting();
        Game_Unpack::unpackUserWuJin();
        Game_Unpack::unpackPayInfo();
        loadHeroTables();
        for (std::string sheet : {"aPlist", "sthPlist", "gPlist", "wjPlist", "pvpPlist"}) Tool::initPlistCache(sheet, 1);
        for (std::string armature : {"HeShang"}) Tool::initXMLCache(armature, 1);
        userSetting.op_s = 1;
        CurlHttp::setServerBaseURL(server_->baseUrl());
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        step();
    }

    // One opponent: beaten or winning, at the challenge's start.
    void offerFor(bool win) { offer({opponentHero(3, 5, 1)}); (void)win; }

    // The challenge from a new lobby to the fight's last frame.
    ::testing::AssertionResult foughtTo(bool win) {
        offerFor(win);
        if (!screen_ && !enter()) return ::testing::AssertionFailure() << "no screen";
        if (!screen_->pvpReady) return ::testing::AssertionFailure() << "no lobby";
        for (const auto& f : (win ? screen_->myNPCList : screen_->enNPCList)) f->npcInfo.ap *= 20;
        if (auto r = challenge(); !r) return r;
        if (!win)
            for (const auto& f : screen_->enNPCList) f->npcInfo.ap *= 40;
        strongGates();
        // Sped up: every road ends at normal speed.
        if (!tap(screen_->topLayer->speedNormal)) return ::testing::AssertionFailure() << "no speed button";
        if (auto r = fightEnds(); !r) return r;
        if (screen_->isWin != win) return ::testing::AssertionFailure() << "the other outcome";
        return ::testing::AssertionSuccess();
    }

    // Back in the lobby, its curtain open.
    ::testing::AssertionResult inLobby() {
        if (!pumpUntil([&] { return screen_->pvpReady != nullptr; }, 900))
            return ::testing::AssertionFailure() << "not back in the lobby";
        return curtainOpen();
    }

    // The retry box of the screen's request node.
    UI_MsgBox* retryBox() {
        if (!pumpUntil([&] { return !boxesOf(screen_->curlHttp).empty(); }, 900)) return nullptr;
        return boxesOf(screen_->curlHttp).front();
    }

    // The box a challenge opens while an outcome waits, and its OK.
    ::testing::AssertionResult challengeHeldThenOk() {
        if (!tap(named(screen_->pvpReady, "pvp_menu_tz"))) return ::testing::AssertionFailure() << "no challenge";
        step(kFrame, 2);
        auto* box = dynamic_cast<UI_MsgBox*>(named(screen_->pvpReady, "mode_fight_waiting"));
        if (!box) return ::testing::AssertionFailure() << "no box tells that the last fight waits";
        if (screen_->gameState == BattleState::kFighting) return ::testing::AssertionFailure() << "a fight started";
        step(kFrame, 30);
        if (!tap(box->getOkItem())) return ::testing::AssertionFailure() << "the box's OK takes no tap";
        return ::testing::AssertionSuccess();
    }

    static int fightsLeft() { return storedInt("select num from pvp_setting"); }

    // Frames until the server has seen n fight reports.
    bool waitForRequestsOf(size_t n) {
        return pumpUntil([&] { return reports().size() >= n; }, 900);
    }

    static std::vector<gameserver::ServerRequest> withSerial(const std::vector<gameserver::ServerRequest>& all,
                                                             int serial) {
        std::vector<gameserver::ServerRequest> out;
        for (const auto& r : all)
            if (r.field("p4") == std::to_string(serial)) out.push_back(r);
        return out;
    }
};

class PvpOutcome : public PvpOutcomeFixture, public ::testing::WithParamInterface<Row> {};

TEST_P(PvpOutcome, ReachesTheServerOnceIsAppliedOnceAndIsShown) {
    const Row row = GetParam();
    const bool win = row.win;
    Purse before = storedPurse();
    int fightsBefore = kFightsAtStart;
    Kept kept;
    bool counted = true;       // the fight counts: the server has it and the device applied it
    bool atTheFight = false;   // its result opened at the fight
    bool noticed = false;      // a notice told it
    int copies = 1;            // copies the server received
    switch (row.road) {
    case Road::AtOnce:
        ASSERT_TRUE(foughtTo(win));
        kept = keptOutcome(kPvp);
        ASSERT_TRUE(resultShown());
        atTheFight = true;
        break;
    case Road::RefusedOnce: {
        server_->setFault(NetAct::kPvpResult, gameserver::Fault::ServerError, 1);
        ASSERT_TRUE(foughtTo(win));
        kept = keptOutcome(kPvp);
        UI_MsgBox* box = retryBox();
        ASSERT_NE(box, nullptr) << "the retry box";
        EXPECT_EQ(fightsLeft(), fightsBefore) << "nothing counted before the server has it";
        EXPECT_EQ(storedPurse(), before);
        ASSERT_TRUE(tap(box->getOkItem()));
        ASSERT_TRUE(resultShown());
        atTheFight = true;
        copies = 2;
        break;
    }
    case Road::RefusedThenNextEntry: {
        server_->setFault(NetAct::kPvpResult, gameserver::Fault::ServerError, 1);
        ASSERT_TRUE(foughtTo(win));
        kept = keptOutcome(kPvp);
        UI_MsgBox* box = retryBox();
        ASSERT_NE(box, nullptr) << "the retry box";
        box->bkSH(nullptr);
        ASSERT_TRUE(inLobby());
        EXPECT_FALSE(screen_->resultLayer->isVisible()) << "no result without the server";
        EXPECT_EQ(fightsLeft(), fightsBefore);
        leave();
        ASSERT_NE(enter(), nullptr);
        ASSERT_TRUE(pumpUntil([&] { return keptOutcome(kPvp).serial == 0; }, 900)) << "applied at the entry";
        noticed = true;
        copies = 2;
        break;
    }
    case Road::KilledAfterSending:
        server_->setFault(NetAct::kPvpResult, gameserver::Fault::Hold, 1);
        ASSERT_TRUE(foughtTo(win));
        kept = keptOutcome(kPvp);
        ASSERT_TRUE(waitForRequestsOf(1));
        relaunch();
        server_->releaseHeld();
        EXPECT_EQ(fightsLeft(), fightsBefore) << "nothing counted before an answer reached the device";
        ASSERT_NE(enter(), nullptr);
        ASSERT_TRUE(pumpUntil([&] { return keptOutcome(kPvp).serial == 0; }, 900)) << "applied at the entry";
        noticed = true;
        copies = 2;
        break;
    case Road::KilledBeforeSending:
        ASSERT_TRUE(foughtTo(win));
        kept = keptOutcome(kPvp);
        step(kFrame, 10);
        EXPECT_TRUE(reports().empty()) << "nothing is sent in the end delay";
        relaunch();
        ASSERT_NE(enter(), nullptr);
        ASSERT_TRUE(pumpUntil([&] { return keptOutcome(kPvp).serial == 0; }, 900)) << "applied at the entry";
        noticed = true;
        break;
    case Road::LateOlderReply: {
        // The last fight, a win, answered at once; this one refused and left.
        AnsweredRequests answered(NetAct::kPvpResult);
        ASSERT_TRUE(foughtTo(true));
        ASSERT_TRUE(resultShown());
        ASSERT_EQ(answered.ids().size(), 1u);
        before = storedPurse();
        fightsBefore = fightsLeft();
        ASSERT_TRUE(pumpUntil([&] { return screen_->resultLayer->getTapEnabled(); }, 600));
        ASSERT_TRUE(tapAt(engine::Vec2(568, 320)));
        ASSERT_TRUE(inLobby());
        server_->clearRecords();
        server_->setFault(NetAct::kPvpResult, gameserver::Fault::ServerError, 1);
        ASSERT_TRUE(foughtTo(win));
        kept = keptOutcome(kPvp);
        UI_MsgBox* box = retryBox();
        ASSERT_NE(box, nullptr);
        box->bkSH(nullptr);
        ASSERT_TRUE(inLobby());
        deliverReplyAgain(screen_->curlHttp, NetAct::kPvpResult, answered.ids().front());
        step(kFrame, 5);
        EXPECT_EQ(keptOutcome(kPvp).serial, kept.serial) << "an answer to the last fight leaves this one waiting";
        EXPECT_EQ(storedPurse(), before);
        EXPECT_EQ(fightsLeft(), fightsBefore);
        ASSERT_TRUE(challengeHeldThenOk());
        ASSERT_TRUE(pumpUntil([&] { return keptOutcome(kPvp).serial == 0; }, 900));
        noticed = true;
        copies = 2;
        break;
    }
    case Road::DuplicatedReply: {
        AnsweredRequests answered(NetAct::kPvpResult);
        ASSERT_TRUE(foughtTo(win));
        kept = keptOutcome(kPvp);
        ASSERT_TRUE(resultShown());
        ASSERT_EQ(answered.ids().size(), 1u);
        deliverReplyAgain(screen_->curlHttp, NetAct::kPvpResult, answered.ids().front());
        step(kFrame, 5);
        atTheFight = true;
        break;
    }
    case Road::KeepFails:
        refuseOutcomeWrites(true);
        ASSERT_TRUE(foughtTo(win));
        ASSERT_TRUE(inLobby()) << "back to the lobby";
        EXPECT_TRUE(shownText(notSavedText())) << "the player is told";
        step(kFrame, 60);
        allowOutcomeWrites();
        counted = false;
        copies = 0;
        break;
    case Road::ApplyFails:
        refuseOutcomeWrites(false);
        ASSERT_TRUE(foughtTo(win));
        kept = keptOutcome(kPvp);
        ASSERT_TRUE(inLobby()) << "back to the lobby";
        EXPECT_TRUE(shownText(notSavedText())) << "the player is told";
        EXPECT_FALSE(screen_->resultLayer->isVisible()) << "nothing shown as counted";
        EXPECT_EQ(keptOutcome(kPvp).serial, kept.serial) << "it waits";
        EXPECT_EQ(storedPurse(), before);
        EXPECT_EQ(fightsLeft(), fightsBefore);
        allowOutcomeWrites();
        ASSERT_TRUE(challengeHeldThenOk());
        ASSERT_TRUE(pumpUntil([&] { return keptOutcome(kPvp).serial == 0; }, 900));
        noticed = true;
        copies = 2;
        break;
    }
    ASSERT_TRUE(pumpIdle());
    step(kFrame, 5);
    // The server: every copy the same, with the fight's serial and outcome.
    const auto sent = reports();
    EXPECT_EQ(copiesOfOne(sent, "p4"), copies);
    if (copies > 0 && !sent.empty()) {
        EXPECT_EQ(sent.front().field("p4"), std::to_string(kept.serial));
        EXPECT_EQ(sent.front().field("p2"), win ? "1" : "0");
        EXPECT_EQ(sent.front().field("p1"), "30001");
    }
    // The device: applied once, nothing waits.
    EXPECT_EQ(keptOutcome(kPvp).serial, 0);
    const bool gives = counted && win;
    EXPECT_EQ(fightsLeft(), fightsBefore - (gives ? 1 : 0));
    EXPECT_EQ(pvpSetting.num, fightsLeft());
    EXPECT_EQ(storedPurse(), gives ? withRewards(before, kept.rewards) : before);
    if (gives) {
        EXPECT_FALSE(storedPurse() == before) << "the win gave its rewards";
        EXPECT_EQ(std::count(kept.rewards.begin(), kept.rewards.end(), '|'), 2) << "three rewards";
    }
    // The player: the result at the fight, with the rewards given, or the notice.
    if (atTheFight) {
        EXPECT_TRUE(screen_->resultLayer->isVisible());
        EXPECT_EQ(screen_->resultLayer->grantedRewards().size(), gives ? 3u : 0u);
    }
    if (noticed) {
        EXPECT_TRUE(shownText(noticeText(kPvp, win, 0, 0, kept.rewards))) << labelsStartingWith("");
    }
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Roads, PvpOutcome, ::testing::ValuesIn(rows()), rowName);

// A report on its way: the challenge while it waits, one copy at a time,
// and a report held up by another request of the node.
class PvpWaitingOutcome : public PvpOutcomeFixture {
protected:
    // A won fight whose report the server refused and whose retry box the
    // player closed: back in the lobby with it waiting.
    ::testing::AssertionResult wonAndLeftWaiting() {
        server_->setFault(NetAct::kPvpResult, gameserver::Fault::ServerError, 1);
        if (auto r = foughtTo(true); !r) return r;
        UI_MsgBox* box = retryBox();
        if (!box) return ::testing::AssertionFailure() << "no retry box";
        box->bkSH(nullptr);
        return inLobby();
    }
    // A challenge's box, if one shows, is answered with its OK.
    void challengeAndOk() {
        tap(named(screen_->pvpReady, "pvp_menu_tz"));
        step(kFrame, 10);
        if (auto* box = dynamic_cast<UI_MsgBox*>(named(screen_->pvpReady, "mode_fight_waiting"))) {
            tap(box->getOkItem());
            step(kFrame, 10);
        }
    }
};

TEST_F(PvpWaitingOutcome, ChallengeTapsWhileItsCopyIsOutSendNoOtherCopy) {
    ASSERT_TRUE(wonAndLeftWaiting());
    leave();
    server_->clearRecords();
    server_->setFault(NetAct::kPvpResult, gameserver::Fault::Hold, 1);
    ASSERT_NE(enter(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return reports().size() == 1; }, 600)) << "the entry's copy";
    for (int i = 0; i < 5; ++i) challengeAndOk();
    EXPECT_EQ(reports().size(), 1u) << "one copy in flight";
    EXPECT_NE(screen_->gameState, BattleState::kFighting);
    server_->releaseHeld();
    ASSERT_TRUE(pumpUntil([&] { return keptOutcome(kPvp).serial == 0; }, 900));
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(reports().size(), 1u);
    EXPECT_EQ(fightsLeft(), kFightsAtStart - 1);
}

TEST_F(PvpWaitingOutcome, WhileTheServerRefusesEveryChallengeTellsThePlayerAndTriesAgain) {
    const Purse before = storedPurse();
    ASSERT_TRUE(wonAndLeftWaiting());
    server_->setFault(NetAct::kPvpResult, gameserver::Fault::ServerError);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(challengeHeldThenOk());
        UI_MsgBox* box = retryBox();
        ASSERT_NE(box, nullptr) << "the copy sent again is refused again";
        box->bkSH(nullptr);
        step(kFrame, 10);
        EXPECT_NE(screen_->gameState, BattleState::kFighting) << "no fight starts";
        EXPECT_EQ(fightsLeft(), kFightsAtStart);
    }
    EXPECT_EQ(reports().size(), 4u);
    // The server answers again: the next try counts it, then a fight starts.
    server_->clearFaults();
    const Kept kept = keptOutcome(kPvp);
    ASSERT_TRUE(challengeHeldThenOk());
    ASSERT_TRUE(pumpUntil([&] { return keptOutcome(kPvp).serial == 0; }, 900));
    EXPECT_EQ(fightsLeft(), kFightsAtStart - 1);
    EXPECT_EQ(storedPurse(), withRewards(before, kept.rewards));
    ASSERT_TRUE(curtainOpen());
    ASSERT_TRUE(challenge());
}

// A retry box that went with its screen (the scene left while it was open)
// is never answered: the next entry sends the report again.
TEST_F(PvpWaitingOutcome, AReportWhoseRetryBoxWentWithItsScreenGoesAtTheNextEntry) {
    server_->setFault(NetAct::kPvpResult, gameserver::Fault::ServerError, 1);
    ASSERT_TRUE(foughtTo(true));
    ASSERT_NE(retryBox(), nullptr);
    leave();
    ASSERT_NE(enter(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return keptOutcome(kPvp).serial == 0; }, 900)) << "sent and applied at the entry";
    EXPECT_EQ(reports().size(), 2u);
    EXPECT_EQ(fightsLeft(), kFightsAtStart - 1);
}

// The serial after the last one a device can give is 1 again: an earlier
// release's last serial 2147483647, the next fight reports serial 1.
TEST_F(PvpWaitingOutcome, AfterTheLastSerialTheNextFightReportsSerialOne) {
    userDB->updateData("alter table pvp_setting add column pend_serial INTEGER DEFAULT 0");
    userDB->updateData("alter table pvp_setting add column last_serial INTEGER DEFAULT 0");
    userDB->updateData("update pvp_setting set pend_serial=0,last_serial=2147483647");
    relaunch();
    ASSERT_TRUE(foughtTo(true));
    ASSERT_TRUE(resultShown());
    const auto sent = reports();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("p4"), "1");
    EXPECT_EQ(fightsLeft(), kFightsAtStart - 1);
}

// Another modal request of the screen's node is out when the end delay is
// over: the report goes as soon as that one ends, and the result opens.
TEST_F(PvpWaitingOutcome, AReportHeldUpByAnotherRequestOfTheNodeGoesWhenThatEnds) {
    server_->setFault(NetAct::kPvpRanking, gameserver::Fault::Hold, 1);
    ASSERT_TRUE(foughtTo(true));
    screen_->curlHttp->sendData(NetAct::kPvpRanking, NetMode::kModal);
    step(kFrame, 90);
    EXPECT_TRUE(reports().empty()) << "the node takes no second modal request";
    server_->releaseHeld();
    ASSERT_TRUE(resultShown());
    EXPECT_EQ(reports().size(), 1u);
    EXPECT_EQ(fightsLeft(), kFightsAtStart - 1);
}

} // namespace
