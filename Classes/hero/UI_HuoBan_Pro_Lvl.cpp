// The levelling half of the hero property page: the four property rows with
// their tier lights and sliding panels, buying the next tier, the
// confirmation past the level cap, and the one-step maximum with its
// celebration. Every purchase goes through the grant path: its charge and the
// hero's levels in one transaction, the hero changed only after the commit.
#include "hero/UI_HuoBan_Pro.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTint.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/MenuItemSprite.h"
#include "log/PlatformLog.h"
#include "engine/Repeat.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "hero/HeroActions.h"
#include "hero/HeroButton.h"
#include "hero/HeroMovement.h"
#include "net/QuickPayTool.h"
#include "scene/SceneIds.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"
#include "tool/UI_MsgBox.h"

namespace {

const char* kTag = "UI_HuoBan_Pro";
constexpr int kBoxZ = 1000000;
constexpr int kRows = 4;
constexpr int kTiers = 5;

// Returns a reference, so the same helper reads a level and writes it into a working copy. Any
// property other than 0, 1 or 2 lands on the tx level, so callers must keep to 0..3.
int& levelOf(FIGHT_NPC_INFO& hero, int property) {
    switch (property) {
    case 0: return hero.hp_lvl;
    case 1: return hero.atk_lvl;
    case 2: return hero.def_lvl;
    default: return hero.tx_lvl;
    }
}

// Accepts a missing price row, so a lookup result can be passed in unchecked. Type 0 is coins and
// type 1 is premium currency; anything else counts as no price.
bool forSale(const NPC_LVL_UP_CONFIG* cost) { return cost && (cost->type == 0 || cost->type == 1); }

int purse(int currency) { return currency == 0 ? Game_Unpack::getMoney() : Game_Unpack::getGold(); }

// Moves a panel horizontally only. Actions still running are stopped first, otherwise an earlier
// slide would keep pulling the panel towards its old target. The delay has no effect on an instant
// move.
void slide(engine::Node* panel, float x, bool instant, float delay) {
    panel->stopAllActions();
    if (instant) {
        panel->setPositionX(x);
        return;
    }
    const engine::Vec2 to(x, panel->getPositionY());
    if (delay > 0)
        panel->runAction(
            engine::Sequence::create(engine::DelayTime::create(delay), engine::MoveTo::create(0.1f, to), nullptr));
    else
        panel->runAction(engine::MoveTo::create(0.1f, to));
}

} // namespace

// Without a hero every row reads as level 0, so callers that must tell the two cases apart test
// shownHero themselves.
int UI_HuoBan_Pro::checkLvl(int property) const {
    if (!shownHero) return 0;
    return levelOf(*shownHero, property);
}

// ---------------------------------------------------------------- showing the rows

void UI_HuoBan_Pro::showRows() {
    bool fullyLevelled = true;
    for (int r = 0; r < kRows; ++r) {
        // Integer division counts finished tiers only: with ten levels to a tier, level 37 gives
        // tier 3, so lights 1 to 3 are lit and 4 and 5 stay dark.
        const int tier = checkLvl(r) / PRO_CBASE_LVL;
        for (int t = 1; t <= kTiers; ++t)
            if (engine::Node* light = getTierLight(r, t)) light->setVisible(t <= tier);
        for (int k = 0; k < 3; ++k) getRowPanel(r, k)->setVisible(true);
        // A row's state is told by panel position, not visibility. At tier 5 the maximum panel is
        // put out, below that the face panel; the other two keep the x they have.
        engine::Node* out = getRowPanel(r, tier > 4 ? 2 : 0);
        out->setPositionX(panelEdgeX + out->getContentSize().width / 2);
        if (tier <= 4) fullyLevelled = false;
    }
    for (int k = 0; k < 3; ++k) HeroButton::showEnabled(slotButtons[k], true);
    HeroButton::showEnabled(maxButton, !fullyLevelled);
    layBottomButtons(!fullyLevelled);
}

// Shares the background's width evenly among the visible buttons and centres each in its share.
// For a width of 800 the four centres lie 100, 300, 500 and 700 from the left edge; without the
// maximum button each share is about 267 and the first centre lies at about 133.
void UI_HuoBan_Pro::layBottomButtons(bool withMax) {
    const float bw = background->getContentSize().width;
    const float s = withMax ? bw / 4 : bw / 3;
    const float left = winSize.width / 2 - bw / 2;
    engine::MenuItemSprite* items[4] = {slotButtons[0], slotButtons[1], slotButtons[2], maxButton};
    for (int k = 0; k < (withMax ? 4 : 3); ++k) items[k]->setPositionX(left + k * s + s / 2);
}

// Works one way: it takes the maximum button away once all four rows are at the top, but does not
// bring it back, which is left to showRows. The fifth item's glow is refreshed in either case.
void UI_HuoBan_Pro::checkNPCMaxLvlMenu() {
    bool all = true;
    for (int r = 0; r < kRows; ++r) all = all && checkLvl(r) >= kTopLevel;
    if (all) {
        HeroButton::showEnabled(maxButton, false);
        layBottomButtons(false);
    }
    updateFifthGlow();
}

// ---------------------------------------------------------------- row touches

bool UI_HuoBan_Pro::touchRow(const engine::Vec2& point) {
    // The first tap on a row opens its cost panel, a second tap on the same row buys. A hit on a
    // row already at the top does nothing but still returns true, so the touch counts as used.
    for (int r = 0; r < kRows; ++r) {
        if (!getRowRect(r).containsPoint(point)) continue;
        if (r == selectedRow) {
            Tool::playSoundEffect("a_TouchButton");
            const int result = lvlUpNPCInfoPro(r, false);
            // The two shortage results have the values 0 and 1, the same numbers as the
            // currencies, which is why the result can be handed on as a currency. Renumbering
            // LvlResult would break this.
            if (result == LVL_SHORT_COINS || result == LVL_SHORT_PREMIUM) shortOf(result);
        } else if (checkLvl(r) < kTopLevel) {
            Tool::playSoundEffect("a_TouchButton");
            updateLvlState(r, 0, 1, false);
            // The row left behind closes at once while the new one slides. selectedRow must still
            // name the old row here, so it is reassigned last.
            if (selectedRow != -1) updateLvlState(selectedRow, 1, 0, true);
            selectedRow = r;
        }
        return true;
    }
    return false;
}

void UI_HuoBan_Pro::shortOf(int currency) { Tool::showQuickPayUI(this, currency, SceneId::kPartnerHall, -1, -1); }

// ---------------------------------------------------------------- buying a tier

bool UI_HuoBan_Pro::saveLevels(const FIGHT_NPC_INFO& next, int currency, int price) {
    if (!shownHero) return false;
    Game_Unpack::GrantOrder order("hero " + std::to_string(shownHero->id) + " levels");
    order.charge(currency == 0 ? Game_Unpack::GrantCoins : Game_Unpack::GrantPremium, price);
    // The order's callbacks hold their own copy of the levels, so they do not depend on the
    // caller's object.
    FIGHT_NPC_INFO levels = next;
    order.marker([levels]() mutable { return Game_Unpack::updateUserNPCLvl(&levels); });
    FIGHT_NPC_INFO* hero = shownHero;
    // Only the four levels are taken over, then the hero's values are worked out again from them.
    // The hero is captured by pointer, so the commit reaches the hero that was charged for,
    // whatever the page shows by then.
    order.onCommit([hero, levels] {
        hero->hp_lvl = levels.hp_lvl;
        hero->atk_lvl = levels.atk_lvl;
        hero->def_lvl = levels.def_lvl;
        hero->tx_lvl = levels.tx_lvl;
        Game_Unpack::unpackFightNPCPro(*hero, 0);
    });
    return Game_Unpack::grant(order) == Game_Unpack::GrantOutcome::Granted;
}

// Tests run from hero and top level through price and purse to the level cap, and nothing is
// changed until all have passed. `forced` skips the cap question alone; a confirmed purchase still
// has to pass the other tests.
int UI_HuoBan_Pro::lvlUpNPCInfoPro(int property, bool forced) {
    if (!shownHero) return LVL_NOT_FOR_SALE;
    const int level = checkLvl(property);
    if (level >= kTopLevel) return LVL_AT_MAX;
    // Level 20 leads to tier 3 and a new level of 30. A level inside a tier, such as 25, also
    // leads to tier 3 and is raised to its end.
    const int tier = level / PRO_CBASE_LVL + 1;
    NPC_LVL_UP_CONFIG* cost = Game_Unpack::getNPCLvlConfigInfo(shownHero->id, property, tier);
    // A tier without a price of coins or premium currency is not for sale.
    if (!forSale(cost)) {
        PLOG_W(kTag, "hero %i: property %i tier %i has no price; not for sale", shownHero->id, property, tier);
        return LVL_NOT_FOR_SALE;
    }
    // The purse comes before the cap, so the player is not asked to confirm a tier that cannot be
    // paid for.
    if (purse(cost->type) < cost->num) return cost->type == 0 ? LVL_SHORT_COINS : LVL_SHORT_PREMIUM;
    if (levelCap < tier && !forced) {
        addTSLvlUPOutMsgBox(levelCap, property);
        return LVL_ASKED;
    }
    const int newLevel = tier * PRO_CBASE_LVL;
    // The new level goes into a copy. If saving fails, the shown hero is still as it was and there
    // is nothing to undo.
    FIGHT_NPC_INFO next = *shownHero;
    levelOf(next, property) = newLevel;
    if (!saveLevels(next, cost->type, cost->num)) {
        PLOG_E(kTag, "hero %i: tier %i of property %i was not saved; nothing bought", shownHero->id, tier, property);
        return LVL_NOT_SAVED;
    }
    tierBought(property, newLevel);
    checkHelp();
    return LVL_BOUGHT;
}

// Expects the shown hero to hold the new level already, because the gain preview and the price of
// the following tier are both derived from it.
void UI_HuoBan_Pro::tierBought(int property, int level) {
    updateBaseData();
    engine::Node* light = getTierLight(property, level / PRO_CBASE_LVL);
    if (light) light->setVisible(true);
    Tool::playSoundEffect("hb_NpcLvlUp");
    if (levelUpArm && light) {
        levelUpArm->setPosition(light->getPosition());
        levelUpArm->setVisible(true);
        levelUpArm->getAnimation()->playWithIndex(0);
    }
    // The row stays selected with its cost panel out, so another tap buys the next tier. After
    // reaching level 20 the panel is refilled with the price of tier 3 and the marker moves to
    // light 3.
    if (level < kTopLevel) {
        engine::Node* costPanel = getRowPanel(property, 1);
        // updateLvlUpContent only adds nodes, so the old icon and price have to go first or they
        // would lie under the new ones.
        costPanel->removeAllChildren();
        if (NPC_LVL_UP_CONFIG* next =
                Game_Unpack::getNPCLvlConfigInfo(shownHero->id, property, level / PRO_CBASE_LVL + 1))
            updateLvlUpContent(costPanel, next);
        showUPStr(property);
        updateLvlTS(property, level + PRO_CBASE_LVL);
        return;
    }
    // After the last tier there is nothing to point at, so the markers shared by all rows are
    // hidden and the row is deselected; its cost panel gives way to the maximum panel.
    if (nextTierArm) nextTierArm->setVisible(false);
    blink->stopAllActions();
    blink->setVisible(false);
    updateLvlState(property, 1, 2, false);
    selectedRow = -1;
    checkNPCMaxLvlMenu();
}

// ---------------------------------------------------------------- past the level cap

void UI_HuoBan_Pro::addTSLvlUPOutMsgBox(int cap, int property) {
    // Only asks; nothing is charged here. The answer comes back through submitQZLvlUP, which runs
    // the purchase again with the cap test lifted.
    UI_MsgBox* box = UI_MsgBox::createMsgBox();
    if (!box) return;
    box->initTSLvlUPOutMsgBox(cap, property, [this](void* value) { return submitQZLvlUP(value); });
    addChild(box, kBoxZ);
}

bool UI_HuoBan_Pro::submitQZLvlUP(void* value) {
    // The value points to the property number as an int. Null buys nothing.
    if (!value) return true;
    const int result = lvlUpNPCInfoPro(*static_cast<int*>(value), true);
    // A shortage by then still goes to the top-up.
    if (result == LVL_SHORT_COINS || result == LVL_SHORT_PREMIUM) shortOf(result);
    return true;
}

// ---------------------------------------------------------------- panels of a row

void UI_HuoBan_Pro::updateLvlState(int row, int from, int to, bool instant) {
    // Panel kinds are 0 face, 1 cost and 2 maximum. If either panel is missing, neither moves.
    // Leaving the cost panel hides the gain preview, and entering it rebuilds the price from the
    // hero's current level.
    engine::Node* leaving = getRowPanel(row, from);
    engine::Node* coming = getRowPanel(row, to);
    if (!leaving || !coming) return;
    if (from == 1) hiddenUPStr(row);
    if (to == 1) {
        coming->removeAllChildren();
        if (NPC_LVL_UP_CONFIG* cost =
                shownHero ? Game_Unpack::getNPCLvlConfigInfo(shownHero->id, row, checkLvl(row) / PRO_CBASE_LVL + 1)
                          : nullptr)
            updateLvlUpContent(coming, cost);
        updateLvlTS(row, checkLvl(row) + PRO_CBASE_LVL);
    }
    // The coming panel waits 0.1 seconds, just as long as the leaving one needs to slide away, so
    // the two do not cross. With the edge at 200 and panels 100 wide, one ends centred at 150 and
    // the other at 250.
    slide(leaving, panelEdgeX - leaving->getContentSize().width / 2, instant, 0.0f);
    slide(coming, panelEdgeX + coming->getContentSize().width / 2, instant, 0.1f);
}

// Adds to whatever the panel holds, so callers empty it first.
void UI_HuoBan_Pro::updateLvlUpContent(engine::Node* panel, NPC_LVL_UP_CONFIG* cost) {
    // A price of neither currency has no icon and is not for sale.
    if (!panel || !forSale(cost)) return;
    engine::Sprite* icon = Tool::getPNG(cost->type == 0 ? "tb_money" : "tb_gold");
    const engine::Vec2 at(38, panel->getContentSize().height / 2);
    if (icon) {
        icon->setPosition(at);
        icon->setScale(0.6f);
        panel->addChild(icon);
    }
    // The colour is decided when the panel is filled: white if the purse covers the price, red if
    // not. A later change of the purse shows only once the panel is filled again.
    const bool affordable = purse(cost->type) >= cost->num;
    engine::Label* price =
        Tool::getTxtLableNoShaDow(Tool::int2str(cost->num), 22,
                                  affordable ? engine::Color3B(255, 255, 255) : engine::Color3B(181, 0, 0),
                                  engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    price->enableShadow(engine::Color4B(0, 0, 0, 255), engine::Size(2, -2));
    price->setPosition(at.x + 38, at.y);
    panel->addChild(price, 1);
}

// ---------------------------------------------------------------- gain preview and next tier

void UI_HuoBan_Pro::showUPStr(int row) {
    engine::Label* label = gainLabels[row];
    if (!shownHero || checkLvl(row) >= kTopLevel) {
        label->setVisible(false);
        return;
    }
    // The gain is found by raising a copy by one tier and unpacking it with the same function the
    // purchase uses, so the preview needs no formula of its own and leaves the hero untouched.
    FIGHT_NPC_INFO copy = *shownHero;
    levelOf(copy, row) += PRO_CBASE_LVL;
    Game_Unpack::unpackFightNPCPro(copy, 0);
    int gain = 0;
    switch (row) {
    case 0: gain = copy.hp - shownHero->hp; break;
    case 1: gain = copy.ap - shownHero->ap; break;
    case 2: gain = copy.def - shownHero->def; break;
    // tx is shown in hundredths and cut off, not rounded: a difference of 0.125 reads as +12.
    default: gain = static_cast<int>((copy.tx - shownHero->tx) * 100.0f); break;
    }
    label->setString("+" + Tool::int2str(gain));
    engine::Label* value = valueLabels[row];
    // Placed just behind the value label by its current width, so if that text changes the preview
    // has to be shown again to stay in line.
    label->setPosition(value->getPositionX() + value->getContentSize().width + 5, value->getPositionY());
    label->setVisible(true);
}

void UI_HuoBan_Pro::hiddenUPStr(int row) { gainLabels[row]->setVisible(false); }

// `next` is a level, not a tier: 30 points at light 3 and its picture. If there is no such light,
// the gain text is still refreshed but the markers stay where they were.
void UI_HuoBan_Pro::updateLvlTS(int row, int next) {
    showUPStr(row);
    engine::Node* target = getTierLight(row, next / PRO_CBASE_LVL);
    if (!target) return;
    if (nextTierArm) {
        nextTierArm->setPosition(target->getPosition());
        nextTierArm->setVisible(true);
        nextTierArm->getAnimation()->playWithIndex(0);
    }
    blink->setVisible(true);
    // The blinking repeats forever, so the earlier run has to be stopped or each call would add
    // another fade on the same sprite.
    blink->stopAllActions();
    const std::string frame = "huoban_pro_lvl_" + std::to_string(next / PRO_CBASE_LVL) + ".png";
    // If the tier's picture is not loaded, the sprite keeps the one it has.
    if (engine::SpriteFrameCache::getInstance()->hasSpriteFrame(frame)) blink->setSpriteFrame(frame);
    blink->setOpacity(0);
    blink->setPosition(target->getPosition());
    blink->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(0.5f, 255), engine::FadeTo::create(0.5f, 0), nullptr)));
}

// ---------------------------------------------------------------- one-step maximum

bool UI_HuoBan_Pro::allTiersForSale() const {
    if (!shownHero) return false;
    for (int p = 0; p < kRows; ++p) {
        // Starts at the first tier not yet owned: a row at level 20 has tiers 3, 4 and 5 checked.
        // Rows at the top add nothing, so a fully levelled hero yields true and qupLvl has to rule
        // that case out itself.
        for (int t = checkLvl(p) / PRO_CBASE_LVL + 1; t <= kTiers; ++t)
            if (!forSale(Game_Unpack::getNPCLvlConfigInfo(shownHero->id, p, t))) return false;
    }
    return true;
}

void UI_HuoBan_Pro::qupLvl(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    if (!shownHero) return;
    bool all = true;
    for (int r = 0; r < kRows; ++r) all = all && checkLvl(r) >= kTopLevel;
    if (all) return;
    // One tier without a price rules out the whole offer, since the maximum is bought in a single
    // step or not at all.
    if (!allTiersForSale()) {
        PLOG_W(kTag, "hero %i has tiers without a price; no one-step maximum", shownHero->id);
        return;
    }
    UI_MsgBox* box = UI_MsgBox::createMsgBox();
    if (!box) return;
    box->initOneMaxUpMsgBox(shownHero, [this](void* unused) { return oneMaxUp(unused); });
    addChild(box, kBoxZ);
}

bool UI_HuoBan_Pro::oneMaxUp(void*) {
    // Checked again because this runs from the message box's answer, some time after qupLvl made
    // its own checks.
    if (!shownHero || !allTiersForSale()) return true;
    const std::vector<int> cost = Game_Unpack::getOneUPLvlNedGold(shownHero);
    const int price = cost.size() >= 2 ? cost[1] : 0;
    if (Game_Unpack::getGold() < price) return true;
    FIGHT_NPC_INFO next = *shownHero;
    for (int r = 0; r < kRows; ++r) levelOf(next, r) = kTopLevel;
    // The whole sum is charged in premium currency, even for tiers that cost coins when bought
    // singly. All four levels are saved together, so a failure leaves every row as it was.
    if (!saveLevels(next, 1, price)) {
        PLOG_E(kTag, "hero %i: the one-step maximum was not saved; nothing bought", shownHero->id);
        return true;
    }
    checkNPCMaxLvlMenu();
    for (int r = 0; r < kRows; ++r) {
        for (int t = 1; t <= kTiers; ++t)
            if (engine::Node* light = getTierLight(r, t)) light->setVisible(true);
        // The selected row has its cost panel out and the others their face, so the panel to
        // withdraw depends on the selection. For a row that was already at the top, both panels
        // are sent to the places they already hold.
        updateLvlState(r, r == selectedRow ? 1 : 0, 2, false);
    }
    if (nextTierArm) nextTierArm->setVisible(false);
    blink->stopAllActions();
    blink->setVisible(false);
    startCelebration();
    return true;
}

// The new values appear on one of two paths: at once if the armature is missing or its movement
// cannot be played, otherwise when happyCheck sees the first part end. Each path needs its
// updateBaseData call or the old numbers would stay.
void UI_HuoBan_Pro::startCelebration() {
    Tool::playSoundEffect("hb_OneMaxLvlUp");
    if (!happy) {
        updateBaseData();
        return;
    }
    happy->setVisible(true);
    // Touches are held back while the celebration plays. The test keeps a second blocker from
    // being added over one still in place.
    if (!happyBlocker) happyBlocker = TouchListeners::blocker(happy);
    if (!HeroMovement::playIndexToEnd(happy, 0)) {
        updateBaseData();
        endCelebration();
    }
}

// Runs the celebration in two parts: when "b" is complete the values are updated and "e" is
// started, and when "e" is complete the celebration closes. If "e" cannot be played it closes
// right away, so the touch blocker is not left behind.
void UI_HuoBan_Pro::happyCheck(engine::Armature* armature, engine::MovementEventType event,
                               const std::string& movement) {
    if (event != engine::MovementEventType::COMPLETE) return;
    if (movement == "b") {
        updateBaseData();
        if (!HeroMovement::playToEnd(armature, "e")) endCelebration();
        return;
    }
    endCelebration();
}

// Has to be reached on every way out of the celebration, because it is what lifts the touch
// blocker. It also copes with a missing armature.
void UI_HuoBan_Pro::endCelebration() {
    TouchListeners::remove(happyBlocker);
    if (happy) happy->setVisible(false);
}
