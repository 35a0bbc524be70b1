/*
 * Works out where a tutorial step points on the current screen. apply chooses a rule group by
 * trigger; the rule picks its case by the step's type and the record's level, asks the screen for
 * nodes, lists or units through UI_HelpTarget, and writes the hand and panel positions into the
 * record. The outcome steers the walk in checkHelp: Return ends it with this record, Continue
 * keeps the record but lets a later one replace it, CheckAgain restarts it after a level change,
 * and NotFound passes on. Some rules also scroll the screen, hide the shown step, advance the
 * record or rewrite the step itself.
 */
#include "tool/UI_HelpRules.h"

#include <cmath>

#include "data/GameGlobal.h"
#include "engine/MenuItemSprite.h"
#include "data/Game_Unpack.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "tool/UI_Help.h"
#include "tool/UI_HelpTarget.h"
#include "tool/UI_MsgBoxBase.h"
#include "tool/UI_TV.h"

using Outcome = UI_HelpRules::Outcome;
using Unit = UI_HelpTarget::Unit;

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kNearEnemy = 350.0f;
// Compared with the typeId of enemies by the rule for trigger 16.
constexpr int kGiantType = 535;

engine::Vec2 bodyPoint(const Unit& unit) { return unit.position + engine::Vec2(0.0f, unit.bodyHeight / 2); }
// A fixed 60 above the position, used for goods as well as heroes, since a goods point comes
// without a body height.
engine::Vec2 headPoint(const engine::Vec2& position) { return position + engine::Vec2(0.0f, 60.0f); }

bool isActiveHero(const Unit& unit) { return unit.active && unit.kind == 1; }

// A free item some hero of the list can wear, and that hero.
bool firstWearable(std::vector<FIGHT_NPC_INFO>& heroes, FIGHT_NPC_INFO** hero) {
    // Items are the outer loop, so the order of userGoodsList decides first: the result is the
    // first free item that fits anyone, with the first hero it fits. hero may be null when only
    // the answer matters.
    for (USER_GOODS_INFO& item : userGoodsList) {
        if (item.state != 0) continue;
        for (FIGHT_NPC_INFO& h : heroes) {
            if (Game_Unpack::checkNPCInfoCanEditZB(&h, &item)) {
                if (hero) *hero = &h;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

UI_HelpRules::UI_HelpRules(int trigger, engine::Node* screen, const engine::Size& win)
    : trigger_(trigger), screen_(screen), win_(win) {}

Outcome UI_HelpRules::apply(USER_HELP_INFO& u) {
    // Most checks meet no open step: the cross-cast waits for the first one.
    if (!targetKnown_) {
        target_ = dynamic_cast<UI_HelpTarget*>(screen_);
        // Set even when the cast gives null, so a screen that is no UI_HelpTarget is tested once
        // and then answers NotFound for each step.
        targetKnown_ = true;
    }
    if (!target_ || !u.help) return Outcome::NotFound;
    const int type = u.help->type;
    switch (trigger_) {
    case 0: return world(u, type);
    case 1: return type == 1 ? achievements(u) : Outcome::NotFound;
    case 2: return hall(u, type);
    case 3: return heroPage(u, type);
    case 4: return type == 2 ? itemPage(u) : Outcome::NotFound;
    case 13: return type == 3 ? summon(u) : Outcome::NotFound;
    case 7: return pick(u, type);
    // Triggers not named above land here; battle tests the trigger and type together and answers
    // NotFound for pairs it does not know.
    default: return battle(u, type);
    }
}

// ---------------------------------------------------------------- placing

void UI_HelpRules::place(USER_HELP_INFO& u, engine::Vec2 p, float dx, float dy, int dir) {
    // dx and dy place the panel relative to the hand. dir does not follow from the sign of dx: it
    // tells showHelp on which side of the panel the header, text and slide go.
    u.hand_x = p.x;
    u.hand_y = p.y;
    u.bg_x = p.x + dx;
    u.bg_y = p.y + dy;
    u.bg_dir = dir;
}

void UI_HelpRules::placeSide(USER_HELP_INFO& u, engine::Vec2 p, float dy) const {
    // Puts the panel on the side of the target that faces the middle of the window. In a window
    // 1000 wide, a target at x 600 gets its panel at 305 with dir 1, and one at 400 gets it at 695
    // with dir 0.
    const bool right = p.x >= win_.width / 2;
    place(u, p, right ? -295.0f : 295.0f, dy, right ? 1 : 0);
}

Outcome UI_HelpRules::placeNode(USER_HELP_INFO& u, engine::Node* node, float dx, float dy, int dir, Outcome found) {
    if (!node) return Outcome::NotFound;
    // Uses the node's position as it stands, in its parent's space, without conversion.
    place(u, node->getPosition(), dx, dy, dir);
    return found;
}

engine::Vec2 UI_HelpRules::centre(engine::Node* node, engine::Vec2 p) const {
    auto* scroll = dynamic_cast<engine::ScrollView*>(node);
    if (!scroll) return p;
    // Scrolls at once, without animation, so the offset read below is already the final one. In a
    // window 1000 wide, a point at x 800 asks for offset -300 and shows at 500; if the view stops
    // at -200, it shows at 600. Only x is moved, and a node that is no scroll view gives the point
    // back unchanged.
    scroll->setContentOffset(engine::Vec2(win_.width / 2 - p.x, scroll->getContentOffset().y), false);
    // The view may keep the offset within its limits: the point is where it is now.
    return engine::Vec2(p.x + scroll->getContentOffset().x, p.y);
}

bool UI_HelpRules::reveal(UI_TV* list, int k, engine::Vec2* onScreen) {
    if (!list) return false;
    engine::Sprite* cell = list->getCell(k);
    if (!cell) return false;
    const float viewH = list->getViewSize().height;
    const float m = cell->getPositionY() + list->getCellSize().height / 2;
    // Scrolls so that the cell sits half a cell height below the top of the view, or to offset 0
    // when it already fits there. With a view 400 high, cells 100 high and the cell at y 500, m is
    // 550 and the offset -150, so the cell shows at 350.
    const float offsetY = viewH <= m ? viewH - m : 0.0f;
    engine::ScrollView* scroll = list->getScrollView();
    const float offsetX = scroll->getContentOffset().x;
    scroll->setContentOffset(engine::Vec2(offsetX, offsetY), false);
    *onScreen = engine::Vec2(cell->getPositionX() + offsetX + list->getPositionX(),
                             cell->getPositionY() + offsetY + list->getPositionY());
    return true;
}

// ---------------------------------------------------------------- world hub (trigger 0)

Outcome UI_HelpRules::world(USER_HELP_INFO& u, int type) {
    switch (type) {
    case 0: {
        engine::ScrollView* map = target_->helpMapScrollView();
        if (!map) return Outcome::NotFound;
        for (CK_INFO& stage : ckInfoList) {
            USER_CK_INFO* record = Game_Unpack::getUserCKInfo(stage.id);
            // Takes the first stage in list order whose user record has state 1. If the screen has
            // no point for that stage, the rule gives up and does not try later stages.
            if (!record || record->state != 1) continue;
            engine::Vec2 p;
            if (!target_->helpStagePoint(&stage, &p)) return Outcome::NotFound;
            place(u, centre(map, p), 175, -130, 1);
            return Outcome::Return;
        }
        return Outcome::NotFound;
    }
    case 1: {
        if (!target_->helpAchNoticeOn()) return Outcome::NotFound;
        // Level 1 points at the button that opens the menu and level 2 at the entry inside it, so
        // the level follows the real state of the menu. The check is repeated because u.help still
        // holds the step of the old level. The two corrections cannot alternate, since each needs
        // the opposite menu_open.
        if (userSetting.menu_open == 1 && u.lvl == 1) {
            u.lvl = 2;
            return Outcome::CheckAgain;
        }
        if (userSetting.menu_open == 0 && u.lvl == 2) {
            u.lvl = 1;
            return Outcome::CheckAgain;
        }
        if (u.lvl == 1) return placeNode(u, target_->helpMenuOpenButton(), -260, 0, 0, Outcome::Return);
        if (u.lvl == 2) {
            engine::Node* item = target_->helpAchMenuItem();
            engine::Node* clip = target_->helpAchMenuClip();
            if (!item) return Outcome::NotFound;
            // The clip's position is added because the item's own position is counted from the
            // clip.
            const engine::Vec2 p = item->getPosition() + (clip ? clip->getPosition() : engine::Vec2());
            place(u, p, -200, 100, 0);
            return Outcome::Return;
        }
        return Outcome::NotFound;
    }
    case 2: {
        std::vector<FIGHT_NPC_INFO>* heroes = target_->helpHeroList();
        if (!heroes || !firstWearable(*heroes, nullptr)) return Outcome::NotFound;
        return placeNode(u, target_->helpHallEntrance(), 260, 0, 1, Outcome::Return);
    }
    case 3:
        if (!target_->helpPartnerNoticeOn()) return Outcome::NotFound;
        return placeNode(u, target_->helpHallEntrance(), 260, 0, 1, Outcome::Return);
    case 4: {
        std::vector<FIGHT_NPC_INFO>* heroes = target_->helpHeroList();
        if (!heroes) return Outcome::NotFound;
        for (FIGHT_NPC_INFO& hero : *heroes) {
            if (hero.owned && Game_Unpack::getFightNPCInfoLvlUPType(&hero) != -1)
                return placeNode(u, target_->helpHallEntrance(), 260, 0, 1, Outcome::Continue);
        }
        return Outcome::NotFound;
    }
    default: return Outcome::NotFound;
    }
}

// ---------------------------------------------------------------- achievements (trigger 1)

Outcome UI_HelpRules::achievements(USER_HELP_INFO& u) {
    if (u.lvl == 3) {
        std::vector<USER_ACH_INFO*>* entries = target_->helpAchEntries();
        UI_TV* list = target_->helpAchList();
        if (!entries || !list) return Outcome::NotFound;
        for (size_t k = 0; k < entries->size(); ++k) {
            engine::Sprite* cell = list->getCell(static_cast<int>(k));
            // Entry k belongs to cell k of the list; only a cell carrying the claim child is
            // pointed at.
            if (!cell || !cell->getChildByTag(UI_TV::CHILD_CLAIM)) continue;
            engine::Vec2 p;
            if (!reveal(list, static_cast<int>(k), &p)) continue;
            // Only the height comes from the cell. The hand's x is fixed from the middle of the
            // window: 200 in a window 1136 wide.
            place(u, engine::Vec2(win_.width / 2 - 368, p.y), 260, -90, 1);
            return Outcome::Continue;
        }
        return Outcome::NotFound;
    }
    if (u.lvl == 4) {
        auto* box = dynamic_cast<UI_MsgBoxBase*>(screen_->getChildByTag(UI_Help::REWARD_BOX_TAG));
        // No reward box is open, so there is nothing to confirm: level 5 follows at once, which
        // points at the close button.
        if (!box) {
            u.lvl += 1;
            return Outcome::CheckAgain;
        }
        return placeNode(u, box->getOkItem(), -210, -90, 0, Outcome::Return);
    }
    if (u.lvl == 5) return placeNode(u, target_->helpCloseButton(), -210, -90, 0, Outcome::Return);
    return Outcome::NotFound;
}

// ---------------------------------------------------------------- partner hall (trigger 2)

Outcome UI_HelpRules::hall(USER_HELP_INFO& u, int type) {
    std::vector<FIGHT_NPC_INFO>* heroes = target_->helpHeroList();
    // The hall cell of a hero, centred on the hall's scroll view.
    const auto heroCell = [&](FIGHT_NPC_INFO* hero, Outcome found) {
        engine::Node* roster = target_->helpRosterLayer();
        // The roster's cells carry the hero's id as their tag.
        engine::Node* cell = roster ? roster->getChildByTag(hero->id) : nullptr;
        if (!cell) return Outcome::NotFound;
        const engine::Vec2 p = cell->getPosition() + engine::Vec2(0.0f, cell->getBoundingBox().size.height / 2);
        // Centring scrolls the hall, so the hand must use the returned point and not the cell's
        // own x.
        const engine::Vec2 hand = centre(target_->helpHallScrollView(), p);
        u.hand_x = hand.x;
        u.hand_y = hand.y;
        u.bg_x = hand.x - 180;
        // Counted from the cell's position and not from the raised hand, which is why place is not
        // used here.
        u.bg_y = cell->getPositionY() - 70;
        u.bg_dir = 0;
        return found;
    };
    if (type == 2 && u.lvl == 2) {
        FIGHT_NPC_INFO* hero = nullptr;
        if (!heroes || !firstWearable(*heroes, &hero)) return Outcome::NotFound;
        return heroCell(hero, Outcome::Return);
    }
    if (type == 2 && u.lvl == 8) return placeNode(u, target_->helpCloseButton(), -210, -90, 0, Outcome::Return);
    if (type == 3 && u.lvl == 2) {
        engine::Node* gate = target_->helpSummonGate();
        if (!gate) return Outcome::NotFound;
        const engine::Vec2 p = centre(target_->helpHallScrollView(), gate->getPosition());
        // The hand is raised 115 above the gate, and the panel is counted from that raised point:
        // -165 leaves it 50 below the gate's position.
        place(u, p + engine::Vec2(0.0f, 115.0f), -180, -165, 0);
        return Outcome::Return;
    }
    if (type == 3 && u.lvl == 6) return placeNode(u, target_->helpCloseButton(), -180, -150, 0, Outcome::Return);
    if (type == 4 && u.lvl == 2) {
        if (!heroes) return Outcome::NotFound;
        for (FIGHT_NPC_INFO& hero : *heroes) {
            if (hero.owned && Game_Unpack::getFightNPCInfoLvlUPType(&hero) != -1)
                return heroCell(&hero, Outcome::Continue);
        }
        return Outcome::NotFound;
    }
    if (type == 4 && u.lvl == 6) return placeNode(u, target_->helpCloseButton(), -210, -90, 0, Outcome::Return);
    return Outcome::NotFound;
}

// ---------------------------------------------------------------- hero pages (triggers 3 and 4)

Outcome UI_HelpRules::heroPage(USER_HELP_INFO& u, int type) {
    FIGHT_NPC_INFO* hero = target_->helpShownHero();
    if (type == 2 && u.lvl == 3) {
        if (!hero) return Outcome::NotFound;
        for (USER_GOODS_INFO& item : userGoodsList) {
            if (item.state != 0 || !Game_Unpack::checkNPCInfoCanEditZB(hero, &item)) continue;
            // Types 0 and 1 have slots of their own; other types, and an item without goods_info,
            // go to slot 2.
            const int kind = item.goods_info ? item.goods_info->type : 2;
            engine::Rect slot;
            // Only the first free item that fits is considered: if its slot has no rectangle,
            // later items are not tried.
            if (!target_->helpSlotRect(kind == 0 ? 0 : kind == 1 ? 1 : 2, &slot)) return Outcome::NotFound;
            place(u, engine::Vec2(slot.getMidX(), slot.getMidY()), 260, 0, 1);
            return Outcome::Continue;
        }
        return Outcome::NotFound;
    }
    if (type == 2 && u.lvl == 7) return placeNode(u, target_->helpCloseButton(), -210, -90, 0, Outcome::Return);
    if (type == 4 && (u.lvl == 3 || u.lvl == 4)) {
        if (!hero || !hero->owned) return Outcome::NotFound;
        const int t = Game_Unpack::getFightNPCInfoLvlUPType(hero);
        float x = 0, top = 0, spacing = 0;
        if (t == -1 || !target_->helpLevelRows(&x, &top, &spacing)) return Outcome::NotFound;
        // Row t lies t spacings below the first. With top 300, spacing 60 and t 2, the row starts
        // at y 150 and the hand, 30 higher, points at 180.
        const engine::Rect row(x, top - 30 - t * spacing, 136, 52);
        place(u, row.origin + engine::Vec2(45, 30), -200, -88, 0);
        return Outcome::Return;
    }
    if (type == 4 && u.lvl == 5) return placeNode(u, target_->helpCloseButton(), -210, -90, 0, Outcome::Return);
    return Outcome::NotFound;
}

Outcome UI_HelpRules::itemPage(USER_HELP_INFO& u) {
    FIGHT_NPC_INFO* hero = target_->helpShownHero();
    if (u.lvl == 4) {
        std::vector<USER_GOODS_INFO*>* items = target_->helpItemEntries();
        if (!hero || !items) return Outcome::NotFound;
        for (size_t k = 0; k < items->size(); ++k) {
            if (!Game_Unpack::checkNPCInfoCanEditZB(hero, (*items)[k])) continue;
            engine::Vec2 p;
            // The entry index is also the cell index, so the entries and the list must be in the
            // same order.
            if (!reveal(target_->helpItemList(), static_cast<int>(k), &p)) return Outcome::NotFound;
            place(u, p, -260, 0, 0);
            return Outcome::Continue;
        }
        return Outcome::NotFound;
    }
    if (u.lvl == 5) {
        USER_GOODS_INFO* selected = target_->helpSelectedItem();
        // Checked again here because the player may have selected another item than the one
        // pointed at; the equip button is shown only for an item this hero can wear.
        if (!hero || !selected || !Game_Unpack::checkNPCInfoCanEditZB(hero, selected)) return Outcome::NotFound;
        return placeNode(u, target_->helpEquipButton(), 260, 0, 1, Outcome::Return);
    }
    if (u.lvl == 6) return placeNode(u, target_->helpCloseButton(), -210, -90, 0, Outcome::Return);
    return Outcome::NotFound;
}

// ---------------------------------------------------------------- summon screen (trigger 13)

Outcome UI_HelpRules::summon(USER_HELP_INFO& u) {
    if (u.lvl == 3) {
        engine::Rect area;
        if (!target_->helpSummonArea(&area)) return Outcome::NotFound;
        place(u, engine::Vec2(area.getMidX(), area.getMidY() + 40), -180, -170, 0);
        return Outcome::Return;
    }
    if (u.lvl == 4) {
        // Counted from a newly unpacked list, not from the screen's own.
        int owned = 0;
        for (const FIGHT_NPC_INFO& hero : Game_Unpack::unpackFightNPCInfoList(1, 0))
            if (hero.owned) ++owned;
        if (owned < 3 && Game_Unpack::getGold() >= randomUnlockGold) {
            engine::Node* button = target_->helpRandomSummonButton();
            if (!button) return Outcome::NotFound;
            // The level is set back to 3 while u.help stays the step of level 4, which is the one
            // shown. When it ends, helpToNext makes the level 4 again, so this test repeats until
            // three heroes are owned or the gold falls short.
            u.lvl -= 1;
            place(u, button->getPosition(), 280, -70, 1);
            return Outcome::Return;
        }
        // Jumps from 4 to 6, past the back button step of level 5; level 6 of this type is
        // answered in hall.
        u.lvl += 2;
        return Outcome::CheckAgain;
    }
    if (u.lvl == 5) return placeNode(u, target_->helpBackButton(), -280, -70, 1, Outcome::Return);
    return Outcome::NotFound;
}

// ---------------------------------------------------------------- pre-battle pick (trigger 7)

int UI_HelpRules::heroesOnField() {
    int n = 0;
    for (const Unit& unit : target_->helpOwnUnits())
        if (unit.kind == 1) ++n;
    return n;
}

bool UI_HelpRules::unplacedHeroCell(engine::Vec2* onScreen) {
    std::vector<FIGHT_NPC_INFO>* offered = target_->helpPickList();
    if (!offered) return false;
    const std::vector<Unit> units = target_->helpOwnUnits();
    for (size_t k = 0; k < offered->size(); ++k) {
        bool placed = false;
        // A hero counts as placed when some own unit has his id as its typeId.
        for (const Unit& unit : units) placed = placed || unit.typeId == (*offered)[k].id;
        if (placed) continue;
        // Only the first unplaced hero is tried; if his cell cannot be shown, the answer is false.
        return reveal(target_->helpPickTV(), static_cast<int>(k), onScreen);
    }
    return false;
}

void UI_HelpRules::hideShown(USER_HELP_INFO& u) {
    UI_Help* layer = target_->helpLayer();
    // Hides only this record's step; a step of another tutorial stays on screen.
    if (layer && layer->getIsShowing() && layer->getShowInfo() == &u) layer->hiddenHelp();
}

Outcome UI_HelpRules::pick(USER_HELP_INFO& u, int type) {
    const int n = heroesOnField();
    engine::Vec2 p;
    if (type == 10) {
        if (n == 0) {
            if (!unplacedHeroCell(&p)) return Outcome::NotFound;
            place(u, p, -250, -90, 0);
            return Outcome::Return;
        }
        // A hero already stands on the field, so the step's goal is met: it is taken down and the
        // record advanced. NotFound lets the walk go on, and the new level is looked at in a later
        // check.
        hideShown(u);
        UI_Help::helpToNext(&u);
        return Outcome::NotFound;
    }
    if (type == 11) {
        if (n < maxFightNum && n < target_->helpOwnedHeroCount()) {
            // showHelp ignores calls while a step is shown, so the old one goes first and the hand
            // can move to the next unplaced hero.
            hideShown(u);
            if (!unplacedHeroCell(&p)) return Outcome::NotFound;
            place(u, p, -250, -90, 0);
            return Outcome::Return;
        }
        UI_Help* layer = target_->helpLayer();
        const bool shown = layer && layer->getIsShowing() && layer->getShowInfo() == &u;
        // There is room, but no owned hero is left to place, for example 3 placed of 3 owned with
        // a limit of 5. The record advances only if its step is on screen; otherwise it waits at
        // this level.
        if (n < maxFightNum) {
            if (shown) {
                layer->hiddenHelp();
                UI_Help::helpToNext(&u);
            }
            return Outcome::NotFound;
        }
        // The field is full, so the record advances whether or not its step was shown.
        hideShown(u);
        UI_Help::helpToNext(&u);
        return Outcome::NotFound;
    }
    if (type == 14 && n >= 1) return placeNode(u, target_->helpStartButton(), -260, 90, 0, Outcome::Return);
    return Outcome::NotFound;
}

// ---------------------------------------------------------------- battle (triggers 8 to 16)

Outcome UI_HelpRules::battle(USER_HELP_INFO& u, int type) {
    // The battle's units, asked of it once and only by a step that looks
    // at them (a check runs for every enemy in every frame).
    std::vector<Unit> ownUnits, enemyUnits;
    // The flags, and not empty vectors, record that the question was asked, so a battle without
    // units is not asked again. Each vector is filled once, which keeps the unit pointers returned
    // by the helpers below valid until battle returns.
    bool ownAsked = false, enemiesAsked = false;
    const auto own = [&]() -> const std::vector<Unit>& {
        if (!ownAsked) ownUnits = target_->helpOwnUnits();
        ownAsked = true;
        return ownUnits;
    };
    const auto enemies = [&]() -> const std::vector<Unit>& {
        // Enemies are fetched for triggers 14 and 16 only; under other triggers this list is
        // empty.
        if (!enemiesAsked && (trigger_ == 14 || trigger_ == 16)) enemyUnits = target_->helpEnemyUnits();
        enemiesAsked = true;
        return enemyUnits;
    };
    // The first active hero of that role.
    const auto heroOfRole = [&own](int rtype) -> const Unit* {
        for (const Unit& unit : own())
            if (isActiveHero(unit) && unit.rtype == rtype) return &unit;
        return nullptr;
    };
    // The first active hero of role 0 with an enemy (of that type, or any when
    // type is 0) less than 350 to his right, and that enemy.
    const auto frontHeroNear = [&](int enemyType, const Unit** enemy) -> const Unit* {
        for (const Unit& hero : own()) {
            if (!isActiveHero(hero) || hero.rtype != 0) continue;
            for (const Unit& e : enemies()) {
                if (enemyType && e.typeId != enemyType) continue;
                // Compares x only, with no lower limit: for a hero at 500, an enemy at 849 passes,
                // one at 850 does not, and one to his left passes too.
                if (e.position.x - hero.position.x < kNearEnemy) {
                    if (enemy) *enemy = &e;
                    return &hero;
                }
            }
        }
        return nullptr;
    };
    // The step turns into the type-12 step of trigger 9 for the rest of the process.
    const auto becomeOrder = [&u]() {
        // Changes the step data itself, not the record. checkHelp compares ptype with the trigger,
        // so from now on the step is found under trigger 9 and no longer under 14 or 16.
        u.help->type = 12;
        u.help->ptype = 9;
    };
    if (trigger_ == 8 && type == 13) {
        for (const UI_HelpTarget::SkillButton& button : target_->helpSkillButtons()) {
            // Takes the first button that has a unit and whose skill can be fired; the panel goes
            // straight above the portrait.
            if (!button.hasUnit || !button.canFireSkill) continue;
            place(u, button.portrait, 0, 122, 0);
            return Outcome::Continue;
        }
        return Outcome::NotFound;
    }
    if (trigger_ == 9 && type == 12) {
        for (const Unit& unit : own()) {
            if (!isActiveHero(unit)) continue;
            place(u, bodyPoint(unit), 260, -150, 1);
            return Outcome::Continue;
        }
        return Outcome::NotFound;
    }
    if (trigger_ == 14 && type == 15 && u.lvl == 1) {
        const Unit* hero = heroOfRole(1);
        if (!hero) return Outcome::NotFound;
        place(u, bodyPoint(*hero), 260, -150, 1);
        return Outcome::Continue;
    }
    if (trigger_ == 14 && type == 15 && u.lvl == 2) {
        const Unit* hero = frontHeroNear(0, nullptr);
        if (!hero) return Outcome::NotFound;
        place(u, bodyPoint(*hero), 260, -150, 1);
        // After one placement by this rule, the step is handled by the trigger 9 rule above, which
        // accepts any active hero.
        becomeOrder();
        return Outcome::Continue;
    }
    if (trigger_ == 10 && type == 16) {
        const std::map<int, UI_HelpTarget::Cave> caves = target_->helpCaves();
        const UI_HelpTarget::Cave* cave = nullptr;
        // Cave 1 is preferred while it has hp left; otherwise the map's order gives the cave with
        // the lowest key that still has some.
        auto first = caves.find(1);
        if (first != caves.end() && first->second.hp >= 1) cave = &first->second;
        for (auto it = caves.begin(); !cave && it != caves.end(); ++it)
            if (it->second.hp > 0) cave = &it->second;
        if (!cave) return Outcome::NotFound;
        // The hand points at the right edge of the battle area, at the height of the middle of the
        // cave's touch area.
        place(u, engine::Vec2(target_->helpBattleRect().getMaxX(), cave->touchRect.getMidY()), -295, -122, 0);
        return Outcome::Return;
    }
    if (trigger_ == 11 && type == 17) {
        for (const Unit& unit : own()) {
            if (!unit.active || unit.kind != 3) continue;
            place(u, bodyPoint(unit), -295, -122, 0);
            return Outcome::Continue;
        }
        return Outcome::NotFound;
    }
    if (trigger_ == 12 && type == 18) {
        const std::vector<engine::Vec2> goods = target_->helpGoodsPoints();
        if (goods.empty()) return Outcome::NotFound;
        placeSide(u, headPoint(goods.front()), -122);
        return Outcome::Continue;
    }
    if (trigger_ == 15 && type == 19) {
        const Unit* hero = heroOfRole(2);
        if (!hero) return Outcome::NotFound;
        placeSide(u, headPoint(hero->position), -122);
        // Placed once on the hero of role 2, the step becomes type 18 under trigger 12, so later
        // checks point it at goods instead.
        u.help->type = 18;
        u.help->ptype = 12;
        return Outcome::Continue;
    }
    if (trigger_ == 16 && type == 20) {
        const Unit* enemy = nullptr;
        const Unit* hero = frontHeroNear(kGiantType, &enemy);
        if (!hero || !enemy) return Outcome::NotFound;
        const engine::Vec2 head = headPoint(hero->position);
        placeSide(u, head, -122);
        // Replaces the height set by placeSide: a fixed 180 for a hero in the lower half of the
        // window, otherwise 30 above the head point.
        u.bg_y = hero->position.y <= win_.height / 2 ? 180.0f : head.y + 30;
        const float dy = enemy->position.y - hero->position.y;
        const float dx = enemy->position.x - hero->position.x;
        // The sign is turned, so an enemy up and to the right gives a negative angle: dx 100 and
        // dy 100 make -45 degrees. showHelp sets the hand's rotation to 0 and does not read
        // hand_rot, so the value has to be applied after it.
        u.hand_rot = -std::atan2(dy, dx) * kRadToDeg;
        becomeOrder();
        return Outcome::Continue;
    }
    return Outcome::NotFound;
}
