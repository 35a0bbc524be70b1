// The endless ready screen over the real endless screen, by touch against
// the local game server: the panel by the run's state, the card's ranking,
// rename and portrait, a new run (one run
// spent, its phases drawn), start without runs, buying runs, the restart,
// the pick panel on the field and the fifth hero slot; and the whole road of
// a run: start, a won fight with its reward, the next fight, a loss that
// offers the gift pack, back to the ready screen and on to the world hub.
#include "EndlessFightFixture.h"

#include <climits>
#include <cstdlib>

#include "engine/Armature.h"
#include "engine/AudioEngine.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"

#include "data/DBTool.h"
#include "data/Game_Unpack.h"
#include "endless/EndlessRunRules.h"
#include "endless/FightNPC_WJ.h"
#include "endless/UI_Loading_WJ.h"
#include "endless/UI_WJ_Ready.h"
#include "endless/UI_WJ_Result.h"
#include "endless/UI_WJ_TopLayer.h"
#include "net/NetActTable.h"
#include "scene/Scene_Loading.h"
#include "shop/UI_LiBao.h"
#include "tool/GameEditBox.h"
#include "tool/Tool.h"
#include "tool/UI_MsgBox.h"
#include "tool/UI_TV.h"

namespace endlesstest {
namespace {

using testsupport::PlayDriver;

// The effects played since the last call.
std::vector<std::string> takeSounds() {
    std::vector<std::string> out;
    for (const auto& r : engine::AudioEngine::getInstance()->records()) {
        if (r.call != "playEffect") continue;
        const size_t slash = r.path.rfind('/');
        out.push_back(r.path.substr(slash + 1, r.path.rfind('.') - slash - 1));
    }
    engine::AudioEngine::getInstance()->clearRecords();
    return out;
}

bool played(const std::vector<std::string>& sounds, const std::string& name) {
    return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
}

bool shown(const engine::Node* node) { return node && node->isVisible(); }

// No run in progress, two runs left, four heroes owned beside 3, 4 and 5.
class EndlessReadyTest : public EndlessFightFixture {
protected:
    std::string wujinRow() const override {
        return "insert into user_wujin(time,f_n_list,num,max_fen,dmax_fen,p_fen,p_num,plist) "
               "values(20231114,'3,5|4,3|5,4',2,700,500,0,0,'')";
    }
    std::vector<std::string> extraUserSql() const override {
        return {"insert or replace into my_fight_npc(id,star,hp_lvl,atk_lvl,def_lvl,tx_lvl) values(6,3,20,20,20,20),"
                "(7,3,20,20,20,20)"};
    }
    void SetUp() override {
        EndlessFightFixture::SetUp();
        userSetting.op_s = 1;  // sounds are recorded
        // The chooser's sheet is one the start screen loads for good.
        std::string sheet = "choPlist" + languageSuffix;
        Tool::initPlistCache(sheet, 1);
        ASSERT_NE(ready(), nullptr);
        reopen();
    }

    static UI_WJ_Ready* ready() { return screen()->wjReady; }
    // The only message box on the screen or the lobby, or null.
    static UI_MsgBox* box() { return dynamic_cast<UI_MsgBox*>(PlayDriver().find("type=UI_MsgBox")); }
    static ::testing::AssertionResult tapItem(engine::MenuItemSprite* item) {
        if (!item) return ::testing::AssertionFailure() << "no item";
        const engine::Size s = item->getContentSize();
        PlayDriver finger;
        return finger.tap(item->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2)));
    }
    // The lineup as "id@site".
    static std::string lineup() {
        std::string out;
        for (const auto& f : screen()->myNPCList)
            out += (out.empty() ? "" : " ") + std::to_string(f->npcInfo.id) + "@" + std::to_string(f->siteId);
        return out;
    }
    static int cellOf(int id) {
        for (size_t i = 0; i < ready()->choNPCList.size(); ++i)
            if (ready()->choNPCList[i].id == id) return static_cast<int>(i);
        return -1;
    }
    ::testing::AssertionResult tapHero(int id) {
        UI_TV* list = ready()->pickList();
        engine::Sprite* cell = list ? list->getCell(cellOf(id)) : nullptr;
        if (!cell) return ::testing::AssertionFailure() << "no cell of hero " << id;
        const engine::Size s = cell->getContentSize();
        PlayDriver finger;
        const auto tapped = finger.tap(cell->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2)));
        frames(1);
        return tapped;
    }
    void setGold(int gold) {
        game_pc.gold = gold;
        ASSERT_TRUE(Game_Unpack::tbUserData());
    }
    // Replaces the ready screen by a new one built from the records.
    void reopen() {
        ready()->removeFromParent();
        screen()->wjReady = UI_WJ_Ready::createWJReady();
        ASSERT_NE(ready(), nullptr);
        screen()->addChild(ready(), UI_WJ::kReadyZ);
        frames(1);
    }
};

TEST_F(EndlessReadyTest, ThePanelShowsTheFiguresAndTheButtonsOfTheRunsState) {
    wjPageInfo.rank = 37;
    struct Case {
        int pNum;
        int num;
        bool running;
    } cases[] = {{0, 2, false}, {3, 2, true}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("p_num " + std::to_string(c.pNum) + ", runs " + std::to_string(c.num));
        userWuJinInfo.p_num = c.pNum;
        userWuJinInfo.num = c.num;
        reopen();
        UI_WJ_Ready* r = ready();
        EXPECT_EQ(r->pmLabel->getString(), "37");
        EXPECT_EQ(r->numLabel->getString(), std::to_string(c.num));
        EXPECT_EQ(r->dmaxFenLabel->getString(), "500");
        EXPECT_EQ(shown(r->bjrwMenu) && r->bjrwMenu->isEnabled(), !c.running);
        EXPECT_EQ(shown(r->lkksMenu) && r->lkksMenu->isEnabled(), !c.running);
        EXPECT_EQ(shown(r->cxksMenu) && r->cxksMenu->isEnabled(), c.running);
        EXPECT_EQ(shown(r->jxzdMenu) && r->jxzdMenu->isEnabled(), c.running);
        EXPECT_EQ(shown(r->pNumPlate), c.running);
        EXPECT_EQ(shown(r->pNumLabel), c.running);
        if (c.running) {
            EXPECT_EQ(r->pNumLabel->getString(), "3");
        }
        EXPECT_EQ(shown(r->addNumLock), c.num > 0) << "the lock while runs are left";
        EXPECT_EQ(shown(r->addNumMenu) && r->addNumMenu->isEnabled(), c.num == 0);
    }
}

// The card's buttons reach the local game server through the endless
// screen's request node: the ranking (at most 100 of its 150 rows), a rename
// showing the name the server answers and the portrait of an owned hero.
TEST_F(EndlessReadyTest, TheCardsRankingRenameAndPortraitGoThroughTheEndlessScreen) {
    using Lobby = UI_WJ_Ready;
    // A reply takes wall time, more of it on a busy machine.
    constexpr int kReplyFrames = 20000;
    PlayDriver finger;
    ASSERT_TRUE(finger.tap("name=wj_phb_menu"));
    ASSERT_TRUE(waitFor([] { return ready()->getChildByTag(Lobby::kRankingTag) != nullptr; }, kReplyFrames, "the ranking"));
    EXPECT_TRUE(ready()->blackLayer->isVisible());
    ASSERT_EQ(server_->requestsOf(NetAct::kEndlessRanking).size(), 1u);
    UI_TV* list = nullptr;
    for (engine::Node* n : ready()->getChildByTag(Lobby::kRankingTag)->getChildren())
        if (auto* tv = dynamic_cast<UI_TV*>(n)) list = tv;
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list->getCell(99), nullptr);
    EXPECT_EQ(list->getCell(100), nullptr) << "100 of the server's 150 rows";
    ready()->closePHB(nullptr);
    frames(30);
    EXPECT_FALSE(ready()->blackLayer->isVisible());

    ASSERT_TRUE(finger.tap("name=a_menu_edit_n"));
    frames(20);
    auto* editor = ready()->getChildByTag(Lobby::kNameEditorTag);
    ASSERT_NE(editor, nullptr);
    auto* box = dynamic_cast<GameEditBox*>(editor->getChildByTag(Lobby::kNameBoxTag));
    ASSERT_NE(box, nullptr);
    box->getEditBox()->setText("<b>Wukong</b>");
    ASSERT_TRUE(finger.tap("name=a_menu_qd"));
    ASSERT_TRUE(waitFor([] { return ready()->getChildByTag(Lobby::kNameEditorTag) == nullptr; }, kReplyFrames, "the rename"));
    EXPECT_EQ(server_->requestsOf(NetAct::kEndlessName).at(0).field("p_str1"), "<b>Wukong</b>");
    EXPECT_EQ(wjPageInfo.name, "<b>Wukong</b>");
    EXPECT_EQ(ready()->nameLabel->getString(), "<b>Wukong</b>") << "shown as the label's text";

    ASSERT_TRUE(finger.tap("name=card_head"));
    frames(20);
    ASSERT_NE(ready()->getChildByTag(Lobby::kHeadEditorTag), nullptr);
    EXPECT_TRUE(ready()->touchEditHeadIdx(1));
    ASSERT_TRUE(waitFor([] { return ready()->getChildByTag(Lobby::kHeadEditorTag) == nullptr; }, kReplyFrames, "the portrait"));
    EXPECT_EQ(server_->requestsOf(NetAct::kEndlessPortrait).at(0).field("p1"),
              std::to_string(screen()->myNPCInfoList[1].id));
}

TEST_F(EndlessReadyTest, StartWithoutRunsOffersThemAndBuyingTwoForFiftyJadeLetsTheRunStart) {
    userWuJinInfo.num = 0;
    ASSERT_TRUE(Game_Unpack::tbUserWuJin());
    reopen();
    PlayDriver finger;
    ASSERT_TRUE(finger.tap("name=wj_menu_lkks"));
    frames(2);
    ASSERT_NE(box(), nullptr) << "the runs offer";
    EXPECT_FALSE(screen()->loadingLayer->isVisible()) << "the curtain does not close";
    setGold(50);
    ASSERT_TRUE(tapItem(box()->getOkItem()));
    frames(30);
    EXPECT_EQ(userWuJinInfo.num, 2);
    EXPECT_EQ(firstInt("select num from user_wujin"), 2);
    EXPECT_EQ(Game_Unpack::getGold(), 0);
    EXPECT_EQ(ready()->numLabel->getString(), "2");
    EXPECT_TRUE(shown(ready()->addNumLock));
    EXPECT_FALSE(shown(ready()->addNumMenu));
    EXPECT_EQ(userWuJinInfo.p_num, 0) << "no run yet";
}

TEST_F(EndlessReadyTest, ANewRunSpendsOneRunDrawsItsPhasesAndTheLobbyGoes) {
    userWuJinInfo.num = 1;
    userWuJinInfo.p_fen = 900;
    ASSERT_TRUE(Game_Unpack::tbUserWuJin());
    reopen();
    PlayDriver finger;
    ASSERT_TRUE(finger.tap("name=wj_menu_lkks"));
    ASSERT_TRUE(waitFor([] { return screen()->gameState == BattleState::kFighting; }, 1500, "the fight to start"));
    EXPECT_EQ(ready(), nullptr) << "the lobby removed itself";
    EXPECT_EQ(userWuJinInfo.num, 0);
    EXPECT_EQ(userWuJinInfo.p_fen, 0);
    EXPECT_EQ(userWuJinInfo.p_num, 1);
    EXPECT_EQ(screen()->ckpList.size(), 4u);
    EXPECT_EQ(firstText("select plist from user_wujin"), EndlessRunRules::phaseListText(screen()->ckpList));
    EXPECT_EQ(firstInt("select num from user_wujin"), 0);
    EXPECT_EQ(firstInt("select p_fen from user_wujin"), 0);
    EXPECT_EQ(firstInt("select p_num from user_wujin"), 1);
    EXPECT_EQ(lineup(), "3@5 4@3 5@4");
}

TEST_F(EndlessReadyTest, ARestartClearsTheRunGivesNoRunBackAndFlashesThePanel) {
    userWuJinInfo.p_num = 4;
    userWuJinInfo.p_fen = 1200;
    userWuJinInfo.plist = kPlist;
    ASSERT_TRUE(Game_Unpack::tbUserWuJin());
    reopen();
    PlayDriver finger;
    ASSERT_TRUE(finger.tap("name=wj_menu_cxks"));
    frames(2);
    ASSERT_NE(box(), nullptr);
    ASSERT_TRUE(tapItem(box()->getOkItem()));
    frames(2);
    EXPECT_EQ(firstText("select p_num||' '||p_fen||' '||plist||' '||num from user_wujin"), "0 0  2");
    EXPECT_EQ(userWuJinInfo.p_num, 0);
    EXPECT_EQ(userWuJinInfo.num, 2);
    EXPECT_TRUE(shown(ready()->lkksMenu));
    EXPECT_TRUE(shown(ready()->bjrwMenu));
    EXPECT_FALSE(shown(ready()->jxzdMenu));
    EXPECT_TRUE(shown(ready()->infoFlash));
    frames(70);
    EXPECT_FALSE(shown(ready()->infoFlash)) << "hidden after a second";
    EXPECT_EQ(ready()->infoFlash->getOpacity(), 255);
}

TEST_F(EndlessReadyTest, TheFifthSlotIsOfferedOnAFullTeamAndBoughtForThreeHundredJade) {
    userSetting.u_in_f_n = 0;
    PlayDriver finger;
    ASSERT_TRUE(finger.tap("name=wj_menu_bjrw"));
    frames(20);
    EXPECT_EQ(ready()->choLayer->getPositionX(), 0.0f) << "the pick panel is open";
    EXPECT_EQ(ready()->infoLayer->getPositionX(), screen()->winSize.width / 2) << "the panel aside";
    EXPECT_EQ(ready()->inNumLabel->getString(), "4");
    ASSERT_NE(ready()->ulFiveArm, nullptr);
    ASSERT_TRUE(tapHero(6));
    EXPECT_EQ(lineup(), "3@5 4@3 5@4 6@2");
    takeSounds();

    // A fifth hero on a team of four: refused, and the slot is offered.
    ASSERT_TRUE(tapHero(7));
    EXPECT_EQ(lineup(), "3@5 4@3 5@4 6@2");
    EXPECT_TRUE(played(takeSounds(), "f_InFightNumMax"));
    UI_MsgBox* offer = box();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getParent(), screen()) << "on the endless screen";

    // 299 jade buys nothing; 300 buy the slot in one grant.
    setGold(299);
    EXPECT_FALSE(ready()->unlockInGameNum(nullptr));
    EXPECT_EQ(userSetting.u_in_f_n, 0);
    EXPECT_EQ(Game_Unpack::getGold(), 299);
    offer->removeFromParent();
    setGold(300);
    ASSERT_TRUE(finger.tap("name=c_cho_in_num"));
    frames(2);
    ASSERT_NE(box(), nullptr);
    ASSERT_TRUE(tapItem(box()->getOkItem()));
    frames(2);
    EXPECT_EQ(userSetting.u_in_f_n, 1);
    EXPECT_EQ(firstInt("select u_in_f_n from user_setting"), 1);
    EXPECT_EQ(Game_Unpack::getGold(), 0);
    EXPECT_EQ(firstInt("select gold from user"), 0);
    EXPECT_FALSE(ready()->inNumMenu->isEnabled());
    EXPECT_TRUE(played(takeSounds(), "f_InFightNumUp"));
    ASSERT_TRUE(waitFor([this] { return !ready()->ulFiveArm->isVisible(); }, 120, "the unlock animation"));
    EXPECT_EQ(ready()->inNumLabel->getString(), "5");

    ASSERT_TRUE(tapHero(7));
    EXPECT_EQ(lineup(), "3@5 4@3 5@4 6@2 7@0") << "ranged: column 0";
    ready()->addChoOK(nullptr);
    EXPECT_EQ(firstText("select f_n_list from user_wujin"), "3,5|4,3|5,4|6,2|7,0");
    frames(20);
    EXPECT_EQ(ready()->infoLayer->getPositionX(), 0.0f);
}

TEST_F(EndlessReadyTest, ContinueRestoresTheStoredPhasesAndSpendsNoRun) {
    userWuJinInfo.p_num = 3;
    userWuJinInfo.p_fen = 800;
    userWuJinInfo.plist = "984|982|981|983";
    ASSERT_TRUE(Game_Unpack::tbUserWuJin());
    reopen();
    ASSERT_TRUE(continueRun());
    EXPECT_EQ(EndlessRunRules::phaseListText(screen()->ckpList), "984|982|981|983");
    EXPECT_EQ(userWuJinInfo.num, 2);
    EXPECT_EQ(firstText("select num||' '||p_num||' '||p_fen from user_wujin"), "2 3 800");
    EXPECT_EQ(screen()->startFen, 800);
}

TEST_F(EndlessReadyTest, TheRunsScoreRollsWithAGrowingStepAndTheRankMovesOnlyOnceItHasArrived) {
    UI_WJ_Result* result = screen()->resultLayer;
    userWuJinInfo.p_fen = 10;
    wjPageInfo.rank = 47;
    result->shownScore = 0;
    result->shownRank = 50;
    result->rollStep = 1;
    std::vector<std::pair<int, int>> shownFigures;
    for (int i = 0; i < 8; ++i) {
        result->dataThread(0.025f);
        shownFigures.emplace_back(result->shownScore, result->shownRank);
    }
    EXPECT_EQ(shownFigures, (std::vector<std::pair<int, int>>{
                                {1, 50}, {3, 50}, {6, 50}, {10, 49}, {10, 48}, {10, 47}, {10, 47}, {10, 47}}));
    EXPECT_EQ(result->runScoreLabel->getString(), "10");
    EXPECT_EQ(result->rankLabel->getString(), "47");
    // Down as well, never past the target.
    userWuJinInfo.p_fen = 4;
    result->dataThread(0.025f);
    EXPECT_EQ(result->shownScore, 5);
    result->dataThread(0.025f);
    EXPECT_EQ(result->shownScore, 4);
}

// A rank far from the shown one (a served rank at the int range's top)
// arrives in a bounded number of steps; a score at the top arrives without
// its step running past the range.
TEST_F(EndlessReadyTest, TheRankRollIsBoundedAndTheScoreRollStaysInTheIntRange) {
    UI_WJ_Result* result = screen()->resultLayer;
    userWuJinInfo.p_fen = INT_MAX;
    wjPageInfo.rank = INT_MAX;
    result->shownScore = INT_MAX - 100;
    result->rollStep = 1000;
    result->shownRank = 10000;
    result->rankStep = 0;
    result->dataThread(0.025f);
    EXPECT_EQ(result->shownScore, INT_MAX);
    int steps = 1;
    while (result->shownRank != INT_MAX && steps < 10 * UI_WJ_Result::kRankRollSteps) {
        result->dataThread(0.025f);
        ++steps;
    }
    EXPECT_EQ(result->shownRank, INT_MAX);
    EXPECT_LE(steps, UI_WJ_Result::kRankRollSteps + 1);
    EXPECT_EQ(result->rankLabel->getString(), "2147483647");
    // A short way still goes one place per step.
    wjPageInfo.rank = INT_MAX - 3;
    result->rankStep = 0;
    result->dataThread(0.025f);
    EXPECT_EQ(result->shownRank, INT_MAX - 1);
}

// The whole road by touch: a new run, a won fight and its reward, the next
// fight lost (deep in the run, its heroes left at 1 HP), the third counted loss offering the
// gift pack, back to the ready screen and to the world hub.
TEST_F(EndlessReadyTest, ARunFromItsStartThroughAWinAndALossBackToTheHub) {
    fightLoseTSGetLBNum = 2;
    userSetting.pay_b_lb = 0;
    userSetting.pay_s_lb = 1;
    const int money = game_pc.money;
    const int gold = game_pc.gold;
    PlayDriver finger;
    ASSERT_TRUE(finger.tap("name=wj_menu_lkks"));
    ASSERT_TRUE(waitFor([] { return screen()->gameState == BattleState::kFighting; }, 1500, "the first fight"));
    EXPECT_EQ(userWuJinInfo.num, 1);
    ASSERT_TRUE(fightToResult());
    ASSERT_TRUE(screen()->isWin);
    UI_WJ_Result* result = screen()->resultLayer;
    ASSERT_TRUE(waitFor([result] { return result->isVisible(); }, 600, "the result"));
    const int fen = screen()->topLayer->fen;
    EXPECT_EQ(result->fightScoreLabel->getString(), std::to_string(fen));
    EXPECT_EQ(result->runScoreLabel->getString(), "0") << "the roll starts at the run's old score";
    ASSERT_TRUE(waitFor([result] { return result->dataPanel->getPositionY() == 250.0f; }, 200, "the data panel"));
    EXPECT_TRUE(shown(result->winBanner));
    EXPECT_TRUE(shown(result->title));
    EXPECT_FALSE(shown(result->loseFront));
    EXPECT_EQ(result->dataPanel->getOpacity(), 255);

    // The reward: the win's draw given once, its icon flown in.
    ASSERT_TRUE(waitFor([result] { return result->nextButton->isEnabled(); }, 300, "the result's buttons"));
    const EndlessResultRules::Reward reward = result->lastReward;
    EXPECT_EQ(userWuJinInfo.p_num, 2) << "the reply drew the next fight";
    EXPECT_EQ(reward.kind, EndlessResultRules::kCoins) << "the first win of a run gives coins only";
    EXPECT_EQ(result->getGoodsLayer()->getChildrenCount(), 1u);
    if (reward.kind == EndlessResultRules::kCoins) {
        EXPECT_EQ(game_pc.money, money + reward.value);
    } else if (reward.kind == EndlessResultRules::kPremium) {
        EXPECT_EQ(game_pc.gold, gold + reward.value);
    }
    EXPECT_EQ(firstInt("select money from user"), game_pc.money);
    EXPECT_EQ(firstInt("select gold from user"), game_pc.gold);
    ASSERT_TRUE(waitFor([result] { return result->shownScore == userWuJinInfo.p_fen && result->shownRank == wjPageInfo.rank; },
                        600, "the rolling figures"));
    EXPECT_EQ(result->runScoreLabel->getString(), std::to_string(userWuJinInfo.p_fen));

    // The next fight: the same team. The run is made one deep in its
    // fights and the heroes are left at 1 HP, so that it is lost.
    userWuJinInfo.p_num = 90;
    ASSERT_TRUE(Game_Unpack::tbUserWuJin());
    ASSERT_TRUE(finger.tap("name=wj_menu_r_jxzd"));
    ASSERT_TRUE(waitFor([] { return screen()->gameState == BattleState::kFighting; }, 1500, "the next fight"));
    EXPECT_EQ(lineup(), "3@5 4@3 5@4");
    EXPECT_FALSE(result->isVisible());
    EXPECT_EQ(result->getGoodsLayer()->getChildrenCount(), 0u);
    for (const auto& hero : screen()->myNPCList) hero->npcInfo.hp = 1;
    ASSERT_TRUE(fightToResult());
    ASSERT_FALSE(screen()->isWin);
    ASSERT_TRUE(waitFor([result] { return result->getTapEnabled(); }, 600, "the tap hint"));
    EXPECT_TRUE(shown(result->loseFront));
    EXPECT_TRUE(shown(result->loseBack));
    EXPECT_FALSE(shown(result->winBanner));
    EXPECT_FALSE(shown(result->nextButton));
    EXPECT_EQ(result->getGoodsLayer()->getChildrenCount(), 0u) << "no reward after a loss";
    EXPECT_EQ(fightLoseTSGetLBNum, 3);
    EXPECT_EQ(userWuJinInfo.p_num, 0) << "the loss ended the run";

    // The first tap offers the gift pack; after it is closed a tap leads back.
    ASSERT_TRUE(finger.tap(engine::Vec2(568, 320)));
    frames(2);
    auto* pack = dynamic_cast<UI_LiBao*>(finger.find("type=UI_LiBao"));
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(fightLoseTSGetLBNum, 0);
    EXPECT_TRUE(result->getOfferShown());
    ASSERT_TRUE(tapItem(pack->getCloseButton()));
    ASSERT_TRUE(waitFor([&finger] { return finger.find("type=UI_LiBao") == nullptr; }, 120, "the pack to close"));
    ASSERT_TRUE(finger.tap(engine::Vec2(568, 320)));
    ASSERT_TRUE(waitFor([] { return ready() != nullptr && !screen()->loadingLayer->isVisible(); }, 600,
                        "the ready screen"));
    EXPECT_TRUE(shown(ready()->lkksMenu));
    EXPECT_EQ(ready()->numLabel->getString(), "1");

    // Back to the world hub.
    ASSERT_TRUE(finger.tap("name=menu_close"));
    frames(1);
    Scene_Loading* transition = Scene_Loading::fromScene(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->getTargetId(), Scene_Loading::kWorldId);
}

} // namespace
} // namespace endlesstest
