/*
 * Registers the shop's screens and popups with the tables of other subsystems while the library is
 * being loaded. The free functions close or open offer popups for OfferPopups, the lambdas build
 * scenes for Scene_Loading and popups for HubRewardOpeners. Nothing is built during install(); it
 * only stores what to call later. The closing functions ask for the current popup at the moment
 * they run and do nothing when there is none.
 */
#include "shop/ShopStart.h"

#include "net/OfferPopups.h"
#include "scene/HubRewardOpeners.h"
#include "scene/SceneIds.h"
#include "scene/Scene_Loading.h"
#include "shop/Scene_Ach.h"
#include "shop/Scene_Login_Bonus.h"
#include "shop/Scene_Pay.h"
#include "shop/UI_CX.h"
#include "shop/UI_FestivalActivity.h"
#include "shop/UI_FX.h"
#include "shop/UI_LiBao.h"
#include "shop/UI_MysteryShop.h"
#include "shop/UI_VideoAD.h"
#include "shop/UI_Vip.h"
#include "shop/UI_YJ.h"

namespace {

void closeAll() {
    if (UI_LiBao* libao = UI_LiBao::getInstance()) libao->closeUI(nullptr);
    if (UI_CX* cx = UI_CX::getInstance()) cx->closeUI(nullptr);
    if (UI_Vip* vip = UI_Vip::getInstance()) vip->removeAction();
}

// A promotion popup that has no offer record stays open.
void closePromotionWithOffer() {
    if (UI_CX* popup = UI_CX::getInstance()) {
        if (popup->getCxpInfo()) popup->closeUI(nullptr);
    }
}

// Only the pack with this pay id is closed; an open pack for another id is left alone.
void closeGiftPack(int payId) {
    if (UI_LiBao* popup = UI_LiBao::getInstance()) {
        if (popup->getPayId() == payId) popup->closeUI(nullptr);
    }
}

void closeMonthCard() {
    if (UI_Vip* popup = UI_Vip::getInstance()) popup->removeAction();
}

// The offer is already told to show itself when the caller gets it; null means that it could not
// be made.
engine::Node* openGiftPack(const std::string& bgFrame, int payId, int openedByPlayer) {
    UI_LiBao* offer = UI_LiBao::createLiBao(bgFrame, payId);
    if (offer) offer->showLiBao(openedByPlayer);
    return offer;
}

engine::Node* openMonthCard() { return UI_Vip::create(); }

engine::Node* openPromotion(USER_CX_P_INFO* offer) { return UI_CX::createCX(offer); }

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
    // The scene is built when the lambda runs, not here. Only the shop uses page and backId; the
    // achievements and login bonus targets ignore both.
    Scene_Loading::registerTarget(SceneId::kShop, [](int page, int backId) { return Scene_Pay::scene(page, backId); });
    Scene_Loading::registerTarget(SceneId::kAchievements, [](int, int) { return Scene_Ach::scene(); });
    HubRewardOpeners::Hooks& hub = HubRewardOpeners::hooks();
    // The casts in these lambdas make them return engine::Node* and not the popup's own type. They
    // need the full popup classes, so forward declarations would not be enough.
    hub.mailReply = [](engine::Node* world, engine::Node* kept, HubRewardOpeners::CloseCallBack onClose) {
        return static_cast<engine::Node*>(UI_YJ::showOnHub(world, kept, std::move(onClose)));
    };
    hub.shareReply = [](engine::Node* world, const NetPayload& reply, HubRewardOpeners::CloseCallBack onClose) {
        return static_cast<engine::Node*>(UI_FX::openFromReply(world, reply, std::move(onClose)));
    };
    hub.merchantList = [](engine::Node* world, const NetPayload& list) {
        return static_cast<engine::Node*>(UI_MysteryShop::openFromList(world, list));
    };
    hub.videoDialog = [](engine::Node* world, int remain, int waitMinutes, int networkId,
                         HubRewardOpeners::CloseCallBack onClose) {
        return static_cast<engine::Node*>(UI_VideoAD::openOnHub(world, remain, waitMinutes, networkId, std::move(onClose)));
    };
    hub.festivalReply = [](engine::Node* world, int act, const NetPayload& reply, bool otherRunning) {
        return static_cast<engine::Node*>(UI_FestivalActivity::openFromReply(world, act, reply, otherRunning));
    };
    Scene_Loading::registerTarget(SceneId::kLoginBonus, [](int, int) { return Scene_Login_Bonus::scene(); });
}

// Runs when the game library is loaded; the link keeps this file (the
// subsystem's START in Classes/CMakeLists.txt).
extern "C" {
// install() returns nothing, so the comma supplies the value of the bool. The call runs during
// static initialisation, whose order across source files is not fixed, so install() must not rely
// on globals of other files being ready.
bool zamo_start_shop = (ShopStart::install(), true);
}
