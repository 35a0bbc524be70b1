// The UI kit on the package's own sheets, animations, texts and game data.
#include "UiFixture.h"

#include <algorithm>
#include <map>
#include <regex>

#include "engine/Armature.h"
#include "engine/ArmatureDataManager.h"
#include "data/DBTool.h"
#include "data/Game_Unpack.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "tool/UI_MsgBox.h"
#include "tool/UI_TV.h"

namespace {

// Runs the boxes and the list against real package data in place of made-up frames. SetUp opens
// both databases, reads the goods and hero tables from them, then loads the sheets and the monk's
// animation that the tests measure. The order matters, as the tables can only be read from an open
// database.
class PackageContentTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A fatal failure in SetUp skips the test body, so no test runs on missing data; TearDown
        // is still called.
        ASSERT_TRUE(Game_Unpack::checkDBFileExist(DB_GAME, true));
        ASSERT_TRUE(Game_Unpack::checkDBFileExist(DB_USER, false));
        Game_Unpack::openDB();
        Game_Unpack::unpackNPCGoodsInfo();
        Game_Unpack::unpackNPCInfo();
        for (std::string sheet : {"sthPlist", "gPlist"}) Tool::initPlistCache(sheet, -1);
        std::string monk = "HeShang";
        Tool::initXMLCache(monk, -1);
    }
    void TearDown() override {
        Game_Unpack::closeDB();
        // The hero list is a global that outlives the fixture, so it is emptied here to keep its
        // entries from reaching the next test.
        fightNPCBaseList.clear();
        UiTest::TearDown();
    }
    // Unlike its namesake in the message box tests, this one does not step time, so a box is seen
    // as it is on joining the scene. Several boxes may stand on the scene together.
    UI_MsgBox* show(const std::function<void(UI_MsgBox*)>& init) {
        UI_MsgBox* box = UI_MsgBox::createMsgBox();
        init(box);
        scene_->addChild(box, 1000000, 5);
        return box;
    }
    // Collects label strings from direct children only, in child order; tests rely on that order
    // when they read the first entry.
    static std::vector<std::string> texts(engine::Node* node) {
        std::vector<std::string> out;
        for (engine::Node* n : node->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(n)) out.push_back(label->getString());
        return out;
    }
};

TEST_F(PackageContentTest, BoxStandsOnThePackageFrameWithTheMonk) {
    UI_MsgBox* box = show([](UI_MsgBox* b) { b->initShowContentNoEvent("hello", engine::TextHAlignment::CENTER); });
    const engine::Size& frame = box->getFrameSprite()->getContentSize();
    EXPECT_FLOAT_EQ(frame.width, 500);
    EXPECT_FLOAT_EQ(frame.height, 300);
    engine::Armature* monk = nullptr;
    // The armature is picked out by type, as the layer holds other nodes as well.
    for (engine::Node* n : box->getRootLayer()->getChildren())
        if (auto* a = dynamic_cast<engine::Armature*>(n)) monk = a;
    ASSERT_NE(monk, nullptr);
    // The frame is 300 high around 320, so the monk stands on its top edge at 470, and the OK
    // button sits 13 above the bottom edge, at 183.
    EXPECT_FLOAT_EQ(monk->getPositionY(), 320 + 150);
    EXPECT_FLOAT_EQ(box->getOkItem()->getPositionY(), 320 - 150 + 13);
}

TEST_F(PackageContentTest, HeroGiftLoadsItsAnimationAndReleasesItOnClose) {
    const std::string pose = "NPC_3_HB";
    UI_MsgBox* box = show([](UI_MsgBox* b) { b->initGiveNPCMsgBox(3); });
    EXPECT_FLOAT_EQ(box->getRootLayer()->getScale(), 1.0f);  // shown at once, no open animation
    // The box records the animation it loaded, which is how it knows what to release when it
    // closes.
    EXPECT_EQ(box->getLoadedArmatures().count(pose), 1u);
    const std::vector<std::string> labels = texts(box->getContentLayer());
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0], Tool::getStringFormat("STR_FRIST_PAY_GIVE_NPC", {Game_Unpack::getNPCInfo(3)->name}));
    // An armature can be created only while its animation data is loaded. This probe succeeds with
    // the box open, and the same call must give null after the close, so the pair shows that the
    // box freed what it loaded.
    engine::Armature* probe = engine::Armature::create(pose);
    EXPECT_NE(probe, nullptr);
    box->bkSH(nullptr);
    // Longer than the 0.23 s close animation, since the release is expected only once the box has
    // gone.
    step(0.3f);
    EXPECT_EQ(engine::Armature::create(pose), nullptr);
}

TEST_F(PackageContentTest, RewardBoxShowsItemAndIgnoresStamina) {
    UI_MsgBox* item = show([](UI_MsgBox* b) { b->initGetBonusMsgBox(3, 1, nullptr); });
    // Reward type 3 names an item by its id, here 1, looked up in the goods map that SetUp filled.
    EXPECT_EQ(texts(item->getContentLayer()).front(),
              Tool::getStringFormat("STR_QOV_GET_GOODS", {npcGoodsInfoMap.at(1).name}));
    UI_MsgBox* stamina = show([](UI_MsgBox* b) { b->initGetBonusMsgBox(4, 10, nullptr); });
    // Type 4 adds nothing to this kind of box, not even a label, while the achievement box below
    // shows the same type as an icon with "+12".
    EXPECT_EQ(stamina->getContentLayer()->getChildrenCount(), 0u);
    // The achievement box shows the stamina reward.
    ACH_INFO def;
    def.btype = 4;
    def.bnum = 12;
    // Holds only a pointer to def, so def has to stay alive as long as the box may read it.
    USER_ACH_INFO ach;
    ach.ach = &def;
    UI_MsgBox* achBox = show([&ach](UI_MsgBox* b) { b->initACHMsgBox(&ach, nullptr); });
    const std::vector<std::string> labels = texts(achBox->getContentLayer());
    // Searched for anywhere among the labels, so the check does not depend on their order.
    EXPECT_NE(std::find(labels.begin(), labels.end(), "+12"), labels.end());
    bool icon = false;
    for (engine::Node* n : achBox->getContentLayer()->getChildren())
        icon = icon || n->describe().find("tb_tlz.png") != std::string::npos;
    EXPECT_TRUE(icon);
}

TEST_F(PackageContentTest, EveryHeroCellFitsThePackageSheet) {
    std::vector<FIGHT_NPC_INFO> heroes = Game_Unpack::unpackFightNPCInfoList(1, 0);
    // An empty list would let the loop below pass without checking a single cell.
    ASSERT_FALSE(heroes.empty());
    // The view has room for 5 by 4 = 20 cells of 100 by 100. The number of cells is compared with
    // the whole hero list, not with what fits in view.
    UI_TV* list = UI_TV::create({500, 400}, {100, 100});
    scene_->addChild(list);
    list->initSNPC(heroes, UI_TV::KIND_NPC_CODEX, [](int) { return true; });
    ASSERT_NE(list->getCellBatch(), nullptr);
    EXPECT_EQ(list->getCellBatch()->getChildrenCount(), heroes.size());
    for (size_t i = 0; i < heroes.size(); ++i) {
        engine::Sprite* cell = list->getCell(static_cast<int>(i));
        ASSERT_NE(cell, nullptr);
        EXPECT_FLOAT_EQ(cell->getContentSize().width, 100);
        // The portrait is 84 wide in a cell of 100, so a picture of another size on the sheet
        // shows up here.
        EXPECT_FLOAT_EQ(cell->getChildByTag(UI_TV::CHILD_PORTRAIT)->getContentSize().width, 84);
    }
}

TEST_F(PackageContentTest, EveryTextKeyOfTheKitExistsInBothTables) {
    const char* keys[] = {"TS_PJ_CONTENT_1", "TS_PJ_CONTENT_2", "STR_QOV_NO_MONEY", "STR_QOV_NO_GOLD",
                          "STR_QOV_ONE_MAX_LVL", "STR_QOV_ONE_MAX_LVL_YH", "TS_UNLOCK_IN_FIGHT_NUM",
                          "STR_QOV_DJQR_JX", "MONEY_STR", "GOLD_STR", "TS_DATA_NO_FULL",
                          "TS_LIMIT_NPC_PRO_LVL_BY_USER_LVLUP", "STR_FRIST_PAY_GIVE_NPC", "STR_QOV_GXNHD",
                          "STR_QOV_UNLOCK_END", "STR_QOV_TS_TOUCH_HUOBAN", "STR_QOV_GET_GOODS", "STR_QOV_TS_TOUCH_BG",
                          "STR_HARD", "STR_PUTONG", "TS_GOODS_IN_BAOGUO", "TS_EXP_FULL", "YJ_TS_MESSAGE_KEFU",
                          "YJ_TS_MESSAGE_GONGGAO", "STR_FEN", "BB_TS_EFF_0", "BB_TS_EFF_5", "STR_TS_XF_NULL",
                          "XF_INFO_TS_HP", "XF_INFO_TS_AP", "XF_INFO_TS_DEF", "XF_INFO_TS_TX",
                          "TS_UNLOCK_NEW_UNLOCK_TYPE"};
    for (const char* table : {"strings.xml", "strings_en.xml"}) {
        const std::string text = testsupport::readFile(testsupport::assetsDir() + "/" + std::string(table));
        // The raw file is searched for the key with both its tags. Without the closing tag,
        // STR_QOV_ONE_MAX_LVL would be found inside STR_QOV_ONE_MAX_LVL_YH even if its own entry
        // were gone.
        for (const char* key : keys)
            EXPECT_NE(text.find("<key>" + std::string(key) + "</key>"), std::string::npos) << table << " " << key;
    }
    // A percent sign left over would mean that the text has a placeholder which the three
    // arguments did not fill.
    EXPECT_EQ(Tool::getStringFormat("TS_DATA_NO_FULL", {"x", 1, 2}).find('%'), std::string::npos);
    // The partner hall's one-time tip takes three line breaks.
    const std::string tip = Tool::getStringFormat("TS_UNLOCK_NEW_UNLOCK_TYPE", {"\n", "\n", "\n"});
    EXPECT_EQ(tip.find('%'), std::string::npos);
    // Exactly three means that each argument was used once and that the text has no line breaks of
    // its own.
    EXPECT_EQ(std::count(tip.begin(), tip.end(), '\n'), 3);
}

// The reader keeps the last of two equal keys: a table naming a key twice
// shows a text nobody sees in the file where they look first.
TEST_F(PackageContentTest, EachTextTableNamesEveryKeyOnce) {
    for (const char* table : {"strings.xml", "strings_en.xml"}) {
        const std::string path = testsupport::assetsDir() + "/" + std::string(table);
        const std::string text = testsupport::readFile(path);
        std::map<std::string, int> seen;
        // Takes everything up to the next opening bracket, so each match holds a single key.
        const std::regex key("<key>([^<]*)</key>");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), key); it != std::sregex_iterator(); ++it)
            ++seen[(*it)[1].str()];
        // Guards against a file that could not be read or did not match: with no keys found, the
        // loop below would have nothing to fail on.
        ASSERT_GT(seen.size(), 100u) << table;
        for (const auto& entry : seen) EXPECT_EQ(entry.second, 1) << table << " names " << entry.first;
        // The engine's reader folds equal keys into one, so its map must be as large as the set of
        // different keys found here. A smaller map would mean that the reader lost entries.
        EXPECT_EQ(engine::FileUtils::getInstance()->getValueMapFromFile(path).size(), seen.size()) << table;
    }
}

}  // namespace
