// The toast timeline, stepped frame by frame.
#include "ToolFixture.h"

#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "tool/Tool.h"

namespace {

// The tests show a toast and step the engine by fixed frames, comparing position, opacity and
// parent with the expected timeline. The toast hangs directly under the scene and is found by its
// z order of 100, and its label is its only child. SetUp registers the 400 by 60 background frame
// that the size checks rely on.
class Toast : public ToolEngineTest {
protected:
    void SetUp() override {
        ToolEngineTest::SetUp();
        addFrame("w_tccd_bg.png", 400, 60);
    }
    // Returns the first match, so with two toasts on screen it cannot tell them apart; the last
    // test counts them instead.
    engine::Node* toast() {
        for (engine::Node* n : scene_->getChildren())
            if (n->getLocalZOrder() == 100) return n;
        return nullptr;
    }
};

TEST_F(Toast, SlidesInStaysAndLeaves) {
    Tool::createMsgLabel("hello");
    engine::Node* bg = toast();
    ASSERT_NE(bg, nullptr);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    EXPECT_FLOAT_EQ(bg->getPositionX(), win.width / 2);
    EXPECT_FLOAT_EQ(bg->getPositionY(), win.height - 130);
    EXPECT_EQ(bg->getOpacity(), 0);
    ASSERT_EQ(bg->getChildrenCount(), 1u);
    engine::Node* label = bg->getChildren()[0];
    EXPECT_EQ(label->getOpacity(), 0);
    step(0.1f, 5);  // the fades start on the frame after their call
    EXPECT_EQ(bg->getOpacity(), 255);
    EXPECT_EQ(label->getOpacity(), 255);
    step(0.1f, 17);  // 2.2 s: still in place
    EXPECT_FLOAT_EQ(bg->getPositionY(), win.height - 130);
    EXPECT_EQ(bg->getOpacity(), 255);
    step(0.1f, 2);
    EXPECT_GT(bg->getPositionY(), win.height - 130);
    EXPECT_LT(bg->getOpacity(), 255);
    // Keeps the node alive past its removal from the scene, so that its parent can still be asked
    // for below.
    bg->retain();
    step(0.1f);  // 2.5 s: above the top edge
    // From 130 below the top edge to 80 above it, 210 points in all.
    EXPECT_NEAR(bg->getPositionY(), win.height + 80, 0.01);
    step(0.1f);
    EXPECT_EQ(bg->getParent(), nullptr);
    bg->release();
    EXPECT_EQ(toast(), nullptr);
}

TEST_F(Toast, FrameGrowsForTallText) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "long words ";
    Tool::createMsgLabel(text);
    engine::Node* bg = toast();
    ASSERT_NE(bg, nullptr);
    engine::Node* label = bg->getChildren()[0];
    // Makes sure that the text really needs more than the frame's 60 points; otherwise the growth
    // check below would prove nothing.
    EXPECT_GT(label->getContentSize().height + 20, 60.0f);
    EXPECT_FLOAT_EQ(bg->getContentSize().height, label->getContentSize().height + 20);
    EXPECT_FLOAT_EQ(bg->getContentSize().width, 400.0f);
    EXPECT_LE(label->getContentSize().width, 340.0f);
    EXPECT_FLOAT_EQ(label->getPositionY(), bg->getContentSize().height / 2);
}

TEST_F(Toast, TwoToastsShowTogether) {
    Tool::createMsgLabel("one");
    // The first toast stays in place for over two seconds, so it is still there when the second
    // arrives.
    step(0.5f);
    Tool::createMsgLabel("two");
    size_t toasts = 0;
    for (engine::Node* n : scene_->getChildren()) toasts += n->getLocalZOrder() == 100;
    EXPECT_EQ(toasts, 2u);
}

} // namespace
