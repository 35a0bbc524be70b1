/*
 * Connects the hub's table of reward hooks to the shop's popup classes. install() writes functions
 * and lambdas into that shared table; calls made through it later create a popup, fetch the
 * current one or pass a server reply to a node. Popups travel as plain engine::Node, so the
 * table's users need not know the shop's types.
 */
#include "shop/ShopHubPopups.h"

#include "scene/HubRewardOpeners.h"
#include "shop/UI_FestivalActivity.h"
#include "shop/UI_MysteryShop.h"
#include "shop/UI_VideoAD.h"

namespace {

// When no dialog can be made, null goes back and the closed callback is dropped without being run.
engine::Node* videoAd(int remain, int waitMinutes, int networkId, HubRewardOpeners::CloseCallBack closed) {
    UI_VideoAD* dialog = UI_VideoAD::createUI(remain, waitMinutes, networkId);
    if (dialog) dialog->setFuncCallback(std::move(closed));
    return dialog;
}

// A null node, or one of another type, fails the cast and the call does nothing.
void festivalTab(engine::Node* node, int act, bool selected) {
    if (auto* window = dynamic_cast<UI_FestivalActivity*>(node)) window->createActivityUI(act, selected);
}

void festivalData(engine::Node* node, int act, const NetPayload& reply) {
    if (auto* window = dynamic_cast<UI_FestivalActivity*>(node)) window->updateDataByActivityId(act, reply);
}

void merchantData(engine::Node* node, const NetPayload& reply) {
    if (auto* shop = dynamic_cast<UI_MysteryShop*>(node)) shop->updateData(reply);
}

} // namespace

void ShopHubPopups::install() {
    HubRewardOpeners::Hooks& hooks = HubRewardOpeners::hooks();
    hooks.videoAd = &videoAd;
    hooks.openFestival = []() -> engine::Node* { return UI_FestivalActivity::getInstance(); };
    hooks.festival = []() -> engine::Node* { return UI_FestivalActivity::createUI(); };
    hooks.festivalTab = &festivalTab;
    hooks.festivalData = &festivalData;
    hooks.openMerchant = []() -> engine::Node* { return UI_MysteryShop::getInstance(); };
    hooks.merchant = []() -> engine::Node* { return UI_MysteryShop::create(); };
    hooks.merchantData = &merchantData;
}
