// The storyteller before a stage, touched as a player does: lines one tap
// at a time, the star conditions held to read, the drop preview, the closing
// that always opens the pick (also when the bow is missing or loops).
#include <gtest/gtest.h>

#include "engine/Armature.h"
#include "engine/Label.h"
#include "engine/NodeDump.h"
#include "engine/Sprite.h"
#include "engine/TouchInput.h"

#include "../fight/FightFixture.h"
#include "PlayDriver.h"
#include "copy/UI_Copy.h"
#include "copy/UI_Dialog.h"
#include "copy/UI_Fight_Cho.h"
#include "tool/Tool.h"

using engine::Vec2;
using fighttest::FightTest;

namespace {

// Each test builds its own stage with a chosen number of story lines, finds the dialogue in the
// node tree and drives it with simulated touches. The shared path is openStage, then taps, then a
// wait for the pick. Tests that run several cases tear the harness down after each one, because
// openStage builds a new harness and sets the screen and dialogue pointers afresh.
class StoryDialogTest : public FightTest {
protected:
    void openStage(int lines, bool hard = false) {
        testsupport::BattleHarness::Options o = plainStage();
        for (int i = 1; i <= lines; ++i)
            o.gameSql.push_back("insert into ck_dialog(ck_id,tid,content) values(99," + std::to_string(i) + ",'line " +
                                std::to_string(i) + "')");
        // The normal list holds two entries split by a bar and the hard list one, so the drop
        // preview test can tell the modes apart by counting icons.
        o.gameSql.push_back("update ck set d_arm_list='1,25|2,25', kd_arm_list='3,25' where id=99");
        harness.reset(new testsupport::BattleHarness(o));
        // The mode is set before enterStage, since the dialogue is already built when that call
        // returns.
        userSetting.touch_k = hard ? 1 : 0;
        for (USER_HELP_INFO& u : userHelpInfoList) u.state = 1;
        ASSERT_TRUE(harness->enterStage(kStage, false));
        screen = harness->battle();
        ASSERT_NE(screen, nullptr);
        // Exactly one dialogue must exist; the size check also guards front(), which is undefined
        // on an empty vector.
        std::vector<UI_Dialog*> found = engine::NodeDump::findAll<UI_Dialog>(screen);
        ASSERT_EQ(found.size(), 1u);
        dialog = found.front();
    }
    ::testing::AssertionResult tap() { return play.tap(Vec2(568, 200)); }
    ::testing::AssertionResult closesIntoThePick() {
        // Both must hold at once: the dialogue has left the tree and the pick is up.
        return harness->waitFor(
            [&] { return engine::NodeDump::findAll<UI_Dialog>(screen).empty() && screen->fightCho->isShown(); }, 400,
            "the dialogue to close and the pick to open");
    }
    // Borrowed from the node tree, so it must not be used once the dialogue has closed or the
    // harness is gone.
    UI_Dialog* dialog = nullptr;
    testsupport::PlayDriver play;
};

TEST_F(StoryDialogTest, LinesComeOnePerTapAndTheLastTapCloses) {
    struct Case {
        int lines;
        bool book, more;
    };
    // No lines gives the book and no storyteller, one line the storyteller alone, three lines the
    // storyteller with the sign that more follows.
    for (const Case& c : {Case{0, true, false}, Case{1, false, false}, Case{3, false, true}}) {
        SCOPED_TRACE(c.lines);
        openStage(c.lines);
        EXPECT_EQ(dialog->shuoShuRenArm != nullptr, c.lines > 0);
        EXPECT_EQ(dialog->juQingJiXuArm != nullptr, c.more);
        EXPECT_EQ(dialog->zuoziSprite->getChildByName("d_book") != nullptr, c.book);
        if (c.lines > 0) {
            EXPECT_EQ(dialog->dialogLabel->getString(), "line 1");
        }
        for (int k = 2; k <= c.lines; ++k) {
            EXPECT_FALSE(dialog->djjxLabel->isVisible()) << "more lines to come";
            ASSERT_TRUE(tap());
            EXPECT_EQ(dialog->dialogLabel->getString(), "line " + std::to_string(k));
        }
        EXPECT_TRUE(dialog->djjxLabel->isVisible()) << "the prompt shows with the last line";
        if (c.more) {
            EXPECT_FALSE(dialog->juQingJiXuArm->isVisible());
        }
        EXPECT_FALSE(screen->fightCho->isShown());
        ASSERT_TRUE(tap());
        EXPECT_TRUE(dialog->isClose);
        // A few frames pass so that the next tap falls inside the closing.
        ASSERT_TRUE(play.waitFrames(5));
        ASSERT_TRUE(tap());  // taps while closing do nothing
        ASSERT_TRUE(closesIntoThePick());
        screen = nullptr;
        EXPECT_TRUE(harness->tearDown());
        harness.reset();
    }
}

TEST_F(StoryDialogTest, AStarConditionShowsWhileTheFingerIsDown) {
    openStage(2);
    engine::Node* star = dialog->zuoziSprite->getChildByTag(UI_Dialog::kStarTag + 1);
    ASSERT_NE(star, nullptr);
    const Vec2 w = engine::TouchInput::nodeCentreInWindow(star);
    // The finger goes down and stays down, so the checks up to ended() see the held state.
    engine::TouchInput::began(0, w.x, w.y);
    EXPECT_TRUE(dialog->starNeedLabel->isVisible());
    EXPECT_EQ(dialog->starNeedLabel->getString(), Tool::getString("STR_QOV_STAR_NEED_0_2"));
    EXPECT_FALSE(star->isVisible());
    EXPECT_TRUE(dialog->zuoziSprite->getChildByTag(UI_Dialog::kStarLitTag + 1)->isVisible());
    engine::TouchInput::ended(0, w.x, w.y);
    EXPECT_FALSE(dialog->starNeedLabel->isVisible());
    EXPECT_TRUE(star->isVisible());
    EXPECT_EQ(dialog->dialogLabel->getString(), "line 1") << "reading a star advances no line";
    EXPECT_EQ(dialog->starNeedIndex, -1);
}

TEST_F(StoryDialogTest, TheDropPreviewShowsTheListOfItsMode) {
    for (bool hard : {false, true}) {
        SCOPED_TRACE(hard);
        openStage(1, hard);
        int icons = 0;
        // Icons are known by their name's beginning: rfind from position 0 can match only there,
        // and each match adds one.
        for (engine::Node* child : dialog->zuoziSprite->getChildren())
            icons += child->getName().rfind("gItem_tb_", 0) == 0;
        EXPECT_EQ(icons, hard ? 1 : 2);
        EXPECT_NE(dialog->zuoziSprite->getChildByName("d_drop_ts"), nullptr);
        screen = nullptr;
        EXPECT_TRUE(harness->tearDown());
        harness.reset();
    }
}

TEST_F(StoryDialogTest, AMissingOrLoopingBowStillOpensThePick) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> edit;
    };
    const Case cases[] = {
        {"ShuoShuRen_missing", without("ShuoShuRen_e")},
        {"ShuoShuRen_looping",
         [](const std::string& x) {
             // Only the loop attribute following the bow's name changes, from 0 to 1; barring
             // slashes keeps the match from running past a self-closing element.
             return std::regex_replace(x, std::regex("(name=\"ShuoShuRen_e\" [^/]*)loop=\"0\""), "$1loop=\"1\"");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openStage(1);
        withAnimation("ShuoShuRen", c.what, c.edit);
        // The storyteller of the changed animation, as the dialogue would make it.
        engine::Armature* teller = engine::Armature::create(c.what);
        ASSERT_NE(teller, nullptr);
        // The old storyteller is silenced before removal, so only the replacement reports movement
        // events to the dialogue.
        dialog->shuoShuRenArm->getAnimation()->setMovementEventCallFunc(nullptr);
        dialog->shuoShuRenArm->removeFromParentAndCleanup(true);
        dialog->shuoShuRenArm = teller;
        teller->getAnimation()->setMovementEventCallFunc(
            [d = dialog](engine::Armature* a, engine::MovementEventType e, const std::string& m) { d->npcCheck(a, e, m); });
        teller->getAnimation()->play("ShuoShuRen_b");
        dialog->zuoziSprite->addChild(teller);
        // With a single line the first tap already closes, which calls for the bow.
        ASSERT_TRUE(tap());
        // Neither variant has a bow that plays once and ends, so a closing that relied on that end
        // alone would run out the wait.
        ASSERT_TRUE(closesIntoThePick());
        screen = nullptr;
        EXPECT_TRUE(harness->tearDown());
        harness.reset();
    }
}

} // namespace
