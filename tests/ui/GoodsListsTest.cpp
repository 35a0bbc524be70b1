// The item, shop, forge, mail and refining builders of the grid list: what
// each cell shows for the cases that change it.
#include "UiFixture.h"

#include <algorithm>
#include <functional>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "tool/UI_TV.h"

namespace {

// The frame names of a node's children (as the dump describes them).
std::vector<std::string> framesUnder(const engine::Node* node) {
    // Filled in child order with direct children only; a child whose description names no frame is
    // left out.
    std::vector<std::string> out;
    if (!node) return out;
    for (const engine::Node* n : node->getChildren()) {
        const std::string d = n->describe();
        const size_t at = d.find("frame=\"");
        // The marker frame=" is 7 characters long, so the name starts at at + 7 and runs to the
        // next quote. For frame="gem.png" this cuts out gem.png.
        if (at != std::string::npos) out.push_back(d.substr(at + 7, d.find('"', at + 7) - at - 7));
    }
    return out;
}

bool has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

std::string frameOf(const engine::Node* node) {
    // A null node is treated like one without a frame: both give an empty string, so a failed
    // lookup shows up as a plain mismatch.
    const std::string d = node ? node->describe() : std::string();
    const size_t at = d.find("frame=\"");
    return at == std::string::npos ? std::string() : d.substr(at + 7, d.find('"', at + 7) - at - 7);
}

// Looks at direct children only and keeps their order, which the shop test relies on when it takes
// label 0 as the title and label 1 as the bonus line.
std::vector<engine::Label*> labelsUnder(const engine::Node* node) {
    std::vector<engine::Label*> out;
    if (!node) return out;
    for (engine::Node* n : node->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(n)) out.push_back(label);
    return out;
}

// The same labels as labelsUnder(), reduced to their texts for comparison with an expected list.
std::vector<std::string> textsUnder(const engine::Node* node) {
    std::vector<std::string> out;
    for (engine::Label* label : labelsUnder(node)) out.push_back(label->getString());
    return out;
}

// Provides the frames and two item templates that the tests build lists from. The frame sizes
// registered here reappear as numbers in the position checks, so both have to be changed together.
class GoodsListsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        addSheet("gPlist", {"gItem_tb_7.png", "gItem_tb_nt_4.png", "gItem_dz_cho_bg.png"}, 100, 100);
        addSheet("gPlist", {"gItem_Star_2.png", "gItem_Star_5.png", "gItem_cho.png", "gItem_dz_cho_e.png"}, 20, 20);
        addSheet("payPlist", {"p_info_bg.png"}, 300, 120);
        addSheet("payPlist", {"menu_p_pay.png", "menu_p_pay_t.png", "p_hot.png", "p_hs.png", "p_cx.png", "gem.png"},
                 60, 40);
        addSheet("wgnPlist", {"w_yj_t_bg.png"}, 400, 100);
        addSheet("wgnPlist", {"w_yj_tit_tb_0.png", "w_yj_tit_tb_1.png", "w_yj_read.png"}, 40, 40);
        addSheet("hbGNPlist", {"huoban_xf_ld.png"}, 535, 72);
        addSheet("hbGNPlist", {"huoban_xf_p_bg.png"}, 80, 30);
        ring_.id = 70;
        // The pid picks the icon: 7 leads to gItem_tb_7.png.
        ring_.pid = 7;
        ring_.type = 2;
        ring_.pz = 2;
        ring_.name = "Ring";
        // A copy of the ring, so it has the same pid and icon. Its type 3 is what puts the icon on
        // a quality frame, and pz 4 chooses gItem_tb_nt_4.png.
        amulet_ = ring_;
        amulet_.id = 71;
        amulet_.type = 3;
        amulet_.pz = 4;
    }

    // The scene holds the list; a test that builds several removes each one before making the
    // next.
    UI_TV* makeList(engine::Size view, engine::Size cell) {
        UI_TV* list = UI_TV::create(view, cell);
        scene_->addChild(list);
        return list;
    }
    // Keeps a pointer to the template instead of a copy, so the template has to outlive the item.
    // The fixture's own two templates do.
    USER_GOODS_INFO item(NPC_GOODS_INFO* goods, int lvl, int state = 0, int exp = 0) {
        USER_GOODS_INFO g;
        g.gid = goods->id;
        g.goods_info = goods;
        g.lvl = lvl;
        g.state = state;
        g.exp = exp;
        return g;
    }
    // The callback for tests that check only what the cells show.
    static bool noTap(int) { return false; }

    NPC_GOODS_INFO ring_, amulet_;
};

// ---------------------------------------------------------------- item cells

TEST_F(GoodsListsTest, ItemCellsShowQualityFrameOrLevelStarsAndTheWornMark) {
    struct Case {
        const char* name;
        bool amulet;
        int lvl, state;
        bool equipmentList;
        const char* cellFrame;
        std::vector<std::string> children;
    };
    // A ring's cell is the icon itself with stars for its level, while an amulet's cell is the
    // quality frame with the icon as a child. The worn mark depends on the kind of list as well as
    // on state 1.
    const Case cases[] = {
        {"amulet on its quality frame", true, 3, 0, false, "gItem_tb_nt_4.png", {"gItem_tb_7.png"}},
        {"ring with level stars", false, 2, 0, false, "gItem_tb_7.png", {"gItem_Star_2.png"}},
        {"ring at level 0 has no stars", false, 0, 0, false, "gItem_tb_7.png", {}},
        {"worn item in the bag has no mark", false, 5, 1, false, "gItem_tb_7.png", {"gItem_Star_5.png"}},
        {"worn item of the equipment list", false, 0, 1, true, "gItem_tb_7.png", {"gItem_cho.png"}},
        {"free item of the equipment list", false, 0, 0, true, "gItem_tb_7.png", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        USER_GOODS_INFO owned = item(c.amulet ? &amulet_ : &ring_, c.lvl, c.state);
        // The list is given pointers to a local item, so the list is taken out of the scene before
        // the item's round ends.
        std::vector<USER_GOODS_INFO*> items = {&owned};
        UI_TV* list = makeList({300, 300}, {100, 100});
        if (c.equipmentList)
            EXPECT_EQ(list->initNPCGoods(items, noTap), 1);
        else
            EXPECT_EQ(list->initSellGoods(items, noTap), 1);
        EXPECT_EQ(list->getKind(), c.equipmentList ? UI_TV::KIND_NPC_GOODS : UI_TV::KIND_SELL_GOODS);
        engine::Sprite* cell = list->getCell(0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(frameOf(cell), c.cellFrame);
        // Compares the complete child list, so a star or mark too many fails just like a missing
        // one.
        EXPECT_EQ(framesUnder(cell), c.children);
        // Only the worn item of the equipment list has this child. The mark is 20 by 20 and placed
        // by its centre, so in a cell 100 wide it sits at 100 - 10 - 5 = 85 across and 15 up.
        if (engine::Node* mark = cell->getChildByTag(UI_TV::CHILD_MARK)) {
            // Lower-right corner, 5 points in.
            EXPECT_FLOAT_EQ(mark->getPositionX(), 100 - 10 - 5);
            EXPECT_FLOAT_EQ(mark->getPositionY(), 10 + 5);
            EXPECT_EQ(mark->getLocalZOrder(), 100);
        }
        list->removeFromParent();
    }
}

// ---------------------------------------------------------------- shop

TEST_F(GoodsListsTest, ShopCellsByBonusLinePriceKindAndBadge) {
    struct Case {
        const char* name;
        bool showBonus;
        int goldPriced;
        int badge;
        std::vector<std::string> texts;  // labels of the cell, in order
        const char* badgeFrame;          // null: none
    };
    // Read through Tool, so that the expected price does not fix the name of the currency in one
    // language.
    const std::string gold = Tool::getString("GOLD_STR");
    // The third field picks the price: 0 shows the money text, 1 the amount with the gold unit,
    // and 2 stands for a kind the list does not know. Badges 1 to 3 each have a frame; 0 and 4
    // show none.
    const Case cases[] = {
        {"bonus line, sold for money", true, 0, 1, {"Gems", "+10% free", "$0.99"}, "p_hot.png"},
        {"one title line, premium price", false, 1, 2, {"Gems", "300" + gold}, "p_hs.png"},
        {"unknown price kind shows no price", false, 2, 3, {"Gems"}, "p_cx.png"},
        {"no badge", false, 0, 0, {"Gems", "$0.99"}, nullptr},
        {"badge outside 1-3", false, 0, 4, {"Gems", "$0.99"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PAY_INFO product;
        product.pic = "gem.png";
        product.name = "Gems";
        product.descr = "+10% free";
        // The description is set in all the cases, so its absence from the labels shows that this
        // flag decides about the second line.
        product.show_bonus = c.showBonus;
        product.gold_priced = c.goldPriced;
        // Both prices are filled in each round. A label that took the wrong one would read 300
        // instead of $0.99, or the other way round.
        product.price = 300;
        product.show_price = "$0.99";
        product.badge = c.badge;
        std::vector<PAY_INFO*> products = {&product};
        UI_TV* list = makeList({300, 360}, {300, 120});
        ASSERT_EQ(list->initPay(UI_TV::KIND_PAY_MONEY, products, noTap), 1);
        EXPECT_EQ(list->getKind(), UI_TV::KIND_PAY_MONEY);
        // The labels hang in the content layer, not under the cell, so they are looked up there.
        EXPECT_EQ(textsUnder(list->getContentLayer()), c.texts);
        const std::vector<engine::Label*> labels = labelsUnder(list->getContentLayer());
        // The checks below read labels[0] at once, so an empty list has to end the test here.
        ASSERT_FALSE(labels.empty());
        if (c.showBonus) {
            EXPECT_FLOAT_EQ(labels[0]->getSystemFontSize(), 30);
            EXPECT_FLOAT_EQ(labels[1]->getSystemFontSize(), 22);
            EXPECT_EQ(labels[1]->getColor(), engine::Color3B(225, 0, 0));
        } else {
            EXPECT_FLOAT_EQ(labels[0]->getSystemFontSize(), 28);
            // Without a bonus line the title has the space to itself and may wrap, at a width of
            // 170.
            EXPECT_FLOAT_EQ(labels[0]->getMaxLineWidth(), 170);
        }
        engine::Sprite* cell = list->getCell(0);
        const std::vector<std::string> frames = framesUnder(cell);
        EXPECT_TRUE(has(frames, "gem.png"));
        // Each badge is checked for presence and absence alike, so a cell with two badges fails.
        // The null test comes first because comparing a string with a null pointer is undefined.
        for (const char* badge : {"p_hot.png", "p_hs.png", "p_cx.png"})
            EXPECT_EQ(has(frames, badge), c.badgeFrame && std::string(badge) == c.badgeFrame) << badge;
        EXPECT_EQ(frameOf(cell->getChildByTag(UI_TV::CHILD_BUTTON)), "menu_p_pay.png");
        // The pressed picture exists from the start but stays hidden while the button is not
        // touched.
        EXPECT_FALSE(cell->getChildByTag(UI_TV::CHILD_BUTTON_PRESSED)->isVisible());
        list->removeFromParent();
    }
}

// ---------------------------------------------------------------- forge

TEST_F(GoodsListsTest, ForgePickerShowsOwnerAndExperienceLines) {
    // One item in the forge's picker. npcId 0 means that nobody wears it, which decides the owner
    // line, the marker and the state of the item.
    struct Case {
        const char* name;
        int lvl, exp;
        int npcId;
        std::string expLine, ownerLine;
        bool marker;
    };
    const std::string full = Tool::getString("TS_EXP_FULL");
    const std::string bag = Tool::getString("TS_GOODS_IN_BAOGUO");
    // The experience line shows progress against the need of the level: 20 at level 0, 40 at level
    // 1, 60 at level 2. With 70 at level 2 the shown value is cut to 60/60, and at level 5 a fixed
    // text replaces the numbers.
    const Case cases[] = {
        {"full at level 5", 5, 999, 0, full, bag, false},
        {"experience capped at the next need", 2, 70, 0, "60/60", bag, false},
        {"worn by a hero", 1, 12, 9, "12/40", "Ossiv", true},
        {"fresh item", 0, 0, 0, "0/20", bag, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        USER_GOODS_INFO owned = item(&ring_, c.lvl, c.npcId ? 1 : 0, c.exp);
        USER_DZ_GOODS_INFO candidate;
        candidate.goods = &owned;
        candidate.npc_id = c.npcId;
        // The name is filled in even when nobody wears the item, so the bag text in those rounds
        // shows that the id decides and not the name.
        candidate.npc_name = "Ossiv";
        std::vector<USER_DZ_GOODS_INFO> list = {candidate};
        UI_TV* tv = makeList({300, 300}, {300, 100});
        ASSERT_EQ(tv->initDZEditGoods(list, noTap), 1);
        EXPECT_EQ(tv->getKind(), UI_TV::KIND_DZ_EDIT_GOODS);
        // The text lines belong to the companion node of the row, not to the cell sprite.
        const std::vector<std::string> lines = textsUnder(tv->getCompanion(0));
        EXPECT_TRUE(has(lines, c.expLine)) << ::testing::PrintToString(lines);
        EXPECT_TRUE(has(lines, c.ownerLine)) << ::testing::PrintToString(lines);
        EXPECT_EQ(has(framesUnder(tv->getCell(0)), "gItem_dz_cho_e.png"), c.marker);
        tv->removeFromParent();
    }
}

TEST_F(GoodsListsTest, ForgeItemListScalesCellsAndShowsTheMaterialExperience) {
    USER_GOODS_INFO owned = item(&ring_, 2);
    USER_DZ_GOODS_INFO candidate;
    candidate.goods = &owned;
    // The item itself was made with experience 0, so the +45 checked below can only come from this
    // field.
    candidate.exp = 45;
    std::vector<USER_DZ_GOODS_INFO> list = {candidate};
    UI_TV* tv = makeList({300, 300}, {100, 100});
    ASSERT_EQ(tv->initDZChoGoods(list, noTap), 1);
    EXPECT_FLOAT_EQ(tv->getCellScale(), 0.82f);
    EXPECT_FLOAT_EQ(tv->getCell(0)->getScale(), 0.82f);
    EXPECT_EQ(textsUnder(tv->getCompanion(0)), std::vector<std::string>({"+45"}));
    // The companion is a separate node and does not inherit the cell's scale, so its label has to
    // be scaled to match.
    EXPECT_FLOAT_EQ(labelsUnder(tv->getCompanion(0)).front()->getScale(), 0.82f);
}

// ---------------------------------------------------------------- mail

TEST_F(GoodsListsTest, MailCellsShowTheirKindAndTheReadMark) {
    // One mail: type chooses the icon and the title text, state whether the read mark is shown.
    struct Case {
        const char* name;
        int type, state;
        const char* icon;
        const char* titleKey;
        bool readMark;
    };
    // States 1 and 2 both count as read; only 0 leaves the mark out. Type 2 uses the icon numbered
    // 1, so the type is not simply the number in the frame name.
    const Case cases[] = {
        {"unread notice", 0, 0, "w_yj_tit_tb_0.png", "YJ_TS_MESSAGE_GONGGAO", false},
        {"read notice", 0, 1, "w_yj_tit_tb_0.png", "YJ_TS_MESSAGE_GONGGAO", true},
        {"read support reply", 2, 2, "w_yj_tit_tb_1.png", "YJ_TS_MESSAGE_KEFU", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        USER_YJ_INFO mail;
        mail.type = c.type;
        mail.state = c.state;
        mail.tstr = "line two";
        std::vector<USER_YJ_INFO*> mails = {&mail};
        UI_TV* list = makeList({400, 300}, {400, 100});
        ASSERT_EQ(list->initYJList(mails, noTap), 1);
        const std::vector<std::string> frames = framesUnder(list->getCell(0));
        EXPECT_TRUE(has(frames, c.icon));
        EXPECT_EQ(has(frames, "w_yj_read.png"), c.readMark);
        // Compares the whole list in order: the title for the mail's type first, then the mail's
        // own text, and nothing else.
        EXPECT_EQ(textsUnder(list->getCompanion(0)),
                  std::vector<std::string>({Tool::getString(c.titleKey), "line two"}));
        for (engine::Label* label : labelsUnder(list->getCompanion(0)))
            EXPECT_EQ(label->getColor(), engine::Color3B(0, 0, 0));
        list->removeFromParent();
    }
}

// ---------------------------------------------------------------- refining

TEST_F(GoodsListsTest, RefiningRowsCarryThePanelAboveTheCells) {
    // Copied from the ring, with two bonus values set; the other two that a row shows are left at
    // 0.
    NPC_GOODS_INFO refined = ring_;
    refined.name = "Refined";
    refined.hp_b = 0.1f;
    refined.tx_b = 0.25f;
    // The null entry still counts as a row, which is why the builder returns 2.
    std::vector<NPC_GOODS_INFO*> templates = {&refined, nullptr};
    UI_TV* list = makeList({535, 249}, {535, 72});
    ASSERT_EQ(list->initNPCXFList(templates), 2);
    EXPECT_EQ(list->getKind(), UI_TV::KIND_NPC_XF);
    EXPECT_EQ(list->getCellBatch()->getLocalZOrder(), 1);
    engine::Node* row = list->getCompanion(0);
    ASSERT_NE(row, nullptr);
    // One above the cell batch at 1, so that the panel and its texts are drawn over the cells.
    EXPECT_EQ(row->getLocalZOrder(), 2);
    const engine::Sprite* cell = list->getCell(0);
    // The cell is placed by its centre, and half of 535 by 72 leads to its lower-left corner. The
    // row starts 6 to the right of that corner and 4 above it.
    EXPECT_FLOAT_EQ(row->getPositionX(), cell->getPositionX() - 535 / 2.0f + 6);
    EXPECT_FLOAT_EQ(row->getPositionY(), cell->getPositionY() - 72 / 2.0f + 4);
    const std::vector<std::string> lines = textsUnder(row);
    EXPECT_TRUE(has(lines, "Refined"));
    // Bonuses are stored as fractions and shown as whole percent: 0.1 becomes 10, and 0.25 in the
    // next check becomes 25.
    EXPECT_TRUE(has(lines, Tool::getStringFormat("XF_INFO_TS_HP", {10})));
    EXPECT_TRUE(has(lines, Tool::getStringFormat("XF_INFO_TS_TX", {25})));
    // The two values of 0 get a covering plate.
    const std::vector<std::string> frames = framesUnder(row);
    EXPECT_EQ(std::count(frames.begin(), frames.end(), "huoban_xf_p_bg.png"), 2);
    // A row without a template says so.
    EXPECT_TRUE(has(textsUnder(list->getCompanion(1)), Tool::getString("STR_TS_XF_NULL")));
    // The list takes no taps.
    tap(list->getContentLayer()->convertToWorldSpace(list->getPoint(0)));
    // The tap lands on the centre of the first cell, and -1 means that no cell was selected by it.
    EXPECT_EQ(list->getSelIdx(), -1);
}

}  // namespace
