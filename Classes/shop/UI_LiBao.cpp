/*
 * Shows a purchase offer as a pop-up: a gift pack with a title picture, or a quick top-up with its
 * amount, description and icon. createLiBao() sets the pay id and product, lets initLiBao() build
 * the contents to match, and registers the offer for getInstance(). The buy button passes the
 * product's id to the payment call. Closing ends in closeUICallBack(), which may put the value
 * pack in the place of a luxury pack that the player did not open.
 */
#include "shop/UI_LiBao.h"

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
#include "shop/ShopArt.h"
#include "tool/Tool.h"

namespace {

engine::StaticInstance<UI_LiBao> openOffer;
ZAMO_RESET_TO_START(openOffer);

constexpr int kValuePack = 70;
constexpr int kLuxuryPack = 80;
constexpr int kUltimatePack = 82;
constexpr int kQuickPremium = 100;
constexpr int kQuickCoins = 110;
const char* const kValuePackFrame = "lib_cz_bg.png";

bool isGiftPack(int payId) { return payId == kValuePack || payId == kLuxuryPack || payId == kUltimatePack; }

// Meant for ids that passed isGiftPack(): the last title stands for the ultimate pack, and another
// id would get it too.
const char* giftPackTitle(int payId) {
    if (payId == kValuePack) return "lib_cz_tit.png";
    if (payId == kLuxuryPack) return "lib_hh_tit.png";
    return "lib_ultimate_price.png";
}

// What a quick top-up shows: its icon, title and description format.
struct TopUpTexts {
    const char* icon;
    const char* titleKey;
    const char* descrKey;
};

// Every id except 100 gets the coin texts, so call it only for the two quick top-ups.
TopUpTexts topUpTexts(int payId) {
    if (payId == kQuickPremium) return {"lib_spd_pay_gold.png", "STR_SPD_GOLD_LIBAO", "STR_SPD_TS_PAY_GOLD"};
    return {"lib_spd_pay_money.png", "STR_SPD_MONEY_LIBAO", "STR_SPD_TS_PAY_MONEY"};
}

} // namespace

UI_LiBao* UI_LiBao::createLiBao(std::string bgFrame, int payId) {
    UI_LiBao* offer = engine::createWith<UI_LiBao>([&](UI_LiBao& p) {
        if (!p.initPopup(blackLayerNum)) return false;
        p.bgFrame = bgFrame;
        p.payId = payId;
        p.product = Game_Unpack::getPayInfo(payId);
        // Needs bgFrame, payId and product, so they are filled in first. The product may be null,
        // which the code that uses it checks.
        p.initLiBao();
        return true;
    });
    if (offer) openOffer.set(offer);
    return offer;
}

UI_LiBao* UI_LiBao::getInstance() { return openOffer.get(); }

UI_LiBao::~UI_LiBao() { openOffer.clearIf(this); }

void UI_LiBao::initLiBao() {
    engine::Sprite* bg = ShopArt::frame(bgFrame);
    ShopArt::addAt(contentLayer, bg, winSize.width / 2, winSize.height / 2 + 60, 1);
    menu = engine::Menu::create();
    // The high z keeps the buttons above the background (1), the title picture (3) and the texts
    // (10).
    ShopArt::addAt(contentLayer, menu, 0, 0, 1000);

    const float bgX = bg->getPositionX(), bgY = bg->getPositionY();
    const float bgW = bg->getContentSize().width, bgH = bg->getContentSize().height;
    // The close button's place starts at the background's centre and the helpers below overwrite
    // it through references; for an id of neither group it stays in the centre.
    float closeX = bgX, closeY = bgY;
    if (isGiftPack(payId))
        addGiftPackTitle(bgX, bgY, closeX, closeY, bgW, bgH);
    else if (payId == kQuickPremium || payId == kQuickCoins)
        addQuickTopUpTexts(bgX, bgY, closeX, closeY, bgW, bgH);

    buyButton = ShopArt::button("menu_lib_get.png", "menu_lib_get_t.png", [this](engine::Ref* s) { submitLiBao(s); });
    ShopArt::addAt(menu, buyButton, winSize.width / 2, winSize.height / 2 - 150, 0);
    closeButton = ShopArt::button("menu_close.png", "menu_close_t.png", [this](engine::Ref* s) { closeUI(s); });
    ShopArt::addAt(menu, closeButton, closeX, closeY, 0);
}

void UI_LiBao::addGiftPackTitle(float bgX, float bgY, float& closeX, float& closeY, float bgW, float bgH) {
    ShopArt::addAt(contentLayer, ShopArt::frame(giftPackTitle(payId)), bgX - 345, bgY + 96, 3);
    // For a background 700 wide centred at x = 480 this gives 754, or 794 for the ultimate pack.
    closeX = bgX + bgW / 2 - 76 + (payId == kUltimatePack ? 40 : 0);
    closeY = bgY + bgH / 2 - 76;
}

void UI_LiBao::addQuickTopUpTexts(float bgX, float bgY, float& closeX, float& closeY, float bgW, float bgH) {
    const TopUpTexts texts = topUpTexts(payId);
    engine::Label* title =
        ShopArt::label(Tool::getString(texts.titleKey), 28, engine::Color3B(255, 231, 100), false, 0.0f, 0.5f);
    title->enableOutline(engine::Color4B(255, 0, 0, 180), 1);
    ShopArt::addAt(contentLayer, title, bgX - 5, bgY + 15, 10);
    std::string amount;
    std::string descr;
    // Without a product the labels are still added, but with empty text.
    if (product) {
        // The bonus is shown as part of the amount: 60 with a bonus of 6 reads "+66".
        const int total = product->amount + product->bonus;
        amount = TextFormat::format("+%i", {total});
        descr = Tool::getStringFormat(texts.descrKey, {total, product->price});
    }
    ShopArt::addAt(contentLayer, ShopArt::label(amount, 35, engine::Color3B::WHITE, true, 0.0f, 0.5f), bgX - 5,
                   bgY - 35, 10);
    ShopArt::addAt(contentLayer, ShopArt::label(descr, 18, engine::Color3B(218, 163, 109), false, 0.0f, 0.5f),
                   bgX - 140, bgY - 88, 10);
    ShopArt::addAt(contentLayer, ShopArt::frame(texts.icon), bgX - 69, bgY - 13, 10);
    closeX = bgX + bgW / 2 - 125;
    closeY = bgY + bgH / 2 - 100;
}

// Only the value 0 lets a closing luxury pack chain to the value pack.
void UI_LiBao::showLiBao(int opened) {
    openedByPlayer = opened;
    ShopArt::popIn(contentLayer);
}

void UI_LiBao::submitLiBao(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton", false);
    // Set even without a product, so pressing the button always rules out the chained offer.
    openedByPlayer = 1;
    if (product) UI_Net_Main_Thread::toPay(product->id);
}

void UI_LiBao::closeUI(engine::Ref*) { closeWithPopOut(); }

void UI_LiBao::closeUICallBack() {
    // When startClosing() refuses, nothing below runs, so no second offer is chained.
    if (!startClosing()) return;
    // The order matters: the slot is cleared before chainValuePack() may register the next offer
    // in it, and leaveParent() comes last because the chain needs this offer's parent, z and tag.
    openOffer.clearIf(this);
    chainValuePack();
    removeTouchListener();
    leaveParent();
}

void UI_LiBao::chainValuePack() {
    // Chains only from a luxury pack shown with 0, whose buy button was not pressed, and only
    // while pay_s_lb is 0.
    if (openedByPlayer != 0 || payId != kLuxuryPack || userSetting.pay_s_lb != 0) return;
    engine::Node* parent = getParent();
    if (!parent) return;
    UI_LiBao* next = createLiBao(kValuePackFrame, kValuePack);
    if (!next) return;
    // Passing 1 marks the new offer as opened by the player, so closing it chains nothing further.
    next->showLiBao(1);
    // It takes the closed offer's place: the same z and the same popup tag.
    parent->addChild(next, getLocalZOrder(), getTag());
}
