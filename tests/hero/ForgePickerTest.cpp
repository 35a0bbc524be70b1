// The forge's item picker: what it lists and in which order, choosing an
// item (the anvil and the blacksmith follow), and the touches that close it
// and the ones that do not.
#include "ForgeFixture.h"

#include <algorithm>

namespace {

constexpr int kWornGood = 401;   // template 4: quality 3, worn by hero 3, level 1
constexpr int kWornMaxed = 402;  // template 22: quality 1, worn by hero 3, level 5
constexpr int kFreeBest = 403;   // template 5: quality 4, free
constexpr int kStray = 404;      // template 41: a ring marked worn that no hero wears

class ForgePicker : public ForgeScreenTest {
protected:
    // The rows go in as 401, 402, 403, while the expected list is 401, 403, 402. That is neither
    // the row order nor its reverse, so the picker has to sort to pass.
    void openWithItems() {
        startWith({goods(kWornGood, 4, 1, 1), goods(kWornMaxed, 22, 1, 5), goods(kFreeBest, 5),
                   wornBy3(kWornGood, kWornMaxed)});
        // Opened with neither a hero nor an item, so the anvil starts empty.
        forge = openForge(0, 0);
        ASSERT_NE(forge, nullptr);
        picker = forge->getPicker();
    }
    ::testing::AssertionResult openPicker() {
        ::testing::AssertionResult tapped = tapButton(named(forge, "dz_add_arm"), 0.4f);
        // A tap that landed but opened nothing is turned into a failure of its own; a tap that
        // missed keeps its own message.
        if (tapped && !picker->isOpen()) return ::testing::AssertionFailure() << "the picker did not open";
        return tapped;
    }
    // Keeps the picker's order, so one comparison checks both what is listed and where.
    std::vector<int> listedIds() const {
        std::vector<int> ids;
        for (const USER_DZ_GOODS_INFO& e : picker->getEntries()) ids.push_back(e.goods->id);
        return ids;
    }
    // The texts of an entry's cell.
    std::vector<std::string> cellTexts(int index) const {
        // The labels hang on the cell's companion node, not on the cell sprite. Without a list or
        // a companion the result is empty, so the caller's check fails instead of the test
        // crashing.
        std::vector<std::string> texts;
        engine::Node* companion = picker->getList() ? picker->getList()->getCompanion(index) : nullptr;
        if (!companion) return texts;
        for (engine::Node* n : companion->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(n)) texts.push_back(label->getString());
        return texts;
    }
    static bool has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    engine::Vec2 outsidePanel() const {
        return engine::Vec2(20, 20);
    }

    // Both are set by openWithItems, or by the test itself when it starts with other rows;
    // openPicker needs them.
    Scene_DZ* forge = nullptr;
    UI_Cho_DZ_Goods* picker = nullptr;
};

TEST_F(ForgePicker, ListsWornBestFirstThenFreeWithMaxedItemsLast) {
    openWithItems();
    ASSERT_TRUE(openPicker());
    // Being worn counts before quality: the worn quality 3 item precedes the free quality 4 one.
    // Being at full level counts before both, so 402 comes last although hero 3 wears it.
    EXPECT_EQ(listedIds(), (std::vector<int>{kWornGood, kFreeBest, kWornMaxed}));
    EXPECT_EQ(picker->getEntries()[0].npc_id, 3);
    EXPECT_EQ(picker->getEntries()[2].npc_id, 3);
    const std::string wearer = picker->getEntries()[0].npc_name;
    EXPECT_TRUE(has(cellTexts(0), wearer));
    EXPECT_TRUE(has(cellTexts(0), "0/120"));  // level 1 of quality 3 needs 120
    EXPECT_TRUE(has(cellTexts(1), Tool::getString("TS_GOODS_IN_BAOGUO")));
    EXPECT_TRUE(has(cellTexts(2), Tool::getString("TS_EXP_FULL")));
    // The opening has finished within the 0.4 s that openPicker waits, and the panel is at full
    // size.
    EXPECT_EQ(picker->getPanel()->getScale(), 1.0f);
}

TEST_F(ForgePicker, AWornItemWithoutAWearerReadsAsInTheBag) {
    // The item's state says worn, but no hero row names it, so no wearer can be found.
    startWith({goods(kStray, 41, 1)});
    forge = openForge(0, 0);
    picker = forge->getPicker();
    ASSERT_TRUE(openPicker());
    ASSERT_EQ(listedIds(), (std::vector<int>{kStray}));
    // An npc_id of 0 stands for no wearer, and the cell then shows the bag text.
    EXPECT_EQ(picker->getEntries()[0].npc_id, 0);
    EXPECT_TRUE(has(cellTexts(0), Tool::getString("TS_GOODS_IN_BAOGUO")));
}

TEST_F(ForgePicker, ChoosingAnEntryPutsItOnTheAnvilAndClosesThePicker) {
    openWithItems();
    EXPECT_EQ(forge->getSmith(), Scene_DZ::SMITH_NO_ITEM);
    ASSERT_TRUE(openPicker());
    // Entry 1 is the free item 403, by the order tested above; the wait covers the closing.
    ASSERT_TRUE(tapCell(picker->getList(), 1, 0.4f));
    EXPECT_FALSE(picker->isOpen());
    EXPECT_FALSE(picker->isVisible());
    ASSERT_NE(forge->getEditGoods(), nullptr);
    EXPECT_EQ(forge->getEditGoods()->id, kFreeBest);
    EXPECT_TRUE(forge->isChosen());
    // The add button gives way to the change button once an item lies on the anvil, so the second
    // opening below has to use the other name.
    EXPECT_FALSE(named(forge, "dz_add_arm")->isVisible());
    EXPECT_TRUE(named(forge, "dz_change_arm")->isVisible());
    // No material list yet: a nod, then the look at a filled anvil.
    EXPECT_EQ(forge->getSmith(), Scene_DZ::SMITH_NOD);
    seconds(0.6f);
    EXPECT_EQ(forge->getSmith(), Scene_DZ::SMITH_ITEM);
    // Another item replaces the icon on the anvil.
    ASSERT_TRUE(tapButton(named(forge, "dz_change_arm"), 0.4f));
    // Entry 2 is the item at full level. It can still be put on the anvil, and the note then says
    // that it has reached its limit.
    ASSERT_TRUE(tapCell(picker->getList(), 2, 0.4f));
    EXPECT_EQ(forge->getEditGoods()->id, kWornMaxed);
    int icons = 0;
    // Counted by hand because getChildByTag returns just one match and would not show an old icon
    // left beneath the new one.
    for (engine::Node* child : forge->getChildren()) icons += child->getTag() == Scene_DZ::kIconTag ? 1 : 0;
    EXPECT_EQ(icons, 1);
    EXPECT_EQ(forge->getPTNote()->getString(), Tool::getString("TS_DZ_GOODS_MAX_LVL"));
}

TEST_F(ForgePicker, AnOutsideTapClosesItADragFromTheListDoesNot) {
    openWithItems();
    ASSERT_TRUE(openPicker());
    // The drag begins on a cell and is released outside, so where a touch ends is not enough to
    // close the picker.
    ASSERT_TRUE(play.drag(centreOf(picker->getList()->getCell(0)), outsidePanel(), 10));
    seconds(0.4f);
    EXPECT_TRUE(picker->isOpen());
    ASSERT_TRUE(play.tap(outsidePanel()));
    seconds(0.4f);
    EXPECT_FALSE(picker->isOpen());
    EXPECT_FALSE(picker->isVisible());
    // Closing without a choice leaves the anvil empty and the blacksmith as he was.
    EXPECT_EQ(forge->getEditGoods(), nullptr);
    EXPECT_EQ(forge->getSmith(), Scene_DZ::SMITH_NO_ITEM);
}

TEST_F(ForgePicker, WithNothingToForgeItOpensEmpty) {
    // The player does own an item, but one of template 51, which the picker leaves out.
    startWith({goods(kStray, 51)});
    forge = openForge(0, 0);
    picker = forge->getPicker();
    ASSERT_TRUE(openPicker());
    EXPECT_TRUE(picker->getEntries().empty());
    // A tap on the background counts as inside even with no cells there, so the empty picker stays
    // open until a tap outside.
    ASSERT_TRUE(play.tap(centreOf(picker->getBackground())));
    seconds(0.4f);
    EXPECT_TRUE(picker->isOpen());
    ASSERT_TRUE(play.tap(outsidePanel()));
    seconds(0.4f);
    EXPECT_FALSE(picker->isOpen());
}

TEST_F(ForgePicker, ATouchOnTheAnvilOpensItToo) {
    openWithItems();
    // The anvil is still empty here, and touching it does the same as the add button.
    ASSERT_TRUE(play.tap(centreOf(forge->getAnvil())));
    seconds(0.4f);
    EXPECT_TRUE(picker->isOpen());
}

} // namespace
