// The bag page: what it lists, choosing and the info panel, selling (the row
// and the coins in one transaction, or nothing), the fade after a sale, the
// ring and pet notices, the forge button, and a sold unique item that never
// comes back.
#include "EquipFixture.h"

#include "engine/Label.h"
#include "engine/Scene.h"

#include "hero/UI_TS_ZB_NPC.h"
#include "tool/Tool.h"
#include "tool/UI_MsgBox.h"

namespace {

constexpr int kPlate = 201;      // template 26: quality 5, sells for 12000, forged to level 5
constexpr int kBlade = 202;      // template 1: quality 0, sells for 100
constexpr int kRing = 203;       // template 41
constexpr int kPet = 204;        // template 51
constexpr int kUnique = 205;     // template 68, hero 3's unique plate, sells for 8000
constexpr int kWorn = 206;       // template 21, worn by hero 3

// Opens a hall whose bag holds five free items, with a sixth worn by hero 3, and finds items by id
// so that tests need not know their rows.
class Bag : public EquipTest {
protected:
    // Two chapters is the smallest count at which the forge button shows.
    void startWithBag(int chapters = 2, int money = 1000) {
        Options o;
        o.chapters = chapters;
        o.money = money;
        Hero h;
        h.hp = 10;
        h.defArm = kWorn;
        // The worn item is linked from both sides, through the hero's defArm and through its own
        // third argument, and must therefore be absent from the bag.
        o.userSql = {hero(h),          item(kPlate, 26, 0, 5), item(kBlade, 1), item(kRing, 41),
                     item(kPet, 51),   item(kUnique, 68),      item(kWorn, 21, 1)};
        start(o);
        hall = openQuietHall();
        ASSERT_NE(hall, nullptr);
        bag = hall->getBagPage();
        ASSERT_NE(bag, nullptr);
    }
    ::testing::AssertionResult openBag() {
        ::testing::AssertionResult tapped = tapNode(named(hall, "menu_hb_bg"));
        // Gives the page time to open; without the wait the visibility check could come too early.
        seconds(0.3f);
        if (tapped && !bag->isVisible()) return ::testing::AssertionFailure() << "the bag did not open";
        return tapped;
    }
    // The position in getItems() doubles as the grid row. Gives -1 for an item that is not listed.
    int rowOf(int id) const {
        const std::vector<int> ids = idsOf(bag->getItems());
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id) return static_cast<int>(i);
        return -1;
    }
    ::testing::AssertionResult choose(int id) {
        // Looked up afresh at each call, because a sale shifts the rows.
        const int row = rowOf(id);
        if (row < 0) return ::testing::AssertionFailure() << "item " << id << " is not in the bag";
        return tapCell(bag->getGrid(), row);
    }
    // Looks at direct children of the bag only and returns the first box, so an earlier notice
    // must be removed before the next is examined.
    UI_MsgBox* box() const {
        for (engine::Node* n : bag->getChildren())
            if (auto* b = dynamic_cast<UI_MsgBox*>(n)) return b;
        return nullptr;
    }
    // Searches the whole tree below root for a label with exactly this text. Root's own text is
    // not compared, and hidden labels count as well.
    static bool shows(engine::Node* root, const std::string& text) {
        for (engine::Node* n : root->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(n))
                if (label->getString() == text) return true;
            if (shows(n, text)) return true;
        }
        return false;
    }

    // Plain pointers into the running scene, not to be used once the hall has been left.
    Scene_HuoBan* hall = nullptr;
    UI_HuoBan_BG* bag = nullptr;
};

// Precision matters for the 345 case: 300 times the float nearest 1.15 is about 344.99999 in
// double, which would truncate to 344, whereas single precision rounds the product to 345.
TEST_F(Bag, SellPricesFollowTheForgeLevelInSinglePrecision) {
    start();
    const struct {
        int gid, lvl, price;
    } cases[] = {
        {26, 5, 42000},  // 12000 x 3.5
        {26, 0, 12000},  // forge level 0 sells for sell_money
        {1, 0, 100},     {1, 3, 125},    // 100 x 1.25
        {22, 2, 345},    // 300 x 1.15
        {23, 4, 1296},   // 800 x 1.62
        {25, 1, 6000},   // 5000 x 1.2
        {68, 5, 22000},  // 8000 x 2.75
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.gid) + "/" + std::to_string(c.lvl));
        USER_GOODS_INFO item;
        item.lvl = c.lvl;
        // Points into the loaded template map, so start() must have run; at() throws if the
        // template is absent.
        item.goods_info = &npcGoodsInfoMap.at(c.gid);
        EXPECT_EQ(UI_HuoBan_BG::sellPrice(item), c.price);
    }
}

TEST_F(Bag, TheBagListsFreeItemsAndTheChosenOnesDetails) {
    startWithBag();
    ASSERT_TRUE(openBag());
    // Highest id first, and without the worn item.
    EXPECT_EQ(idsOf(bag->getItems()), (std::vector<int>{kUnique, kPet, kRing, kBlade, kPlate}));
    EXPECT_FALSE(bag->getSellButton()->isEnabled());
    EXPECT_FALSE(bag->getWearersButton()->isVisible());
    EXPECT_TRUE(bag->getGreyedPicture()->isVisible());
    EXPECT_FALSE(bag->isInfoIn());
    ASSERT_TRUE(choose(kPlate));
    EXPECT_TRUE(bag->isInfoIn());
    EXPECT_EQ(bag->getPriceLabel()->getString(), "42000");
    EXPECT_EQ(bag->getInfo().getName()->getString(), npcGoodsInfoMap.at(26).name);
    EXPECT_TRUE(bag->getSellButton()->isEnabled());
    EXPECT_TRUE(bag->getWearersButton()->isVisible());
    EXPECT_FALSE(bag->getGreyedPicture()->isVisible());
    // Tiers are white in the bag: no hero is involved.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bag->getInfo().getTier(i)->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_FALSE(bag->getInfo().getUniqueBadge()->isVisible());
    ASSERT_TRUE(choose(kUnique));
    EXPECT_TRUE(bag->getInfo().getUniqueBadge()->isVisible());
    // Touching the row that is already chosen is refused.
    EXPECT_FALSE(bag->touchIdx(bag->getSelectedRow()));
}

TEST_F(Bag, SellingCreditsTheCoinsDeletesTheRowAndRebuildsTheGrid) {
    startWithBag();
    ASSERT_TRUE(openBag());
    ASSERT_TRUE(choose(kPlate));
    // Compared by serial and not by address, since a new grid could be placed in the memory of the
    // old one.
    const uint64_t grid = bag->getGrid()->getObjectSerial();
    // No waiting after the tap, so the checks below see the sale before the fade has moved on.
    ASSERT_TRUE(tapButton(bag->getSellButton(), 0.0f));
    EXPECT_EQ(Game_Unpack::getMoney(), 1000 + 42000);
    EXPECT_EQ(savedMoney(), 1000 + 42000);
    EXPECT_EQ(savedInt("select count(*) from user_goods where id=" + std::to_string(kPlate)), 0);
    // State -1 marks the item as removed while it stays in the list in memory; the row in the
    // database is already gone.
    EXPECT_EQ(itemState(kPlate), -1);
    ASSERT_NE(bag->getGrid(), nullptr);
    EXPECT_NE(bag->getGrid()->getObjectSerial(), grid);
    EXPECT_EQ(rowOf(kPlate), -1);
    EXPECT_EQ(bag->getItems().size(), 4u);
    EXPECT_EQ(bag->getSelected(), nullptr);
    for (engine::MenuItemSprite* button : {bag->getSellButton(), bag->getForgeButton(), bag->getWearersButton()})
        EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(shows(bag, Tool::getString("MONEY_STR") + "+42000"));
    // A second touch on the sell button sells nothing.
    bag->sell(nullptr);
    EXPECT_EQ(Game_Unpack::getMoney(), 43000);

    // The panel fades out over half a second and stays where it is.
    seconds(0.25f);
    const int halfway = bag->getInfoLayer()->getOpacity();
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 255);
    // Together with the quarter second above this makes 0.6 s, past the end of the fade.
    seconds(0.35f);
    EXPECT_EQ(bag->getInfoLayer()->getOpacity(), 0);
    EXPECT_EQ(bag->getInfo().getName()->getOpacity(), 0);
    // Only the opacity changed: the panel still counts as being in.
    EXPECT_TRUE(bag->isInfoIn());
    // The coin count rolls up to the new total.
    seconds(3.0f);
    EXPECT_EQ(bag->getCoinLabel()->getString(), "43000");
    // The next choice shows the panel fully again.
    ASSERT_TRUE(choose(kBlade));
    EXPECT_EQ(bag->getInfoLayer()->getOpacity(), 255);
    EXPECT_EQ(bag->getInfo().getName()->getOpacity(), 255);
}

TEST_F(Bag, ChoosingDuringTheFadeStopsIt) {
    startWithBag();
    ASSERT_TRUE(openBag());
    ASSERT_TRUE(choose(kBlade));
    ASSERT_TRUE(tapButton(bag->getSellButton(), 0.0f));
    seconds(0.1f);
    ASSERT_TRUE(choose(kRing));
    // 0.6 s have now passed since the sale, so a fade that was still running would have brought
    // the opacity to 0.
    seconds(0.5f);
    EXPECT_EQ(bag->getInfoLayer()->getOpacity(), 255);
    // The sale itself stands: 1000 plus 100 for the blade.
    EXPECT_EQ(Game_Unpack::getMoney(), 1100);
}

TEST_F(Bag, ASaleWhoseDeleteFailsGivesNothingAndTakesNothing) {
    startWithBag();
    ASSERT_TRUE(openBag());
    ASSERT_TRUE(choose(kPlate));
    // Makes the delete fail inside the sale, so the coins must be taken back both in memory and in
    // the database.
    refuseWrites("user_goods", "delete");
    ASSERT_TRUE(tapButton(bag->getSellButton(), 0.0f));
    EXPECT_EQ(Game_Unpack::getMoney(), 1000);
    EXPECT_EQ(savedMoney(), 1000);
    EXPECT_EQ(itemState(kPlate), 0);
    EXPECT_EQ(savedInt("select count(*) from user_goods where id=" + std::to_string(kPlate)), 1);
    EXPECT_NE(rowOf(kPlate), -1);
    // The item stays chosen and listed, so the sale can be tried again.
    EXPECT_TRUE(bag->getSellButton()->isEnabled());
}

TEST_F(Bag, ASoldUniqueItemNeverReturnsAndNeverSellsTwice) {
    startWithBag();
    ASSERT_TRUE(openBag());
    ASSERT_TRUE(choose(kUnique));
    ASSERT_TRUE(tapButton(bag->getSellButton(), 0.0f));
    EXPECT_EQ(Game_Unpack::getMoney(), 1000 + 8000);
    ASSERT_TRUE(tapButton(bag->getCloseButton()));
    EXPECT_FALSE(bag->isVisible());

    // Hero 3's armour slot no longer offers it, worn or not.
    FIGHT_NPC_INFO* hero3 = heroOf(hall, 3);
    hall->showHeroPage(hero3, nullptr);
    seconds(0.4f);
    // Slot 1 is the armour slot, the def_arm of the mapping at the end of this test.
    ASSERT_TRUE(openSlot(hall, 1));
    UI_HuoBan_Goods* page = slotPage(hall);
    for (const USER_GOODS_INFO* item : page->getItems()) EXPECT_NE(item->id, kUnique);
    EXPECT_EQ(Game_Unpack::getUserZSGoods(3, 1), nullptr);
    ASSERT_TRUE(tapButton(page->getCloseButton()));
    ASSERT_TRUE(tapButton(hall->getProPage()->getCloseButton()));

    // The bag does not list it again.
    ASSERT_TRUE(openBag());
    EXPECT_EQ(rowOf(kUnique), -1);
    EXPECT_EQ(Game_Unpack::getMoney(), 9000);
    ASSERT_TRUE(tapButton(bag->getCloseButton()));

    // Leaving the hall erases the removed item; no hero points at it.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    frames(2);
    EXPECT_EQ(Scene_HuoBan::getInstance(), nullptr);
    EXPECT_EQ(Game_Unpack::getUserGoodsInfo(kUnique), nullptr);
    for (const USER_GOODS_INFO& item : userGoodsList) EXPECT_NE(item.state, -1) << item.id;
    for (const FIGHT_NPC_INFO& hero : Game_Unpack::unpackFightNPCInfoList(1, 0)) {
        for (int slot = 0; slot < 4; ++slot) {
            // Slots 0 to 3 stand for weapon, armour, ring and pet, in the order of these fields.
            const int worn = slot == 0 ? hero.atk_arm : slot == 1 ? hero.def_arm : slot == 2 ? hero.jz_arm : hero.hs_arm;
            EXPECT_NE(worn, kUnique) << hero.id;
        }
    }
}

TEST_F(Bag, RingsAndPetsAnswerWhoCanWearThemWithANotice) {
    startWithBag();
    ASSERT_TRUE(openBag());
    const struct {
        int id;
        const char* key;
    } cases[] = {{kRing, "TS_JIEZHI_EDIT_NO_XZ"}, {kPet, "TS_BAOBAO_EDIT_NO_XZ"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(choose(c.id));
        ASSERT_TRUE(tapButton(bag->getWearersButton()));
        UI_MsgBox* notice = box();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->getKind(), UI_MsgBox::KIND_CONTENT);
        EXPECT_TRUE(shows(notice, Tool::getStringFormat(c.key, {"\n"})));
        // The notice takes the place of the list of wearers, which must stay closed.
        EXPECT_FALSE(bag->getPopup()->isVisible());
        // Removed so that box() finds the second item's notice in the next round and not this one.
        notice->removeFromParent();
    }
}

TEST_F(Bag, TheForgeButtonIsForNonPetsOnceTwoChaptersAreOpen) {
    for (int chapters : {1, 2}) {
        SCOPED_TRACE(chapters);
        startWithBag(chapters);
        ASSERT_TRUE(openBag());
        EXPECT_EQ(bag->getForgeButton()->isVisible(), chapters > 1);
        ASSERT_TRUE(choose(kBlade));
        EXPECT_EQ(bag->getForgeButton()->isVisible(), chapters > 1);
        ASSERT_TRUE(choose(kPet));
        EXPECT_FALSE(bag->getForgeButton()->isVisible());
        if (chapters > 1) {
            // The pet hid the button, so the blade is chosen again before the tap.
            ASSERT_TRUE(choose(kBlade));
            ASSERT_TRUE(tapButton(bag->getForgeButton(), 0.0f));
            frames(2);
            int a = -1, b = -1;
            // The change of scene carries two values, the second being the id of the chosen item.
            EXPECT_EQ(nextSceneId(&a, &b), 17);
            EXPECT_EQ(a, 0);
            EXPECT_EQ(b, kBlade);
        }
        // Ends the game by hand so the next round can start a new one in the same test. gtest
        // calls TearDown once more after the loop, by then with no harness.
        TearDown();
        harness.reset();
    }
}

TEST_F(Bag, AnEmptyBagShowsAnEmptyGridAndNoButtonActs) {
    // Started without items or money, so hall and bag are set here and not by startWithBag().
    start();
    hall = openHall();
    bag = hall->getBagPage();
    ASSERT_TRUE(openBag());
    ASSERT_NE(bag->getGrid(), nullptr);
    EXPECT_TRUE(bag->getItems().empty());
    EXPECT_FALSE(bag->touchIdx(0));
    // The three handlers are called directly, past the buttons. With nothing selected each must
    // return without a scene change, a notice or any coins.
    bag->sell(nullptr);
    bag->showCanZBNPC(nullptr);
    bag->toDZ(nullptr);
    frames(2);
    EXPECT_EQ(nextSceneId(), -1);
    EXPECT_EQ(box(), nullptr);
    EXPECT_EQ(Game_Unpack::getMoney(), 0);
}

}  // namespace
