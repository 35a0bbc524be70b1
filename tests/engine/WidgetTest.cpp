// Menus, scroll views, edit boxes, progress bars, batch and parallax nodes,
// clipping, render textures and frame animation.
#include "EngineFixture.h"

#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/ClippingNode.h"
#include "engine/EditBox.h"
#include "engine/EditBoxDelegate.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/FileUtils.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/ParallaxNode.h"
#include "engine/ProgressTimer.h"
#include "engine/ProgressTo.h"
#include "engine/RenderTexture.h"
#include "engine/Scale9Sprite.h"
#include "engine/ScrollView.h"
#include "engine/ScrollViewDelegate.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "TestSupport.h"
#include "engine/TouchInput.h"

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Helpers that build textures, frames and sprites from sizes alone, so these tests need no image
// files.
class Widgets : public EngineTest {
protected:
    Texture2D* texture(float w, float h) {
        Texture2D* t = Texture2D::create();
        t->initWithSize(Size(w, h));
        return t;
    }
    // Cuts a 10 x 10 piece at x. The name is what the animation tests read back to see which frame
    // is shown.
    SpriteFrame* frameOf(Texture2D* t, float x, const std::string& name) {
        SpriteFrame* f = SpriteFrame::createWithTexture(t, Rect(x, 0, 10, 10));
        f->setName(name);
        return f;
    }
    // Makes a new texture in each call, so two boxes of equal size do not share one.
    Sprite* box(float w, float h) { return Sprite::createWithTexture(texture(w, h)); }
    // Window point of a world point (no view: y is flipped over 640).
    static Vec2 win(float x, float y) { return TouchInput::windowPoint(Vec2(x, y)); }
};

// ---- menu

TEST_F(Widgets, MenuItemFiresOnReleaseInsideWithItselfAsSender) {
    Scene* scene = runScene();
    Ref* sender = nullptr;
    int fired = 0;
    auto* item = MenuItemSprite::create(box(100, 40), box(100, 40), [&](Ref* s) {
        sender = s;
        ++fired;
    });
    // The item list ends with a null pointer.
    Menu* menu = Menu::create(item, nullptr);
    // With the menu at the origin the item's position is also its world position, which the touch
    // points below rely on.
    menu->setPosition(Vec2(0, 0));
    item->setPosition(Vec2(200, 100));  // covers 150..250 x 80..120
    scene->addChild(menu);

    Vec2 on = win(200, 100), off = win(400, 400);
    TouchInput::began(0, on.x, on.y);
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(item->getShownImage(), item->getSelectedImage());
    // The item keeps the touch after the finger has left it, but is no longer selected, so letting
    // go out there does not fire.
    TouchInput::moved(0, off.x, off.y);
    EXPECT_FALSE(item->isSelected());
    TouchInput::ended(0, off.x, off.y);
    EXPECT_EQ(fired, 0);

    TouchInput::began(0, on.x, on.y);
    TouchInput::moved(0, off.x, off.y);
    // Coming back selects the item again. The release then fires once, which also shows that the
    // first gesture left nothing behind.
    TouchInput::moved(0, on.x, on.y);
    TouchInput::ended(0, on.x, on.y);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(sender, item);
}

TEST_F(Widgets, DisabledItemsAndHiddenMenusTakeNoTouch) {
    Scene* scene = runScene();
    int fired = 0;
    // The second image, for the selected state, may be null; the third is the disabled one.
    auto* item = MenuItemSprite::create(box(100, 40), nullptr, box(100, 40), [&](Ref*) { ++fired; });
    Menu* menu = Menu::createWithItem(item);
    menu->setPosition(Vec2(0, 0));
    item->setPosition(Vec2(200, 100));
    scene->addChild(menu);
    item->setEnabled(false);
    EXPECT_EQ(item->getShownImage(), item->getDisabledImage());
    EXPECT_FALSE(TouchInput::tapNode(item));
    item->setEnabled(true);
    // Hides the scene and not the menu: an invisible ancestor is enough to keep the item from
    // taking touches.
    scene->setVisible(false);
    EXPECT_FALSE(TouchInput::tapNode(item));
    scene->setVisible(true);
    EXPECT_TRUE(TouchInput::tapNode(item));
    // One run in total, so the two refused taps did not fire either.
    EXPECT_EQ(fired, 1);
}

TEST_F(Widgets, ItemRemovingItsMenuInItsCallbackIsSafe) {
    Scene* scene = runScene();
    Menu* menu = nullptr;
    // Takes the menu by reference, as it is created after the item. The callback removes the menu,
    // and with it the item whose callback is running, in the middle of the touch, and the tap must
    // still finish and count as claimed.
    auto* item = MenuItemSprite::create(box(50, 50), nullptr, [&](Ref*) { menu->removeFromParent(); });
    menu = Menu::createWithItem(item);
    scene->addChild(menu);
    frame(0.0f);
    EXPECT_TRUE(TouchInput::tapNode(item));
    EXPECT_TRUE(scene->getChildren().empty());
}

// ---- scroll view

struct ScrollLog : ScrollViewDelegate {
    int scrolls = 0, zooms = 0;
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
};

TEST_F(Widgets, ScrollViewDragsAlongItsDirectionWithinRange) {
    Scene* scene = runScene();
    ScrollView* sv = ScrollView::create(Size(200, 100));
    sv->setContentSize(Size(600, 100));
    sv->setDirection(ScrollView::Direction::HORIZONTAL);
    sv->setBounceable(false);
    ScrollLog del;
    sv->setDelegate(&del);
    scene->addChild(sv);
    // View width less content width: 200 - 600 = -400 is the far end, and 0 the near one.
    EXPECT_EQ(sv->minContainerOffset(), Vec2(-400, 0));

    Vec2 a = win(150, 50), b = win(50, 80), c = win(-500, 80);
    // The finger moves by (-100, 30), and the view takes just the horizontal part.
    TouchInput::began(0, a.x, a.y);
    TouchInput::moved(0, b.x, b.y);
    EXPECT_EQ(sv->getContentOffset(), Vec2(-100, 0));
    // From the start of the drag this is 650 to the left, beyond the range. Without bounce the
    // offset stops at -400 during the drag itself.
    TouchInput::moved(0, c.x, c.y);
    EXPECT_EQ(sv->getContentOffset(), Vec2(-400, 0));  // clamped
    TouchInput::ended(0, c.x, c.y);
    // One call for each of the two moves. The release adds none, as there is nothing to spring
    // back from.
    EXPECT_EQ(del.scrolls, 2);
    EXPECT_TRUE(sv->isTouchMoved());

    // The same drag with a new touch must leave the offset alone.
    sv->setTouchEnabled(false);
    TouchInput::began(1, a.x, a.y);
    TouchInput::moved(1, b.x, b.y);
    TouchInput::ended(1, b.x, b.y);
    EXPECT_EQ(sv->getContentOffset(), Vec2(-400, 0));
}

TEST_F(Widgets, ScrollViewWithBounceSpringsBackAfterTheTouch) {
    Scene* scene = runScene();
    ScrollView* sv = ScrollView::create(Size(200, 100));
    sv->setContentSize(Size(200, 300));
    sv->setDirection(ScrollView::Direction::VERTICAL);
    ScrollLog del;
    sv->setDelegate(&del);
    scene->addChild(sv);
    // The range is 100 - 300 = -200 to 0, so this starts at one end, and the drag below goes 40
    // past it.
    sv->setContentOffset(Vec2(0, -200));
    Vec2 a = win(100, 50), b = win(100, 10);
    TouchInput::began(0, a.x, a.y);
    TouchInput::moved(0, b.x, b.y);
    // While the finger is down a bouncing view may leave its range. The return starts with the
    // release and is done within the 0.3 s of the next three frames.
    EXPECT_EQ(sv->getContentOffset(), Vec2(0, -240));
    TouchInput::ended(0, b.x, b.y);
    frames(3, 0.1f);
    EXPECT_EQ(sv->getContentOffset(), Vec2(0, -200));
    EXPECT_GE(del.scrolls, 4);
    int before = del.scrolls;
    // With true the offset moves over time: the two frames of 0.1 s have to bring it to the goal,
    // and the delegate hears of the movement.
    sv->setContentOffset(Vec2(0, -100), true);
    frames(2, 0.1f);
    EXPECT_EQ(sv->getContentOffset(), Vec2(0, -100));
    EXPECT_GT(del.scrolls, before);
    sv->setZoomScale(2.0f);
    EXPECT_EQ(del.zooms, 1);
}

TEST_F(Widgets, ScrollViewDoesNotSwallowUnlessAsked) {
    Scene* scene = runScene();
    ScrollView* sv = ScrollView::create(Size(200, 100));
    scene->addChild(sv);
    int behind = 0;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        ++behind;
        return false;
    };
    // Fixed priority 1 comes after the scene graph, so this listener gets a touch just when the
    // scroll view lets it pass: the first tap does, the second is swallowed.
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
    Vec2 p = win(10, 10);
    TouchInput::tap(p.x, p.y);
    sv->setSwallowTouches(true);
    TouchInput::tap(p.x, p.y);
    EXPECT_EQ(behind, 1);
}

// ---- edit box

struct EditLog : EditBoxDelegate {
    std::vector<std::string> calls;
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("begin"); }
    void editBoxEditingDidEnd(EditBox*) override { calls.push_back("end"); }
    void editBoxTextChanged(EditBox*, const std::string& t) override { calls.push_back("changed " + t); }
    void editBoxReturn(EditBox*) override { calls.push_back("return"); }
};

TEST_F(Widgets, EditBoxTypingKeepsTheMaximumLengthInCharacters) {
    Scene* scene = runScene();
    Scale9Sprite* bg = Scale9Sprite::createWithSpriteFrame(frameOf(texture(20, 20), 0, "bg.png"));
    ASSERT_NE(bg, nullptr);
    EditBox* box = EditBox::create(Size(300, 40), bg);
    EditLog log;
    box->setDelegate(&log);
    box->setMaxLength(4);
    box->setPlaceHolder("name");
    scene->addChild(box);
    EXPECT_TRUE(box->isShowingPlaceHolder());
    // Five characters in seven bytes. A limit counted in bytes would cut the three-byte character
    // apart; counted in characters it keeps "ab", that character and "c". The literal is split
    // because c and d are hex digits and would be read as part of the escape before them.
    box->typeText("ab\xE7\x8E\x8B" "cd");  // a, b, one CJK character, c, d
    EXPECT_STREQ(box->getText(), "ab\xE7\x8E\x8B" "c");
    // The whole text is reported as one change, already cut to the limit, and "end" comes before
    // "return".
    EXPECT_EQ(log.calls, (std::vector<std::string>{"begin", "changed ab\xE7\x8E\x8B" "c", "end", "return"}));
    log.calls.clear();
    box->typeText("zz");  // full: nothing changes
    EXPECT_EQ(log.calls, (std::vector<std::string>{"begin", "end", "return"}));
    // The background was made from a 10 x 10 frame and is stretched to the size of the box.
    EXPECT_EQ(box->getBackground()->getContentSize(), Size(300, 40));
}

TEST_F(Widgets, TappingAnEditBoxOpensEditing) {
    Scene* scene = runScene();
    EditBox* box = EditBox::create(Size(100, 40), Scale9Sprite::createWithSpriteFrame(frameOf(texture(8, 8), 0, "b")));
    box->setPosition(Vec2(300, 300));
    scene->addChild(box);
    // The tap opens editing and leaves it open; it ends with closeKeyboard.
    EXPECT_TRUE(TouchInput::tapNode(box));
    EXPECT_TRUE(box->isEditing());
    box->closeKeyboard(false);
    EXPECT_FALSE(box->isEditing());
}

// ---- progress bar, batch, parallax, clipping

TEST_F(Widgets, ProgressBarClampsAndProgressToMovesIt) {
    Scene* scene = runScene();
    ProgressTimer* bar = ProgressTimer::create(box(100, 10));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    scene->addChild(bar);
    bar->setPercentage(150.0f);
    EXPECT_EQ(bar->getPercentage(), 100.0f);
    bar->setPercentage(-3.0f);
    EXPECT_EQ(bar->getPercentage(), 0.0f);
    EXPECT_EQ(bar->getContentSize(), Size(100, 10));
    // Starts from the 0 that the clamping of -3 left. Half of the one second brings it to 40, the
    // full time to 80.
    bar->runAction(ProgressTo::create(1.0f, 80.0f));
    frames(2, 0.25f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 40.0f);
    frames(2, 0.25f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 80.0f);
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

TEST_F(Widgets, BatchNodeTakesOnlySpritesOfItsTextureAndGrows) {
    Texture2D* tex = texture(64, 64);
    // Room for 2 sprites, while five are added, so the batch has to grow.
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(tex, 2);
    for (int i = 0; i < 5; ++i) batch->addChild(Sprite::createWithTexture(tex), 0, i);
    // Refused without an error: the count below stays at the five sprites that share the batch's
    // texture.
    batch->addChild(box(5, 5));    // another texture
    batch->addChild(Node::create());  // not a sprite
    EXPECT_EQ(batch->getChildrenCount(), 5u);
    EXPECT_GE(batch->getCapacity(), 5u);
    EXPECT_EQ(static_cast<Sprite*>(batch->getChildByTag(0))->getBatchNode(), batch);
}

TEST_F(Widgets, ParallaxChildrenMoveAtTheirRatio) {
    ParallaxNode* p = ParallaxNode::create();
    Node* far = Node::create();
    Node* near = Node::create();
    p->addChild(far, 0, Vec2(0.5f, 0), Vec2(10, 20));
    p->addChild(near, 1, Vec2(1, 1), Vec2(0, 0));
    p->setPosition(Vec2(-100, -40));
    // The place is the child's offset plus its ratio times the node's position: 10 + 0.5 * -100 =
    // -40, and 20 + 0 * -40 = 20.
    EXPECT_EQ(far->convertToWorldSpace(Vec2()), Vec2(-40, 20));
    EXPECT_EQ(near->convertToWorldSpace(Vec2()), Vec2(-100, -40));
}

// In the running tree the children follow the moves of the node's parents
// too (a scrolled strip), by the next frame's end.
TEST_F(Widgets, ParallaxChildrenFollowTheirParentsMoves) {
    Scene* scene = runScene();
    Node* strip = Node::create();
    scene->addChild(strip);
    ParallaxNode* p = ParallaxNode::create();
    strip->addChild(p);
    Node* far = Node::create();
    Node* near = Node::create();
    p->addChild(far, 0, Vec2(0.25f, 1), Vec2(100, 20));
    p->addChild(near, 1, Vec2(1, 1), Vec2(0, 0));
    EXPECT_EQ(far->convertToWorldSpace(Vec2()), Vec2(100, 20));
    strip->setPosition(Vec2(-400, 0));
    frame(1.0f / 60.0f);
    EXPECT_EQ(far->convertToWorldSpace(Vec2()), Vec2(0, 20));  // a quarter of the move
    EXPECT_EQ(near->convertToWorldSpace(Vec2()), Vec2(-400, 0));
    p->setPosition(Vec2(-400, 0));  // its own move and its parent's add up
    // The moves add up to -800, of which a quarter is -200, so 100 becomes -100. The node's own
    // move shows without waiting for a frame.
    EXPECT_EQ(far->convertToWorldSpace(Vec2()), Vec2(-100, 20));
    strip->setPosition(Vec2(0, 0));
    frame(1.0f / 60.0f);
    // Just the node's own -400 is left: 100 - 100 = 0.
    EXPECT_EQ(far->convertToWorldSpace(Vec2()), Vec2(0, 20));
    // Off the running tree it waits; back in it, it follows at once.
    strip->retain();
    // The retain above keeps the strip alive between leaving the scene and being added again.
    strip->removeFromParent();
    strip->setPosition(Vec2(-800, 0));
    scene->addChild(strip);
    strip->release();
    // -800 from the strip and -400 from the node make -1200, and a quarter of it takes 100 to
    // -200. No frame has run since the strip came back.
    EXPECT_EQ(far->convertToWorldSpace(Vec2()), Vec2(-200, 20));
}

TEST_F(Widgets, ClippingStencilEntersWithItsNode) {
    Scene* scene = runScene();
    Node* stencil = Node::create();
    // The stencil is handed over here and not added as a child, so it can enter and leave the
    // stage just through the clipping node.
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.5f);
    scene->addChild(clip);
    EXPECT_TRUE(stencil->isRunning());
    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
}

// ---- render texture

TEST_F(Widgets, RenderTextureRecordsAndSavesAValidPng) {
    testsupport::TempDir dir;
    FileUtils::getInstance()->setWritablePath(dir.path());
    Scene* scene = runScene();
    RenderTexture* rt = RenderTexture::create(32, 16);
    ASSERT_NE(rt, nullptr);
    rt->beginWithClear(1, 0, 0, 1);
    scene->visit();
    rt->end();
    // Stops the test here if there are too few records, since the next lines index into them.
    ASSERT_GE(rt->records().size(), 4u);
    EXPECT_EQ(rt->records()[0], "begin");
    // Finding the text at position 0 is a test for how the record starts; whatever follows is left
    // open.
    EXPECT_EQ(rt->records()[2].rfind("visit Scene", 0), 0u);
    EXPECT_EQ(rt->records().back(), "end");
    // The name and the format ask for a JPEG, but the file is then read back as a PNG: that is
    // what gets written.
    ASSERT_TRUE(rt->saveToFile("shot.jpg", RenderTexture::ImageFormat::JPEG, true));

    FILE* f = std::fopen(dir.file("shot.jpg").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_uint_32 w = 0, h = 0;
    // libpng reports errors by jumping back to this point with a value other than zero. The
    // reading is then skipped and the clean-up below still runs.
    if (!setjmp(png_jmpbuf(png))) {
        png_init_io(png, f);
        png_read_info(png, info);
        w = png_get_image_width(png, info);
        h = png_get_image_height(png, info);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    EXPECT_EQ(w, 32u);
    EXPECT_EQ(h, 16u);
    // The directory does not exist, and the failure comes back as false.
    EXPECT_FALSE(rt->saveToFile(dir.file("no/such/dir/x.png")));
    // FileUtils is one shared instance, so the path of this test's temporary directory is not left
    // in it.
    FileUtils::getInstance()->setWritablePath("");
}

// ---- sprites and frame animation

TEST_F(Widgets, MissingFrameGivesNoSprite) {
    // An unknown frame gives a null pointer and no empty sprite, so callers have to check the
    // result.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no-such-frame.png"), nullptr);
    EXPECT_EQ(Sprite::create(std::string()), nullptr);
}

TEST_F(Widgets, AnimateShowsEachFrameForItsDelayAndRestores) {
    Scene* scene = runScene();
    Texture2D* tex = texture(40, 10);
    SpriteFrame* original = frameOf(tex, 30, "orig");
    Sprite* s = Sprite::createWithSpriteFrame(original);
    scene->addChild(s);
    Animation* anim = Animation::createWithSpriteFrames({frameOf(tex, 0, "f0"), frameOf(tex, 10, "f1"), frameOf(tex, 20, "f2")},
                                                         0.25f, 2);
    anim->setRestoreOriginalFrame(true);
    Animate* a = Animate::create(anim);
    // Three frames of 0.25 s, shown twice.
    EXPECT_FLOAT_EQ(a->getDuration(), 1.5f);
    s->runAction(a);
    std::vector<std::string> shown;
    for (int i = 0; i < 7; ++i) {
        frame(0.25f);
        shown.push_back(s->getSpriteFrame()->getName());
    }
    // Read after each step: at 0.25 s the time of f0 is already up, so f1 comes first. At 1.5 s,
    // on the sixth step, the animation ends and the sprite's earlier frame returns, and it stays
    // in the seventh.
    EXPECT_EQ(shown, (std::vector<std::string>{"f1", "f2", "f0", "f1", "f2", "orig", "orig"}));
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

TEST_F(Widgets, AnimateChangesFrameOnTheFrameItsDelayIsUpAtFiftyFps) {
    Scene* scene = runScene();
    Texture2D* tex = texture(30, 10);
    Sprite* s = Sprite::createWithSpriteFrame(frameOf(tex, 0, "f0"));
    scene->addChild(s);
    Animation* anim = Animation::createWithSpriteFrames({frameOf(tex, 0, "f0"), frameOf(tex, 10, "f1"), frameOf(tex, 20, "f2")},
                                                         0.2f, 1);
    s->runAction(Animate::create(anim));
    std::vector<std::string> changes;
    std::string last = "f0";
    // The animation should be over on frame 30. The two spare frames let a late end show up in the
    // list with its number, and the loop still ends if the action does not.
    for (int i = 1; i <= 32; ++i) {
        frame(1.0f / 50.0f);
        std::string now = s->getSpriteFrame()->getName();
        if (now != last) changes.push_back(now + "@" + std::to_string(i));
        last = now;
        // Looked at after the frame name, so a change of picture on the last frame would be listed
        // before "done".
        if (s->getNumberOfRunningActions() == 0) {
            changes.push_back("done@" + std::to_string(i));
            break;
        }
    }
    // 0.2 s at 50 fps is 10 frames. Ten times 0.02 does not add up exactly in floats, and the
    // change must still not slip to frame 11.
    EXPECT_EQ(changes, (std::vector<std::string>{"f1@10", "f2@20", "done@30"}));
}

} // namespace
