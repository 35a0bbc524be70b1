// The who-can-wear popup of the bag: the heroes it offers for an item, the
// strip's layout and captions, a pick leading to the hero's page (and slot
// page for an owned hero), and the touches that pick nothing.
#include "EquipFixture.h"

#include <cmath>

#include "engine/Label.h"
#include "engine/ScrollView.h"
#include "engine/SpriteBatchNode.h"
#include "engine/TouchInput.h"

#include "hero/UI_TS_ZB_NPC.h"
#include "tool/Tool.h"

namespace {

// These numbers are the ids of the bag's rows, which showFor compares with the item's id. The
// template number goes into item() separately, and it is the template that decides which heroes
// are offered.
constexpr int kPlate = 301;   // template 21: plate (kind 1), no tiers
constexpr int kBlade = 302;   // template 2: blade (kind 1), hp tier 1
constexpr int kUnique = 303;  // template 69: hero 13's unique blade

std::vector<int> heroIds(const std::vector<FIGHT_NPC_INFO*>& heroes) {
    std::vector<int> ids;
    for (const FIGHT_NPC_INFO* h : heroes) ids.push_back(h->id);
    return ids;
}

// Tests call startWithBag first, then showFor to open the popup on one item. After that indexOf
// and portraitPoint turn a hero id into a cell and a point to touch.
class Wearers : public EquipTest {
protected:
    // It returns void because the ASSERT macros leave the function with a plain return. A test
    // that does not need the pages, such as the one on candidatesFor, calls start() instead.
    void startWithBag() {
        Options o;
        o.chapters = 2;
        o.owned = {19};
        Hero h;
        h.hp = 10;
        o.userSql = {hero(h), item(kPlate, 21), item(kBlade, 2), item(kUnique, 69)};
        start(o);
        hall = openQuietHall();
        ASSERT_NE(hall, nullptr);
        bag = hall->getBagPage();
        popup = bag->getPopup();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(tapButton(named(hall, "menu_hb_bg")));
        ASSERT_TRUE(bag->isVisible());
    }
    ::testing::AssertionResult showFor(int id) {
        // The position in getItems is used as the cell's index in the grid, so the two must keep
        // the same order. With several items in the bag, a grid sorted differently would open the
        // popup for another item.
        for (size_t i = 0; i < bag->getItems().size(); ++i) {
            if (bag->getItems()[i]->id != id) continue;
            ::testing::AssertionResult chosen = tapCell(bag->getGrid(), static_cast<int>(i));
            if (!chosen) return chosen;
            ::testing::AssertionResult tapped = tapButton(bag->getWearersButton());
            // The tap can succeed while the popup stays hidden, so this case is turned into a
            // failure with its own message.
            if (tapped && !popup->isVisible()) return ::testing::AssertionFailure() << "no popup";
            return tapped;
        }
        return ::testing::AssertionFailure() << "item " << id << " is not in the bag";
    }
    // The result is an index into the candidates and so into the strip's cells. It is -1 for a
    // hero that is not offered, and the tests hand it straight to getCell, so they ask for offered
    // heroes.
    int indexOf(int heroId) const {
        const std::vector<int> ids = heroIds(popup->getCandidates());
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == heroId) return static_cast<int>(i);
        return -1;
    }
    engine::Vec2 portraitPoint(int heroId) const { return centreOf(popup->getCell(indexOf(heroId))); }
    // The play helpers take world points, while the calls made directly on TouchInput take window
    // points.
    static engine::Vec2 window(const engine::Vec2& world) { return engine::TouchInput::windowPoint(world); }

    // These stay null until startWithBag has run. The fixture only borrows the pages and does not
    // delete them.
    Scene_HuoBan* hall = nullptr;
    UI_HuoBan_BG* bag = nullptr;
    UI_TS_ZB_NPC* popup = nullptr;
};

// The filter is tried directly on a hero list and an item made by hand, with no page open. The
// lists are compared as vectors, so the order of the heroes counts as well: here it is ascending
// by id.
TEST_F(Wearers, CandidatesMatchTheKindAndAUniqueItemItsHeroOnly) {
    start();
    std::vector<FIGHT_NPC_INFO> heroes = Game_Unpack::unpackFightNPCInfoList(1, 0);
    const struct {
        int gid;
        std::vector<int> ids;
    } cases[] = {
        {21, {3, 13, 19}},                   // plate
        {1, {1, 3, 6, 13, 19, 39}},          // blade
        {27, {1, 4, 6, 7, 12, 22, 30, 39}},  // leather
        {68, {3}},                           // hero 3's unique plate
        {69, {13}},                          // hero 13's unique blade
        {41, {}},                            // a ring fits no weapon or armour kind
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gid);
        // The item has no id and is in no bag, so the expected heroes must follow from its
        // template alone.
        USER_GOODS_INFO item;
        item.gid = c.gid;
        item.goods_info = &npcGoodsInfoMap.at(c.gid);
        EXPECT_EQ(heroIds(UI_TS_ZB_NPC::candidatesFor(heroes, item)), c.ids);
    }
}

// The same popup is shown twice, first with a strip narrower than the window and then with a wider
// one, because the two cases place the first cell by different rules.
TEST_F(Wearers, TheStripIsCentredOrScrollsAndCaptionsEachHero) {
    startWithBag();
    ASSERT_TRUE(showFor(kBlade));
    ASSERT_EQ(heroIds(popup->getCandidates()), (std::vector<int>{1, 3, 6, 13, 19, 39}));
    // Six cells of 160 on 1136: centred.
    const float x0 = (1136 - 6 * 160) / 2.0f;
    // A cell's position is its centre. The strip is 960 wide, so x0 is 88 and the centres run 168,
    // 328, 488 and so on up to 968.
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(popup->getCell(i)->getPositionX(), x0 + 80 + 160 * i) << i;
    EXPECT_TRUE(popup->getBackground()->isVisible());
    EXPECT_EQ(popup->getBackground()->getOpacity(), 255);
    // Hero 3 meets the blade's tier, hero 19 (level 0) does not, hero 1 is locked.
    const auto caption = [this](int heroId) -> engine::Label* {
        engine::Sprite* cell = popup->getCell(indexOf(heroId));
        // Captions are not children of the cells. They sit beside the batch node in its parent, so
        // a hero's caption is found as the label at the same x as the cell, with half a pixel
        // allowed for rounding.
        for (engine::Node* n : popup->getBatch()->getParent()->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(n);
            if (label && std::fabs(label->getPositionX() - cell->getPositionX()) < 0.5f) return label;
        }
        return nullptr;
    };
    ASSERT_NE(caption(3), nullptr);
    EXPECT_EQ(caption(3)->getString(), Tool::getString("STR_TS_CAN_ZB_CZB"));
    EXPECT_EQ(caption(19)->getString(), Tool::getString("STR_TS_CAN_ZB_NZB"));
    EXPECT_EQ(caption(19)->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(caption(1)->getString(), Tool::getString("STR_TS_CAN_ZB_LOCK"));
    // The child with tag 4 is the mark of a locked hero's cell, so hero 1 has it and hero 3 does
    // not.
    EXPECT_NE(popup->getCell(indexOf(1))->getChildByTag(4), nullptr);
    EXPECT_EQ(popup->getCell(indexOf(3))->getChildByTag(4), nullptr);

    // Eight leather wearers overflow the window: from x 20, 30 px to spare.
    ASSERT_TRUE(play.tap(engine::Vec2(568, 40)));  // outside the strip
    seconds(0.3f);
    EXPECT_FALSE(popup->isVisible());
    Game_Unpack::insertUserGoods(27, 0);
    // The bag is closed and opened again so that its item list takes in the leather just inserted.
    bag->closeUI();
    seconds(0.3f);
    ASSERT_TRUE(tapButton(named(hall, "menu_hb_bg")));
    // The new row's id is not known here, so the item is looked up by its template. The bag holds
    // one leather item, so the loop has a single match.
    USER_GOODS_INFO* leather = nullptr;
    for (USER_GOODS_INFO* i : bag->getItems())
        if (i->gid == 27) leather = i;
    ASSERT_NE(leather, nullptr);
    // The popup is opened directly on the item, without a tap on the grid or the wearers button.
    popup->showZBNPC(leather);
    seconds(0.3f);
    ASSERT_EQ(popup->getCandidates().size(), 8u);
    // Eight cells take 1280 px, more than 1136. Centring would start the strip at -72, so it
    // starts at 20 instead and the first centre is at 100.
    EXPECT_FLOAT_EQ(popup->getCell(0)->getPositionX(), 20 + 80);
    // The batch's parent is the scrolled container, and the container's parent is the view itself.
    auto* view = dynamic_cast<engine::ScrollView*>(popup->getBatch()->getParent()->getParent());
    ASSERT_NE(view, nullptr);
    // The width comes to 1310, which is the cells plus the spare 30.
    EXPECT_FLOAT_EQ(view->getContentSize().width, 8 * 160 + 30);
}

TEST_F(Wearers, PickingAnOwnedHeroEndsOnItsSlotPageWithTheItemChosen) {
    startWithBag();
    ASSERT_TRUE(showFor(kBlade));
    ASSERT_TRUE(play.tap(portraitPoint(19)));
    // The wait is longer than the 0.3 s used for a plain close, since the pick also has to close
    // the bag and bring up the hero's pages.
    seconds(0.6f);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(bag->isVisible());
    UI_HuoBan_Pro* page = hall->getProPage();
    ASSERT_TRUE(page->isVisible());
    ASSERT_NE(page->getShownHero(), nullptr);
    EXPECT_EQ(page->getShownHero()->id, 19);
    UI_HuoBan_Goods* goods = slotPage(hall);
    ASSERT_TRUE(goods->isVisible());
    // The item picked in the popup is a blade, and the slot page must open on slot 0 with that
    // very row selected, not just some blade.
    EXPECT_EQ(goods->getSlot(), 0);
    ASSERT_NE(goods->getSelected(), nullptr);
    EXPECT_EQ(goods->getSelected()->id, kBlade);
    // Hero 19 misses the blade's tier: listed, but it cannot be put on.
    EXPECT_FALSE(goods->getEquipButton()->isVisible());
    EXPECT_TRUE(goods->getCannotWearLabel()->isVisible());
}

// Hero 13 is not among the owned heroes, so the pick has no slot page to go on to.
TEST_F(Wearers, PickingALockedHeroEndsOnItsPropertyPageOnly) {
    startWithBag();
    ASSERT_TRUE(showFor(kUnique));
    ASSERT_EQ(heroIds(popup->getCandidates()), (std::vector<int>{13}));
    ASSERT_TRUE(play.tap(portraitPoint(13)));
    seconds(0.6f);
    UI_HuoBan_Pro* page = hall->getProPage();
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(page->getShownHero()->id, 13);
    EXPECT_FALSE(slotPage(hall)->isVisible());
}

// The limit between a tap and a drag is tried from both sides: 20 px lets the hero go, 19 px still
// picks him.
TEST_F(Wearers, ADragOfTwentyPixelsPicksNothingAndACancelledTouchLetsGo) {
    startWithBag();
    ASSERT_TRUE(showFor(kPlate));
    // The point and the cell are taken once. They stay good for the later presses because the
    // popup remains open until the last of them.
    const engine::Vec2 p = portraitPoint(3);
    engine::Sprite* cell = popup->getCell(indexOf(3));
    ASSERT_TRUE(play.press(p));
    EXPECT_FLOAT_EQ(cell->getScale(), UI_TS_ZB_NPC::kPressScale);
    // What is held is the cell's index, not the hero's id, and -1 means nothing is held.
    EXPECT_EQ(popup->getPicked(), indexOf(3));
    ASSERT_TRUE(play.move(p + engine::Vec2(0, 20)));
    // The hero is let go during the move, before the finger is lifted. The release that follows
    // must then neither pick a hero nor close the popup.
    EXPECT_FLOAT_EQ(cell->getScale(), 1.0f);
    EXPECT_EQ(popup->getPicked(), -1);
    ASSERT_TRUE(play.release(p + engine::Vec2(0, 20)));
    seconds(0.3f);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(bag->isVisible());

    // After a cancelled press nothing is held.
    ASSERT_TRUE(play.press(p));
    EXPECT_EQ(popup->getPicked(), indexOf(3));
    // The cancel is sent to TouchInput itself and not through play, so the point has to be
    // converted first.
    const engine::Vec2 w = window(p);
    engine::TouchInput::cancelled(0, w.x, w.y);
    EXPECT_FLOAT_EQ(cell->getScale(), 1.0f);
    EXPECT_EQ(popup->getPicked(), -1);
    // If the cancel had left the cell held, this release would pick hero 3 and close the popup.
    ASSERT_TRUE(play.release());
    seconds(0.3f);
    EXPECT_TRUE(popup->isVisible());

    // A wobble under 20 px is still a tap.
    ASSERT_TRUE(play.press(p));
    ASSERT_TRUE(play.move(p + engine::Vec2(19, 0)));
    ASSERT_TRUE(play.release(p + engine::Vec2(19, 0)));
    seconds(0.6f);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(hall->getProPage()->getShownHero()->id, 3);
}

// What closes the popup is a touch that both begins and ends outside the strip.
TEST_F(Wearers, ATouchOutsideTheStripClosesItWithoutAPick) {
    startWithBag();
    ASSERT_TRUE(showFor(kPlate));
    // Began inside, ended outside: the popup stays, nothing held.
    ASSERT_TRUE(play.press(portraitPoint(13)));
    ASSERT_TRUE(play.move(engine::Vec2(568, 40)));
    ASSERT_TRUE(play.release(engine::Vec2(568, 40)));
    seconds(0.3f);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_FLOAT_EQ(popup->getCell(indexOf(13))->getScale(), 1.0f);
    ASSERT_TRUE(play.tap(engine::Vec2(568, 40)));
    // Input goes off as soon as the closing starts, while the popup may still be on screen, so a
    // second touch cannot act on it. It must be on again afterwards, or the next showing would
    // take no touches.
    EXPECT_FALSE(popup->isInputEnabled());
    seconds(0.3f);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(popup->isInputEnabled());
    EXPECT_TRUE(bag->isVisible());
    EXPECT_FALSE(hall->getProPage()->isVisible());
}

}  // namespace
