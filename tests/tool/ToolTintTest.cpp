// The tint stack per node and the overlay colour.
#include "ToolFixture.h"

#include "engine/Node.h"
#include "tool/Tool.h"

namespace {

using engine::Color3B;

// The tests add and remove tints on nodes and compare the node's colour and its entry in
// addColorMap after each step. Adding multiplies the tint into the current colour and lists it
// under the node; removing takes one equal tint off the list and recolours the node from white
// with the remaining ones. An entry lives until its node is destroyed, and the map is shared, so
// several tests end by checking that nothing is left in it.
class ToolTint : public ToolEngineTest {};

void expectColor(const Color3B& c, int r, int g, int b) {
    EXPECT_EQ(c.r, r);
    EXPECT_EQ(c.g, g);
    EXPECT_EQ(c.b, b);
}

TEST_F(ToolTint, AddMultipliesRemoveRebuildsFromWhite) {
    engine::Node* n = engine::Node::create();
    scene_->addChild(n);
    Tool::addColor3B(n, Color3B(255, 0, 0));
    Tool::addColor3B(n, Color3B(128, 128, 128));
    // Each channel is multiplied and divided by 255: red gives 255 * 128 / 255 = 128, green and
    // blue give 0 * 128 / 255 = 0.
    expectColor(n->getColor(), 128, 0, 0);
    Tool::removeColor3B(n, Color3B(255, 0, 0));
    // Green and blue were 0 and no division could bring them back, which is why removing has to
    // rebuild from the tints still listed.
    expectColor(n->getColor(), 128, 128, 128);
    Tool::removeColor3B(n, Color3B(128, 128, 128));
    expectColor(n->getColor(), 255, 255, 255);
    ASSERT_NE(addColorMap.find(n), nullptr);
    EXPECT_TRUE(addColorMap.find(n)->empty());  // the entry stays, empty
}

TEST_F(ToolTint, EqualTintsAreRemovedOneAtATime) {
    engine::Node* n = engine::Node::create();
    scene_->addChild(n);
    Tool::addColor3B(n, Color3B(100, 200, 50));
    Tool::addColor3B(n, Color3B(100, 200, 50));
    Tool::removeColor3B(n, Color3B(100, 200, 50));
    expectColor(n->getColor(), 100, 200, 50);
    Tool::removeColor3B(n, Color3B(1, 2, 3));  // not listed: recolours from the rest
    expectColor(n->getColor(), 100, 200, 50);
}

TEST_F(ToolTint, ColouredNodeEndsWhite) {
    engine::Node* n = engine::Node::create();
    scene_->addChild(n);
    n->setColor(Color3B(10, 20, 30));
    Tool::removeColor3B(n, Color3B(0, 0, 0));  // no entry: nothing happens
    expectColor(n->getColor(), 10, 20, 30);
    Tool::addColor3B(n, Color3B(255, 255, 255));
    expectColor(n->getColor(), 10, 20, 30);
    Tool::removeColor3B(n, Color3B(255, 255, 255));
    // The colour set before the first tint is not remembered: the rebuild starts from white, so
    // 10, 20, 30 is lost.
    expectColor(n->getColor(), 255, 255, 255);
}

TEST_F(ToolTint, DestroyedNodeLeavesNoTints) {
    // Made with new instead of create(), so the test holds the only reference and release()
    // destroys the node at once.
    engine::Node* n = new engine::Node();
    Tool::addColor3B(n, Color3B(0, 0, 0));
    ASSERT_EQ(addColorMap.count(n), 1u);
    n->release();  // destroyed now
    EXPECT_EQ(addColorMap.count(n), 0u);
    // A node made afterwards (possibly at the same address) starts clean.
    engine::Node* fresh = new engine::Node();
    Tool::removeColor3B(fresh, Color3B(9, 9, 9));
    expectColor(fresh->getColor(), 255, 255, 255);
    Tool::addColor3B(fresh, Color3B(200, 200, 200));
    EXPECT_EQ(addColorMap.find(fresh)->size(), 1u);
    fresh->release();
    EXPECT_TRUE(addColorMap.empty());
}

TEST_F(ToolTint, ClearedMapStillPrunesLater) {
    engine::Node* n = new engine::Node();
    Tool::addColor3B(n, Color3B(1, 1, 1));
    // Drops the entry while the node is alive. The next tint has to make a new entry that still
    // goes away with the node.
    addColorMap.clear();
    Tool::addColor3B(n, Color3B(2, 2, 2));
    EXPECT_EQ(addColorMap.find(n)->size(), 1u);
    n->release();
    EXPECT_TRUE(addColorMap.empty());
}

TEST_F(ToolTint, TintsLiveBesideTheUserObject) {
    // A user object set after the tint takes nothing away.
    engine::Node* n = engine::Node::create();
    scene_->addChild(n);
    Tool::addColor3B(n, Color3B(255, 0, 0));
    engine::Node* data = engine::Node::create();
    n->setUserObject(data);
    EXPECT_EQ(n->getUserObject(), data);
    ASSERT_NE(addColorMap.find(n), nullptr);
    EXPECT_EQ(addColorMap.find(n)->size(), 1u);
    n->setUserObject(nullptr);
    Tool::removeColor3B(n, Color3B(255, 0, 0));
    expectColor(n->getColor(), 255, 255, 255);

    // A node that carried a user object first still drops its entry with it.
    engine::Node* owned = new engine::Node();
    owned->setUserObject(engine::Node::create());
    Tool::addColor3B(owned, Color3B(10, 10, 10));
    ASSERT_EQ(addColorMap.count(owned), 1u);
    owned->release();
    EXPECT_EQ(addColorMap.count(owned), 0u);
}

TEST_F(ToolTint, OverlayColour) {
    expectColor(Tool::getOpaColor3B(Color3B(0, 0, 0), 255), 0, 0, 0);
    expectColor(Tool::getOpaColor3B(Color3B(0, 0, 0), 0), 255, 255, 255);
    // The colour is laid over white by its opacity: 100 * 128 / 255 is about 50, plus 255 - 128 =
    // 127 for the white, gives 177.
    expectColor(Tool::getOpaColor3B(Color3B(100, 100, 100), 128), 177, 177, 177);
}

} // namespace
