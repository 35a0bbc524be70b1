// The tutorial steps of the hall (trigger 2), the property page (trigger 3)
// and the summon dialog (trigger 13) find their targets on the screens.
#include "HallFixture.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "hero/Scene_HuoBan.h"
#include "hero/UI_HuoBan_Pro.h"
#include "hero/UI_Unlock_NPC.h"
#include "engine/Armature.h"
#include "engine/ScrollView.h"
#include "tool/DragNode.h"
#include "tool/UI_Help.h"

namespace {

USER_HELP_INFO* tutorial(int type) {
    for (USER_HELP_INFO& u : userHelpInfoList)
        if (u.id == type) return &u;
    return nullptr;
}

TEST_F(HallTest, TheSummonTutorialPointsAtTheDoorThenTheCircle) {
    Options o;
    o.gold = 168;
    start(o);
    USER_HELP_INFO* summon = tutorial(3);
    ASSERT_NE(summon, nullptr);
    summon->lvl = 2;
    Scene_HuoBan* hall = openHall();
    ASSERT_NE(hall, nullptr);
    UI_Help* overlay = hall->getTutorialLayer();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->getIsShowing());
    EXPECT_EQ(overlay->getShowInfo(), summon);
    // The strip is centred on the door and the hand points above it.
    const float doorOnScreen = hall->getDoor()->getPositionX() + hall->getScrollView()->getContentOffset().x;
    EXPECT_FLOAT_EQ(doorOnScreen, 568);
    EXPECT_FLOAT_EQ(summon->hand_x, 568);
    EXPECT_FLOAT_EQ(summon->hand_y, 190 + 115);
    // While the step shows, the strip does not scroll or fling.
    EXPECT_TRUE(hall->isHelpShown());
    EXPECT_FALSE(hall->getScrollView()->isTouchEnabled());
    EXPECT_TRUE(hall->getDragNode()->isLock);
    // No notice comes over a tutorial step.
    for (engine::Node* n : hall->getChildren()) EXPECT_STRNE(n->typeName(), "UI_Limit_FPro_Lvl");

    // The summon dialog's own step points at the circle.
    overlay->hiddenHelp();
    summon->lvl = 3;
    hall->toRandomUnlock();
    UI_Unlock_NPC* dialog = hall->getSummonDialog();
    ASSERT_NE(dialog->helpLayer(), nullptr);
    EXPECT_TRUE(dialog->helpLayer()->getIsShowing());
    EXPECT_FLOAT_EQ(summon->hand_x, dialog->getSummonRect().getMidX());
    EXPECT_FLOAT_EQ(summon->hand_y, dialog->getSummonRect().getMidY() + 40);
}

TEST_F(HallTest, TheLevellingTutorialPointsAtTheRowThePlayerCanPay) {
    Options o;
    o.money = 700;  // hp's tier 1 costs 600, attack's 800
    start(o);
    USER_HELP_INFO* levelling = tutorial(4);
    ASSERT_NE(levelling, nullptr);
    levelling->lvl = 3;
    Scene_HuoBan* hall = openHall(3, 0);
    ASSERT_NE(hall, nullptr);
    seconds(0.3f);
    UI_HuoBan_Pro* page = hall->getProPage();
    UI_Help* overlay = hall->getTutorialLayer();
    ASSERT_NE(overlay, nullptr) << "the page makes the hall's overlay";
    EXPECT_EQ(overlay->getParent(), hall);
    EXPECT_TRUE(overlay->getIsShowing());
    const engine::Rect row = page->getRowRect(0);
    EXPECT_FLOAT_EQ(levelling->hand_x, row.getMinX() + 45);
    EXPECT_FLOAT_EQ(levelling->hand_y, row.getMinY() + 30);
}

}  // namespace
