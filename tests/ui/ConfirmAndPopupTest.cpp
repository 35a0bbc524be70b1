// The two-answer box and the help picture popup.
#include "UiFixture.h"

#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"
#include "tool/UI_MsgBoxConfirm.h"
#include "tool/UI_Show_Help.h"

namespace {

// The tests put each popup into the scene under this tag, tap it and step time, then look the tag
// up again to see whether it is gone. The confirm box counts its answers through two callbacks;
// the help popup is closed by touches outside its picture. Both open and close with an animation,
// so the steps between taps decide what state a popup is in when it is touched.
constexpr int kTag = 77;

class ConfirmBoxTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The two frame widths, 500 and 520, differ so that the tests can tell from the size alone
        // which frame a box has chosen.
        addLooseFrame("msg_bg.png", 500, 300);
        addLooseFrame("l_file_bg.png", 520, 340);
        addLooseFrame("l_file_download.png", 200, 40);
        addLooseFrame("l_file_upload.png", 200, 40);
        for (const char* f : {"menu_close.png", "menu_close_t.png", "menu_msg_sub.png", "menu_msg_sub_t.png",
                              "menu_msg_cancel.png", "menu_msg_cancel_t.png"})
            addLooseFrame(f, 100, 50);
    }
    // The callbacks are passed cancel first, then confirm. The 0.3 s step lets the opening
    // animation finish, so that the returned box can be tapped.
    UI_MsgBoxConfirm* show(int frameKind) {
        UI_MsgBoxConfirm* box = UI_MsgBoxConfirm::createMsgBox(frameKind);
        box->initShowContentConfirmUseEvent("restore?", [this] { ++cancels_; }, [this] { ++confirms_; });
        scene_->addChild(box, 20000, kTag);
        step(0.3f);
        return box;
    }
    int cancels_ = 0, confirms_ = 0;
};

TEST_F(ConfirmBoxTest, EachButtonGivesItsOwnAnswerOnce) {
    // The close button removes the box without calling either callback, hence its two zeros.
    const struct {
        const char* name;
        int button;  // 0 confirm, 1 cancel, 2 close
        int confirms, cancels;
    } cases[] = {{"confirm", 0, 1, 0}, {"cancel", 1, 0, 1}, {"close", 2, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counters belong to the fixture and carry over between rounds, so they start from 0
        // for each button.
        confirms_ = cancels_ = 0;
        UI_MsgBoxConfirm* box = show(0);
        EXPECT_EQ(box->getKind(), UI_MsgBoxConfirm::KIND_CONFIRM);
        engine::Node* button = c.button == 0   ? static_cast<engine::Node*>(box->getOkItem())
                               : c.button == 1 ? static_cast<engine::Node*>(box->getCancelItem())
                                               : static_cast<engine::Node*>(box->getCloseItem());
        engine::TouchInput::tapNode(button);
        // The first tap has to lock the buttons at once, while the box is still closing, or the
        // second tap would answer again.
        EXPECT_FALSE(box->getCancelItem()->isEnabled());
        engine::TouchInput::tapNode(button);  // a second tap during the close animation
        step(0.3f);
        EXPECT_EQ(scene_->getChildByTag(kTag), nullptr);
        EXPECT_EQ(confirms_, c.confirms);
        EXPECT_EQ(cancels_, c.cancels);
    }
}

TEST_F(ConfirmBoxTest, FrameKindsChooseFrameAndHeader) {
    UI_MsgBoxConfirm* plain = show(0);
    EXPECT_EQ(plain->getHeader(), nullptr);
    EXPECT_FLOAT_EQ(plain->getFrameSprite()->getContentSize().width, 500);
    // Confirm and cancel stand 110 points to either side of x = 480.
    EXPECT_FLOAT_EQ(plain->getOkItem()->getPositionX(), 480 + 110);
    EXPECT_FLOAT_EQ(plain->getCancelItem()->getPositionX(), 480 - 110);
    for (int kind : {1, 2}) {
        UI_MsgBoxConfirm* box = show(kind);
        EXPECT_FLOAT_EQ(box->getFrameSprite()->getContentSize().width, 520);
        ASSERT_NE(box->getHeader(), nullptr);
        EXPECT_EQ(box->getHeader()->getParent(), box->getFrameSprite());
        // The header hangs in the frame, so this is a frame coordinate: 340 frame height - 40
        // header height + 3 = 303.
        EXPECT_FLOAT_EQ(box->getHeader()->getPositionY(), 340 - 40 + 3);
        EXPECT_NE(box->getHeader()->describe().find(kind == 1 ? "l_file_download" : "l_file_upload"),
                  std::string::npos);
    }
}

// ---------------------------------------------------------------- help picture

class ShowHelpTest : public UiTest {
protected:
    // showHelp(0.0f) only starts the opening: the picture is still at scale 0 on return, so
    // callers step the time before they rely on its size.
    UI_Show_Help* open() {
        addLooseFrame("dz_help.png", 400, 300);
        UI_Show_Help* popup = UI_Show_Help::createHelp("dz_help.png", 0);
        scene_->addChild(popup, 2000, kTag);
        popup->showHelp(0.0f);
        return popup;
    }
    bool shown() const { return scene_->getChildByTag(kTag) != nullptr; }
};

TEST_F(ShowHelpTest, TouchOnThePictureKeepsItOpen) {
    UI_Show_Help* popup = open();
    EXPECT_FLOAT_EQ(popup->getPicture()->getScale(), 0.0f);
    step(0.3f);
    EXPECT_FLOAT_EQ(popup->getPicture()->getScale(), 1.0f);
    // The 400 by 300 picture is centred on (480, 320) and covers x 280 to 680 and y 170 to 470.
    // This point lies one unit inside the corner, the next tap one unit beyond the right edge.
    tap({480 + 199, 320 + 149});
    step(0.3f);
    EXPECT_TRUE(shown());
    tap({480 + 201, 320});
    step(0.3f);
    EXPECT_FALSE(shown());
}

// showHelp() is not called, so the picture keeps scale 0. A hit test by drawn size would take this
// tap as outside and close the popup.
TEST_F(ShowHelpTest, HitRectangleIsTheUnscaledPictureBeforeItOpens) {
    addLooseFrame("dz_help.png", 400, 300);
    UI_Show_Help* popup = UI_Show_Help::createHelp("dz_help.png", 0);
    scene_->addChild(popup, 2000, kTag);
    tap({480 + 150, 320});  // on the picture, which is still at scale 0
    step(0.3f);
    EXPECT_TRUE(shown());
}

TEST_F(ShowHelpTest, SecondTouchRestartsTheCloseAndRemovesOnce) {
    open();
    step(0.3f);
    tap({10, 10});
    step(0.1f);
    // Starts the close again from the beginning: the popup is still there 0.2 s after the first
    // tap and goes within 0.3 s of the second. A removal left over from the first close must not
    // run as well.
    tap({10, 10});
    step(0.1f);
    EXPECT_TRUE(shown());
    step(0.2f);
    EXPECT_FALSE(shown());
}

TEST_F(ShowHelpTest, PictureFileIsReleasedWithThePopup) {
    const std::string path = "DUV_QOV_RPG/PNG/l_kefu_bg.png";
    // With 1 as the second argument the picture is loaded from its own file, so a texture is
    // cached under the file's path.
    UI_Show_Help* popup = UI_Show_Help::createHelp("l_kefu_bg.png", 1);
    scene_->addChild(popup, 20000, kTag);
    EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey(path), nullptr);
    popup->removeFromParent();
    // A step of no duration is enough for the texture to be let go once the popup has left the
    // scene.
    step(0.0f);
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(path), nullptr);
}

TEST_F(ShowHelpTest, MissingFrameStillGivesAPopupThatCloses) {
    UI_Show_Help* popup = UI_Show_Help::createHelp("no_such_help.png", 0);
    ASSERT_NE(popup, nullptr);
    scene_->addChild(popup, 2000, kTag);
    popup->showHelp(0.0f);
    step(0.3f);
    // There is no picture to hit, so the touch counts as outside and closes the popup.
    tap({10, 10});
    step(0.3f);
    EXPECT_FALSE(shown());
}

}  // namespace
