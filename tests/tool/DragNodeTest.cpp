// Glide distances of the drag scroller, stepped frame by frame.
#include "ToolFixture.h"

#include <cmath>

#include "tool/DragNode.h"

namespace {

// Adds up the movement each glide reports and counts the reports, so a test can compare distance
// and number of callbacks.
class DragNodeGlide : public ToolEngineTest {
protected:
    DragNode* make(int direction) {
        DragNode* node = DragNode::createDragNode(direction, [this](float dx, float dy) {
            movedX += dx;
            movedY += dy;
            ++calls;
        });
        scene_->addChild(node);
        return node;
    }
    // Press, hold for frames of dt, release at the end point.
    void drag(DragNode* node, engine::Vec2 from, engine::Vec2 to, float dt, int frames) {
        node->handlePressLogic(from);
        // The hold time is dt times frames, and the release speed is the distance divided by it.
        step(dt, frames);
        node->handleReleaseLogic(to);
    }
    float movedX = 0, movedY = 0;
    int calls = 0;
};

TEST_F(DragNodeGlide, HorizontalDragGlidesAndStops) {
    DragNode* node = make(2);
    // Direction 2 uses only the x part: 300 / 0.5 gives 600, and the 30 points upwards are
    // ignored.
    drag(node, {500, 100}, {800, 130}, 0.1f, 5);  // 300 points in 0.5 s
    ASSERT_TRUE(node->isAutoScrolling());
    EXPECT_NEAR(node->getAutoScrollSpeed(), 600.0f, 0.01f);
    step(0.1f, 5);
    EXPECT_TRUE(node->isAutoScrolling());
    step(0.1f, 1);  // speed reaches 0 at 0.6 s
    EXPECT_FALSE(node->isAutoScrolling());
    // 600 t - 500 t^2 over 0.5 s; the last frame reports nothing.
    EXPECT_NEAR(movedX, 175.0f, 0.05f);
    EXPECT_FLOAT_EQ(movedY, 0.0f);
    EXPECT_EQ(calls, 5);
    EXPECT_LT(movedX, 180.0f);
}

TEST_F(DragNodeGlide, FlickIsCappedAtTheTopSpeed) {
    DragNode* node = make(2);
    // 200 / 0.1 would be 2000 points a second, so the cap of 1000 applies.
    drag(node, {800, 0}, {600, 0}, 0.05f, 2);  // 200 points in 0.1 s, leftwards
    EXPECT_FLOAT_EQ(node->getAutoScrollSpeed(), 1000.0f);
    step(0.05f, 40);
    EXPECT_FALSE(node->isAutoScrolling());
    // 1000 t - 500 t^2 up to 0.95 s: the glide lasts 1 s, just under 500 points.
    EXPECT_NEAR(movedX, -498.75f, 0.1f);
}

TEST_F(DragNodeGlide, VerticalAndFreeDirections) {
    DragNode* vertical = make(1);
    // Direction 1 drops the x part; moving from 300 down to 200 gives a y direction of -1.
    drag(vertical, {0, 300}, {50, 200}, 0.1f, 2);
    EXPECT_FLOAT_EQ(vertical->getAutoScrollDir().x, 0.0f);
    EXPECT_FLOAT_EQ(vertical->getAutoScrollDir().y, -1.0f);
    DragNode* free = make(3);
    // The drag is 50 points long in 0.2 s, hence 250 a second along (0.6, 0.8).
    drag(free, {0, 0}, {30, 40}, 0.1f, 2);
    EXPECT_NEAR(free->getAutoScrollDir().x, 0.6f, 1e-6);
    EXPECT_NEAR(free->getAutoScrollDir().y, 0.8f, 1e-6);
    EXPECT_NEAR(free->getAutoScrollSpeed(), 250.0f, 0.01f);
    // A direction other than 1, 2 or 3 gets no speed at all.
    DragNode* none = make(7);
    drag(none, {0, 0}, {300, 0}, 0.1f, 2);
    EXPECT_FLOAT_EQ(none->getAutoScrollSpeed(), 0.0f);
}

TEST_F(DragNodeGlide, TapsAndLocksDoNotGlide) {
    DragNode* node = make(2);
    // A press held for 0.016 s counts as a tap, however far the finger moved.
    drag(node, {0, 0}, {300, 0}, 0.016f, 1);  // exactly a tap
    EXPECT_FALSE(node->isAutoScrolling());
    drag(node, {0, 0}, {300, 0}, 0.1f, 3);
    ASSERT_TRUE(node->isAutoScrolling());
    step(0.1f, 1);
    EXPECT_EQ(calls, 1);
    // Set while a glide is running: the next drag ends that glide and starts no new one, so the
    // count stays at 1.
    node->isLock = true;
    drag(node, {0, 0}, {300, 0}, 0.1f, 3);
    EXPECT_FALSE(node->isAutoScrolling());
    step(0.1f, 3);
    EXPECT_EQ(calls, 1);
}

TEST_F(DragNodeGlide, PressStopsAGlide) {
    DragNode* node = make(2);
    drag(node, {0, 0}, {300, 0}, 0.1f, 3);
    step(0.1f, 1);
    node->handlePressLogic({0, 0});
    EXPECT_FALSE(node->isAutoScrolling());
    int before = calls;
    step(0.1f, 3);
    EXPECT_EQ(calls, before);
    // Taking the press back, unlike a release, starts no glide.
    node->revokePressLogic();
    step(0.1f, 1);
    EXPECT_FALSE(node->isAutoScrolling());
}

TEST_F(DragNodeGlide, ZeroDragEndsOnTheNextFrame) {
    DragNode* node = make(2);
    drag(node, {100, 0}, {100, 0}, 0.1f, 2);
    // A drag without distance still enters the gliding state with speed 0, and the next frame ends
    // it without a callback.
    ASSERT_TRUE(node->isAutoScrolling());
    EXPECT_FLOAT_EQ(node->getAutoScrollSpeed(), 0.0f);
    step(0.1f, 1);
    EXPECT_FALSE(node->isAutoScrolling());
    EXPECT_EQ(calls, 0);
}

} // namespace
