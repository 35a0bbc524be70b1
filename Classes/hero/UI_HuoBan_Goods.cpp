/*
 * Runs the page on which one slot of one hero is equipped or emptied. showUI binds the hero and
 * slot, fills the grid and may choose a row at once; touchIdx shows the chosen item's details, and
 * changeZB equips it or takes it off. A second side panel, opened by findGoods, lists stages to
 * travel to or shows a hint, and tcAction moves both panels and keeps infoIn and findIn in step
 * with them. A saved change is noted in a flag and passed to the hall and the hero's page when
 * closeUICallBack runs.
 */
#include "hero/UI_HuoBan_Goods.h"

#include <algorithm>
#include <cmath>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "log/PlatformLog.h"
#include "engine/Sprite.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "hero/HeroActions.h"
#include "hero/HeroButton.h"
#include "hero/HeroEquip.h"
#include "hero/HuoBanHallHost.h"
#include "hero/HuoBanProHost.h"
#include "scene/SceneIds.h"
#include "tool/Tool.h"
#include "tool/UI_Help.h"
#include "tool/UI_TV.h"

namespace {

const char* kTag = "UI_HuoBan_Goods";
// Serves both as a slot number and as a goods type, since the two share their numbering here.
constexpr int kPetSlot = 3;
constexpr float kSlideTime = 0.2f;
constexpr float kPanelSpeed = 2000.0f;
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kShort(255, 72, 72);
const engine::Color3B kHint(233, 72, 52);
const engine::Color3B kFeedback(0, 255, 34);

// Made hidden; setChangeZBFontAction places and plays it after a saved change.
engine::Label* feedbackLabel(const char* key) {
    engine::Label* label = Tool::getTxtLableNoShaDow(Tool::getString(key), 35, kFeedback,
                                                     engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
    label->setVisible(false);
    return label;
}

// The menu sits at the layer's origin, so its buttons can be placed in the layer's own
// coordinates.
engine::Menu* menuOn(engine::Node* layer, int z) {
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    layer->addChild(menu, z);
    return menu;
}

} // namespace

// Both hosts are stored before the building starts, and either may be null: the code here tests
// each before using it.
UI_HuoBan_Goods* UI_HuoBan_Goods::createHuoBanGoods(HuoBanProHost* owner, HuoBanHallHost* host) {
    return engine::createWith<UI_HuoBan_Goods>([owner, host](UI_HuoBan_Goods& goods) {
        if (!goods.engine::Layer::init()) return false;
        goods.page = owner;
        goods.hall = host;
        return goods.initHuoBanGoods();
    });
}

UI_HuoBan_Goods::~UI_HuoBan_Goods() { TouchListeners::remove(touchListener); }

// ---------------------------------------------------------------- building

bool UI_HuoBan_Goods::initHuoBanGoods() {
    winSize = engine::Director::getInstance()->getWinSize();
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, blackLayerNum), winSize.width, winSize.height), 0);
    // buildInfo takes its position from findBg, so buildFind has to run before it.
    buildTop();
    buildList();
    buildFind();
    buildInfo();
    equipFeedback = feedbackLabel("GOODS_INFO_TS_ZB");
    unequipFeedback = feedbackLabel("GOODS_INFO_TS_XX");
    // Added to the page rather than to a side panel, so the messages do not move or leave with a
    // panel.
    addChild(equipFeedback, kFeedbackZ);
    addChild(unequipFeedback, kFeedbackZ);
    setVisible(false);
    return true;
}

void UI_HuoBan_Goods::buildTop() {
    engine::Sprite* bar = nullptr;
    topLayer = HeroItemPanel::topBar(this, winSize, 10, &bar);
    titleLabel = Tool::getTxtLable("", 30, kWhite, engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    titleLabel->setPosition(bar->getPosition());
    topLayer->addChild(titleLabel, 1);
}

void UI_HuoBan_Goods::buildList() {
    const HeroItemPanel::ListPanel list =
        HeroItemPanel::listPanel(this, winSize, [this](engine::Ref* s) { closeUI(s); });
    listLayer = list.layer;
    listBg = list.background;
    closeButton = list.close;
    findButton = HeroButton::make("huoban_find_zb", [this](engine::Ref* s) { findGoods(s); });
    findButton->setPosition(listBg->getPosition() + engine::Vec2(-5, -203));
    // Joins the menu that came with the list panel, so it slides in and out together with the
    // list.
    list.menu->addChild(findButton);
}

void UI_HuoBan_Goods::buildFind() {
    findLayer = engine::Layer::create();
    findLayer->setPosition(-winSize.width / 2, 0);
    addChild(findLayer, 1);
    findBg = HeroItemPanel::listBackground(findLayer, winSize, true);
    findHint = Tool::getTxtLable("", 28, kHint, engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    // Long hints wrap within 380, so they stay in a column around the middle of the background.
    findHint->setMaxLineWidth(380);
    findHint->setPosition(findBg->getPosition() + engine::Vec2(0, 30));
    findHint->setVisible(false);
    findLayer->addChild(findHint, 2);
}

void UI_HuoBan_Goods::buildInfo() {
    infoLayer = engine::Layer::create();
    infoLayer->setPosition(-winSize.width / 2, 0);
    addChild(infoLayer, 1);
    info.build(infoLayer, findBg->getPosition(), engine::Vec2(128, 200));
    const engine::Vec2 bk = info.getBackground()->getPosition();
    wornBadge = HeroButton::frame("huoban_goods_e");
    wornBadge->setPosition(bk + engine::Vec2(-107, 152));
    wornBadge->setVisible(false);
    infoLayer->addChild(wornBadge, 3);

    // One spot shared by the greyed picture and the equip and unequip buttons;
    // updateGoodsInfoState shows one of them at a time.
    const engine::Vec2 button = bk + engine::Vec2(100, -192);
    greyed = HeroButton::frame("huoban_goods_nzb");
    greyed->setPosition(button);
    greyed->setVisible(false);
    infoLayer->addChild(greyed, 2);
    canWear = Tool::getTxtLable(Tool::getString("NPC_CAN_ZB"), 22, kWhite, engine::TextHAlignment::CENTER,
                                engine::TextVAlignment::TOP);
    cannotWear = Tool::getTxtLable(Tool::getString("NPC_NCANT_ZB"), 22, kShort, engine::TextHAlignment::CENTER,
                                   engine::TextVAlignment::TOP);
    cannotWear->setMaxLineWidth(150);
    for (engine::Label* label : {canWear, cannotWear}) {
        label->setPosition(button + engine::Vec2(-190, 12));
        label->setVisible(false);
        infoLayer->addChild(label, 2);
    }

    engine::Menu* menu = menuOn(infoLayer, 4);
    forgeButton = HeroButton::make("huoban_menu_dz", [this](engine::Ref* s) { toDZ(s); });
    forgeButton->setPosition(bk + engine::Vec2(142.5f, -66));
    equipButton = HeroButton::make("huoban_goods_zb", [this](engine::Ref* s) { changeZB(s); });
    unequipButton = HeroButton::make("huoban_goods_xx", [this](engine::Ref* s) { changeZB(s); });
    for (engine::MenuItemSprite* item : {equipButton, unequipButton}) {
        item->setPosition(button);
        HeroButton::showEnabled(item, false);
    }
    // The same test as in touchIdx, where it is written as 2 or more and joined with the check for
    // type 3.
    HeroButton::showEnabled(forgeButton, Game_Unpack::getUserFightMaxProLvl() > 1);
    for (engine::MenuItemSprite* item : {forgeButton, equipButton, unequipButton}) menu->addChild(item);
}

// ---------------------------------------------------------------- showing

void UI_HuoBan_Goods::showUI(FIGHT_NPC_INFO* shown, int shownSlot, int goodsId) {
    // Without a hero the page keeps its present state, shown or hidden.
    if (!shown) return;
    if (!touchListener) touchListener = TouchListeners::blocker(this);
    closing = false;
    setVisible(true);
    hero = shown;
    slot = shownSlot;
    titleLabel->setString(hero->npc ? hero->npc->name : std::string());

    // This also drops the list of places to find items, since it was made for the earlier hero and
    // slot; findGoods makes a new one when it is needed.
    removeLists();
    items = Game_Unpack::unpackUserGoodsInfo(hero, slot);
    grid = UI_TV::create(engine::Size(390, 384), engine::Size(97.5f, 96));
    if (grid) {
        grid->initNPCGoods(items, [this](int row) { return touchIdx(row); });
        grid->setPosition(listBg->getPosition() + engine::Vec2(-202, -149));
        listLayer->addChild(grid, 2);
    }
    // Takes the first row whose state is not 0 and stays at -1 when the slot is empty. changeZB
    // uses it to know which row's mark to clear.
    wornRow = -1;
    for (size_t i = 0; i < items.size() && wornRow < 0; ++i)
        if (items[i]->state != 0) wornRow = static_cast<int>(i);
    selected = nullptr;
    selectedRow = -1;

    // Both panels start parked on the left with their slides halted, to match the two flags set to
    // false below.
    for (engine::Layer* panel : {infoLayer, findLayer}) {
        panel->stopAllActions();
        panel->setPosition(-winSize.width / 2, 0);
    }
    HeroActions::slide(topLayer, engine::Vec2(0, 0), kSlideTime);
    // The tutorial check waits until the list has arrived, so it does not run while the list is
    // still moving.
    HeroActions::slide(listLayer, engine::Vec2(0, 0), kSlideTime, [this] { checkHelp(); });
    infoIn = false;
    findIn = false;

    // An id of 1 or more from the caller wins; otherwise the item worn in this slot is chosen.
    // With goodsId 0 and item 57 worn, row 57's item is opened; with nothing worn the id is 0 and
    // the panels stay out.
    const int chosenId = goodsId >= 1 ? goodsId : HeroEquip::armIdOf(*hero, slot);
    if (chosenId == 0) return;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->id != chosenId) continue;
        touchIdx(static_cast<int>(i));
        return;
    }
}

bool UI_HuoBan_Goods::touchIdx(int row) {
    Tool::playSoundEffect("a_TouchButton");
    // Refuses a row out of range and the row already chosen. The test for a hero also turns away
    // touches after closeUICallBack has let go of the hero.
    if (!hero || row < 0 || row >= static_cast<int>(items.size()) || row == selectedRow) return false;
    if (grid) {
        if (selectedRow >= 0) grid->updateNGoodsBK(selectedRow, 0);
        grid->updateNGoodsBK(row, 1);
    }
    selectedRow = row;
    selected = items[static_cast<size_t>(row)];
    info.showItem(*selected, hero);
    // Comes after selected is set, because the buttons and labels are worked out from it.
    updateGoodsInfoState();
    const bool pet = selected->goods_info && selected->goods_info->type == kPetSlot;
    HeroButton::showEnabled(forgeButton, !pet && Game_Unpack::getUserFightMaxProLvl() >= 2);
    // The two panels trade places here. The details panel alone carries the tutorial check, so the
    // check is asked for once per choice and not twice.
    tcAction(INFO, true, true, -1);
    tcAction(FIND, false, false, -1);
    updateGoodsInfoPro();
    return true;
}

// A missing hero, selection or goods record counts as not meeting the requirement.
bool UI_HuoBan_Goods::selectedMeetsRequirement() const {
    return hero && selected && selected->goods_info && HeroEquip::meetsRequirement(*hero, *selected->goods_info);
}

// Sorts the selection into worn, wearable or locked, which exclude one another. A worn item can be
// taken off even if the hero no longer meets its requirement, because worn is tested first. With
// nothing selected, all three are false and everything here is hidden.
void UI_HuoBan_Goods::updateGoodsInfoState() {
    const bool worn = selected && selected->state != 0;
    const bool wearable = !worn && selectedMeetsRequirement();
    const bool locked = selected && !worn && !wearable;
    wornBadge->setVisible(worn);
    HeroButton::showEnabled(equipButton, wearable);
    greyed->setVisible(locked);
    canWear->setVisible(worn || wearable);
    cannotWear->setVisible(locked);
    HeroButton::showEnabled(unequipButton, worn);
}

void UI_HuoBan_Goods::updateGoodsInfoPro() {
    if (selected) info.showDetails(*selected);
}

// ---------------------------------------------------------------- equipping

void UI_HuoBan_Goods::changeZB(engine::Ref*) {
    Tool::playSoundEffect("hb_Edit_OK");
    if (!hero || !selected || !selected->goods_info) return;
    // The item's state picks the direction: an item in use is taken off, a free one is put on.
    const bool taking = selected->state != 0;
    // The requirement is checked again at the moment of equipping; taking an item off needs none.
    if (!taking && !selectedMeetsRequirement()) return;
    const bool written = taking ? HeroEquip::unequip(*hero, selected->goods_info->type, selected)
                                : HeroEquip::equip(*hero, selected);
    // Leaves before the marks, the message and the changed flag are touched, so the page goes on
    // showing what was in force before the press.
    if (!written) {
        PLOG_E(kTag, "the equipment of hero %i was not saved; nothing changed", hero->id);
        return;
    }
    // The old mark is cleared in both directions. If row 2 was worn and row 5 is equipped, row 2
    // loses its mark, row 5 gains it and wornRow becomes 5; after taking an item off it stays -1.
    if (grid && wornRow >= 0) grid->updateNGoodsCho(wornRow, 0);
    wornRow = -1;
    if (taking) {
        setChangeZBFontAction(unequipFeedback);
    } else {
        if (grid) grid->updateNGoodsCho(selectedRow, 1);
        wornRow = selectedRow;
        setChangeZBFontAction(equipFeedback);
    }
    // The hero is unpacked again before updateGoodsInfoState, which tests the requirement against
    // this record.
    Game_Unpack::unpackFightNPCPro(*hero, 0);
    updateGoodsInfoState();
    // Kept until the page closes, so several changes in one visit lead to a single update of the
    // hall and the hero's page.
    changed = true;
}

void UI_HuoBan_Goods::setChangeZBFontAction(engine::Label* label) {
    if (!label) return;
    // The label may still be rising from the last press, so it is stopped and put back at its
    // starting point before it plays again.
    label->stopAllActions();
    label->setPosition(winSize.width / 2, winSize.height * 0.7f);
    HeroActions::riseAndFade(label);
}

// ---------------------------------------------------------------- panels

void UI_HuoBan_Goods::tcAction(int panel, bool in, bool withHelp, float duration) {
    // The reference lets one body serve both panels: INFO works on infoIn, and other values on
    // findIn.
    bool& flag = panel == INFO ? infoIn : findIn;
    // A panel already where it should be makes no sound and no move. A requested tutorial check
    // then runs at once, as there is no slide to wait for.
    if (flag == in) {
        if (withHelp) checkHelp();
        return;
    }
    flag = in;
    Tool::playSoundEffect("a_UiTC");
    engine::Layer* layer = panelLayer(panel);
    const float x = in ? 0.0f : -winSize.width / 2;
    // A negative duration means work it out from the distance still to go: 200 takes 0.1 seconds,
    // while 480 would take 0.24 and is held to 0.2. A panel caught halfway thus returns in less
    // time.
    if (duration < 0) duration = std::min(std::fabs(x - layer->getPositionX()) / kPanelSpeed, kSlideTime);
    HeroActions::slide(layer, engine::Vec2(x, 0), duration, withHelp ? std::function<void()>([this] { checkHelp(); })
                                                                      : std::function<void()>());
}

// ---------------------------------------------------------------- finding

void UI_HuoBan_Goods::findGoods(engine::Ref*) {
    if (!hero) return;
    // The highlight is cleared while the row number is still known; resetting selectedRow then
    // lets the same row be chosen again to bring the details back.
    if (grid && selectedRow >= 0) grid->updateNGoodsBK(selectedRow, 0);
    selected = nullptr;
    selectedRow = -1;
    // Slots 2 and 3 have no list of places and show a hint text instead.
    if (slot == 2 || slot == kPetSlot) {
        findHint->setString(Tool::getStringFormat(slot == 2 ? "STR_TS_FIND_JZ" : "STR_TS_FIND_BB", {"\n\n"}));
        findHint->setVisible(true);
    } else {
        findHint->setVisible(false);
        // Built on the first request and kept while the page stays on this hero and slot; later
        // presses only slide it in again.
        if (!findList) {
            findEntries = Game_Unpack::getNPCCanEditGoodsList(hero, slot);
            findList = UI_TV::create(engine::Size(396, 477), engine::Size(396, 110));
            if (findList) {
                findList->initUserCanEditGoods(findEntries, [this](int row) { return touchFindIdx(row); });
                findList->setPosition(findBg->getPosition() + engine::Vec2(-194, -241.5f));
                findLayer->addChild(findList, 3);
            }
        }
    }
    // The details leave as the finding panel enters, since both rest in the same place.
    tcAction(INFO, false, false, -1);
    tcAction(FIND, true, false, -1);
}

bool UI_HuoBan_Goods::touchFindIdx(int row) {
    Tool::playSoundEffect("a_TouchButton");
    if (row < 0 || row >= static_cast<int>(findEntries.size())) return false;
    // An entry without a stage record is refused as well, because its id is needed for the
    // journey.
    const USER_CAN_EDIT_GOODS& entry = findEntries[static_cast<size_t>(row)];
    // A stage of a chapter not open yet is never travelled to.
    if (entry.state == 2 || !entry.ck_info) return false;
    // The difficulty setting is brought in line with the chosen stage before leaving, and it is
    // written only when it really differs.
    if (entry.is_hard != userSetting.touch_k) {
        userSetting.touch_k = entry.is_hard;
        Game_Unpack::tbUserSetting();
    }
    HeroActions::travel(SceneId::kWorld, 1, entry.ck_info->id);
    return true;
}

void UI_HuoBan_Goods::toDZ(engine::Ref*) {
    if (!hero || !selected) return;
    Tool::playSoundEffect("a_TouchButton");
    // Passes the hero along with the item, so both ids reach the forge.
    HeroActions::travel(SceneId::kForge, hero->id, selected->id);
}

// ---------------------------------------------------------------- closing

void UI_HuoBan_Goods::closeUI(engine::Ref*) {
    // The closing flag stays set until closeUICallBack, so a second press cannot start another
    // slide.
    if (!isVisible() || closing) return;
    closing = true;
    Tool::playSoundEffect("a_TouchButton");
    HeroActions::slide(topLayer, engine::Vec2(0, 100), kSlideTime);
    HeroActions::slide(listLayer, engine::Vec2(winSize.width / 2, 0), kSlideTime, [this] { closeUICallBack(); });
    // A fixed duration makes the side panels leave in step with the bar and the list. tcAction
    // skips a panel that is already out.
    tcAction(INFO, false, false, kSlideTime);
    tcAction(FIND, false, false, kSlideTime);
}

void UI_HuoBan_Goods::removeLists() {
    // Goes through the addresses of the members so that each pointer itself becomes null and later
    // null tests hold.
    for (UI_TV** list : {&grid, &findList}) {
        if (!*list) continue;
        (*list)->removeFromParent();
        *list = nullptr;
    }
}

void UI_HuoBan_Goods::closeUICallBack() {
    TouchListeners::remove(touchListener);
    // Done before the hero is let go below, with the hall updated ahead of the hero's page. A
    // visit without a saved change skips both.
    if (changed) {
        if (hall) hall->updateNPC(true);
        if (page) page->changeNPCContent();
        changed = false;
    }
    HeroButton::showEnabled(equipButton, false);
    HeroButton::showEnabled(unequipButton, false);
    info.clear();
    for (engine::Node* node : {static_cast<engine::Node*>(wornBadge), static_cast<engine::Node*>(equipFeedback),
                               static_cast<engine::Node*>(unequipFeedback), static_cast<engine::Node*>(findHint),
                               static_cast<engine::Node*>(greyed), static_cast<engine::Node*>(canWear),
                               static_cast<engine::Node*>(cannotWear)}) {
        // A feedback label may still be animating when the page closes; stopping it keeps the rest
        // of its animation from playing at the next showing.
        node->stopAllActions();
        node->setVisible(false);
    }
    removeLists();
    items.clear();
    findEntries.clear();
    selected = nullptr;
    selectedRow = -1;
    wornRow = -1;
    // From here on touchIdx, changeZB, findGoods and toDZ return without acting until showUI binds
    // a hero again.
    hero = nullptr;
    setVisible(false);
    closing = false;
    // Comes last, so the hero's page checks for its own tutorial step when this one is already
    // hidden and reset.
    if (page) page->checkHelp();
}

// ---------------------------------------------------------------- tutorial (trigger 4)

void UI_HuoBan_Goods::checkHelp() {
    // Does nothing when no step is due, or when there is no hall or overlay to show it on.
    USER_HELP_INFO* step = UI_Help::checkHelp(kHelpTrigger, this);
    if (!step || !hall) return;
    UI_Help* overlay = hall->getHelpOverlay();
    if (!overlay) return;
    // The callback captures this copy instead of the page itself, so it does not depend on the
    // page when the overlay calls it.
    HuoBanHallHost* host = hall;
    overlay->showHelp(step, kHelpTrigger, this, [host](bool shown) { host->updateHelpStateTouch(shown); });
}

// The button may be hidden at the time, as updateGoodsInfoState shows it only for an item the hero
// can put on.
engine::Node* UI_HuoBan_Goods::helpEquipButton() { return equipButton; }

engine::Node* UI_HuoBan_Goods::helpCloseButton() { return closeButton; }
