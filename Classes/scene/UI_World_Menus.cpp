// The world hub's top bar, menus, drawer, gates, floating hints and red dots.
#include "scene/UI_World.h"

#include <cstdio>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTint.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "data/LoginBonusRules.h"
#include "data/TeamDescription.h"
#include "net/CurlHttp.h"
#include "net/NetActTable.h"
#include "scene/SceneIds.h"
#include "scene/Scene_World.h"
#include "scene/ScenePictures.h"
#include "scene/UI_Loading.h"
#include "tool/Countdown_Label.h"
#include "tool/Tool.h"
#include "tool/UI_Help.h"
#include "tool/UI_Show_Help.h"

namespace {

constexpr float kBarGap = 40.0f;
constexpr float kLabelSize = 25.0f;
const engine::Color3B kHintColour(114, 255, 255);
constexpr int kMaxHintCounter = 99;
// Seconds the merchant's countdown is made with before the first visit sets it.
constexpr int kMerchantCountdownStart = 600;

const char* kTouchSound = "a_TouchButton";
const char* kSlideSound = "a_UiTC";
const char* kLockSound = "a_Lock";

// Serves two ends: the centre of a node in its own coordinates, for placing children, and the
// position that puts a centred node's lower left corner at the origin.
engine::Vec2 halfSize(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return engine::Vec2(s.width / 2, s.height / 2);
}

} // namespace

// ---------------------------------------------------------------- helpers

engine::MenuItemSprite* UI_World::addEntry(engine::Menu* menu, const std::string& picture,
                                           const std::string& pressed, void (UI_World::*tap)(engine::Ref*),
                                           const std::string& name) {
    // The button keeps a plain pointer to the hub. That holds because its menu hangs below the
    // hub, so the button is not tapped after the hub is gone.
    engine::MenuItemSprite* item =
        ScenePictures::button(picture, pressed, [this, tap](engine::Ref* sender) { (this->*tap)(sender); });
    // The key must be unique. A second button under the same key would replace the first in
    // entries, and showEntry and getEntry could no longer reach the first one, though it would
    // stay in the menu.
    const std::string key = name.empty() ? picture : name;
    item->setName(key);
    menu->addChild(item);
    entries[key] = item;
    return item;
}

// The icon is a child of the hub, not of its button, so that it can lie above the menus. The two
// maps filled here let showEntry hide both together and let the row code keep the offset. Place
// the entry before calling this, since its position is copied once.
engine::Armature* UI_World::addIcon(const std::string& entry, const std::string& animation,
                                    const engine::Vec2& offset, float scale) {
    entryIcons[entry] = animation;
    iconOffsets[animation] = offset;
    engine::Armature* icon = engine::Armature::create(Tool::getResNameWithLanguage(animation));
    // The links are already stored when the animation cannot be made. getIcon then finds nothing,
    // and showEntry and playIcon skip the icon while the button works on.
    if (!icon) return nullptr;
    icon->setName(animation);
    icon->setScale(scale);
    if (engine::Node* item = getEntry(entry)) icon->setPosition(item->getPosition() + offset);
    addChild(icon, kIconZ);
    icons[animation] = icon;
    return icon;
}

engine::Node* UI_World::getEntry(const std::string& name) const {
    auto it = entries.find(name);
    return it == entries.end() ? nullptr : it->second;
}

// The key is the animation's base name, such as "TB_YJ", neither the entry's name nor the name
// with the language added.
engine::Armature* UI_World::getIcon(const std::string& name) const {
    auto it = icons.find(name);
    return it == icons.end() ? nullptr : it->second;
}

// Hiding goes with disabling, so that a hidden button takes no taps from another one at the same
// place, as with the two mode buttons. Unknown names and entries without an icon are passed over.
void UI_World::showEntry(const std::string& name, bool shown) {
    auto it = entries.find(name);
    if (it != entries.end()) {
        it->second->setVisible(shown);
        it->second->setEnabled(shown);
    }
    auto icon = entryIcons.find(name);
    if (icon != entryIcons.end()) {
        if (engine::Armature* arm = getIcon(icon->second)) arm->setVisible(shown);
    }
}

void UI_World::playIcon(const std::string& name, int index) {
    if (engine::Armature* icon = getIcon(name)) icon->getAnimation()->playWithIndex(index);
}

void UI_World::playIcon(const std::string& name, const std::string& movement) {
    if (engine::Armature* icon = getIcon(name)) icon->getAnimation()->play(movement);
}

bool UI_World::getRedDot(int which) const {
    switch (which) {
    case 0: return isHBTs;
    case 1: return isACHTs;
    case 2: return isYJTs;
    case 3: return isFXTs;
    case 4: return isLBTs;
    default: return false;
    }
}

// These lookups give null until the button has been built, so the tutorial has to expect that.
engine::Node* UI_World::helpMenuOpenButton() { return getEntry("menu_tccd_tc"); }
engine::Node* UI_World::helpAchMenuItem() { return getEntry("menu_ach"); }
// The achievements entry lies inside the drawer, so the tutorial also gets the clipping node that
// bounds what is visible of it.
engine::Node* UI_World::helpAchMenuClip() { return clipNode; }
engine::Node* UI_World::helpHallEntrance() { return getEntry("menu_huoban_t"); }

// ---------------------------------------------------------------- top bar

void UI_World::buildTopBar() {
    struct Slot {
        const char* bg;
        const char* icon;
        int labelTag;
        const char* plus;
        void (UI_World::*tap)(engine::Ref*);
    };
    // The order is the order on the screen, from right to left. The stars come last and have no
    // "+", and their background is kept in starBg because the mode buttons are placed from its
    // left edge.
    const Slot slots[] = {
        {"tb_money_bg.png", "tb_money", kLabelMoneyTag, "menu_pay_money", &UI_World::menuToMoneyPay},
        {"tb_gold_bg.png", "tb_gold", kLabelGoldTag, "menu_pay_gold", &UI_World::menuToGoldPay},
        {"tb_tlz_bg.png", "tb_tlz", kLabelTLZTag, "menu_pay_tlz", &UI_World::menuToTLZMsg},
        {"tb_star_bg.png", "tb_star", kLabelStarTag, nullptr, nullptr},
    };
    float x = 0.0f;
    float previousHalf = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const Slot& slot = slots[i];
        engine::Sprite* bg = ScenePictures::frame(slot.bg);
        const float half = bg->getContentSize().width / 2;
        // Each background is placed by its centre with 40 between edges. On a screen 1136 wide
        // with backgrounds 160 wide, the first centre is 1136 - 80 - 10 = 1046 and the second 1046
        // - 80 - 80 - 40 = 846.
        x = i == 0 ? winSize.width - half - 10 : x - previousHalf - half - kBarGap;
        previousHalf = half;
        bg->setPosition(x, topY);
        addChild(bg, 2);
        engine::Sprite* icon = ScenePictures::frame(std::string(slot.icon) + ".png");
        icon->setPosition(x - half, topY);
        // The icons take tags 0 to 3 and the labels 8 to 11, so they do not clash when the loop
        // looks a label up by its tag.
        addChild(icon, 3, i);
        if (slot.plus) {
            // The three "+" share one picture, so each needs its own name as a key.
            engine::MenuItemSprite* plus = addEntry(topMenu, "menu_pay", "menu_pay_t", slot.tap, slot.plus);
            plus->setPosition(x + half - 18, topY);
        }
        std::string text;
        char number[48];
        // The first text uses the show values, which the loop then rolls on from. They must be set
        // before the bar is built, and so must isHard, which chooses the mode whose stars are
        // counted.
        if (slot.labelTag == kLabelMoneyTag) std::snprintf(number, sizeof(number), "%i", showMoney);
        if (slot.labelTag == kLabelGoldTag) std::snprintf(number, sizeof(number), "%i", showGold);
        if (slot.labelTag == kLabelTLZTag) std::snprintf(number, sizeof(number), "%i/%i", showTLZ, userSetting.m_tlz);
        if (slot.labelTag == kLabelStarTag)
            std::snprintf(number, sizeof(number), "%i/%i", Game_Unpack::getUserStar(isHard), Game_Unpack::getMapStar());
        engine::Label* label = Tool::getTxtLable(number, kLabelSize, engine::Color3B::WHITE,
                                                 engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
        label->setPosition(x + (slot.labelTag == kLabelStarTag ? 7 : -3), topY - 2);
        addChild(label, 4, slot.labelTag);
        if (i == 3) starBg = bg;
    }
}

// ---------------------------------------------------------------- fixed entries

void UI_World::buildMenus() {
    // The order matters: the mode buttons need the star background from buildTopBar, and the
    // promotion takes its place from the recharge entry that buildRightEntries makes.
    buildModeButtons();
    buildCornerEntries();
    buildRightEntries();
    buildPromotionEntry();
}

void UI_World::buildModeButtons() {
    // The button shows the mode being played and its tap leads to the other one. So w_menu_ptms is
    // visible while isHard is false and calls the handler that switches to hard, and w_menu_knms
    // does the reverse.
    engine::MenuItemSprite* normal =
        addEntry(topMenu, "w_menu_ptms", "w_menu_ptms_t", &UI_World::menuCallBack_To_KNMS);
    engine::MenuItemSprite* hard = addEntry(topMenu, "w_menu_knms", "w_menu_knms_t", &UI_World::menuCallBack_To_PTMS);
    const float starLeft = starBg->getPositionX() - starBg->getContentSize().width / 2;
    // Both buttons stand at the same place beside the stars, and the two showEntry calls below
    // leave just one of them visible and active.
    for (engine::MenuItemSprite* item : {normal, hard})
        item->setPosition(starLeft - item->getContentSize().width / 2 - 32, topY);
    showEntry("w_menu_ptms", !isHard);
    showEntry("w_menu_knms", isHard);

    engine::MenuItemSprite* back = addEntry(topMenu, "menu_back", "menu_back_t", &UI_World::menuCallBack_To_Logo);
    back->setPosition(back->getContentSize().width / 2 + 5, topY);
}

void UI_World::buildCornerEntries() {
    engine::MenuItemSprite* hall =
        addEntry(topMenu, "menu_huoban_t", "menu_huoban_t", &UI_World::menuCallBack_To_HB);
    hall->setPosition(halfSize(hall) + engine::Vec2(2, 5));
    addIcon("menu_huoban_t", "TB_RW", engine::Vec2(), 1.0f);
    // Movement 1 is the one with the notice and 0 the quiet one. The flags must be computed before
    // the entries are built, or the icon starts in the wrong state.
    playIcon("TB_RW", isHBTs ? 1 : 0);

    engine::MenuItemSprite* festival =
        addEntry(topMenu, "lib_menu_fhj_bg", "lib_menu_fhj_bg", &UI_World::menuCallBack_To_HuoDong);
    // Measured from the hall's size, not the festival's own, which puts its centre 118 to the
    // right of the hall's.
    festival->setPosition(halfSize(hall) + engine::Vec2(120, 5));
    addIcon("lib_menu_fhj_bg", "TB_Event", engine::Vec2(), 1.0f);
    playIcon("TB_Event", 0);
    // Hidden until updateFestivalEntry finds the egg or the lottery event switched on.
    showEntry("lib_menu_fhj_bg", false);

    buildMerchantEntry(hall->getPosition());
}

void UI_World::buildMerchantEntry(const engine::Vec2& hallPosition) {
    // The picture is the festival's, so the entry needs its own name. Without it, this button
    // would take over the festival's key in entries.
    engine::MenuItemSprite* merchant = addEntry(topMenu, "lib_menu_fhj_bg", "lib_menu_fhj_bg",
                                                &UI_World::menuCallBack_To_SMShop, "lib_menu_fhj_bg_sr");
    merchant->setPosition(hallPosition + engine::Vec2(0, 120));
    if (engine::Armature* icon = addIcon("lib_menu_fhj_bg_sr", "Sr", engine::Vec2(0, -20), 1.0f)) {
        icon->getAnimation()->playWithIndex(0);
        // Hidden until the first visit: setSMShopVisible only plays the
        // arrival for an icon that is hidden.
        icon->setVisible(false);
    }
    smShopTime = Countdown_Label::create(kMerchantCountdownStart);
    if (smShopTime) {
        if (smShopTime->getLabel()) smShopTime->getLabel()->setColor(engine::Color3B::BLACK);
        smShopTime->setPosition(merchant->getPosition() + engine::Vec2(59, -17));
        addChild(smShopTime, kIconZ);
    }
    // Comes last, when the button, its icon and the countdown are all in place to be hidden
    // together.
    setSMShopVisible(false);
}

void UI_World::buildRightEntries() {
    // Opening and closing the drawer are two buttons in the same corner. initClipMenu and the
    // slide callbacks see to it that one of them shows at a time.
    engine::MenuItemSprite* open =
        addEntry(topMenu, "menu_tccd_tc", "menu_tccd_tc_t", &UI_World::menuCallBack_To_TCMenu);
    engine::MenuItemSprite* close =
        addEntry(topMenu, "menu_tccd_sh", "menu_tccd_sh_t", &UI_World::menuCallBack_To_SHMenu);
    for (engine::MenuItemSprite* item : {open, close})
        item->setPosition(winSize.width - 2 - item->getContentSize().width / 2, item->getContentSize().height / 2);

    fdSpacing = kRowSpacing;
    engine::MenuItemSprite* bonus = addEntry(topMenu, "menu_lb_t", "menu_lb_t", &UI_World::menuCallBack_To_LB);
    // The row runs left from the login bonus in steps of fdSpacing: with the bonus at x = 1080,
    // the mail stands at 985 and the recharge at 890.
    bonus->setPosition(winSize.width - 5 - bonus->getContentSize().width / 2,
                       topY - 25 - bonus->getContentSize().height / 2);
    addIcon("menu_lb_t", "TB_DL", engine::Vec2(), 1.0f);
    playIcon("TB_DL", isLBTs ? 1 : 0);

    engine::MenuItemSprite* mail = addEntry(topMenu, "menu_yj_t", "menu_yj_t", &UI_World::menuCallBack_To_YJ);
    mail->setPosition(bonus->getPosition() - engine::Vec2(fdSpacing, 0));
    addIcon("menu_yj_t", "TB_YJ", engine::Vec2(), 1.0f);
    playIcon("TB_YJ", isYJTs ? 1 : 0);

    engine::MenuItemSprite* recharge = addEntry(topMenu, "menu_cz_t", "menu_cz_t", &UI_World::menuToGoldPay);
    recharge->setPosition(mail->getPosition() - engine::Vec2(fdSpacing, 0));
    addIcon("menu_cz_t", "TB_PAYW", engine::Vec2(), 1.0f);
    playIcon("TB_PAYW", 0);
}

void UI_World::buildPromotionEntry() {
    engine::Node* recharge = getEntry("menu_cz_t");
    engine::MenuItemSprite* promotion = addEntry(topMenu, "menu_cx_t", "menu_cx_t", &UI_World::menuToCXPay);
    // The promotion stands exactly on the recharge entry, so the two are meant to take turns at
    // this place.
    promotion->setPosition(recharge->getPosition());
    if (engine::Armature* icon = addIcon("menu_cx_t", "W_CuXiao", engine::Vec2(), 1.0f)) {
        // The end of one movement is the cue for the next step of the promotion's show, so
        // cxArmCheck gets every movement event of this icon.
        icon->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { cxArmCheck(a, e, m); });
    }
    const engine::Vec2 timePlace = promotion->getPosition() + engine::Vec2(0, -40);
    cxTimeLabel = Tool::getTxtLable("00:00:00", 16, engine::Color3B(255, 255, 125), engine::TextHAlignment::CENTER,
                                    engine::TextVAlignment::CENTER);
    cxTimeLabel->setPosition(timePlace);
    // Label, background and icon have depths 4302, 4301 and 4300. This keeps the time readable
    // although the label is added before its background.
    addChild(cxTimeLabel, kCXLabelZ);
    cxTimeBg = ScenePictures::frame("w_cx_time_bg.png");
    cxTimeBg->setPosition(timePlace);
    addChild(cxTimeBg, kCXBgZ);
}

// ---------------------------------------------------------------- the drawer

void UI_World::initClipMenu() {
    // Needs the open button in place, so buildRightEntries has to run first: the drawer's window
    // is measured from it.
    engine::Node* open = getEntry("menu_tccd_tc");
    const float openH = open->getContentSize().height;
    // The stencil is never seen itself. Its area of 722 by 88 is the window through which the
    // sliding layer shows.
    engine::LayerColor* stencil =
        engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), kDrawerWidth, kDrawerHeight);
    clipNode = engine::ClippingNode::create(stencil);
    clipNode->setContentSize(engine::Size(kDrawerWidth, kDrawerHeight));
    clipNode->setAnchorPoint(engine::Vec2(0, 0));
    // The window ends at the centre of the open button and reaches 722 to the left. The button's
    // lower edge lies at 0, so the window starts 16 above the bottom of the screen.
    clipNode->setPosition(open->getPositionX() - kDrawerWidth, open->getPositionY() - openH / 2 + 16);
    addChild(clipNode, kDrawerZ);

    clipLayer = engine::Layer::create();
    clipNode->addChild(clipLayer);
    engine::Sprite* bg = ScenePictures::frame("w_tccd_bg.png");
    const engine::Vec2 bgHalf = halfSize(bg);
    // With language type 1 two entries are left out below, so the background and all that is
    // placed from it start 200 further right.
    bg->setPosition(bgHalf.x + (languageType == 1 ? 200 : 0), bgHalf.y);
    clipLayer->addChild(bg);
    clipBgWidth = bg->getContentSize().width;
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    clipLayer->addChild(menu, kMenuZ);
    clipMenu = menu;

    const float left = bg->getPositionX() - bgHalf.x;
    const float bottom = bg->getPositionY() - bgHalf.y - 2;
    const auto place = [bottom](engine::MenuItemSprite* item, float x) {
        item->setPosition(x, bottom + item->getContentSize().height / 2);
    };
    // x runs from left to right. With buttons 90 wide and a spacing of 95, the first two have
    // their centres at 45 and 140. x then moves to the right edge at 185, the endless mode stands
    // at 230, and the rest follow at 325, 420, 515 and 610.
    float x = left;
    if (languageType != 1) {
        engine::MenuItemSprite* merchantHelp =
            addEntry(menu, "menu_shangren", "menu_shangren_t", &UI_World::menuCallBack_To_SHANGREN);
        place(merchantHelp, x + merchantHelp->getContentSize().width / 2);
        x += merchantHelp->getContentSize().width / 2;
        engine::MenuItemSprite* secondHelp = addEntry(menu, "menu_ttt", "menu_ttt_t", &UI_World::menuCallBack_To_TTT);
        place(secondHelp, x + fdSpacing);
        // Half a width is added so that x is an edge again, as it is at the start. The endless
        // entry can then be placed the same way with or without the two help entries.
        x += fdSpacing + secondHelp->getContentSize().width / 2;
    }
    engine::MenuItemSprite* endless = addEntry(menu, "menu_wujin", "menu_wujin_t", &UI_World::menuCallBack_To_WUJIN);
    place(endless, x + endless->getContentSize().width / 2);
    x += endless->getContentSize().width / 2;
    const std::pair<const char*, void (UI_World::*)(engine::Ref*)> rest[] = {
        {"menu_pvp", &UI_World::menuCallBack_To_PVP},
        {"menu_shj", &UI_World::menuCallBack_To_SHJ},
        {"menu_ach", &UI_World::menuCallBack_To_ACH},
        {"menu_dz", &UI_World::menuCallBack_To_DZ},
    };
    for (const auto& entry : rest) {
        engine::MenuItemSprite* item = addEntry(menu, entry.first, std::string(entry.first) + "_t", entry.second);
        place(item, x + fdSpacing);
        x += fdSpacing;
    }

    // The drawer comes back the way it was left. Closed means the layer is moved right by the
    // background's width, the same place menuCallBack_To_SHMenu slides it to.
    if (userSetting.menu_open != 0) {
        showEntry("menu_tccd_tc", false);
    } else {
        showEntry("menu_tccd_sh", false);
        clipLayer->setPositionX(clipBgWidth);
    }
    // Outside the clip the entries may still lie on the screen: they take
    // taps only while the drawer is open or opening.
    menu->setEnabled(userSetting.menu_open != 0);
    // Must follow the building of the entries, since the dots hang on them or on the open button.
    updateTCMenuRedTS();
}

void UI_World::menuCallBack_To_TCMenu(engine::Ref*) {
    // One flag guards both directions. A second tap within the 0.12 s would otherwise start
    // another move against the first, and both callbacks would run.
    if (isSliding) return;
    isSliding = true;
    Tool::playSoundEffect(kSlideSound);
    clipMenu->setEnabled(true);
    clipLayer->runAction(engine::Sequence::createWithTwoActions(
        engine::MoveTo::create(kDrawerSlide, engine::Vec2(0, 0)),
        engine::CallFuncN::create([this](engine::Node* node) { menuTCCallback(node); })));
}

void UI_World::menuTCCallback(engine::Node*) {
    isSliding = false;
    showEntry("menu_tccd_tc", false);
    showEntry("menu_tccd_sh", true);
    // Set before the dots are updated, because updateTCMenuRedTS decides by it where they go.
    userSetting.menu_open = 1;
    if (engine::Node* open = getEntry("menu_tccd_tc")) open->removeChildByTag(kRedDotTag, true);
    updateTCMenuRedTS();
    // A step placed while the drawer slid points at where it was: place it anew.
    if (helpUI && helpUI->getIsShowing()) helpUI->hiddenHelp();
    checkHelp();
}

void UI_World::menuCallBack_To_SHMenu(engine::Ref*) {
    if (isSliding) return;
    isSliding = true;
    Tool::playSoundEffect(kSlideSound);
    // Taps are cut off when the closing starts, not when it ends, so that an entry on its way out
    // cannot be hit.
    clipMenu->setEnabled(false);
    clipLayer->runAction(engine::Sequence::createWithTwoActions(
        engine::MoveTo::create(kDrawerSlide, engine::Vec2(clipBgWidth, 0)),
        engine::CallFuncN::create([this](engine::Node* node) { menuSHCallback(node); })));
}

void UI_World::menuSHCallback(engine::Node*) {
    isSliding = false;
    showEntry("menu_tccd_tc", true);
    showEntry("menu_tccd_sh", false);
    userSetting.menu_open = 0;
    // With menu_open at 0 the notices are gathered into one dot on the open button. The dots on
    // the entries stay as they are and are put right at the next opening.
    updateTCMenuRedTS();
}

// ---------------------------------------------------------------- red dots

void UI_World::addMenuRedTS(engine::Node* node, const engine::Vec2& position) {
    // Adds a dot without looking for an earlier one, so repeated calls would pile them up.
    // updateRedDot makes that check first.
    if (!node) return;
    engine::Sprite* dot = ScenePictures::frame("tb_can_ts.png");
    dot->setPosition(position);
    node->addChild(dot, 1, kRedDotTag);
}

// Brings the dot in line with the flag and does nothing when it already is, so it can be called as
// often as needed.
void UI_World::updateRedDot(engine::Node* entry, bool on, const engine::Vec2& position) {
    if (!entry) return;
    const bool has = entry->getChildByTag(kRedDotTag) != nullptr;
    if (on && !has) addMenuRedTS(entry, position);
    if (!on && has) entry->removeChildByTag(kRedDotTag, true);
}

// Open, each of the three entries carries its own dot. Closed, the open button carries one dot if
// at least one of them has a notice. A locked mode gives no notice, whatever its remaining number
// is.
void UI_World::updateTCMenuRedTS() {
    const bool ach = isACHTs;
    const bool pvp = isPVPUnlock && pvpSetting.num > 0;
    const bool endless = isWJUnlock && userWuJinInfo.num > 0;
    engine::Node* open = getEntry("menu_tccd_tc");
    if (userSetting.menu_open != 0) {
        if (open) open->removeChildByTag(kRedDotTag, true);
        const std::pair<const char*, bool> dots[] = {{"menu_ach", ach}, {"menu_pvp", pvp}, {"menu_wujin", endless}};
        for (const auto& dot : dots) {
            engine::Node* entry = getEntry(dot.first);
            if (entry) updateRedDot(entry, dot.second, halfSize(entry) + engine::Vec2(26, 16));
        }
        return;
    }
    if (open) updateRedDot(open, ach || pvp || endless, halfSize(open) + engine::Vec2(26, 26));
}

bool UI_World::checkHBMenuItemTs() {
    int owned = 0;
    const int money = Game_Unpack::getMoney();
    const int gold = Game_Unpack::getGold();
    // One affordable hero is enough. A price of kind 2 is compared with coins and one of kind 3
    // with premium currency; other kinds never raise the hint.
    for (const FIGHT_NPC_INFO& hero : npcList) {
        if (hero.owned) {
            ++owned;
            continue;
        }
        const NPC_INFO* type = hero.npc;
        if (!type) continue;
        if (type->un_t == 2 && money >= type->un_d) return true;
        if (type->un_t == 3 && gold >= type->un_d) return true;
    }
    // Reached only after the whole list was walked, so the count is complete. With two heroes
    // owned and exactly randomUnlockGold the hint shows; with a third hero it does not.
    return owned <= 2 && gold >= randomUnlockGold;
}

bool UI_World::checkACHMenuItemTs() {
    int type = -1;
    for (USER_ACH_INFO& entry : userAchInfoList) {
        // Only the first open entry of each type is tested, which relies on entries of one type
        // standing together. With states 1, 0, 0 in a type, the first is skipped for its state,
        // the second is checked, and the third is skipped because its type was just handled.
        if (!entry.ach || entry.ach->type == type || entry.state != 0) continue;
        type = entry.ach->type;
        if (Game_Unpack::checkUserAch(&entry, Game_Unpack::getUserAchNum(&entry))) return true;
    }
    return false;
}

// The login-bonus screen's own count of free shots decides, so the hint
// never promises a shot the screen charges for.
bool UI_World::checkLBMenuItemTs() { return LoginBonusRules::showsHint(); }

bool UI_World::checkYJMenuItemTs() {
    for (const auto& mail : userYJInfoMap)
        if (mail.second.state == 0) return true;
    return false;
}

bool UI_World::checkFXMenuItemTs() {
    for (const GAME_FX_INFO& reward : gameFenXiangList) {
        // A reward whose bit is set is passed over: fx_state 5 has bits 0 and 2 set, so the ids 0
        // and 2 are skipped and id 1 is compared. The range check keeps the shift within a 32-bit
        // int, and an id outside it is compared without a bit.
        if (reward.id >= 0 && reward.id < 31 && (userSetting.fx_state & (1 << reward.id)) != 0) continue;
        if (userSetting.fx_num >= reward.num) return true;
    }
    return false;
}

void UI_World::yjCloseUICallBack(void*) {
    const bool on = checkYJMenuItemTs();
    // Leaving early when nothing changed keeps the running animation from starting again each time
    // the mail window closes.
    if (on == isYJTs) return;
    isYJTs = on;
    playIcon("TB_YJ", on ? 1 : 0);
}

void UI_World::fxCloseUICallBack(void*) {
    const bool on = checkFXMenuItemTs();
    if (on == isFXTs) return;
    isFXTs = on;
    // This icon's movements are chosen by name, "e" with a reward waiting and "b" without, where
    // the mail icon uses an index.
    playIcon("W_FenXiang", on ? "e" : "b");
}

// ---------------------------------------------------------------- floating hints

void UI_World::addWorldMenuTS(int group, int feature) {
    // The counter lifts each new hint above those still fading: at 7 the picture has depth 4507
    // and the label 4508. After 99 it starts again at 0, which keeps the depths from growing
    // without end.
    tsCounter += 1;
    if (tsCounter > kMaxHintCounter) tsCounter = 0;
    char key[48];
    // The feature comes first in the key although it is the second parameter: group 0 and feature
    // 4 give WORLD_MENU_TS_4_0.
    std::snprintf(key, sizeof(key), "WORLD_MENU_TS_%i_%i", feature, group);
    addHintNodes(Tool::getString(key), tsCounter);
}

// Uses the counter as it stands, so this hint shares its depth with the latest one from
// addWorldMenuTS.
void UI_World::addWorldNextGNTS(int feature) {
    char key[48];
    std::snprintf(key, sizeof(key), "WORLD_TS_NEXT_GN_%i", feature);
    addHintNodes(Tool::getString(key), tsCounter);
}

void UI_World::addHintNodes(const std::string& text, int counter) {
    engine::Sprite* picture = ScenePictures::frame("w_menu_ts_bg.png");
    picture->setPosition(winSize.width / 2, winSize.height / 2);
    addChild(picture, kHintZ + counter);
    engine::Label* label = Tool::getTxtLable(text, 30, kHintColour, engine::TextHAlignment::CENTER,
                                             engine::TextVAlignment::CENTER);
    label->setPosition(picture->getPosition());
    addChild(label, kHintZ + 1 + counter);
    // Picture and label are separate children of the hub, so both run the same action to stay
    // together, and each removes itself at the end.
    worldMenuTSAction(picture);
    worldMenuTSAction(label);
}

void UI_World::worldMenuTSAction(engine::Node* node) {
    // Both moves are absolute, so the start is kept here. The hint rises 20 while it fades in,
    // rests for 1.5 s, then rises to 100 above the start while it fades out, and is gone after 2 s
    // in all.
    const engine::Vec2 start = node->getPosition();
    node->setOpacity(0);
    node->runAction(engine::Sequence::create(
        {engine::Spawn::createWithTwoActions(engine::MoveTo::create(0.2f, start + engine::Vec2(0, 20)),
                                             engine::FadeTo::create(0.2f, 255)),
         engine::DelayTime::create(1.5f),
         engine::Spawn::createWithTwoActions(engine::MoveTo::create(0.3f, start + engine::Vec2(0, 100)),
                                             engine::FadeTo::create(0.3f, 0)),
         engine::RemoveSelf::create()}));
}

// ---------------------------------------------------------------- entries and gates

void UI_World::lockedFeature(int feature) {
    // The common answer to a tap on a gated entry: the lock sound and the hint of group 0 for that
    // feature. Callers return straight after it, so no touch sound is played and no scene or
    // request is started.
    Tool::playSoundEffect(kLockSound);
    addWorldMenuTS(0, feature);
}

void UI_World::menuCallBack_To_Logo(engine::Ref*) {
    Tool::playSoundEffect(kTouchSound);
    toScene(SceneId::kStart, 0, 0, true);
}

void UI_World::menuCallBack_To_HB(engine::Ref*) {
    Tool::playSoundEffect(kTouchSound);
    toScene(SceneId::kPartnerHall, 0, 0, true);
}

void UI_World::menuCallBack_To_SHJ(engine::Ref*) {
    Tool::playSoundEffect(kTouchSound);
    toScene(SceneId::kCodex, 0, 0, true);
}

void UI_World::menuCallBack_To_ACH(engine::Ref*) {
    Tool::playSoundEffect(kTouchSound);
    toScene(SceneId::kAchievements, 0, 0, true);
}

void UI_World::menuCallBack_To_DZ(engine::Ref*) {
    // The forge opens at a maxProLvl of 2; with 0 or 1 the tap gives the hint for feature 1.
    if (maxProLvl <= 1) return lockedFeature(1);
    Tool::playSoundEffect(kTouchSound);
    toScene(SceneId::kForge, 0, 0, true);
}

void UI_World::menuCallBack_To_KNMS(engine::Ref*) {
    // Hard mode needs a maxProLvl of at least 5. The way back in menuCallBack_To_PTMS has no gate,
    // so a player in hard mode can always leave it.
    if (maxProLvl < 5) return lockedFeature(2);
    Tool::playSoundEffect(kTouchSound);
    switchMode(1);
}

void UI_World::menuCallBack_To_PTMS(engine::Ref*) {
    Tool::playSoundEffect(kTouchSound);
    switchMode(0);
}

void UI_World::switchMode(int touchK) {
    Tool::stopBackGroundMusic();
    // The mode is stored before the loading starts, so that what is loaded next finds the new
    // value. If there is no host scene or no loading layer, the choice is still stored.
    userSetting.touch_k = touchK;
    Game_Unpack::tbUserSetting();
    Scene_World* host = Scene_World::getInstance();
    if (host && host->getLoading()) host->getLoading()->loading(1, 1, false);
}

// The music stops with the reply (see toNetPVPCallBack).
void UI_World::menuCallBack_To_PVP(engine::Ref*) {
    if (!isPVPUnlock) return lockedFeature(4);
    Tool::playSoundEffect(kTouchSound);
    // The request carries a description of the stored defence formation, built from the hub's own
    // hero list, so that list must be filled before the entry is used.
    const std::string team = TeamDescription::ofStoredFormation(pvpSetting.pvp_def_f_n_list, npcList);
    if (requestLayer) requestLayer->sendData(NetAct::kPvpPage, NetMode::kModal, maxProLvl, 0, 0, 0, 0, team.c_str());
}

void UI_World::menuCallBack_To_WUJIN(engine::Ref*) {
    if (!isWJUnlock) return lockedFeature(5);
    Tool::playSoundEffect(kTouchSound);
    // A tap only sends the request; the hub stays as it is until the reply is handled in
    // toNetWJCallBack.
    if (requestLayer) requestLayer->sendData(NetAct::kEndlessCard, NetMode::kModal, maxProLvl);
}

void UI_World::menuCallBack_To_LB(engine::Ref*) {
    Tool::playSoundEffect(kTouchSound);
    if (requestLayer) requestLayer->sendData(NetAct::kLoginBonus, NetMode::kModal);
}

void UI_World::menuCallBack_To_YJ(engine::Ref*) {
    Tool::playSoundEffect(kTouchSound);
    if (requestLayer) requestLayer->sendData(NetAct::kMailList, NetMode::kModal);
}

void UI_World::menuCallBack_To_HuoDong(engine::Ref*) {
    Tool::playSoundEffect(kTouchSound);
    if (!requestLayer) return;
    // With both events on, the egg event wins, since one entry serves the two. With neither on,
    // nothing is sent.
    if (userSetting.egg_on)
        requestLayer->sendData(NetAct::kEggInfo, NetMode::kModal);
    else if (userSetting.lottery_on)
        requestLayer->sendData(NetAct::kLotteryInfo, NetMode::kModal);
}

void UI_World::menuCallBack_To_SMShop(engine::Ref*) {
    Tool::playSoundEffect(kTouchSound);
    if (!requestLayer) return;
    // Raised before the request goes out, so that it is already set when the reply arrives.
    // Without a request layer it stays as it was.
    isMerchantRequested = true;
    requestLayer->sendData(NetAct::kMerchantList, NetMode::kModal);
}

void UI_World::menuCallBack_To_SHANGREN(engine::Ref*) {
    Tool::playSoundEffect(kTouchSound);
    showHelpPicture("shangren_help.png");
}

void UI_World::menuCallBack_To_TTT(engine::Ref*) {
    Tool::playSoundEffect(kTouchSound);
    showHelpPicture("ttt_help.png");
}

void UI_World::showHelpPicture(const std::string& picture) {
    UI_Show_Help* help = UI_Show_Help::createHelp(picture, 1);
    if (!help) return;
    // The depth of 1200000 puts the picture above the popups at 1000000.
    addChild(help, kHelpPictureZ);
    // The picture is shown a moment after it joined the hub. The timer belongs to the help layer
    // itself, so it ends with the layer and the captured pointer is not used after that.
    help->scheduleOnce([help](float dt) { help->showHelp(dt); }, 0.01f, "showHelp");
}
