// An endless fight headless by touch against the local game server: the
// ready screen's continue, the curtain, the walk-in and the banner, the
// phases admitted and spawning, the kill scores on the top bar, the end, the
// one upload of the result, the run as the reply leaves it and the next
// fight; a lost fight ends the run; every hold of the game's speed ends with
// the time scale at exactly 1. (The roads of a result to the server:
// ModeOutcomeTest.)
#include "EndlessFightFixture.h"

#include <cstdlib>
#include <set>

#include "engine/Layer.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"

#include "copy/UI_Fight_Pause.h"
#include "data/DBTool.h"
#include "data/Game_Unpack.h"
#include "data/TeamDescription.h"
#include "endless/EndlessFighterRules.h"
#include "endless/EndlessRunRules.h"
#include "endless/FightNPC_WJ.h"
#include "endless/FightPieces_WJ.h"
#include "endless/UI_Fight_Pause_WJ.h"
#include "endless/UI_Loading_WJ.h"
#include "endless/UI_WJ_Ready.h"
#include "endless/UI_WJ_Result.h"
#include "endless/UI_WJ_TopLayer.h"
#include "fight/FighterCodes.h"
#include "net/NetActTable.h"
#include "tool/Tool.h"
#include "tool/UI_MsgBox.h"

namespace endlesstest {
namespace {

using testsupport::PlayDriver;

// Plays endless fights through the real screen and checks what they leave on it, in the user
// database and in the requests the local server received. A test taps or calls the screen, waits
// frame by frame for gameState to reach kFighting and then kOver, and after that for the result
// layer. The screen, userDB and the engine's time scale are shared by the steps of a test, so
// their order matters. Expected scores are worked out from the phases' own rules and
// EndlessRunRules, not written down as fixed totals.
int lanes(int mask) { return mask == 0 ? 1 : (mask & 1) + ((mask >> 1) & 1) + ((mask >> 2) & 1); }

// What the phases' enemies score when every one of them falls.
int fullScore(const std::vector<CK_P_INFO>& phases, int fightNo) {
    int total = 0;
    for (const CK_P_INFO& phase : phases) {
        for (const CK_P_NPC& rule : phase.rules) {
            // Rules of another type or without an npcid add nothing: the fixture's rule 9831 (type
            // 1, npcid 0) is passed over here.
            if (rule.type != 0 || rule.npcid <= 0) continue;
            // siteId is a mask of lanes and num counts per lane, with mask 0 taken as one lane.
            // Rule 9821 has siteId 5 (binary 101) and num 1, so it counts two kills. The fixture's
            // four phases come to four common enemies, one elite and one boss.
            total += rule.num * lanes(rule.siteId) *
                     EndlessFighterRules::killScore(rule.isBoss != 0, rule.isElite != 0, fightNo, kStageLevel);
        }
    }
    return total;
}

// Keeps the fixture's defaults: three heroes at level 20 and a run at fight 1 with 400 points,
// strong enough for the first test to expect a win.
class EndlessFightTest : public EndlessFightFixture {
protected:
    UI_WJ_Result* result() const { return screen()->resultLayer; }
};

TEST_F(EndlessFightTest, AWonFightUploadsItsScoreOnceAndTheRunGoesOn) {
    PlayDriver finger;
    // Taps by itself instead of using continueRun, which returns only once the fight runs and
    // would miss the walk-in.
    ASSERT_TRUE(finger.tap("name=wj_menu_jxzd"));
    // The walk-in: every hero comes from the left, faded, onto its stored site.
    ASSERT_TRUE(waitFor([] { return screen()->isScheduled("editInFightThread"); }, 600, "the walk-in"));
    EXPECT_EQ(EndlessRunRules::phaseListText(screen()->ckpList), kPlist) << "the saved phases";
    for (const auto& hero : screen()->myNPCList) {
        const float x = hero->getPositionX();
        const float left = screen()->fightRect.getMinX();
        // A hero who has already come closer than 55 points is passed over, since he may be partly
        // visible by now.
        if (x <= left - 55) {
            EXPECT_EQ(hero->npcArmature->getOpacity(), 0) << "unseen 55 points left of the field";
        }
    }
    ASSERT_TRUE(waitFor([] { return screen()->gameState == BattleState::kFighting; }, 900, "the banner and the fight"));
    // Keyed by hero id, so the order of myNPCList does not matter. The stored text 3,5|4,3|5,4
    // reads as hero,site pairs.
    std::map<int, int> sites;
    for (const auto& hero : screen()->myNPCList) sites[hero->npcInfo.id] = hero->siteId;
    EXPECT_EQ(sites, (std::map<int, int>{{3, 5}, {4, 3}, {5, 4}}));
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);

    // The first enemy in the field: hero 3 is dragged onto it.
    ASSERT_TRUE(waitFor(
        [] {
            // enNPCList can hold units that are not in the field yet, so a filled list alone is
            // not enough to drag onto.
            for (const auto& e : screen()->enNPCList) {
                if (e->isInFight) return true;
            }
            return false;
        },
        900, "an enemy in the field"));
    FightNPC_WJ* enemy = nullptr;
    for (const auto& e : screen()->enNPCList) {
        if (e->isInFight && !enemy) enemy = e.get();
    }
    FightNPC_WJ* smith = nullptr;
    for (const auto& h : screen()->myNPCList) {
        if (h->npcInfo.id == 3) smith = h.get();
    }
    ASSERT_TRUE(smith && enemy);
    ASSERT_TRUE(finger.drag(smith->getPosition() + engine::Vec2(0, 20), enemy->getPosition() + engine::Vec2(0, 20), 4));
    EXPECT_EQ(smith->targetNPC.get(), enemy);

    ASSERT_TRUE(fightToResult());
    EXPECT_TRUE(screen()->isWin);
    for (const CK_P_INFO& phase : screen()->ckpList) {
        EXPECT_EQ(phase.state, 2) << "phase " << phase.id;
        for (const CK_P_NPC& rule : phase.rules) {
            // out_num counts turns, not units: rule 9821 sends to two lanes with num 1 and must
            // still end at 1. Type 1 rules are left out of this check.
            if (rule.type != 1) {
                EXPECT_EQ(rule.out_num, rule.num) << "rule " << rule.id;
            }
        }
    }
    // Score, phases and rating are read before the wait for the result, because by then ckpList
    // holds the next fight's phases and fullScore would count the wrong enemies.
    const int fen = screen()->topLayer->fen;
    EXPECT_EQ(fen, fullScore(screen()->ckpList, 1)) << "every kill scored on the top bar";
    const int rating = screen()->pjType;
    ASSERT_TRUE(waitFor([this] { return result()->isVisible(); }, 600, "the result"));

    const std::vector<gameserver::ServerRequest> sent = server_->requestsOf(NetAct::kEndlessResult);
    ASSERT_EQ(sent.size(), 1u);
    // 400 is the p_fen the run was stored with, and p2 is the number of the fight just played,
    // while p_num in the table has moved on to 2 further down.
    EXPECT_EQ(sent[0].field("p1"), std::to_string(EndlessRunRules::runTotal(fen, rating, 400)));
    EXPECT_EQ(sent[0].field("p2"), "1");
    EXPECT_EQ(sent[0].field("p_str1"),
              TeamDescription::ofRunFormation("3,5|4,3|5,4", screen()->myNPCInfoList, [](int s) { return s >= 0 && s < 9; }));
    // The text is also parsed back, so the check does not rest on ofRunFormation alone, which
    // built the expected value above.
    std::vector<TeamDescription::Hero> team;
    ASSERT_TRUE(TeamDescription::read(sent[0].field("p_str1"), &team));
    EXPECT_EQ(team.size(), 3u);

    const int runScore = 400 + EndlessRunRules::fightGain(fen, rating);
    EXPECT_EQ(userWuJinInfo.p_fen, runScore);
    EXPECT_EQ(firstInt("select p_fen from user_wujin"), runScore);
    EXPECT_EQ(firstInt("select dmax_fen from user_wujin"), std::max(500, runScore));
    // The two records start at 500 and 700 and can only rise. A run score of 650 would lift
    // dmax_fen to 650 and leave max_fen at 700; 900 would lift both.
    EXPECT_EQ(firstInt("select max_fen from user_wujin"), std::max(700, std::max(500, runScore)));
    EXPECT_EQ(firstInt("select p_num from user_wujin"), 2);
    // firstInt gives -1 when there is no row, so 0 also shows that the row for mode 1 exists.
    EXPECT_EQ(firstInt("select serial from mode_outcome where mode=1"), 0) << "nothing waits";
    const std::string next = firstText("select plist from user_wujin");
    EXPECT_EQ(next, EndlessRunRules::phaseListText(screen()->ckpList)) << "the next fight's phases, saved";
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);

    // On to the next fight of the run: the same team, the saved phases.
    ASSERT_TRUE(waitFor([this] { return result()->nextButton->isEnabled(); }, 600, "the result's buttons"));
    ASSERT_TRUE(finger.tap("name=wj_menu_r_jxzd"));
    ASSERT_TRUE(waitFor([] { return screen()->gameState == BattleState::kFighting; }, 1500, "the next fight"));
    EXPECT_EQ(EndlessRunRules::phaseListText(screen()->ckpList), next);
    EXPECT_EQ(screen()->myNPCList.size(), 3u);
    // The top bar counts a single fight and starts again at 0; the run's score lives on in
    // user_wujin.
    EXPECT_EQ(screen()->topLayer->fen, 0);
    EXPECT_FALSE(result()->isVisible());
}

// Brings about the defeat by data alone: the run stands at fight 90 and its stored team is one
// hero, 3 on site 5, at level 0.
class EndlessLostFightTest : public EndlessFightFixture {
protected:
    // A run deep in its fights: the enemies are far stronger than the heroes.
    std::string wujinRow() const override {
        return "insert into user_wujin(time,f_n_list,num,max_fen,dmax_fen,p_fen,p_num,plist) "
               "values(20231114,'3,5',2,700,500,400,90,'" + std::string(kPlist) + "')";
    }
    int heroLevel() const override { return 0; }
};

TEST_F(EndlessLostFightTest, ALostFightIsRatedDAddsItsScoreWithoutBonusAndEndsTheRun) {
    fightLoseTSGetLBNum = 0;  // no gift-pack offer at this defeat
    ASSERT_TRUE(continueRun());
    ASSERT_TRUE(fightToResult());
    EXPECT_FALSE(screen()->isWin);
    EXPECT_EQ(screen()->pjType, 4);
    const int fen = screen()->topLayer->fen;
    ASSERT_TRUE(waitFor([this] { return screen()->resultLayer->isVisible(); }, 600, "the result"));
    const auto sent = server_->requestsOf(NetAct::kEndlessResult);
    ASSERT_EQ(sent.size(), 1u);
    // No bonus is added after a defeat: a fight that scored 30 would upload 430.
    EXPECT_EQ(sent[0].field("p1"), std::to_string(fen + 400));
    EXPECT_EQ(sent[0].field("p2"), "90");
    EXPECT_EQ(firstInt("select p_fen from user_wujin"), 400 + fen);
    EXPECT_EQ(firstInt("select p_num from user_wujin"), 0);
    EXPECT_EQ(firstText("select plist from user_wujin"), "");
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    // The tap leads back to a new ready screen, which offers a new run.
    ASSERT_TRUE(waitFor([this] { return screen()->resultLayer->getTapEnabled(); }, 600, "the tap hint"));
    PlayDriver finger;
    ASSERT_TRUE(finger.tap(engine::Vec2(568, 320)));
    ASSERT_TRUE(waitFor([] { return screen()->wjReady != nullptr; }, 600, "the ready screen"));
    // The button is wj_menu_lkks here, not the wj_menu_jxzd shown for a run in progress.
    ASSERT_TRUE(finger.waitForNode("name=wj_menu_lkks"));
    EXPECT_TRUE(finger.find("name=wj_menu_lkks")->isVisible());
}

// One fight goes through the sources of a changed speed in turn. Each step relies on the speed the
// one before it left, so steps cannot be reordered freely.
TEST_F(EndlessFightTest, EveryHoldOfTheSpeedEndsWithTheTimeScaleAtOne) {
    ASSERT_TRUE(continueRun());
    PlayDriver finger;
    // The speed button: 1.5 times, then back.
    ASSERT_TRUE(finger.tap("name=menu_kj"));
    EXPECT_FLOAT_EQ(timeScale(), 1.5f);
    EXPECT_TRUE(screen()->topLayer->speedOnBtn->isVisible());
    ASSERT_TRUE(finger.tap("name=menu_kj_t"));
    // Compared exactly, not with a float tolerance: returning to normal must not leave a rounding
    // rest that later steps would carry along.
    EXPECT_EQ(timeScale(), 1.0f);

    // A boss's slow motion, sped up meanwhile, ends where it began.
    ASSERT_TRUE(finger.tap("name=menu_kj"));
    screen()->setGameToJSScale(600);
    // Slow motion divides the chosen speed instead of replacing it: 1.5 / 3.2 is about 0.469, and
    // its end must bring back 1.5, not 1.
    EXPECT_FLOAT_EQ(timeScale(), 1.5f / 3.2f);
    ASSERT_TRUE(waitFor([] { return screen()->skillPause.jsScaleTime == 0; }, 600, "the slow motion's end"));
    EXPECT_EQ(timeScale(), 1.5f);
    ASSERT_TRUE(finger.tap("name=menu_kj_t"));
    EXPECT_EQ(timeScale(), 1.0f);

    // Two casters overlapping: the first waits dark and still for the second.
    FightNPC_WJ* first = screen()->myNPCList[0].get();
    FightNPC_WJ* second = screen()->myNPCList[1].get();
    screen()->touchJN(first);
    screen()->touchJN(second);
    // Both casters are entered in jnNPCMap, and the pause may end only when the map is empty. If
    // the first skill to finish resumed the layer, the fight would run on under the second.
    EXPECT_TRUE(screen()->skillPause.isJNPause);
    ASSERT_TRUE(waitFor([] { return screen()->skillPause.jnNPCMap.empty(); }, 900, "both skills to end"));
    EXPECT_FALSE(screen()->skillPause.isJNPause);
    EXPECT_FALSE(screen()->fightLayer->isPaused());
    EXPECT_EQ(timeScale(), 1.0f);

    // The pause panel: the scene stands still, the panel alone runs.
    ASSERT_TRUE(finger.tap("name=menu_stop"));
    ASSERT_NE(screen()->getChildByTag(UI_WJ::kPauseTag), nullptr);
    EXPECT_TRUE(screen()->fightLayer->isPaused());
    // Passes either when the tap finds nothing to press or when it goes through without effect;
    // only a changed speed fails.
    EXPECT_FALSE(finger.tap("name=menu_kj") && timeScale() != 1.0f) << "the bars take no touch under the panel";
    ASSERT_TRUE(waitFor([] { return static_cast<UI_Fight_Pause_WJ*>(screen()->getChildByTag(UI_WJ::kPauseTag))->content->getScale() == 1.0f; },
                        60, "the panel's pop-in"));
    ASSERT_TRUE(finger.tap("name=menu_resume"));
    ASSERT_TRUE(waitFor([] { return screen()->getChildByTag(UI_WJ::kPauseTag) == nullptr; }, 60, "the panel to go"));
    EXPECT_FALSE(screen()->fightLayer->isPaused());
    EXPECT_FALSE(UI_Fight_Pause::isGamePaused());
    EXPECT_EQ(timeScale(), 1.0f);

    // The background road: the panel at full size at once, once.
    Tool::gamePauseInEnterBackground();
    auto* panel = static_cast<UI_Fight_Pause_WJ*>(screen()->getChildByTag(UI_WJ::kPauseTag));
    ASSERT_NE(panel, nullptr);
    // Read with no frame in between, so a pop-in animation would show up here as a smaller scale.
    EXPECT_EQ(panel->content->getScale(), 1.0f);
    Tool::gamePauseInEnterBackground();
    int panels = 0;
    // Counted over the children, because getChildByTag returns one node and would hide a second
    // panel.
    for (engine::Node* child : screen()->getChildren()) panels += child->getTag() == UI_WJ::kPauseTag ? 1 : 0;
    EXPECT_EQ(panels, 1);
    ASSERT_TRUE(finger.tap("name=menu_resume"));
    ASSERT_TRUE(waitFor([] { return screen()->getChildByTag(UI_WJ::kPauseTag) == nullptr; }, 60, "the panel to go"));

    // Fast to the end: the fight leaves the speed at 1.
    ASSERT_TRUE(finger.tap("name=menu_kj"));
    ASSERT_TRUE(fightToResult());
    ASSERT_TRUE(waitFor([this] { return screen()->resultLayer->isVisible(); }, 600, "the result"));
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(screen()->skillPause.scaleFlag, 10);
}

TEST_F(EndlessFightTest, ACaptiveThatWalksOffTheFieldIsNobodysTargetAnyMore) {
    ASSERT_TRUE(continueRun());
    ASSERT_TRUE(waitFor([] { return !screen()->enNPCList.empty(); }, 900, "an enemy"));
    FIGHT_NPC_INFO info = StageSession::record(901, false, false, 1);
    // Type 901 is in neither the fixture's waves nor its team, so its resources are loaded before
    // the unit is created.
    Tool::initFightNPCResCache(&info, screen()->armResMap, std::map<std::string, int>(), true, 0, true, -1);
    // 20 points outside the left edge, so the captive is already on its way out.
    const engine::Vec2 at(screen()->fightRect.getMinX() - 20, screen()->fightRect.getMidY());
    // The RefPtr keeps the captive alive after the screen drops it, so the pointer comparisons at
    // the end cannot meet a reused address.
    engine::RefPtr<FightNPC_WJ> captive(FightNPC_WJ::createFightNPC(info, -1, at, -1));
    ASSERT_NE(captive, nullptr);
    ASSERT_EQ(captive->npcType, FighterKind::kCaptive);
    captive->isInFight = true;
    screen()->fightLayer->addChild(captive.get());
    screen()->myNPCList.push_back(captive);
    // Sets up the state that has to be undone: without it the last loop could pass although
    // nothing was cleared.
    for (const auto& e : screen()->enNPCList) e->targetNPC = captive;
    ASSERT_TRUE(waitFor([&] { return captive->getParent() == nullptr; }, 600, "the captive to leave"));
    for (const auto& u : screen()->myNPCList) EXPECT_NE(u.get(), captive.get());
    for (const auto& e : screen()->enNPCList) EXPECT_NE(e->targetNPC.get(), captive.get());
}

TEST_F(EndlessFightTest, ASkillPlayingWhenTheFieldIsClearedLeavesItRunningAndLight) {
    ASSERT_TRUE(continueRun());
    screen()->touchJN(screen()->myNPCList[0].get());
    ASSERT_TRUE(screen()->fightLayer->isPaused());
    ASSERT_TRUE(screen()->blackMask->isVisible());
    // The caster goes with the field, so removeGameData itself has to lift the pause and the mask.
    // The checks follow without a frame, so nothing else can do it later.
    screen()->removeGameData();
    EXPECT_TRUE(screen()->skillPause.jnNPCMap.empty());
    EXPECT_FALSE(screen()->skillPause.isJNPause);
    EXPECT_FALSE(screen()->fightLayer->isPaused());
    EXPECT_FALSE(screen()->blackMask->isVisible());
    EXPECT_TRUE(screen()->myNPCList.empty());
}

TEST_F(EndlessFightTest, TheBattlefieldPictureChangesWithTheDay) {
    const int today = screen()->mapIdx;
    EXPECT_EQ(today, static_cast<int>(Tool::getcurrTime() % 3) + 1);
    Tool::setClockForTest([] { return static_cast<int64_t>(1700000000000LL + 86400000LL); });
    // mapIdx is read from a newly opened scene; today is a plain copy, so it outlives the old
    // screen.
    enterScene();
    EXPECT_EQ(screen()->mapIdx, static_cast<int>(Tool::getcurrTime() % 3) + 1);
    EXPECT_NE(screen()->mapIdx, today);
}

} // namespace
} // namespace endlesstest
