// The edit-box layer and the masked sprite.
#include "ToolFixture.h"

#include "engine/FileUtils.h"
#include "tool/GameEditBox.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"
#include "TestSupport.h"
#include "tool/Tool.h"

namespace {

// Drives the edit box through its wrapper and through the engine box inside it, then checks the
// masked sprite that Tool builds from a source sprite and a picture file. SetUp registers the 300
// x 50 background frame first, because creation looks the frame up by name and gives null without
// it. make() fixes the limit of 8 characters and the position (5, 6), so its callers vary just the
// text and the hint.
class EditBoxLayer : public ToolEngineTest {
protected:
    void SetUp() override {
        ToolEngineTest::SetUp();
        addFrame("w_edit_bg.png", 300, 50);
    }
    GameEditBox* make(const std::string& text, const char* hint = "Your name") {
        return GameEditBox::createEditBox("w_edit_bg.png", engine::Size(300, 50), text, 24,
                                          engine::Color3B(10, 20, 30), 8, hint,
                                          engine::EditBox::InputMode::SINGLE_LINE,
                                          engine::EditBox::InputFlag::SENSITIVE,
                                          engine::EditBox::KeyboardReturnType::DONE, engine::Vec2(5, 6));
    }
};

TEST_F(EditBoxLayer, ShowsTextThenPlaceholder) {
    GameEditBox* box = make("abc");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText(), "abc");
    EXPECT_FALSE(box->getEditBox()->isShowingPlaceHolder());
    EXPECT_FLOAT_EQ(box->getEditBox()->getPositionX(), 5.0f);
    EXPECT_EQ(box->getEditBox()->getFontSize(), 24);
    // The reset empties the text, and the empty text is what lets the hint given at creation show.
    box->resertPlaceHolder();
    EXPECT_EQ(box->getText(), "");
    EXPECT_TRUE(box->getEditBox()->isShowingPlaceHolder());
    EXPECT_STREQ(box->getEditBox()->getPlaceHolder(), "Your name");
    box->updatePlaceHolder("Code");
    box->resertPlaceHolder();
    EXPECT_STREQ(box->getEditBox()->getPlaceHolder(), "Code");
}

TEST_F(EditBoxLayer, TypedTextIsCutToTheMaximum) {
    GameEditBox* box = make("");
    EXPECT_EQ(box->getText(), "");
    box->getEditBox()->openKeyboard();
    box->getEditBox()->typeText("0123456789");
    box->getEditBox()->closeKeyboard(true);
    EXPECT_EQ(box->getText(), "01234567");
    // The new limit counts for later typing. The box is emptied first, so the eight characters
    // already in it don't use up the three.
    box->updateMaxLength(3);
    box->resertPlaceHolder();
    box->getEditBox()->typeText("abcdef");
    EXPECT_EQ(box->getText(), "abc");
}

TEST_F(EditBoxLayer, MissingBackgroundGivesNull) {
    EXPECT_EQ(GameEditBox::createEditBox("none.png", engine::Size(1, 1), "", 20, engine::Color3B(), 4, nullptr,
                                         engine::EditBox::InputMode::ANY, engine::EditBox::InputFlag::SENSITIVE,
                                         engine::EditBox::KeyboardReturnType::DEFAULT, engine::Vec2()),
              nullptr);
}

TEST_F(EditBoxLayer, MaskedSpriteFromAPictureFile) {
    testsupport::TempDir dir;
    engine::FileUtils::getInstance()->setSearchPaths({testsupport::assetsDir(), dir.path()});
    engine::Sprite* src = engine::Sprite::createWithSpriteFrameName("w_edit_bg.png");
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(Tool::createMaskedSprite(src, "no-mask.png"), nullptr);
    EXPECT_EQ(Tool::createMaskedSprite(nullptr, "no-mask.png"), nullptr);
    // The mask file has to exist, but its content need not decode: even this text yields a sprite.
    ASSERT_TRUE(testsupport::writeFile(dir.file("mask.png"), "not really a picture"));
    engine::Sprite* masked = Tool::createMaskedSprite(src, dir.file("mask.png").c_str());
    ASSERT_NE(masked, nullptr);
    EXPECT_TRUE(masked->isFlippedY());
    // The source sprite itself is changed by the call. It is moved to half its width, 300 / 2 =
    // 150, and given another blend function, so a caller that goes on using it must set both
    // again.
    EXPECT_FLOAT_EQ(src->getPositionX(), 150.0f);
    EXPECT_EQ(src->getBlendFunc().src, engine::BlendFunc::DST_ALPHA);
    engine::FileUtils::getInstance()->reset();
}

} // namespace
