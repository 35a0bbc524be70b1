/*
 * Shows one promotion with a countdown and passes a purchase on to the network worker. createCX
 * builds the popup around a borrowed offer and registers it in openPopup, which getInstance reads;
 * a one-second schedule then refreshes the countdown. The offer's state is shared with the payment
 * path: initCX marks it as shown and closeUICallBack takes the mark back. Closing runs through
 * closeWithPopOut and ends in closeUICallBack, which undoes the registration, the touch listener
 * and the schedule.
 */
#include "shop/UI_CX.h"

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"
#include "globals/GlobalReset.h"
#include "engine/StaticInstance.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "net/UI_Net_Main_Thread.h"
#include "scene/CXTimeText.h"
#include "shop/ShopArt.h"
#include "tool/Tool.h"

#include <cstdio>

namespace {

engine::StaticInstance<UI_CX> openPopup;
ZAMO_RESET_TO_START(openPopup);

constexpr int kOfferRunning = 1;
constexpr int kOfferShown = 4;
const char* const kCountdownKey = "cx_countdown";

std::string priceText(int price) {
    char buf[96];
    // Language 1 puts the currency text first and takes a cent off: a price of 5 gives "4.99"
    // after the prefix. Other languages print the whole number followed by the currency text, so 5
    // stays "5".
    if (languageType == 1)
        std::snprintf(buf, sizeof(buf), "%s%.2f", Tool::getString("USB_STR").c_str(), static_cast<double>(price) - 0.01);
    else
        std::snprintf(buf, sizeof(buf), "%i%s", price, Tool::getString("RMB_STR").c_str());
    return buf;
}

} // namespace

UI_CX* UI_CX::createCX(USER_CX_P_INFO* record) {
    UI_CX* popup = engine::createWith<UI_CX>([record](UI_CX& p) {
        // The base popup must be ready first, since initCX adds to its content layer and uses its
        // window size. The offer is set before initCX for the same reason; a null one gives a
        // popup without product texts.
        if (!p.initPopup(blackLayerNum)) return false;
        p.offer = record;
        p.initCX();
        return true;
    });
    // Registered after a successful build, so a failed one leaves the previous entry in place.
    if (popup) openPopup.set(popup);
    return popup;
}

UI_CX* UI_CX::getInstance() { return openPopup.get(); }

UI_CX::~UI_CX() { openPopup.clearIf(this); }

void UI_CX::initCX() {
    if (offer) offer->state = kOfferShown;
    engine::Sprite* bg = ShopArt::frame("w_cx_bg.png");
    ShopArt::addAt(contentLayer, bg, winSize.width / 2, winSize.height / 2, 1);
    engine::Menu* menu = engine::Menu::create();
    ShopArt::addAt(contentLayer, menu, 0, 0, 1000);
    const float bgX = bg->getPositionX(), bgY = bg->getPositionY();
    const engine::Size bgSize = bg->getContentSize();

    buyButton = ShopArt::button("w_cx_menu_pay.png", "w_cx_menu_pay_t.png", [this](engine::Ref* s) { submitCX(s); });
    ShopArt::addAt(menu, buyButton, winSize.width / 2, winSize.height / 2 - 214, 0);
    closeButton = ShopArt::button("menu_close.png", "menu_close_t.png", [this](engine::Ref* s) { closeUI(s); });
    ShopArt::addAt(menu, closeButton, bgX + bgSize.width / 2 - 90, bgY + bgSize.height / 2 - 75, 0);

    countdown = ShopArt::label("", 30, engine::Color3B::WHITE, true, 0.5f, 0.5f);
    ShopArt::addAt(contentLayer, countdown, bgX + 60, bgY + 156, 10);
    // Fills the label at once instead of a second later. The buy button has to exist by now, so
    // that an offer already over opens with it disabled.
    updateCountdown();

    engine::Label* descr = ShopArt::label(offer ? offer->pdesc : std::string(), 20, engine::Color3B(100, 54, 23),
                                          false, 0.0f, 1.0f);
    descr->setMaxLineWidth(354);
    ShopArt::addAt(contentLayer, descr, bgX - 172, bgY - 46, 10);
    addProductTexts(bgX, bgY);

    ShopArt::popIn(contentLayer);
    schedule([this](float dt) { mainThread(dt); }, 1.0f, kCountdownKey);
}

void UI_CX::addProductTexts(float bgX, float bgY) {
    const PAY_INFO* product = offer ? Game_Unpack::getPayInfo(offer->pidx) : nullptr;
    // Without an offer or a matching product, the price, amount and title are left out while the
    // rest of the popup still works.
    if (!product) return;
    ShopArt::addAt(contentLayer,
                   ShopArt::label(priceText(product->price), 40, engine::Color3B::WHITE, true, 0.0f, 0.5f),
                   bgX + 50, bgY + 80, 11);
    engine::Label* doubled =
        ShopArt::label(TextFormat::format("%i", {product->amount * 2}), 32, engine::Color3B::WHITE, true, 0.0f, 0.5f);
    doubled->enableOutline(engine::Color4B(255, 0, 0, 255), 2);
    ShopArt::addAt(contentLayer, doubled, bgX - 176, bgY + 26, 10);
    const std::string titleText = Tool::getStringFormat("PAY_CX_TITLE", {product->amount, product->amount});
    engine::Label* title = nullptr;
    if (gamePackageVersion == 1) {
        title = engine::Label::createWithTTF(engine::TTFConfig(Tool::getString("PHONE_SYSTEM_FONT_TTF"), 22),
                                             titleText, engine::TextHAlignment::LEFT, 266);
        if (title) {
            title->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
            title->setTextColor(engine::Color4B(255, 227, 95, 255));
        }
    }
    // Used for other package versions and also when the font label could not be made, so title is
    // set before the outline is applied.
    if (!title) title = ShopArt::label(titleText, 30, engine::Color3B(255, 227, 95), false, 0.0f, 0.5f);
    title->enableOutline(engine::Color4B(119, 0, 0, 255), 2);
    ShopArt::addAt(contentLayer, title, bgX - 50, bgY + 22, 10);
}

void UI_CX::mainThread(float) { updateCountdown(); }

void UI_CX::updateCountdown() {
    if (!offer || !countdown) return;
    // Passes the offer's duration and the seconds since its start: a start at 1000 and a clock at
    // 1600 give 600 elapsed.
    const CXTimeText shown = cxTimeText(offer->mtime, Tool::getSystemTimeS() - offer->time);
    countdown->setString(shown.text);
    // Nothing can be bought once the offer's time is up.
    if (!shown.running && buyButton) buyButton->setEnabled(false);
}

void UI_CX::submitCX(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton", false);
    if (offer) UI_Net_Main_Thread::toPay(offer->pidx);
}

void UI_CX::closeUI(engine::Ref*) { closeWithPopOut(); }

void UI_CX::closeUICallBack() {
    // Lets the first call through and stops repeats, so the clean-up below is done once.
    if (!startClosing()) return;
    // A state changed by the payment path while the popup was open is no longer 4 and is kept.
    if (offer && offer->state == kOfferShown) offer->state = kOfferRunning;
    openPopup.clearIf(this);
    removeTouchListener();
    unschedule(kCountdownKey);
    // Comes last because leaving the parent may release the popup, and nothing of it is used
    // afterwards.
    leaveParent();
}
