// The campaign road played as a player plays it, from the world hub through
// the front door: a tap on a stage closes the doors onto its battle, the
// battle's back button leads to a rebuilt hub, and after a won stage that
// hub's map presents the stage the win opened.
#include "HubFixture.h"

#include <algorithm>

#include "copy/UI_Copy.h"
#include "copy/UI_Copy_Result.h"
#include "copy/UI_Dialog.h"
#include "scene/UI_Loading.h"
#include "scene/UI_Map.h"

namespace scenetest {
namespace {

using engine::Vec2;

class CampaignRoadTest : public HubTest {
protected:
    static UI_Loading* curtain() { return Scene_World::getInstance()->getLoading(); }
    static bool curtainIdle() { return curtain()->target == 0 && !curtain()->isVisible(); }
    static UI_Map* map() { return hub()->getMap(); }
    static int stateOf(int id) {
        const USER_CK_INFO* r = Game_Unpack::getUserCKInfo(id);
        return r ? r->state : -1;
    }
    // Taps through the storyteller's lines until the dialogue has gone.
    ::testing::AssertionResult closeStory() {
        UI_Copy* battle = UI_Copy::getInstance();
        for (int tap = 0; tap < 10; ++tap) {
            std::vector<UI_Dialog*> dialogs = engine::NodeDump::findAll<UI_Dialog>(battle);
            if (dialogs.empty()) return ::testing::AssertionSuccess();
            if (!dialogs.front()->isClose) {
                ::testing::AssertionResult tapped = play_.tap(Vec2(568, 320));
                if (!tapped) return tapped;
            }
            pumpUntil([&] { return engine::NodeDump::findAll<UI_Dialog>(battle).empty(); }, 300);
        }
        return ::testing::AssertionFailure() << "the storyteller is still there";
    }
    // A player with stamina and stages 1..n (the last current) in chapter 1.
    void enterWith(int stages, int stamina) {
        enterHub([&] {
            setProgress(cleared(stages), 1);
            sql("update user set tlz=" + std::to_string(stamina));
            sql("update user_setting set touch_ck_id=0");
        });
    }
};

TEST_F(CampaignRoadTest, AStageTappedOnTheHubIsFoughtAndLeftAndTheHubShowsWhatTheWinOpened) {
    ASSERT_NO_FATAL_FAILURE(enterWith(1, 30));
    UI_World* firstHub = hub();
    EXPECT_EQ(map()->headArm->getPosition(), Vec2(150, 220));
    EXPECT_EQ(map()->cloudLockArm->getPosition(), Vec2(1000, 320));

    ASSERT_TRUE(play_.tap("name=ck_1"));
    EXPECT_EQ(userSetting.touch_ck_id, 1);
    EXPECT_EQ(firstInt("select touch_ck_id from user_setting"), 1);
    EXPECT_EQ(curtain()->target, 2);
    EXPECT_FALSE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    // While the doors move, a touch reaches nothing below them.
    step(3);
    ASSERT_TRUE(play_.tap(Vec2(150, 220)));
    EXPECT_EQ(curtain()->target, 2);
    EXPECT_TRUE(play_.lastPressClaimed());

    ASSERT_TRUE(play_.waitForNode("type=UI_Copy", 120));
    EXPECT_EQ(UI_World::getInstance(), nullptr);
    EXPECT_NE(hub(), firstHub);
    UI_Copy* battle = UI_Copy::getInstance();
    EXPECT_EQ(Scene_World::getInstance()->getChildByTag(Scene_World::kBattleTag), battle);
    EXPECT_EQ(battle->ckInfo, Game_Unpack::getCKInfo(1));
    EXPECT_EQ(engine::NodeDump::findAll<UI_Dialog>(battle).size(), 1u);  // the storyteller first
    ASSERT_TRUE(pumpUntil(curtainIdle, 120));

    // The storyteller, the team confirmed, the fight; it ends in a win, which the
    // result saves; its prompt leads back.
    ASSERT_TRUE(closeStory());
    battle->readyFight();
    ASSERT_TRUE(pumpUntil([battle] { return battle->gameState == BattleState::kFighting; }, 600));
    battle->fightOver(true);
    ASSERT_TRUE(pumpUntil([battle] { return battle->copyResult->isTouchContinue; }, 60 * 30));
    EXPECT_EQ(firstInt("select state from user_ck where id=1"), 2);
    ASSERT_TRUE(play_.tap("name=result_continue"));
    ASSERT_TRUE(pumpUntil([] { return hub() && hub()->isInitOver && curtainIdle(); }, 240));
    EXPECT_EQ(UI_Copy::getInstance(), nullptr);
    EXPECT_EQ(hub()->worldKind, 0);
    EXPECT_EQ(Scene_World::getInstance()->getChildByTag(Scene_World::kWorldTag), hub());

    // The new hub's map: the figure still on stage 1, then the opening and the walk.
    EXPECT_EQ(stateOf(1), 2);
    EXPECT_EQ(stateOf(2), 0);
    EXPECT_EQ(map()->headArm->getPosition(), Vec2(150, 220));
    ASSERT_TRUE(pumpUntil([] { return stateOf(2) == 1 && !hub()->isNoTouchLayerOn(); }, 300));
    EXPECT_EQ(map()->headArm->getPosition(), Vec2(320, 340));
    EXPECT_EQ(firstInt("select state from user_ck where id=2"), 1);
    EXPECT_EQ(firstInt("select state from user_ck where id=1"), 2);
    EXPECT_TRUE(play_.tap("name=ck_2"));
    EXPECT_EQ(curtain()->target, 2);
}

TEST_F(CampaignRoadTest, TheBattlesBackButtonLeadsToANewHubWithNothingCleared) {
    ASSERT_NO_FATAL_FAILURE(enterWith(1, 30));
    ASSERT_TRUE(play_.tap("name=ck_1"));
    ASSERT_TRUE(play_.waitForNode("type=UI_Copy", 120));
    ASSERT_TRUE(pumpUntil(curtainIdle, 120));
    ASSERT_TRUE(closeStory());
    ASSERT_TRUE(play_.tap("name=menu_back"));
    ASSERT_TRUE(pumpUntil([] { return hub() && hub()->isInitOver && curtainIdle(); }, 240));
    EXPECT_EQ(UI_Copy::getInstance(), nullptr);
    passes(20);
    EXPECT_EQ(stateOf(1), 1);
    EXPECT_EQ(Game_Unpack::getUserCKInfo(2), nullptr);
    EXPECT_EQ(map()->headArm->getPosition(), Vec2(150, 220));
}

TEST_F(CampaignRoadTest, AWinThatOpensAChapterMovesTheHubOnAndNamesWhatOpened) {
    ASSERT_NO_FATAL_FAILURE(enterHub([&] {
        std::vector<std::pair<int, int>> stages = cleared(6);
        stages.back().second = 0;  // stage 5 was won: 6, in chapter 2, just opened
        setProgress(stages, 1);
        sql("update user_setting set pay_b_lb=1, pay_s_lb=1");  // stage 6 offers no pack then
    }));
    EXPECT_TRUE(hub()->isNoTouchLayerOn());  // the cloud is leaving
    ASSERT_TRUE(pumpUntil([] { return hub()->getMaxProLvl() == 2; }, 600));
    // The chapter is active, its stage current, the blocker down, the hint afloat.
    EXPECT_EQ(firstInt("select state from user_map where id=2"), 1);
    EXPECT_EQ(firstInt("select state from user_map where id=1"), 2);
    EXPECT_EQ(stateOf(6), 1);
    EXPECT_FALSE(hub()->isNoTouchLayerOn());
    std::vector<std::string> texts;
    for (engine::Node* child : hub()->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
    EXPECT_NE(std::find(texts.begin(), texts.end(), Tool::getString("WORLD_MENU_TS_1_1")), texts.end());
    EXPECT_EQ(map()->headArm->getPosition(), map()->getCKPoint(Game_Unpack::getCKInfo(6)));
}

TEST_F(CampaignRoadTest, WithoutStaminaTheHubPromptsAndTheDoorsStayOpen) {
    struct Case {
        int stamina;
        bool doors;
    } cases[] = {{5, false}, {6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stamina " + std::to_string(c.stamina));
        ASSERT_NO_FATAL_FAILURE(enterWith(1, c.stamina));
        game_pc.tlz = c.stamina;
        ASSERT_TRUE(play_.tap("name=ck_1"));
        EXPECT_EQ(curtain()->target, c.doors ? 2 : 0);
        EXPECT_EQ(popupChild() != nullptr, !c.doors);
        EXPECT_EQ(userSetting.touch_ck_id, c.doors ? 1 : 0);
        if (c.doors) {
            ASSERT_TRUE(pumpUntil(curtainIdle, 240));
        }
    }
}

TEST_F(CampaignRoadTest, TheWorldOpenedOnAStageCentresItUnderThePointer) {
    ASSERT_NO_FATAL_FAILURE(enterHub([&] { setProgress(cleared(7), 2); }));
    ASSERT_TRUE(reenterWorld(1, 7));
    ASSERT_NE(map()->zhiShiArm, nullptr);
    const Vec2 stage7 = map()->getCKPoint(Game_Unpack::getCKInfo(7));
    EXPECT_EQ(map()->zhiShiArm->getPosition(), stage7);
    const float w = engine::Director::getInstance()->getWinSize().width;
    EXPECT_FLOAT_EQ(map()->getScrollView()->getContentOffset().x,
                    std::max(w / 2 - stage7.x, map()->getMinScrollX()));
}

} // namespace
} // namespace scenetest
