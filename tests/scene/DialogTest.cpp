// The sign-in dialog and the area dialog: their buttons, the close event
// they share, the touches they hold off, and what they do once closing has
// begun.
#include "SceneFixture.h"

#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/TouchInput.h"
#include "net/ToolBridge.h"
#include "scene/UI_ChooseArea.h"
#include "scene/UI_Login.h"

namespace {

using engine::Vec2;
using scenetest::SceneTest;

// The scene these tests run holds the dialogs as direct children. State that a call changes at
// once is checked straight after it; removal from the scene is checked only after enough frames
// for the panel to slide out.
class DialogTest : public SceneTest {
protected:
    // The sheets are cached before any test creates a dialog, and the closing step lets the new
    // scene start running first.
    void SetUp() override {
        SceneTest::SetUp();
        for (std::string sheet : {"userloginPlist", "logoPlist"}) Tool::initPlistCache(sheet, 1);
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        step();
    }

    // EXPECT is used because a gtest ASSERT works only in functions returning void. A null dialog
    // is therefore recorded as a failure and still handed back to the caller.
    template <typename T>
    T* open(T* dialog) {
        EXPECT_NE(dialog, nullptr);
        if (dialog) scene_->addChild(dialog, 22);
        step(20);  // popped in
        return dialog;
    }

    // Looks only at the menu's direct children. The result is null both when the name is absent
    // and when the child is not a MenuItemSprite.
    static engine::MenuItemSprite* button(SceneDialog* dialog, const std::string& name) {
        return dynamic_cast<engine::MenuItemSprite*>(dialog->getMenu()->getChildByName(name));
    }

    // The world point of a point of the panel background.
    static Vec2 onPanel(SceneDialog* dialog, Vec2 local) {
        return dialog->getBackground()->convertToWorldSpace(local);
    }

    // Compares addresses and never reads through child, so it also answers for a dialog already
    // taken off. Callers hold such a dialog in a RefPtr, which keeps its address from being
    // reused.
    static bool hasChild(engine::Node* parent, engine::Node* child) {
        for (engine::Node* n : parent->getChildren())
            if (n == child) return true;
        return false;
    }

    engine::Scene* scene_ = nullptr;
};

// Both dialogs are open together, and the size of the first panel serves for both, so the bind
// panel must be equally large.
TEST_F(DialogTest, SignInOffersThreeWaysAndBindTwo) {
    UI_Login* signIn = open(UI_Login::createLoginUI(1));
    const float bw = signIn->getBackground()->getContentSize().width;
    const float bh = signIn->getBackground()->getContentSize().height;
    struct Expect {
        const char* name;
        float x;
    };
    // With a panel 600 wide, kind one expects x = 110, 300 and 490, and kind two 188 and 412. Both
    // rows are symmetric about the centre at 300.
    const std::vector<Expect> kindOne = {{"l_quick", 110.0f}, {"facebook", bw / 2}, {"google_play", bw - 110.0f}};
    const std::vector<Expect> kindTwo = {{"facebook", bw / 3 - 12}, {"google_play", 2 * bw / 3 + 12}};
    UI_Login* bind = open(UI_Login::createLoginUI(2));
    for (auto [dialog, expected] : {std::make_pair(signIn, kindOne), std::make_pair(bind, kindTwo)}) {
        std::vector<std::string> names;
        // The close button sits in the same menu as the sign-in ways, so it is left out of the
        // count.
        for (engine::Node* child : dialog->getMenu()->getChildren())
            if (child->getName() != "menu_close") names.push_back(child->getName());
        // The count catches a surplus button, which the lookups by name below would miss.
        ASSERT_EQ(names.size(), expected.size()) << dialog->getLoginType();
        for (const Expect& e : expected) {
            engine::MenuItemSprite* item = button(dialog, e.name);
            ASSERT_NE(item, nullptr) << e.name;
            EXPECT_FLOAT_EQ(item->getPositionX(), e.x) << e.name;
            EXPECT_FLOAT_EQ(item->getPositionY(), bh / 2 - 35) << e.name;
        }
    }
    EXPECT_NE(button(bind, "menu_close"), nullptr);
}

TEST_F(DialogTest, TheLastWayNamesFacebookGoogleOrQuickStart) {
    struct Case {
        int uniquetype;
        std::string name;
    } cases[] = {{0, Tool::getString("GAME_LOGIN_TYPE_QUICKSTART")}, {1, "Facebook"}, {2, "Google"},
                 {5, Tool::getString("GAME_LOGIN_TYPE_QUICKSTART")}};
    for (const Case& c : cases) {
        // Set before the dialog is created, so that its label can show this case's value. The
        // value 5 stands for none of the named ways and must fall back to quick start, like 0.
        game_pc.uniquetype = c.uniquetype;
        UI_Login* dialog = open(UI_Login::createLoginUI(1));
        bool found = false;
        // The text alone does not settle it: the label must also be anchored at its left middle,
        // (0, 0.5).
        for (engine::Label* label : engine::NodeDump::findAll<engine::Label>(dialog->getBackground()))
            if (label->getString() == c.name && label->getAnchorPoint() == Vec2(0.0f, 0.5f)) found = true;
        EXPECT_TRUE(found) << c.uniquetype;
        dialog->removeFromParent();
    }
}

TEST_F(DialogTest, OneCloseEventClosesBothDialogsOnceAndReportsNoArea) {
    // The RefPtrs keep both dialogs alive after the scene drops them, so their state can still be
    // read.
    engine::RefPtr<UI_Login> login(open(UI_Login::createLoginUI(1)));
    engine::RefPtr<UI_ChooseArea> area(open(UI_ChooseArea::createAreaUI()));
    int reported = 0;
    area->setCallbackFunc([&reported](int) { ++reported; });
    platform::LogCapture log;
    Tool::closeLoginUI();
    // The first event has already made both dialogs drop their close listener, so this one reaches
    // neither and the log count stays at 2 instead of 4.
    Tool::closeLoginUI();
    EXPECT_EQ(log.count("close LoginUI event received, "), 2u);  // one per dialog, none for the second event
    EXPECT_TRUE(login->isClosing());
    EXPECT_TRUE(area->isClosing());
    EXPECT_FALSE(login->hasCloseListener());
    EXPECT_FALSE(area->hasCloseListener());
    step(30);
    EXPECT_FALSE(hasChild(scene_, login.get()));
    EXPECT_FALSE(hasChild(scene_, area.get()));
    // Closing through the event is not a choice, so the area callback must stay silent.
    EXPECT_EQ(reported, 0);
}

TEST_F(DialogTest, AQuickStartSignsInAndTheDialogClosesWithTheEvent) {
    engine::RefPtr<UI_Login> login(open(UI_Login::createLoginUI(1)));
    platform::LogCapture log;
    ASSERT_TRUE(play_.tap("name=l_quick"));
    EXPECT_FALSE(game_pc.uniqueno.empty());
    EXPECT_TRUE(login->isClosing());
    // At 60 frames a second this is 1.5 s, enough to cover what comes after one second.
    step(90);  // the bridge's second close and the welcome come a second later
    EXPECT_FALSE(hasChild(scene_, login.get()));
    // The quick-start account code is the device id: it is never logged.
    for (const platform::LogLine& line : log.lines())
        EXPECT_EQ(line.text.find(game_pc.uniqueno), std::string::npos) << line.text;
}

TEST_F(DialogTest, ButtonsDoNothingOnceClosingHasBegun) {
    engine::RefPtr<UI_Login> login(open(UI_Login::createLoginUI(1)));
    engine::RefPtr<UI_ChooseArea> area(open(UI_ChooseArea::createAreaUI()));
    int reported = 0;
    area->setCallbackFunc([&reported](int) { ++reported; });
    // The first choice reports its area and starts the closing; everything after it on this dialog
    // must be ignored.
    ASSERT_TRUE(play_.tap("name=l_server_button_t_1"));
    EXPECT_EQ(reported, 1);
    // The panel slides out: a second area tap reports nothing.
    ASSERT_TRUE(play_.tap("name=l_server_button_t_0"));
    // Called directly, past the menu, so the handler itself has to refuse while the dialog is
    // closing.
    area->touchSelect(nullptr, AREA_CHINA);
    EXPECT_EQ(reported, 1);

    login->closeUI(nullptr);
    // No frame has passed since closeUI: the menu must be disabled at once, not when the slide
    // ends.
    EXPECT_FALSE(login->getMenu()->isEnabled());
    login->touchLogin(nullptr, 0);
    ASSERT_TRUE(play_.tap("name=l_quick"));
    // A sign-in by either route, the direct call or the tap, would have filled the account code.
    EXPECT_TRUE(game_pc.uniqueno.empty());
}

TEST_F(DialogTest, TheAreaCallbackGetsTheAreaOfTheButton) {
    // The button names end in the area's number, so the same value picks the button and is
    // expected back.
    for (int area : {AREA_CHINA, AREA_INTERNATIONAL}) {
        engine::RefPtr<UI_ChooseArea> dialog(open(UI_ChooseArea::createAreaUI()));
        std::vector<int> reported;
        dialog->setCallbackFunc([&reported](int a) { reported.push_back(a); });
        ASSERT_TRUE(play_.tap("name=l_server_button_t_" + std::to_string(area)));
        // The braces make a list holding the one value area, so this checks both the value and
        // that it was reported exactly once.
        EXPECT_EQ(reported, std::vector<int>{area});
        // Lets the old dialog go before the next round opens another with the same button names.
        step(30);
        EXPECT_FALSE(hasChild(scene_, dialog.get()));
    }
}

// Only a touch that both begins and ends outside the panel may close it. The two drags each break
// one half of that rule, the tap on the panel breaks both, and the last tap meets it.
TEST_F(DialogTest, ATapOutsideTheAreaPanelClosesItButADragFromThePanelDoesNot) {
    engine::RefPtr<UI_ChooseArea> area(open(UI_ChooseArea::createAreaUI()));
    int reported = 0;
    area->setCallbackFunc([&reported](int) { ++reported; });
    const Vec2 outside(5, 5);
    const Vec2 panel = onPanel(area.get(), Vec2(20, 20));
    ASSERT_TRUE(play_.drag(panel, outside, 5));
    EXPECT_FALSE(area->isClosing());
    ASSERT_TRUE(play_.drag(outside, panel, 5));
    EXPECT_FALSE(area->isClosing());
    ASSERT_TRUE(play_.tap(panel));
    EXPECT_FALSE(area->isClosing());
    ASSERT_TRUE(play_.tap(outside));
    EXPECT_TRUE(area->isClosing());
    step(30);
    EXPECT_FALSE(hasChild(scene_, area.get()));
    EXPECT_EQ(reported, 0);
}

TEST_F(DialogTest, ACancelledTouchFromOutsideDoesNotCloseTheAreaLater) {
    engine::RefPtr<UI_ChooseArea> area(open(UI_ChooseArea::createAreaUI()));
    // TouchInput takes window coordinates, so the world point is converted first.
    const Vec2 w = engine::TouchInput::windowPoint(Vec2(5, 5));
    engine::TouchInput::began(0, w.x, w.y);
    // A cancel ends the touch without a release, so it must not count as a tap outside.
    engine::TouchInput::cancelled(0, w.x, w.y);
    EXPECT_FALSE(area->isClosing());
    EXPECT_FALSE(area->touchBeganInPanel());
}

TEST_F(DialogTest, TouchesOutsideThePanelNeverReachTheScreenBelow) {
    int below = 0;
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(engine::Sprite::create(), engine::Sprite::create(),
                                                                  [&below](engine::Ref*) { ++below; });
    // The sprites are created without an image, so the item gets its touch area by hand.
    item->setContentSize(engine::Size(100, 100));
    item->setPosition(50, 50);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    menu->addChild(item);
    // Order 0 puts this menu below the dialogs, which open() adds at 22.
    scene_->addChild(menu, 0);
    // Proves that the button works at this point; without it, the unchanged count after the dialog
    // opens would show nothing.
    ASSERT_TRUE(play_.tap(Vec2(50, 50)));
    EXPECT_EQ(below, 1);
    open(UI_Login::createLoginUI(1));
    ASSERT_TRUE(play_.tap(Vec2(50, 50)));
    // The press must be claimed by something, not merely miss the button.
    EXPECT_TRUE(play_.lastPressClaimed());
    EXPECT_EQ(below, 1);
}

TEST_F(DialogTest, LeavingTheRunningSceneRemovesBothListeners) {
    engine::RefPtr<UI_Login> login(open(UI_Login::createLoginUI(2)));
    // Both listeners must be there first, or the checks after the scene change would pass without
    // proving anything.
    ASSERT_TRUE(login->hasTouchListener());
    ASSERT_TRUE(login->hasCloseListener());
    // The dialog is never closed here: it leaves with its scene, and the listeners must go by that
    // route too. The RefPtr keeps it readable afterwards.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    step();
    EXPECT_FALSE(login->hasTouchListener());
    EXPECT_FALSE(login->hasCloseListener());
}

} // namespace
