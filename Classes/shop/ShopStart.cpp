#include "shop/ShopStart.h"

#include "net/NetPayload.h"
#include "net/OfferPopups.h"
#include "scene/Scene_Loading.h"
#include "scene/WorldPopups.h"
#include "shop/Scene_Ach.h"
#include "shop/Scene_Login_Bonus.h"
#include "shop/Scene_Pay.h"
#include "shop/UI_CX.h"
#include "shop/UI_FestivalActivity.h"
#include "shop/UI_LiBao.h"
#include "shop/UI_MysteryShop.h"
#include "shop/UI_Vip.h"
#include "shop/UI_VideoAD.h"

namespace {

void closeAll() {
    if (UI_LiBao* libao = UI_LiBao::getInstance()) libao->closeUI(nullptr);
    if (UI_CX* cx = UI_CX::getInstance()) cx->closeUI(nullptr);
    if (UI_Vip* vip = UI_Vip::getInstance()) vip->removeAction();
}

void closePromotionWithOffer() {
    if (UI_CX* popup = UI_CX::getInstance()) {
        if (popup->getCxpInfo()) popup->closeUI(nullptr);
    }
}

void closeGiftPack(int payId) {
    if (UI_LiBao* popup = UI_LiBao::getInstance()) {
        if (popup->getPayId() == payId) popup->closeUI(nullptr);
    }
}

void closeMonthCard() {
    if (UI_Vip* popup = UI_Vip::getInstance()) popup->removeAction();
}

engine::Node* openGiftPack(const std::string& bgFrame, int payId, int openedByPlayer) {
    UI_LiBao* offer = UI_LiBao::createLiBao(bgFrame, payId);
    if (offer) offer->showLiBao(openedByPlayer);
    return offer;
}

engine::Node* openMonthCard() { return UI_Vip::create(); }

engine::Node* openPromotion(USER_CX_P_INFO* offer) { return UI_CX::createCX(offer); }

// ---- the hub's server-run events: video dialog, festival window, merchant

engine::Node* openVideoAd(int remain, int waitMinutes, int networkId, WorldPopups::Closed closed) {
    UI_VideoAD* dialog = UI_VideoAD::createUI(remain, waitMinutes, networkId);
    if (dialog) dialog->setFuncCallback(std::move(closed));
    return dialog;
}

// A late answer to a window that has closed opens no new one.
engine::Node* newFestivalWindow() {
    return UI_FestivalActivity::answersAClosedWindow() ? nullptr : UI_FestivalActivity::createUI();
}

void festivalTab(engine::Node* window, int act, bool selected) {
    if (auto* w = dynamic_cast<UI_FestivalActivity*>(window)) w->createActivityUI(act, selected);
}

void festivalData(engine::Node* window, int act, const NetPayload& payload) {
    if (auto* w = dynamic_cast<UI_FestivalActivity*>(window)) w->updateDataByActivityId(act, payload);
}

void merchantData(engine::Node* shop, const NetPayload& payload) {
    auto* merchant = dynamic_cast<UI_MysteryShop*>(shop);
    if (merchant && payload.asJson()) merchant->updateData(*payload.asJson());
}

void installWorldPopups() {
    WorldPopups::Factories& f = WorldPopups::factories();
    f.videoAd = &openVideoAd;
    f.openFestival = [] { return static_cast<engine::Node*>(UI_FestivalActivity::getInstance()); };
    f.festival = &newFestivalWindow;
    f.festivalTab = &festivalTab;
    f.festivalData = &festivalData;
    f.openMerchant = [] { return static_cast<engine::Node*>(UI_MysteryShop::getInstance()); };
    f.merchant = [] { return static_cast<engine::Node*>(UI_MysteryShop::create()); };
    f.merchantData = &merchantData;
}

} // namespace

void ShopStart::install() {
    OfferPopups::Hooks& hooks = OfferPopups::hooks();
    hooks.closeAll = &closeAll;
    hooks.closePromotionWithOffer = &closePromotionWithOffer;
    hooks.closeGiftPack = &closeGiftPack;
    hooks.closeMonthCard = &closeMonthCard;
    hooks.openGiftPack = &openGiftPack;
    hooks.openMonthCard = &openMonthCard;
    hooks.openPromotion = &openPromotion;
    Scene_Loading::registerTarget(Scene_Pay::kSceneId, [](int page, int backId) { return Scene_Pay::scene(page, backId); });
    Scene_Loading::registerTarget(14, [](int, int) { return Scene_Ach::scene(); });
    Scene_Loading::registerTarget(20, [](int, int) { return Scene_Login_Bonus::scene(); });
    installWorldPopups();
}

// Runs when the game library is loaded; the link keeps this file (the
// subsystem's START in Classes/CMakeLists.txt).
extern "C" {
bool zamo_start_shop = (ShopStart::install(), true);
}
