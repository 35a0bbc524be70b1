// Children order and lookup, coordinate conversion, colour and opacity
// cascade, the design resolution and the tree dump.
#include "EngineFixture.h"

#include "engine/ActionInterval.h"
#include "engine/GLView.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/NodeDump.h"
#include "log/PlatformLog.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

using Nodes = EngineTest;

// Reads the child list as it stands, without running a frame, so the callers also check that the
// order is already right when the list is asked for.
std::vector<int> tagsOf(const Node* n) {
    std::vector<int> tags;
    for (const Node* c : n->getChildren()) tags.push_back(c->getTag());
    return tags;
}

Node* tagged(int tag) {
    Node* n = Node::create();
    n->setTag(tag);
    return n;
}

// Tags 1 to 4 arrive with z 5, -1, 5 and 0. Sorting by z gives 2, 4 and then the tie at 5, where 1
// came before 3.
TEST_F(Nodes, ChildrenSortByZThenArrival) {
    Node* root = Node::create();
    root->addChild(tagged(1), 5);
    root->addChild(tagged(2), -1);
    root->addChild(tagged(3), 5);
    root->addChild(tagged(4), 0);
    EXPECT_EQ(tagsOf(root), (std::vector<int>{2, 4, 1, 3}));
    root->getChildByTag(1)->setLocalZOrder(5);  // same z: keeps its place
    EXPECT_EQ(tagsOf(root), (std::vector<int>{2, 4, 1, 3}));
    root->reorderChild(root->getChildByTag(1), 5);  // reordered: goes last of its z
    EXPECT_EQ(tagsOf(root), (std::vector<int>{2, 4, 3, 1}));
    // From z -1 to 9, tag 2 goes from first to last; the tie between 3 and 1 keeps the order that
    // reorderChild gave it.
    root->getChildByTag(2)->setLocalZOrder(9);
    EXPECT_EQ(tagsOf(root), (std::vector<int>{4, 3, 1, 2}));
}

// Both children tagged 7 differ in z, so the one with z 1 comes first in the list and is the
// match.
TEST_F(Nodes, LookupByTagGivesTheFirstMatchAndByName) {
    Node* root = Node::create();
    Node* first = tagged(7);
    root->addChild(first, 1);
    root->addChild(tagged(7), 2);
    Node* named = Node::create();
    root->addChild(named, 0, std::string("hero"));
    EXPECT_EQ(root->getChildByTag(7), first);
    EXPECT_EQ(root->getChildByName("hero"), named);
    EXPECT_EQ(root->getChildByTag(8), nullptr);
    // Takes away one match, not both: three children become two.
    root->removeChildByTag(7);
    EXPECT_EQ(root->getChildrenCount(), 2u);
    root->removeChildByTag(8);  // missing: nothing happens
    EXPECT_EQ(root->getChildrenCount(), 2u);
}

// Each refused call must leave both trees as they were. Only the first addChild counts, so a ends
// with one child, b with none, and b still belongs to a.
TEST_F(Nodes, BadChildrenAreRefused) {
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    a->addChild(nullptr);
    b->addChild(a);  // a cycle
    Node* c = Node::create();
    c->addChild(b);  // already has a parent
    a->addChild(a);
    EXPECT_EQ(a->getChildrenCount(), 1u);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_EQ(b->getParent(), a);
}

TEST_F(Nodes, AttachmentsLiveWithTheNodeOnePerOwner) {
    // The keys are the addresses of these variables. Both hold 0, so a lookup that compared values
    // instead of addresses would mix the two owners up.
    const int ownerA = 0, ownerB = 0;
    // Made with new and not create, so the test holds the only count and the release below
    // destroys the node at once, without waiting for a frame.
    Node* node = new Node();
    Node* first = Node::create();
    Node* second = Node::create();
    node->setAttachment(&ownerA, first);
    node->setAttachment(&ownerB, second);
    node->setUserObject(Node::create());  // game code's slot is another one
    EXPECT_EQ(node->getAttachment(&ownerA), first);
    EXPECT_EQ(node->getAttachment(&ownerB), second);
    // One count from create, which the autorelease pool still holds as no frame has run, and one
    // from the attachment.
    EXPECT_EQ(first->getReferenceCount(), 2u);
    node->setAttachment(&ownerA, second);  // replaced: the old one is released
    EXPECT_EQ(first->getReferenceCount(), 1u);
    // The pool's count plus one for each of the two owners: the same object may sit in both slots.
    EXPECT_EQ(second->getReferenceCount(), 3u);
    node->setAttachment(&ownerB, nullptr);
    EXPECT_EQ(node->getAttachment(&ownerB), nullptr);
    EXPECT_EQ(second->getReferenceCount(), 2u);
    node->release();
    // Destroying the node gave up the count of ownerA's slot, which leaves the pool's.
    EXPECT_EQ(second->getReferenceCount(), 1u);
}

// One row of the table: how the node is set up, and a point given both in its own space and in the
// world. The world values include the parent's offset of (100, 50), which the test sets.
struct ConversionCase {
    const char* name;
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    Vec2 local, world;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ConversionCase. Failures then show the case's name instead of its raw bytes.
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class Conversion : public EngineTest, public ::testing::WithParamInterface<ConversionCase> {};

// The expected point is parent + position + rotation(scale * (local - anchor * size)). Rotation
// and scale therefore turn about the anchor, and the anchor is what lands on the position.
TEST_P(Conversion, NodeAndWorldSpaceRoundTrip) {
    const ConversionCase& c = GetParam();
    Node* parent = Node::create();
    parent->setPosition(Vec2(100, 50));
    Node* n = Node::create();
    n->setContentSize(c.size);
    n->setAnchorPoint(c.anchor);
    n->setPosition(c.position);
    n->setScale(c.scaleX, c.scaleY);
    n->setRotation(c.rotation);
    parent->addChild(n);
    Vec2 w = n->convertToWorldSpace(c.local);
    EXPECT_NEAR(w.x, c.world.x, 1e-3f);
    EXPECT_NEAR(w.y, c.world.y, 1e-3f);
    // Starts from the table's world point and not from w, so an error in one direction cannot be
    // cancelled by the same error in the other.
    Vec2 back = n->convertToNodeSpace(c.world);
    EXPECT_NEAR(back.x, c.local.x, 1e-3f);
    EXPECT_NEAR(back.y, c.local.y, 1e-3f);
}

// ScaledAboutTheAnchor: the anchor is at (20, 15), so the corner (40, 30) is (20, 15) away from
// it, (40, 45) after scaling, and (150, 115) with (10, 20) and (100, 50) added. MirroredX: x is
// -20 from the anchor and becomes +20, giving 120. RotatedClockwise: with y pointing up, a quarter
// turn takes (10, 0) to (0, -10), hence (100, 40).
INSTANTIATE_TEST_SUITE_P(
    Table, Conversion,
    ::testing::Values(
        ConversionCase{"Plain", {10, 20}, {0, 0}, {40, 30}, 1, 1, 0, {5, 5}, {115, 75}},
        ConversionCase{"CentredAnchor", {10, 20}, {0.5f, 0.5f}, {40, 30}, 1, 1, 0, {20, 15}, {110, 70}},
        ConversionCase{"ScaledAboutTheAnchor", {10, 20}, {0.5f, 0.5f}, {40, 30}, 2, 3, 0, {40, 30}, {150, 115}},
        ConversionCase{"MirroredX", {0, 0}, {0.5f, 0}, {40, 30}, -1, 1, 0, {0, 0}, {120, 50}},
        ConversionCase{"RotatedClockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, {10, 0}, {100, 40}}));

// The box is 40 * 2 = 80 wide and 20 * 0.5 = 10 high. With the centre at (100, 100) its corner is
// (100 - 40, 100 - 5) = (60, 95). The negative scale mirrors the node but must not give a negative
// width.
TEST_F(Nodes, BoundingBoxIsInTheParentsSpace) {
    Node* n = Node::create();
    n->setContentSize(Size(40, 20));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(Vec2(100, 100));
    n->setScale(-2.0f, 0.5f);
    Rect r = n->getBoundingBox();
    EXPECT_FLOAT_EQ(r.origin.x, 60.0f);
    EXPECT_FLOAT_EQ(r.origin.y, 95.0f);
    EXPECT_FLOAT_EQ(r.size.width, 80.0f);
    EXPECT_FLOAT_EQ(r.size.height, 10.0f);
}

TEST_F(Nodes, OpacityAndColourCascadeOnlyWhenAsked) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    // Switching the cascade on updates the child at once; the parent's opacity need not be set
    // again.
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->setOpacity(128);
    EXPECT_EQ(child->getOpacity(), 128);
    // The displayed value is the product of both, 128 * 128 / 255 = 64.25, cut to 64. The child's
    // own opacity stays at 128.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 0, 128));
    // The child is white, so multiplying by the parent's colour gives exactly that colour, while
    // its own colour is left untouched.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
    EXPECT_EQ(child->getColor(), Color3B::WHITE);
}

// One frame and design size with the expected uniform scale and the corner of the centred
// viewport, measured in frame units.
struct DesignCase {
    float frameW, frameH, designW, designH;
    float scale, viewportX, viewportY;
};

class ShowAll : public EngineTest, public ::testing::WithParamInterface<DesignCase> {};

// The scale is the smaller of the two frame to design ratios, so nothing of the design area is cut
// off. The bars on the other axis lie outside the visible area, which is why its size equals the
// design and its origin stays at zero.
TEST_P(ShowAll, FitsTheWholeDesignAreaCentred) {
    const DesignCase& c = GetParam();
    GLView* view = GLView::createWithRect("v", Rect(0, 0, c.frameW, c.frameH));
    director()->setOpenGLView(view);
    view->setDesignResolutionSize(c.designW, c.designH, ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(director()->getWinSize(), Size(c.designW, c.designH));
    EXPECT_EQ(director()->getVisibleSize(), Size(c.designW, c.designH));
    EXPECT_EQ(director()->getVisibleOrigin(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(view->getScaleX(), c.scale);
    EXPECT_NEAR(view->getViewPortRect().origin.x, c.viewportX, 1e-3f);
    EXPECT_NEAR(view->getViewPortRect().origin.y, c.viewportY, 1e-3f);
    // Going to the window and back must undo both the scale and the viewport offset.
    Vec2 round = view->windowToDesign(view->designToWindow(Vec2(123, 45)));
    EXPECT_NEAR(round.x, 123.0f, 1e-3f);
    EXPECT_NEAR(round.y, 45.0f, 1e-3f);
}

// For 800x480 with a 1066x640 design the ratios are about 0.7505 and 0.75. The smaller wins, the
// design covers 1066 * 0.75 = 799.5, and half of the missing 0.5 is the offset 0.25. For 1024x768
// the width decides: 640 * 1024 / 960 = 682.67 leaves 85.33, so 42.67 below and above.
INSTANTIATE_TEST_SUITE_P(Table, ShowAll,
                         ::testing::Values(DesignCase{1136, 640, 1136, 640, 1.0f, 0, 0},
                                           DesignCase{800, 480, 1066, 640, 0.75f, 0.25f, 0},
                                           DesignCase{1024, 768, 960, 640, 1024.0f / 960.0f, 0, 42.666668f},
                                           DesignCase{2340, 1080, 1386, 640, 1.6875f, 0.5625f, 0}));

TEST_F(Nodes, WithoutADesignTheWindowIsTheFrame) {
    GLView* view = GLView::createWithRect("v", Rect(0, 0, 1136, 640));
    director()->setOpenGLView(view);
    EXPECT_EQ(view->getFrameSize(), Size(1136, 640));
    EXPECT_EQ(director()->getWinSize(), Size(1136, 640));
}

// The dump is compared as a whole, so any change to its format has to be made here too. Each level
// indents by two spaces, the name appears only when set, and the colour layer adds its colour
// while its alpha of 200 shows as opacity. The pending DelayTime is the hero's one action.
TEST_F(Nodes, DumpShowsTheTreeAndQueriesFindNodes) {
    Scene* scene = runScene();
    LayerColor* layer = LayerColor::create(Color4B(10, 20, 30, 200), 100, 50);
    layer->setTag(3);
    scene->addChild(layer, 2);
    Node* hero = Node::create();
    hero->setName("hero");
    hero->setPosition(Vec2(1.5f, -2));
    hero->setVisible(false);
    hero->runAction(DelayTime::create(1.0f));
    layer->addChild(hero, 0, 7);
    std::string dump = NodeDump::dump(scene);
    EXPECT_EQ(dump,
              "Scene tag=-1 z=0 pos=(0,0) size=(960,640) visible=1 opacity=255 actions=0\n"
              "  LayerColor tag=3 z=2 pos=(0,0) size=(100,50) visible=1 opacity=200 actions=0 color=(10,20,30)\n"
              "    Node tag=7 name=\"hero\" z=0 pos=(1.5,-2) size=(0,0) visible=0 opacity=255 actions=1\n");
    // The path starts below the given root: 3 is a child of the scene and 7 a child of that one. A
    // step without a match gives null.
    EXPECT_EQ(NodeDump::findByTagPath(scene, {3, 7}), hero);
    EXPECT_EQ(NodeDump::findByTagPath(scene, {3, 8}), nullptr);
    EXPECT_EQ(NodeDump::findByType(scene, "LayerColor"), std::vector<Node*>{layer});
    EXPECT_EQ(NodeDump::findAll<LayerColor>(scene).size(), 1u);
    EXPECT_EQ(NodeDump::findByName(scene, "hero"), hero);
}

// A text holding a NUL byte shows it as \0 (a backslash as \\): a dump
// read as C text (the host prints it so) goes on to its end.
TEST_F(Nodes, DumpEscapesANulByteInATextOrAName) {
    Scene* scene = runScene();
    // The length is passed because a string built from a plain literal would end at the NUL. The
    // five bytes are a, NUL, b, one backslash and c.
    Label* label = Label::createWithSystemFont(std::string("a\0b\\c", 5), "", 20);
    label->setName(std::string("n\0", 2));
    scene->addChild(label);
    const std::string dump = NodeDump::dump(scene);
    EXPECT_EQ(dump.find('\0'), std::string::npos);
    EXPECT_NE(dump.find("name=\"n\\0\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("text=\"a\\0b\\\\c\""), std::string::npos) << dump;
    // Building from c_str() stops at the first NUL, so equality proves that the text is whole when
    // read as C text.
    EXPECT_EQ(std::string(dump.c_str()), dump) << "nothing is cut off";
    EXPECT_EQ(NodeDump::escaped("plain text"), "plain text");
}

// Queries by C++ type: every node of the type in dump order, or only those
// shown (visible up to the root), however the types repeat across queries.
TEST_F(Nodes, QueriesByTypeFindEveryNodeOrOnlyTheShownOnes) {
    Scene* scene = runScene();
    LayerColor* a = LayerColor::create(Color4B(1, 2, 3, 4), 10, 10);
    Layer* hidden = Layer::create();
    hidden->setVisible(false);
    LayerColor* underHidden = LayerColor::create(Color4B(1, 2, 3, 4), 10, 10);
    LayerColor* invisible = LayerColor::create(Color4B(1, 2, 3, 4), 10, 10);
    invisible->setVisible(false);
    LayerColor* deep = LayerColor::create(Color4B(1, 2, 3, 4), 10, 10);
    scene->addChild(a, 1);
    scene->addChild(hidden, 0);
    hidden->addChild(underHidden);
    a->addChild(invisible);
    a->addChild(deep, -1);
    // The second round repeats the same mix of types, to catch an answer that depends on which
    // type was asked for before.
    for (int round = 0; round < 2; ++round) {
        // A node comes before its children, and siblings go by z: hidden (0) with its child, then
        // a (1), then deep (-1) and invisible (0). A negative z does not put deep ahead of its
        // parent.
        EXPECT_EQ(NodeDump::findAll<LayerColor>(scene), (std::vector<LayerColor*>{underHidden, a, deep, invisible}));
        EXPECT_EQ(NodeDump::findAllShown<LayerColor>(scene), (std::vector<LayerColor*>{a, deep}));
        EXPECT_EQ(NodeDump::findAllShown<Layer>(scene).size(), 2u);  // a colour layer is a layer
        // Four colour layers and the plain one.
        EXPECT_EQ(NodeDump::findAll<Layer>(scene).size(), 5u);
        // The starting node is itself invisible, so nothing below it counts as shown.
        EXPECT_TRUE(NodeDump::findAllShown<LayerColor>(hidden).empty());
    }
}

} // namespace

namespace {

// Adding a child never makes a cycle, whatever the depth and whether the
// tree is running: a node cannot go under itself or its own descendants.
TEST_F(Nodes, ACycleIsRefusedAtAnyDepth) {
    Scene* scene = runScene();
    for (bool running : {false, true}) {
        Node* top = Node::create();
        if (running) scene->addChild(top);
        Node* last = top;
        for (int i = 0; i < 5000; ++i) {
            Node* n = Node::create();
            last->addChild(n);
            // Stops at the first failed link; otherwise the checks below would run on a shorter
            // chain than intended.
            ASSERT_EQ(n->getParent(), last);
            last = n;
        }
        // Starts after the chain is built and counts the two refusals below, one for the long
        // chain and one for the small subtree.
        platform::LogCapture log;
        // When running, the scene is the topmost ancestor, one level above top. In both cases the
        // root has no parent, so a refused call must leave it null.
        Node* root = running ? static_cast<Node*>(scene) : top;
        last->addChild(root);
        EXPECT_EQ(root->getParent(), nullptr);
        Node* sub = Node::create();
        Node* subChild = Node::create();
        sub->addChild(subChild);
        subChild->addChild(sub);
        EXPECT_EQ(sub->getParent(), nullptr);
        EXPECT_EQ(log.count("the child is an ancestor"), 2u);
        // Shows that depth alone is no reason to refuse, and that the refused call before left sub
        // usable. It takes on the running state of the chain it joins.
        last->addChild(sub);  // a subtree of its own goes in
        EXPECT_EQ(sub->getParent(), last);
        EXPECT_EQ(sub->isRunning(), running);
        if (running) top->removeFromParent();
    }
}

} // namespace
