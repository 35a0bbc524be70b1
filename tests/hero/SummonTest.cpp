// Summoning and unlocking heroes from the hall: the choice of the summoned
// hero, the charge and the hero row written together, the dialog's steps,
// and buying a hero on its page.
#include "HallFixture.h"

#include <set>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Label.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "hero/Scene_HuoBan.h"
#include "hero/UI_HuoBan_Pro.h"
#include "hero/UI_Unlock_NPC.h"
#include "net/QuickPayTool.h"
#include "tool/Tool.h"
#include "tool/UI_MsgBox.h"

namespace {

// At 60 frames a second 90 frames take 1.5 seconds, so the wait runs slightly past the end of the
// movement and the reveal has begun.
constexpr float kSummoning = 1.6f;  // "b_1" lasts 90 frames

// The door's position is relative to the strip, which scrolls, so it is converted at the moment of
// the tap. The 60 points upwards put the touch on the door's body and not at its foot.
engine::Vec2 doorPoint(Scene_HuoBan* hall) {
    return hall->getStrip()->convertToWorldSpace(hall->getDoor()->getPosition() + engine::Vec2(0, 60));
}

engine::Vec2 circlePoint(UI_Unlock_NPC* dialog) {
    const engine::Rect& r = dialog->getSummonRect();
    return dialog->convertToWorldSpace(engine::Vec2(r.getMidX(), r.getMidY()));
}

// Shortage popups (the not-enough box or the top-up offer) on a node.
int popupsOn(engine::Node* node) {
    // Popups are recognised by their z order alone, and only direct children are counted, so the
    // node passed in must be the one the popup is added to.
    int n = 0;
    for (engine::Node* child : node->getChildren())
        if (child->getLocalZOrder() == QuickPayTool::kPopupZ) ++n;
    return n;
}

class SummonTest : public HallTest {
protected:
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The dialog is
    // returned even when the tap missed, so callers check what it shows.
    UI_Unlock_NPC* openDialog(Scene_HuoBan* hall) {
        EXPECT_TRUE(play.tap(doorPoint(hall)));
        return hall->getSummonDialog();
    }
    // A summon from the circle or the summon-again button, played to its reveal.
    int summonWith(UI_Unlock_NPC* dialog, bool first) {
        // The circle works only for the first summon of a showing; later ones have to go through
        // the summon-again button. The result is the id of the hero presented, or 0 when no summon
        // has succeeded.
        if (first)
            EXPECT_TRUE(play.tap(circlePoint(dialog)));
        else
            EXPECT_TRUE(tapNode(dialog->getAgainButton()));
        seconds(kSummoning);
        return dialog->getHeroId();
    }
};

// ---------------------------------------------------------------- the choice

TEST_F(SummonTest, TheChoiceFollowsTheRulesOfTheList) {
    start();
    UI_Unlock_NPC* dialog = UI_Unlock_NPC::createUnlockNPC();
    ASSERT_NE(dialog, nullptr);
    // A list of the test's own. Marking heroes as owned below changes only these records, which is
    // enough because the choice reads ownership from the list it is given.
    std::vector<FIGHT_NPC_INFO> heroes = Game_Unpack::unpackFightNPCInfoList(1, 0);
    const auto own = [&heroes](std::initializer_list<int> ids) {
        for (FIGHT_NPC_INFO& h : heroes)
            for (int id : ids)
                if (h.id == id) h.owned = 1;
    };
    // The limit is tested from both sides: one below the price gives no hero, exactly the price
    // gives one.
    setPurse(0, randomUnlockGold - 1);
    EXPECT_EQ(dialog->getRandomUnlockNPC(heroes), nullptr) << "short of the price";
    setPurse(0, randomUnlockGold);
    ASSERT_NE(dialog->getRandomUnlockNPC(heroes), nullptr);
    EXPECT_EQ(dialog->getRandomUnlockNPC(heroes)->id, 4);
    own({4});
    EXPECT_EQ(dialog->getRandomUnlockNPC(heroes)->id, 6);
    own({6});
    // Then one of the two greatest weights (13: 60, 7: 40; 19 has 25), by the seed.
    std::set<int> seen;
    // Fixed seeds make the outcome repeatable, and 40 draws leave room for both candidates to
    // appear. Hero 19 must not appear while 13 and 7 are both free.
    for (long seed = 1; seed <= 40; ++seed) {
        Tool::seedRandom(seed);
        seen.insert(dialog->getRandomUnlockNPC(heroes)->id);
    }
    EXPECT_EQ(seen, (std::set<int>{7, 13}));
    // With 13 gone the two greatest weights left are 7 with 40 and 19 with 25, so 19 moves into
    // the draw.
    own({13});
    seen.clear();
    for (long seed = 1; seed <= 40; ++seed) {
        Tool::seedRandom(seed);
        seen.insert(dialog->getRandomUnlockNPC(heroes)->id);
    }
    EXPECT_EQ(seen, (std::set<int>{7, 19}));
    own({7});
    EXPECT_EQ(dialog->getRandomUnlockNPC(heroes)->id, 19) << "a single candidate";
    // Heroes bought with premium currency or earned by invitations never come.
    own({19});
    EXPECT_EQ(dialog->getRandomUnlockNPC(heroes), nullptr);
    // Nothing is charged by the choice.
    EXPECT_EQ(Game_Unpack::getGold(), randomUnlockGold);
}

// ---------------------------------------------------------------- in the hall

TEST_F(SummonTest, TwoSummonsGiveHeroesFourAndSixForTheirPriceEach) {
    Options o;
    // Exactly two summons at 168 each: 336, then 168, then 0. The third try below therefore fails
    // for lack of currency and not for lack of heroes.
    o.gold = 2 * 168;
    start(o);
    Scene_HuoBan* hall = openHall();
    ASSERT_NE(hall, nullptr);
    UI_Unlock_NPC* dialog = openDialog(hall);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->getCanSummon());
    EXPECT_TRUE(dialog->getPriceText()->isVisible());
    EXPECT_TRUE(dialog->getCloseButton()->isVisible());
    EXPECT_EQ(dialog->getPremiumLabel()->getString(), "336");

    EXPECT_EQ(summonWith(dialog, true), 4);
    // The charge and the new hero are checked in memory and in the file, because a summon has to
    // change both or neither.
    EXPECT_EQ(Game_Unpack::getGold(), 168);
    EXPECT_EQ(savedGold(), 168);
    EXPECT_EQ(ownedInDatabase(4), 1);
    EXPECT_EQ(heroOf(hall, 4)->owned, 1);
    EXPECT_NE(dialog->getChildByTag(UI_Unlock_NPC::kFigureTag), nullptr);
    EXPECT_NE(dialog->getResultText()->getString().find(heroOf(hall, 4)->npc->name), std::string::npos);
    EXPECT_EQ(dialog->getSummonAnimation()->getAnimation()->getCurrentMovementID(), "e_1");
    ASSERT_TRUE(dialog->getAgainButton()->isVisible());
    // While a further summon is possible the back button stands 200 to the right of the middle,
    // 568, to make room for the summon-again button.
    EXPECT_FLOAT_EQ(dialog->getBackButton()->getPositionX(), 568 + 200);
    // The circle answers only the first summon of a showing.
    ASSERT_TRUE(play.tap(circlePoint(dialog)));
    EXPECT_EQ(Game_Unpack::getGold(), 168);

    EXPECT_EQ(summonWith(dialog, false), 6);
    EXPECT_EQ(Game_Unpack::getGold(), 0);
    EXPECT_EQ(ownedInDatabase(6), 1);
    // Out of premium currency: the shortage popup, nothing taken.
    ASSERT_TRUE(tapNode(dialog->getAgainButton()));
    // A refused summon leaves the last hero on show, so the id stays 6 and does not fall back to
    // 0.
    EXPECT_EQ(dialog->getHeroId(), 6);
    EXPECT_EQ(Game_Unpack::getGold(), 0);
    EXPECT_EQ(popupsOn(dialog), 1);
    // The player closes the popup, then the dialog.
    UI_MsgBox* popup = nullptr;
    for (engine::Node* n : dialog->getChildren())
        if (auto* box = dynamic_cast<UI_MsgBox*>(n)) popup = box;
    ASSERT_NE(popup, nullptr);
    seconds(0.3f);
    ASSERT_TRUE(tapNode(popup->getCloseItem()));
    seconds(0.3f);
    EXPECT_EQ(popupsOn(dialog), 0);

    // Closing turns both figures owned on the strip.
    EXPECT_EQ(hall->getSummoned().size(), 2u);
    ASSERT_TRUE(tapNode(dialog->getBackButton()));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(hall->getSummoned().empty());
    for (int id : {4, 6}) {
        SCOPED_TRACE(id);
        auto* figure = dynamic_cast<engine::Armature*>(hall->getStrip()->getChildByTag(id));
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->getOpacity(), 255);
        EXPECT_EQ(figure->getAnimation()->getCurrentMovementID(), "daiji");
        EXPECT_EQ(hall->getStrip()->getChildByTag(id + Scene_HuoBan::kPlateTag), nullptr);
    }
}

TEST_F(SummonTest, WithNoHeroLeftTheCircleDoesNotReactAndNothingIsCharged) {
    Options o;
    // Far more than the price, so only the lack of a hero to summon can be what stops the circle.
    o.gold = 1000;
    o.owned = {4, 6, 7, 13, 19};
    start(o);
    Scene_HuoBan* hall = openHall();
    ASSERT_NE(hall, nullptr);
    UI_Unlock_NPC* dialog = openDialog(hall);
    EXPECT_FALSE(dialog->getCanSummon());
    EXPECT_TRUE(dialog->getNoneText()->isVisible());
    EXPECT_FALSE(dialog->getPriceText()->isVisible());
    ASSERT_TRUE(play.tap(circlePoint(dialog)));
    seconds(kSummoning);
    EXPECT_EQ(dialog->getHeroId(), 0);
    EXPECT_EQ(Game_Unpack::getGold(), 1000);
    EXPECT_EQ(savedGold(), 1000);
}

TEST_F(SummonTest, AfterTheLastSummonTheBackButtonStandsAloneInTheMiddle) {
    Options o;
    o.gold = 168;
    // Hero 19 is the only one left to summon and the purse covers one summon, so afterwards there
    // is nothing to offer again.
    o.owned = {4, 6, 7, 13};
    start(o);
    Scene_HuoBan* hall = openHall();
    ASSERT_NE(hall, nullptr);
    UI_Unlock_NPC* dialog = openDialog(hall);
    EXPECT_EQ(summonWith(dialog, true), 19);
    EXPECT_FALSE(dialog->getAgainButton()->isVisible());
    EXPECT_FALSE(dialog->getPricePlate()->isVisible());
    EXPECT_TRUE(dialog->getBackButton()->isVisible());
    EXPECT_FLOAT_EQ(dialog->getBackButton()->getPositionX(), 568);
}

TEST_F(SummonTest, ASummonThatCannotBeSavedTakesNothing) {
    Options o;
    o.gold = 168;
    start(o);
    // Only the insert of the hero's row is refused, not the charge. The untouched balance in the
    // file shows that the charge does not survive without the hero.
    refuseWrites("my_fight_npc", "insert");
    Scene_HuoBan* hall = openHall();
    ASSERT_NE(hall, nullptr);
    UI_Unlock_NPC* dialog = openDialog(hall);
    ASSERT_TRUE(play.tap(circlePoint(dialog)));
    seconds(kSummoning);
    EXPECT_EQ(dialog->getHeroId(), 0);
    // The failed try does not count as the first summon, so the circle can still be used in this
    // showing.
    EXPECT_FALSE(dialog->isFirstSummonDone());
    EXPECT_EQ(Game_Unpack::getGold(), 168);
    EXPECT_EQ(savedGold(), 168);
    EXPECT_EQ(heroOf(hall, 4)->owned, 0);
    EXPECT_TRUE(hall->getSummoned().empty());
}

// ---------------------------------------------------------------- buying on the page

TEST_F(SummonTest, HeroSevenForExactlyItsPriceInCoins) {
    Options o;
    // Exactly the price, which must be enough and leave 0. The test with 29999 covers the other
    // side of the limit.
    o.money = 30000;
    start(o);
    Scene_HuoBan* hall = openHall(7, 0);
    ASSERT_NE(hall, nullptr);
    UI_HuoBan_Pro* page = hall->getProPage();
    seconds(0.3f);
    ASSERT_TRUE(page->getUnlockButton()->isVisible());
    ASSERT_TRUE(tapNode(page->getUnlockButton()));
    EXPECT_EQ(Game_Unpack::getMoney(), 0);
    EXPECT_EQ(savedMoney(), 0);
    EXPECT_EQ(ownedInDatabase(7), 1);
    // The dialog presents the hero.
    UI_Unlock_NPC* dialog = hall->getSummonDialog();
    ASSERT_TRUE(dialog->isVisible());
    // Here the dialog only presents a hero already paid for: it offers no further summon and no
    // close button, and is left by the back button.
    EXPECT_FALSE(dialog->isRandomMode());
    EXPECT_FALSE(dialog->getCloseButton()->isVisible());
    seconds(kSummoning);
    ASSERT_NE(dialog->getChildByTag(UI_Unlock_NPC::kFigureTag), nullptr);
    EXPECT_FALSE(dialog->getAgainButton()->isVisible());
    ASSERT_TRUE(tapNode(dialog->getBackButton()));
    // The page and the hall show the hero owned.
    EXPECT_FALSE(page->getUnlockButton()->isVisible());
    EXPECT_TRUE(page->getMaxButton()->isVisible());
    auto* figure = dynamic_cast<engine::Armature*>(hall->getStrip()->getChildByTag(7));
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->getOpacity(), 255);
    EXPECT_EQ(figure->getAnimation()->getCurrentMovementID(), "daiji");
    // Extra nodes on the strip are tagged with the hero's id plus an offset, so the unlock hint of
    // hero 7 is looked up this way and must be gone.
    EXPECT_EQ(hall->getStrip()->getChildByTag(7 + Scene_HuoBan::kHintTag), nullptr);
    EXPECT_TRUE(hall->getRefreshFlash()->isVisible());
}

TEST_F(SummonTest, AnUnlockWhoseCommitFailsChangesNothing) {
    Options o;
    o.money = 30000;
    start(o);
    // The purse is sufficient, so the purchase gets as far as writing. Coins, hero record and page
    // must then all be as before, and no dialog may present a hero.
    refuseWrites("my_fight_npc", "insert");
    Scene_HuoBan* hall = openHall(7, 0);
    ASSERT_NE(hall, nullptr);
    seconds(0.3f);
    ASSERT_TRUE(tapNode(hall->getProPage()->getUnlockButton()));
    EXPECT_EQ(Game_Unpack::getMoney(), 30000);
    EXPECT_EQ(savedMoney(), 30000);
    EXPECT_EQ(ownedInDatabase(7), 0);
    EXPECT_EQ(heroOf(hall, 7)->owned, 0);
    EXPECT_FALSE(hall->getSummonDialog()->isVisible());
    EXPECT_TRUE(hall->getProPage()->getUnlockButton()->isVisible());
}

TEST_F(SummonTest, OneCoinShortOpensTheTopUpAndTakesNothing) {
    Options o;
    o.money = 29999;
    start(o);
    Scene_HuoBan* hall = openHall(7, 0);
    ASSERT_NE(hall, nullptr);
    seconds(0.3f);
    UI_HuoBan_Pro* page = hall->getProPage();
    ASSERT_TRUE(tapNode(page->getUnlockButton()));
    EXPECT_EQ(Game_Unpack::getMoney(), 29999);
    EXPECT_EQ(ownedInDatabase(7), 0);
    // The popup is a child of the page, not of the summon dialog, which stays hidden.
    EXPECT_EQ(popupsOn(page), 1) << "the shortage popup on the page";
    EXPECT_FALSE(hall->getSummonDialog()->isVisible());
}

TEST_F(SummonTest, ASummonHeroOnItsPageOpensTheSummonDialog) {
    start();
    // Hero 13 comes from the summon draw and has no direct purchase, so the same unlock button
    // that sells hero 7 opens the dialog in random mode here.
    Scene_HuoBan* hall = openHall(13, 0);
    ASSERT_NE(hall, nullptr);
    seconds(0.3f);
    ASSERT_TRUE(tapNode(hall->getProPage()->getUnlockButton()));
    EXPECT_TRUE(hall->getSummonDialog()->isVisible());
    EXPECT_TRUE(hall->getSummonDialog()->isRandomMode());
}

}  // namespace
