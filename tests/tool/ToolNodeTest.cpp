// Node visits, flips, delayed removal, sprite factories and placement,
// weapon skins on bones, the owned-hero test and the user-data error box.
#include "ToolFixture.h"

#include <sys/stat.h>

#include "engine/ArmatureDataManager.h"
#include "engine/Armature.h"
#include "engine/Bone.h"
#include "data/DBTool.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "TestSupport.h"
#include "tool/Tool.h"
#include "tool/UI_MsgBox.h"
#include "engine/UserDefault.h"

namespace {

// Adds nothing to the base fixture; the derived name only gives these tests a suite of their own,
// each starting on a fresh scene with reset globals.
class ToolNode : public ToolEngineTest {};

// The tags spell out the path: root 0 holds a (1) and b (2), and a holds a1 (11).
TEST_F(ToolNode, RecursionVisitsPreOrderOverTheChildrenAfterTheVisit) {
    engine::Node* root = engine::Node::create();
    engine::Node* a = engine::Node::create();
    engine::Node* a1 = engine::Node::create();
    engine::Node* b = engine::Node::create();
    root->setTag(0);
    a->setTag(1);
    a1->setTag(11);
    b->setTag(2);
    root->addChild(a);
    a->addChild(a1);
    root->addChild(b);
    scene_->addChild(root);
    std::vector<int> order;
    Tool::setNodeRecursion(root, [&](engine::Node* n) {
        order.push_back(n->getTag());
        // A child added by the visit of root is walked too: the list is taken after it.
        if (n == root) {
            // Only the visit of root adds a node. Without that condition each late child would add
            // another one and the walk would never end.
            engine::Node* late = engine::Node::create();
            late->setTag(3);
            root->addChild(late);
        }
    });
    // 11 standing before 2 shows that a's whole subtree is finished before its sibling b; a
    // level-by-level walk would give 0, 1, 2, 3, 11.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 11, 2, 3}));
}

// 0x1A0 is 416, and 416 modulo 256 is 160, or 0xA0. The grandchild is there to show that the walk
// goes below the direct children.
TEST_F(ToolNode, OpacityReachesEveryDescendantWithItsLowByte) {
    engine::Node* root = engine::Node::create();
    engine::Node* child = engine::Node::create();
    engine::Node* grandChild = engine::Node::create();
    root->addChild(child);
    child->addChild(grandChild);
    scene_->addChild(root);
    Tool::setNodeOpacity(root, 0x1A0);  // low 8 bits: 0xA0
    for (engine::Node* n : {root, child, grandChild}) EXPECT_EQ(n->getOpacity(), 0xA0);
}

TEST_F(ToolNode, SpriteDirectionsNeverClearEachOther) {
    addFrame("dir.png", 10, 10);
    // The frame is cached as "dir.png" but asked for as "dir": getPNG takes the name without its
    // extension.
    engine::Sprite* s = Tool::getPNG("dir");
    ASSERT_NE(s, nullptr);
    // The two directions are set one after the other and both flags are read afterwards. A version
    // that assigned both flags on each call would keep only the later one.
    Tool::setSpriteDir(s, 2);
    Tool::setSpriteDir(s, 1);
    EXPECT_TRUE(s->isFlippedX());
    EXPECT_TRUE(s->isFlippedY());
    Tool::setSpriteDir(s, 7);  // other values change nothing
    EXPECT_TRUE(s->isFlippedX());
    EXPECT_TRUE(s->isFlippedY());
    // Of the values tried here 0 is the one that clears, and it clears both flags at once.
    Tool::setSpriteDir(s, 0);
    EXPECT_FALSE(s->isFlippedX());
    EXPECT_FALSE(s->isFlippedY());
}

TEST_F(ToolNode, PlayingArmatureGoesAfterATenthOfASecond) {
    engine::Node* gone = engine::Node::create();
    engine::Node* kept = engine::Node::create();
    scene_->addChild(gone);
    scene_->addChild(kept);
    // Removal from the scene would drop the scene's reference to this node, and its parent is
    // still read afterwards. The extra reference keeps it alive until the release at the end; kept
    // stays in the scene and needs none.
    gone->retain();
    int done = 0;
    Tool::removePlayingArmature(gone);
    Tool::removePlayingArmature(kept, [&done] { ++done; });
    // The two steps add up to 0.11 seconds. After 0.05 nothing may have happened yet; the next
    // 0.06 passes the tenth of a second, so both the removal and the callback are due.
    step(0.05f);
    EXPECT_EQ(gone->getParent(), scene_);
    EXPECT_EQ(done, 0);
    step(0.06f);
    EXPECT_EQ(gone->getParent(), nullptr);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(kept->getParent(), scene_);  // the callback form removes nothing itself
    gone->release();
}

TEST_F(ToolNode, PointDistance) {
    // The differences are 3 and 4, so the distance is the square root of 9 + 16, which is 5. The
    // second pair covers equal points, where the result is 0.
    EXPECT_FLOAT_EQ(Tool::getToPointDistance(engine::Vec2(1, 2), engine::Vec2(4, 6)), 5.0f);
    EXPECT_FLOAT_EQ(Tool::getToPointDistance(engine::Vec2(3, 3), engine::Vec2(3, 3)), 0.0f);
}

struct PlaceCase {
    int mode;
    float x;  // expected position; the window centre for mode 2 is checked apart
    float y;
};

TEST_F(ToolNode, PlacementModes) {
    addFrame("place.png", 40, 20);
    // Every row asks for (100, 200) with a 40 x 20 picture. Mode 0 uses the point as given, mode 1
    // ignores it and gives half the size (20, 10), mode 3 moves right by 20 and down by 10, and
    // mode 4 moves right by 20 only.
    const PlaceCase cases[] = {
        {0, 100, 200},
        {1, 20, 10},
        {3, 120, 190},
        {4, 120, 200},
        {5, 0, 0},  // untouched
        {-1, 0, 0},
    };
    for (const PlaceCase& c : cases) {
        // A new sprite for each row keeps an earlier position from leaking in, so the unknown
        // modes 5 and -1 show the untouched (0, 0).
        engine::Sprite* s = Tool::getPNG("place", 100, 200, c.mode);
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(s->getPositionX(), c.x) << c.mode;
        EXPECT_FLOAT_EQ(s->getPositionY(), c.y) << c.mode;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The requested point is ignored in this mode. The expectation is worked out from the window
    // size at run time, so it holds for any design resolution.
    engine::Sprite* centred = Tool::getPNG("place", 100, 200, 2);
    EXPECT_FLOAT_EQ(centred->getPositionX(), win.width / 2);
    EXPECT_FLOAT_EQ(centred->getPositionY(), win.height / 2);
}

TEST_F(ToolNode, IndexedPictureFiles) {
    engine::Sprite* plain = Tool::getPNG(0, "help", 5, 6, 0);
    // A non-zero index is appended as "_2" before the extension, while index 0 leaves the name
    // bare. Both forms build a full picture path, as the resource names show.
    engine::Sprite* second = Tool::getPNG(2, "help", 5, 6, 0);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(plain->getResourceName(), "DUV_QOV_RPG/PNG/help.png");
    EXPECT_EQ(second->getResourceName(), "DUV_QOV_RPG/PNG/help_2.png");
    EXPECT_FLOAT_EQ(second->getPositionX(), 5.0f);
}

TEST_F(ToolNode, ItemIconsHaveABadgeForOneToFiveStars) {
    addFrame("gItem_tb_9.png", 80, 80);
    for (int i = 1; i <= 5; ++i) addFrame("gItem_Star_" + std::to_string(i) + ".png", 30, 12);
    // 0 and 6 lie just outside the range of 1 to 5, and -1 covers a negative count. Each still
    // gives an icon, only without a child.
    for (int stars : {0, 6, -1}) {
        engine::Sprite* icon = Tool::getGoodsSprite("gItem_tb_9.png", stars);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getChildrenCount(), 0u) << stars;
    }
    engine::Sprite* icon = Tool::getGoodsSprite("gItem_tb_9.png", 3);
    ASSERT_EQ(icon->getChildrenCount(), 1u);
    // The count is asserted first, so index 0 exists here. The cast relies on the badge being a
    // sprite.
    auto* badge = static_cast<engine::Sprite*>(icon->getChildren()[0]);
    EXPECT_EQ(badge->getResourceName(), "gItem_Star_3.png");
    EXPECT_EQ(badge->getLocalZOrder(), 1);
    // Positions are those of the badge's centre. It is 30 x 12 on an 80 x 80 icon with a margin of
    // 4, so x is 15 + 4 = 19 and y is 80 - 4 - 6 = 70.
    EXPECT_FLOAT_EQ(badge->getPositionX(), 15.0f + 4.0f);  // upper-left corner
    EXPECT_FLOAT_EQ(badge->getPositionY(), 80.0f - 4.0f - 6.0f);
}

TEST_F(ToolNode, QualityFrameCarriesTheItemPicture) {
    addFrame("gItem_tb_nt_2.png", 90, 70);
    addFrame("gItem_tb_9.png", 80, 60);
    // The first number picks the item picture and the second the quality frame. Using 9 and 2
    // makes swapped arguments show up in the resource names.
    engine::Sprite* base = Tool::getGoodsBBSprite(9, 2);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->getResourceName(), "gItem_tb_nt_2.png");
    ASSERT_EQ(base->getChildrenCount(), 1u);
    auto* icon = static_cast<engine::Sprite*>(base->getChildren()[0]);
    EXPECT_EQ(icon->getResourceName(), "gItem_tb_9.png");
    // The picture sits at the centre of the 90 x 70 frame, (45, 35). Its own size of 80 x 60 would
    // give (40, 30), so a mix-up of the two sizes fails here.
    EXPECT_FLOAT_EQ(icon->getPositionX(), 45.0f);
    EXPECT_FLOAT_EQ(icon->getPositionY(), 35.0f);
}

TEST_F(ToolNode, ProtectionBonesByKind) {
    // The kind is the index, so the table needs one entry for every kind the loop visits. Kinds 3,
    // 4 and 5 share bone number 2, and kinds without a bone, negative ones included, give 0.
    const int expected[] = {0, 4, 1, 2, 2, 2, 3, 0};  // kinds 0 .. 7
    for (int kind = 0; kind <= 7; ++kind) EXPECT_EQ(Tool::getHSChangeBoneNum(kind), expected[kind]) << kind;
    EXPECT_EQ(Tool::getHSChangeBoneNum(-3), 0);
}

// ---- weapon skins on the bones of a loaded skeleton

const char* kSkinSkeleton =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skeleton width=\"10\" height=\"10\" originX=\"5\" originY=\"0\">"
    "<bone name=\"L_NPC_7_A_1\" x=\"0\" y=\"0\" z=\"1\"><display frame=\"plain_1.png\"/></bone>"
    "<bone name=\"L_NPC_7_A_2\" x=\"0\" y=\"0\" z=\"2\"><display frame=\"plain_2.png\"/></bone>"
    "<movement name=\"daiji\" duration=\"1.0\" loop=\"1\"/></skeleton>\n";

// The frame keys have to match the display frames named in the skeleton above. The two 8 x 8
// frames lie side by side, at x 0 and x 8.
const char* kSkinSheet =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
    "<key>texture</key><string>NPC_7.png</string>"
    "<key>textureWidth</key><integer>64</integer><key>textureHeight</key><integer>64</integer>"
    "<key>frames</key><dict>"
    "<key>plain_1.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
    "<key>w</key><integer>8</integer><key>h</key><integer>8</integer></dict>"
    "<key>plain_2.png</key><dict><key>x</key><integer>8</integer><key>y</key><integer>0</integer>"
    "<key>w</key><integer>8</integer><key>h</key><integer>8</integer></dict>"
    "</dict></dict></plist>\n";

// Writes a two-bone skeleton and its sheet into a temporary folder and loads them through Tool, so
// that the tests can create the armature by name and look at what each bone displays.
class ToolSkin : public ToolEngineTest {
protected:
    // The order matters: the search path is set and the files are written before the cache loads
    // them, and old armature data is removed first so that a leftover NPC_7 cannot stand in for
    // the new one.
    void SetUp() override {
        ToolEngineTest::SetUp();
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setSearchPaths({dir_.path()});
        engine::ArmatureDataManager::getInstance()->removeAll();
        // mkdir makes one level at a time, so the parent comes first. Its result is not checked; a
        // missing folder shows up in the asserted writes below.
        mkdir(dir_.file("DUV_QOV_RPG").c_str(), 0755);
        mkdir(dir_.file("DUV_QOV_RPG/JSN").c_str(), 0755);
        ASSERT_TRUE(testsupport::writeFile(dir_.file("DUV_QOV_RPG/JSN/NPC_7.xml"), kSkinSkeleton));
        ASSERT_TRUE(testsupport::writeFile(dir_.file("DUV_QOV_RPG/JSN/NPC_7.plist"), kSkinSheet));
        languageSuffix = "";
        std::string name = "NPC_7";
        Tool::initXMLCache(name, -1);
    }
    // These managers outlive a test, so the armature data and the search path pointing at the
    // temporary folder are taken back before the base fixture resets the rest.
    void TearDown() override {
        engine::ArmatureDataManager::getInstance()->removeAll();
        engine::FileUtils::getInstance()->reset();
        ToolEngineTest::TearDown();
    }
    // Gives the resource name of what a bone shows. A missing bone or display is caught before the
    // cast, so the comparison fails instead of reading through a null pointer.
    static std::string shown(engine::Armature* body, const std::string& bone) {
        engine::Bone* b = body->getBone(bone);
        if (!b || !b->getDisplayRenderNode()) return "";
        return static_cast<engine::Sprite*>(b->getDisplayRenderNode())->getResourceName();
    }
    testsupport::TempDir dir_;
};

TEST_F(ToolSkin, WeaponSkinsReplaceDisplayZeroWhereFrameAndBoneExist) {
    engine::Armature* body = engine::Armature::create("NPC_7");
    ASSERT_NE(body, nullptr);
    addFrame("Skin_22_Z_A_1.png", 8, 8);
    addFrame("Skin_22_Z_A_3.png", 8, 8);  // no bone 3
    // The three numbers cover the three situations: 1 has a skin frame and a bone, 2 has a bone
    // but no frame, and 3 has a frame but no bone.
    Tool::changeAtkArmBone(22, "NPC_7", body, 3);
    EXPECT_EQ(shown(body, "L_NPC_7_A_1"), "Skin_22_Z_A_1.png");
    // The skin takes the place of the display at index 0 rather than being added behind it, so the
    // index stays the same.
    EXPECT_EQ(body->getBone("L_NPC_7_A_1")->getDisplayIndex(), 0);
    EXPECT_EQ(shown(body, "L_NPC_7_A_2"), "plain_2.png");  // no skin frame 2: kept
    Tool::changeAtkArmBone(22, "NPC_7", nullptr, 3);  // no body: nothing
}

TEST_F(ToolSkin, ProtectionSkinsUseTheVariantPlusOne) {
    engine::Armature* body = engine::Armature::create("NPC_7");
    ASSERT_NE(body, nullptr);
    addFrame("HS_Skin_NPC_7_3_2.png", 8, 8);
    // One of the two 2s becomes 3 in the frame name. The other stays 2 and picks both the end of
    // the frame name and the bone, so bone 1 keeps its plain picture.
    Tool::changeHSBone("NPC_7", body, 2, 2);
    EXPECT_EQ(shown(body, "L_NPC_7_A_1"), "plain_1.png");
    EXPECT_EQ(shown(body, "L_NPC_7_A_2"), "HS_Skin_NPC_7_3_2.png");
}

// ---- owned heroes in the user database

class OwnedHero : public ::testing::Test {
protected:
    // The writable path is switched before the user defaults reload. The global database pointer
    // is set aside and cleared, so the test starts with no database at all.
    void SetUp() override {
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setWritablePath(dir_.path());
        engine::UserDefault::getInstance()->reload();
        saved_ = userDB;
        userDB = nullptr;
    }
    // The database a test leaves in the global belongs to the fixture, so it is freed even after a
    // failed assertion. It must be deleted before the saved pointer comes back, or the saved one
    // would be freed instead.
    void TearDown() override {
        delete userDB;
        userDB = saved_;
        engine::FileUtils::getInstance()->reset();
        engine::UserDefault::getInstance()->reload();
    }
    testsupport::TempDir dir_;
    DBTool* saved_ = nullptr;
};

// The test climbs one state at a time: no database, no table, an empty table, then one row. Every
// state before the row must answer false instead of failing.
TEST_F(OwnedHero, OnlyARowOfThatIdCounts) {
    EXPECT_FALSE(Tool::hasSXById(3));  // no database
    userDB = new DBTool();
    userDB->initDB("USER.db");
    EXPECT_FALSE(Tool::hasSXById(3));  // no table: the query fails
    userDB->insertData("create table my_fight_npc(id integer, hp_lvl integer)");
    // Makes sure the table was really created, so that the next false comes from an empty table
    // and not from another failed query.
    ASSERT_EQ(userDB->resultCode(), 0);
    EXPECT_FALSE(Tool::hasSXById(3));
    // The row has an hp_lvl of 0 and still counts: the id alone decides.
    userDB->insertData("insert into my_fight_npc(id,hp_lvl) values(3,0)");
    EXPECT_TRUE(Tool::hasSXById(3));
    EXPECT_FALSE(Tool::hasSXById(4));
    EXPECT_FALSE(Tool::hasSXById(-3));
}

} // namespace

namespace {

// ---- the user-data error box

class UserErrBox : public ToolEngineTest {
protected:
    // The string table is reset after the search path points at the assets, so that texts looked
    // up in the test come from there. TearDown resets it again for the suites that follow.
    void SetUp() override {
        ToolEngineTest::SetUp();
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setSearchPaths({testsupport::assetsDir()});
        languageSuffix = "";
        Tool::resetStringsForTest();
    }
    void TearDown() override {
        Tool::resetStringsForTest();
        engine::FileUtils::getInstance()->reset();
        ToolEngineTest::TearDown();
    }
};

TEST_F(UserErrBox, OnlyKindOneGivesAnUnaddedBoxWithTheBrokenLine) {
    EXPECT_EQ(Tool::getUserErrMsgBox(0), nullptr);
    EXPECT_EQ(Tool::getUserErrMsgBox(2), nullptr);
    UI_MsgBox* box = Tool::getUserErrMsgBox(1);
    ASSERT_NE(box, nullptr);
    // The box comes back without a parent; putting it on screen is left to the caller.
    EXPECT_EQ(box->getParent(), nullptr);
    const std::string expected = Tool::getStringFormat("TS_USER_DATA_ERR_NOIN_NET", {"\n"});
    // Proves that the text really took in the line break. Without this check the comparison below
    // could match a text that has no break at all.
    ASSERT_NE(expected.find('\n'), std::string::npos);
    int found = 0;
    // Walks the whole box, so the test does not depend on how deep the label sits. The cast gives
    // null for other nodes, which are skipped.
    Tool::setNodeRecursion(box, [&](engine::Node* n) {
        auto* label = dynamic_cast<engine::Label*>(n);
        if (label && label->getString() == expected) {
            ++found;
            EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
        }
    });
    EXPECT_EQ(found, 1);
}

} // namespace
