/*
 * Runs a purchase popup from construction to removal. The constructor looks up the product and its
 * price, create records the popup as the open one, and createUI builds the picture, prices and
 * buttons before starting the opening animation. Taps on both buttons pass through btnAction,
 * which either starts the payment or plays the closing animation. The record of the open popup is
 * dropped on a failed build, at the end of closing and in the destructor, so it does not outlast
 * the popup.
 */
#include "shop/UI_Vip.h"

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/RefPtr.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "globals/GlobalReset.h"
#include "engine/StaticInstance.h"
#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "net/UI_Net_Main_Thread.h"
#include "shop/ShopArt.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"

#include <cstdio>
#include <vector>

namespace {

// Each clear names the popup it is meant for, since an older popup can be destroyed after a newer
// one has taken this place.
engine::StaticInstance<UI_Vip> openPopup;
ZAMO_RESET_TO_START(openPopup);

constexpr int kCloseTag = 0;
constexpr int kBuyTag = 1;

// Falls back to an empty label, so callers can use the result without a null check. The
// left-middle anchor makes both prices start at the same x and grow to the right.
engine::Label* priceText(const std::string& text, float size) {
    engine::Label* label = engine::Label::createWithSystemFont(text, "", size);
    if (!label) label = engine::Label::create();
    label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    return label;
}

} // namespace

UI_Vip* UI_Vip::create() {
    // The open popup is set before the popup is built and cleared when
    // building fails.
    UI_Vip* popup = engine::createWith<UI_Vip>([](UI_Vip& p) {
        openPopup.set(&p);
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        if (!p.initWithColor(engine::Color4B(0, 0, 0, kOpacity), win.width, win.height)) {
            openPopup.clearIf(&p);
            return false;
        }
        p.createUI();
        return true;
    });
    return popup;
}

UI_Vip* UI_Vip::getInstance() { return openPopup.get(); }

// Without a matching entry, product stays null: the prices are then left blank and the buy button
// is disabled.
UI_Vip::UI_Vip() : shownPrice("0") {
    // The loop must go by reference, because product keeps the address of the entry. The refresh
    // comes before the copy of show_price so that the popup shows the refreshed text.
    for (PAY_INFO& p : gamePayList) {
        Game_Unpack::refreshPayStoreInfo(p);
        if (p.id == kMonthCardPayId) {
            product = &p;
            shownPrice = p.show_price;
            break;
        }
    }
}

// The popup can also go without its closing animation, for example together with its parent, so
// the listener and the open record are dropped here too.
UI_Vip::~UI_Vip() {
    removeListener();
    openPopup.clearIf(this);
}

bool UI_Vip::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

std::string UI_Vip::currencySign(const std::string& code) { return code == "USD" ? std::string("$") : code; }

// The price is rounded to whole units: "USD" and 4.99 give 34.93 and so "$35", while "EUR" and 10
// give "EUR70".
std::string UI_Vip::struckPriceText(const std::string& code, double storePrice) {
    char buf[96];
    std::snprintf(buf, sizeof(buf), "%s%.0f", currencySign(code).c_str(), storePrice * 7);
    return buf;
}

void UI_Vip::createUI() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    background = ShopArt::frame("lib_month_card_bg.png");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);
    // The size is read before uiInAction shrinks the picture to 0.2. Read afterwards, a 900-wide
    // picture would measure 180 and the close button would land in the wrong place.
    const engine::Size bg = background->getBoundingBox().size;
    if (!hasYaohu()) {
        tip = ShopArt::frame("lib_month_card_tip.png");
        tip->setPosition(155, 136);
        background->addChild(tip);
    }
    addPrices();
    addButtons(bg.width, bg.height);
    addListener();
    uiInAction();
}

void UI_Vip::addPrices() {
    const std::string struck = product ? struckPriceText(product->currency, product->store_price) : std::string();
    struckPrice = priceText(struck, 20);
    struckPrice->setPosition(635, 425);
    background->addChild(struckPrice);
    engine::Sprite* line = ShopArt::frame("lib_tip_del.png");
    line->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    line->setPosition(struckPrice->getPosition());
    const float lineW = line->getContentSize().width;
    // Stretches the line to the width of the price: a 70-wide price over a 140-wide line gives
    // 0.5. The check avoids dividing by zero when the line picture has no width.
    if (lineW > 0) line->setScaleX(struckPrice->getContentSize().width / lineW);
    background->addChild(line);
    priceLabel = priceText(product ? shownPrice : std::string(), 25);
    priceLabel->setPosition(635, 385);
    background->addChild(priceLabel);
}

void UI_Vip::addButtons(float bgW, float bgH) {
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    background->addChild(menu);
    buyButton = ShopArt::button("menu_lib_get.png", "menu_lib_get_t.png", [this](engine::Ref* s) { btnAction(s); });
    buyButton->setTag(kBuyTag);
    buyButton->setPosition(434, 70);
    buyButton->setEnabled(product != nullptr);
    menu->addChild(buyButton);
    closeButton = ShopArt::button("menu_close.png", "menu_close_t.png", [this](engine::Ref* s) { btnAction(s); });
    closeButton->setTag(kCloseTag);
    closeButton->setPosition(bgW - 90, bgH - 50);
    menu->addChild(closeButton);
}

void UI_Vip::btnAction(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    if (item->getTag() == kCloseTag) removeAction();
    if (item->getTag() == kBuyTag) purchaseAction();
}

// Only starts the payment; the popup stays open.
void UI_Vip::purchaseAction() {
    if (product) UI_Net_Main_Thread::toPay(product->id);
}

void UI_Vip::removeAction() {
    if (removed || !background) return;
    // removed is set only when the animation ends, so a second tap on close gets this far.
    // Stopping the running actions makes it restart the animation instead of adding a second one,
    // and also cuts off an opening still in progress.
    background->stopAllActions();
    background->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.2f, 1.2f), engine::ScaleTo::create(0.1f, 0.2f), engine::CallFunc::create([this] {
            if (removed) return;
            removed = true;
            openPopup.clearIf(this);
            engine::RefPtr<UI_Vip> keep(this);  // runs inside its own action: it must outlive leaving the parent
            if (getParent()) removeFromParent();
        }),
        nullptr));
}

void UI_Vip::uiInAction() {
    // Opens from a fifth of the size, overshoots to 1.2 and settles at 1.0 after 0.3 seconds.
    background->setScale(0.2f);
    background->stopAllActions();
    background->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.2f),
                                                   engine::ScaleTo::create(0.1f, 1.0f), nullptr));
}

bool UI_Vip::hasYaohu() {
    // Without a database the hero counts as not owned, so the tip is shown.
    if (!userDB) return false;
    std::vector<Game_Result_Data> rows;
    userDB->getDataInfo("select * from my_fight_npc where id=9", &rows);
    return !rows.empty();
}

void UI_Vip::addListener() {
    if (touchListener) return;
    touchListener = TouchListeners::addOwn(this, true);
}

void UI_Vip::removeListener() { TouchListeners::remove(touchListener); }
