/*
 * Runs a page that lists the items that can be sold and lets the player sell the chosen one, take
 * it to the forge or look up who can wear it. The layers are built once and hidden; showUI slides
 * the bar and the list in and has resertTV read the items afresh, and touchIdx chooses a row and
 * brings in the details panel. The chosen item is a pointer into the shared bag records, so the
 * selection is dropped each time the list is read again. closeUI slides the page out, and
 * closeUICallBack clears its state and opens a hero's page if the popup handed one over.
 */
#include "hero/UI_HuoBan_BG.h"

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
#include "data/TextFormat.h"
#include "hero/HeroActions.h"
#include "hero/HeroButton.h"
#include "hero/HuoBanHallHost.h"
#include "hero/UI_TS_ZB_NPC.h"
#include "scene/SceneIds.h"
#include "tool/Tool.h"
#include "tool/UI_MsgBox.h"
#include "tool/UI_TV.h"

namespace {

const char* kTag = "UI_HuoBan_BG";
const char* kFadeKey = "updateGoodsInfoLayerFadeOut";
// Higher than kPopupZ (20) and kSaleLabelZ (400), so a message box covers both.
constexpr int kBoxZ = 1000000;
constexpr float kSlideTime = 0.2f;
// With kFadeLength at 0.5 seconds, a fade takes about 15 of these steps.
constexpr float kFadeStep = 1.0f / 30.0f;
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kSaleGreen(0, 255, 34);

// The anchor decides which edge stays fixed as the text changes: 0 keeps the left edge in place
// and 1 the right, as the price label needs.
engine::Label* label22(const std::string& text, engine::TextHAlignment align, float anchorX) {
    engine::Label* label = Tool::getTxtLable(text, 22, kWhite, align, engine::TextVAlignment::TOP);
    label->setAnchorPoint(engine::Vec2(anchorX, 0.5f));
    return label;
}

} // namespace

UI_HuoBan_BG* UI_HuoBan_BG::createHuoBanBG(HuoBanHallHost* host) {
    return engine::createWith<UI_HuoBan_BG>([host](UI_HuoBan_BG& bag) {
        if (!bag.engine::Layer::init()) return false;
        bag.hall = host;
        return bag.initHuoBanBG();
    });
}

UI_HuoBan_BG::~UI_HuoBan_BG() { TouchListeners::remove(touchListener); }

// An item without a goods record is worth 0. With sell_money 150 and a bonus of 0.25 the product
// is 187.5, and the cast drops the fraction to give 187.
int UI_HuoBan_BG::sellPrice(const USER_GOODS_INFO& item) {
    const NPC_GOODS_INFO* g = item.goods_info;
    if (!g) return 0;
    const float factor = 1.0f + Game_Unpack::getGoodsLvlAddSellMoney(g->pz, item.lvl);
    return static_cast<int>(static_cast<float>(g->sell_money) * factor);
}

// ---------------------------------------------------------------- building

bool UI_HuoBan_BG::initHuoBanBG() {
    winSize = engine::Director::getInstance()->getWinSize();
    shownCoins = Game_Unpack::getMoney();
    coinStep = 10;
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, blackLayerNum), winSize.width, winSize.height), 0);
    // The order matters: buildInfo measures and places its panel by listBg, which buildList sets.
    buildTop();
    buildList();
    buildInfo();
    // The popup gets a pointer to the hall's own list, not a copy, so the hero it hands back can
    // be passed on to the hall; without a hall the pointer is null.
    std::vector<FIGHT_NPC_INFO>* heroes = hall ? &hall->getHeroList() : nullptr;
    popup = UI_TS_ZB_NPC::createZBNPC(heroes, [this](FIGHT_NPC_INFO* hero, USER_GOODS_INFO* item) {
        toNPCPro(hero, item);
    });
    if (popup) addChild(popup, kPopupZ);
    setVisible(false);
    return true;
}

void UI_HuoBan_BG::buildTop() {
    engine::Sprite* bar = nullptr;
    topLayer = HeroItemPanel::topBar(this, winSize, 10, &bar);
    coinLabel = HeroItemPanel::coinCount(topLayer, bar, shownCoins);
}

void UI_HuoBan_BG::buildList() {
    const HeroItemPanel::ListPanel list =
        HeroItemPanel::listPanel(this, winSize, [this](engine::Ref* s) { closeUI(s); });
    listLayer = list.layer;
    listBg = list.background;
    closeButton = list.close;
}

void UI_HuoBan_BG::buildInfo() {
    infoLayer = engine::Layer::create();
    // Parked half a screen to the left until touchIdx slides it in.
    infoLayer->setPosition(-winSize.width / 2, 0);
    addChild(infoLayer, 1);
    const float lw = listBg->getContentSize().width;
    info.build(infoLayer, engine::Vec2(winSize.width / 2 - lw / 2 - 4, listBg->getPositionY()), engine::Vec2(-117, 147));
    const engine::Vec2 bk = info.getBackground()->getPosition();

    engine::Sprite* coin = HeroButton::frame("tb_money");
    coin->setScale(0.8f);
    coin->setPosition(bk + engine::Vec2(-148, -180));
    infoLayer->addChild(coin, 2);
    engine::Label* sellText = label22(Tool::getString("SELL_STR"), engine::TextHAlignment::LEFT, 0.0f);
    sellText->setPosition(coin->getPositionX() + coin->getBoundingBox().size.width / 2 + 20, coin->getPositionY());
    infoLayer->addChild(sellText, 2);
    priceLabel = label22("", engine::TextHAlignment::RIGHT, 1.0f);
    priceLabel->setPosition(bk.x - 12, coin->getPositionY());
    infoLayer->addChild(priceLabel, 2);

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    infoLayer->addChild(menu, 4);
    forgeButton = HeroButton::make("huoban_menu_dz", [this](engine::Ref* s) { toDZ(s); });
    forgeButton->setPosition(bk + engine::Vec2(142.5f, -66));
    sellButton = HeroButton::make("huoban_goods_sell", [this](engine::Ref* s) { sell(s); });
    sellButton->setPosition(bk + engine::Vec2(-85, -220));
    wearersButton = HeroButton::make("huoban_goods_zb", [this](engine::Ref* s) { showCanZBNPC(s); });
    wearersButton->setPosition(bk + engine::Vec2(100, -205));
    for (engine::MenuItemSprite* item : {forgeButton, sellButton, wearersButton}) menu->addChild(item);
    HeroButton::showEnabled(forgeButton, Game_Unpack::getUserFightMaxProLvl() > 1);
    HeroButton::showEnabled(wearersButton, false);
    sellButton->setEnabled(false);
    // Shares the place of wearersButton and lies above its menu (5 against 4). showUI shows this
    // picture and hides it again once touchIdx has an item to offer.
    greyed = HeroButton::frame("huoban_goods_nzb");
    greyed->setPosition(wearersButton->getPosition());
    infoLayer->addChild(greyed, 5);
}

// ---------------------------------------------------------------- showing

void UI_HuoBan_BG::showUI() {
    Tool::playSoundEffect("a_UiTC");
    // The listener exists from here until closeUICallBack, so the hidden page does not take
    // touches.
    if (!touchListener) touchListener = TouchListeners::blocker(this);
    closing = false;
    shownCoins = Game_Unpack::getMoney();
    coinLabel->setString(Tool::int2str(shownCoins));
    setVisible(true);
    resertTV();
    // A slide left over from an earlier close would go on moving the panel, so it is halted before
    // the panel is parked.
    infoLayer->stopAllActions();
    infoLayer->setPosition(-winSize.width / 2, 0);
    HeroActions::slide(topLayer, engine::Vec2(0, 0), kSlideTime);
    HeroActions::slide(listLayer, engine::Vec2(0, 0), kSlideTime);
    // Must agree with the parked position, since touchIdx slides the panel in only while this is
    // false.
    infoIn = false;
    enableButtons(false);
    HeroButton::showEnabled(wearersButton, false);
    greyed->setVisible(true);
}

// Used on showing and after a sale. The selection is cleared before the list is read again,
// because a removed item shifts the row numbers and the old pointer no longer stands for a chosen
// row. The old grid goes before the new one is made, so the list layer holds one at most.
void UI_HuoBan_BG::resertTV() {
    selectedRow = -1;
    selected = nullptr;
    items = Game_Unpack::unpackUserSellGoodsInfo();
    if (grid) {
        grid->removeFromParent();
        grid = nullptr;
    }
    grid = UI_TV::create(engine::Size(390, 470), engine::Size(97.5f, 94));
    if (!grid) return;
    grid->initSellGoods(items, [this](int row) { return touchIdx(row); });
    grid->setPosition(listBg->getPosition() + engine::Vec2(-202, -235));
    listLayer->addChild(grid, 2);
}

void UI_HuoBan_BG::enableButtons(bool on) {
    for (engine::MenuItemSprite* item : {forgeButton, sellButton, wearersButton}) item->setEnabled(on);
}

bool UI_HuoBan_BG::touchIdx(int row) {
    Tool::playSoundEffect("a_TouchButton");
    // Choosing the current row again is refused, so the panel is not refilled and the highlight
    // stays as it is.
    if (row < 0 || row >= static_cast<int>(items.size()) || row == selectedRow) return false;
    if (grid) {
        if (selectedRow >= 0) grid->updateNGoodsBK(selectedRow, 0);
        grid->updateNGoodsBK(row, 1);
    }
    enableButtons(true);
    // A fade from a sale may still be running. It is stopped before the opacity is restored, or
    // its next step would dim the item just chosen.
    stopFade();
    Tool::setNodeOpacity(infoLayer, 255);
    selectedRow = row;
    selected = items[static_cast<size_t>(row)];
    HeroButton::showEnabled(wearersButton, true);
    greyed->setVisible(false);
    // Items of type 3 cannot go to the forge, whatever level the player's heroes have reached.
    const bool pet = selected->goods_info && selected->goods_info->type == 3;
    HeroButton::showEnabled(forgeButton, !pet && Game_Unpack::getUserFightMaxProLvl() >= 2);
    info.showItem(*selected, nullptr);
    priceLabel->setString(Tool::int2str(sellPrice(*selected)));
    // Later choices change the text in place; the slide is needed only for the first one after
    // showUI.
    if (!infoIn) {
        Tool::playSoundEffect("a_UiTC");
        HeroActions::slide(infoLayer, engine::Vec2(0, 0), kSlideTime);
        infoIn = true;
    }
    updateGoodsInfoPro();
    return true;
}

void UI_HuoBan_BG::updateGoodsInfoPro() {
    if (selected) info.showDetails(*selected);
}

// ---------------------------------------------------------------- selling

void UI_HuoBan_BG::sell(engine::Ref*) {
    // An item whose state is not 0 is refused here as well, whatever the button shows.
    if (!selected || selected->state != 0) return;
    Tool::playSoundEffect("a_AddMoney");
    const int price = sellPrice(*selected);
    // The id is copied so that the removal step and the log line do not depend on the selected
    // pointer.
    const int id = selected->id;
    // Payment and removal travel in one order, so the coins are not paid without the item going.
    // Any outcome but Granted returns before the page changes, with the item still selected.
    Game_Unpack::GrantOrder order("bag sale");
    order.reward(Game_Unpack::GrantCoins, price);
    order.marker([id] { return Game_Unpack::removeUserGoods(id); });
    if (Game_Unpack::grant(order) != Game_Unpack::GrantOutcome::Granted) {
        PLOG_E(kTag, "item %i was not sold; nothing changed", id);
        return;
    }
    floatSale(price);
    fadeTimer = kFadeLength;
    enableButtons(false);
    // The fade runs beside the new list. The panel stays in place at opacity 0 and infoIn stays
    // true, so the next choice makes it visible again without a slide.
    schedule([this](float dt) { updateGoodsInfoLayerFadeOut(dt); }, kFadeStep, kFadeKey);
    resertTV();
}

void UI_HuoBan_BG::floatSale(int price) {
    engine::Label* label = Tool::getTxtLableNoShaDow(
        TextFormat::format("%s+%i", {Tool::getString("MONEY_STR"), price}), 40, kSaleGreen,
        engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
    label->setPosition(winSize.width / 2, winSize.height / 2 + 150);
    addChild(label, kSaleLabelZ);
    // The label removes itself when its animation ends, so several quick sales can each have their
    // own.
    HeroActions::riseAndFade(label, [](engine::Node* done) { done->removeFromParent(); });
}

void UI_HuoBan_BG::updateGoodsInfoLayerFadeOut(float dt) {
    fadeTimer -= dt;
    // The time left sets the opacity: 0.25 of 0.5 seconds gives 127.5, cut to 127. Once the result
    // is 0 or less, the panel is set to exactly 0 and the timer ends.
    const int a = static_cast<int>(fadeTimer / kFadeLength * 255.0f);
    if (a > 0) {
        Tool::setNodeOpacity(infoLayer, a);
        return;
    }
    Tool::setNodeOpacity(infoLayer, 0);
    stopFade();
}

void UI_HuoBan_BG::stopFade() { unschedule(kFadeKey); }

// ---------------------------------------------------------------- the other buttons

void UI_HuoBan_BG::showCanZBNPC(engine::Ref*) {
    if (!selected || !selected->goods_info) return;
    const int type = selected->goods_info->type;
    // Types 2 and 3 get an explanation in place of the list of wearers; types 0 and 1 go on to the
    // popup, and other types do nothing.
    if (type == 2 || type == 3) {
        if (UI_MsgBox* box = UI_MsgBox::createMsgBox()) {
            box->initShowContentNoEvent(
                Tool::getStringFormat(type == 2 ? "TS_JIEZHI_EDIT_NO_XZ" : "TS_BAOBAO_EDIT_NO_XZ", {"\n"}),
                engine::TextHAlignment::LEFT);
            addChild(box, kBoxZ);
        }
        return;
    }
    if (type != 0 && type != 1) return;
    Tool::playSoundEffect("a_TouchButton");
    if (popup) popup->showZBNPC(selected);
}

void UI_HuoBan_BG::toDZ(engine::Ref*) {
    if (!selected) return;
    Tool::playSoundEffect("a_TouchButton");
    // The middle argument is 0 because no hero is chosen on this page.
    HeroActions::travel(SceneId::kForge, 0, selected->id);
}

void UI_HuoBan_BG::toNPCPro(FIGHT_NPC_INFO* hero, USER_GOODS_INFO* item) {
    // The pair is only stored here; closeUICallBack opens the hero's page after the slide. If the
    // page is already closing, closeUI returns at once and the running slide still picks the pair
    // up.
    handedHero = hero;
    handedItem = item;
    closeUI(nullptr);
}

void UI_HuoBan_BG::closeUI(engine::Ref*) {
    // Keeps a second press during the slide from starting the closing again.
    if (!isVisible() || closing) return;
    closing = true;
    Tool::playSoundEffect("a_TouchButton");
    HeroActions::slide(topLayer, engine::Vec2(0, 100), kSlideTime);
    // The final callback hangs on the list's slide because that one runs at every close, while the
    // panel's slide depends on infoIn.
    HeroActions::slide(listLayer, engine::Vec2(winSize.width / 2, 0), kSlideTime, [this] { closeUICallBack(); });
    if (infoIn) HeroActions::slide(infoLayer, engine::Vec2(-winSize.width / 2, 0), kSlideTime);
}

void UI_HuoBan_BG::closeUICallBack() {
    TouchListeners::remove(touchListener);
    info.clear();
    if (grid) {
        grid->removeFromParent();
        grid = nullptr;
    }
    items.clear();
    selectedRow = -1;
    selected = nullptr;
    stopFade();
    setVisible(false);
    closing = false;
    // Copied and cleared before the hall is called, so a later ordinary close does not open the
    // same hero again. The call comes last, when the page is already hidden and reset.
    FIGHT_NPC_INFO* hero = handedHero;
    USER_GOODS_INFO* item = handedItem;
    handedHero = nullptr;
    handedItem = nullptr;
    if (hero && hall) hall->showHeroPage(hero, item);
}

void UI_HuoBan_BG::rollLabels() {
    // The purse is read at each call, so a sale made while the count is still rolling simply moves
    // its target.
    Tool::tbNumberData(shownCoins, coinStep, 100, 10, Game_Unpack::getMoney(), coinLabel, -1);
}
