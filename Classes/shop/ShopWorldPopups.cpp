/*
 * Fills the shared table of world popup factories with the shop's popups. Some entries create a
 * popup or fetch the current one and return it as engine::Node; others take such a node back and
 * cast it to the class they need before acting on it. A caller therefore holds the node between
 * the steps, for example from mail to showMail or from festival to festivalTab and festivalData.
 */
#include "shop/ShopWorldPopups.h"

#include "scene/WorldPopups.h"
#include "shop/UI_CX.h"
#include "shop/UI_FX.h"
#include "shop/UI_FestivalActivity.h"
#include "shop/UI_LiBao.h"
#include "shop/UI_MysteryShop.h"
#include "shop/UI_Vip.h"
#include "shop/UI_VideoAD.h"
#include "shop/UI_YJ.h"

namespace {

// showLiBao() takes a number, so the flag is passed as 1 for a pack the player opened and 0
// otherwise.
engine::Node* giftPack(const std::string& bgFrame, int payId, bool openedByPlayer) {
    UI_LiBao* offer = UI_LiBao::createLiBao(bgFrame, payId);
    if (offer) offer->showLiBao(openedByPlayer ? 1 : 0);
    return offer;
}

// The callback is attached only after the dialog exists; if creation fails it is dropped without
// being run.
engine::Node* videoAd(int remain, int waitMinutes, int networkId, WorldPopups::Closed closed) {
    UI_VideoAD* dialog = UI_VideoAD::createUI(remain, waitMinutes, networkId);
    if (dialog) dialog->setFuncCallback(std::move(closed));
    return dialog;
}

// Creating the mailbox and showing it are separate steps. A null node or another kind of popup is
// ignored here, as in the festival and merchant functions below.
void showMail(engine::Node* node) {
    if (auto* mailbox = dynamic_cast<UI_YJ*>(node)) mailbox->showUIYJ();
}

void festivalTab(engine::Node* node, int act, bool selected) {
    if (auto* window = dynamic_cast<UI_FestivalActivity*>(node)) window->createActivityUI(act, selected);
}

void festivalData(engine::Node* node, int act, const NetPayload& payload) {
    if (auto* window = dynamic_cast<UI_FestivalActivity*>(node)) window->updateDataByActivityId(act, payload);
}

void merchantData(engine::Node* node, const NetPayload& payload) {
    if (auto* shop = dynamic_cast<UI_MysteryShop*>(node)) shop->updateData(payload);
}

} // namespace

void ShopWorldPopups::install() {
    WorldPopups::Factories& f = WorldPopups::factories();
    f.giftPack = &giftPack;
    f.promotion = [](USER_CX_P_INFO* record) -> engine::Node* { return UI_CX::createCX(record); };
    f.monthCard = []() -> engine::Node* { return UI_Vip::createVip(); };
    f.mail = [](WorldPopups::Closed closed) -> engine::Node* { return UI_YJ::createUIYJ(std::move(closed)); };
    f.showMail = &showMail;
    f.share = [](const std::string& code, int smenu, WorldPopups::Closed closed) -> engine::Node* {
        return UI_FX::createFX(code, smenu, std::move(closed));
    };
    f.videoAd = &videoAd;
    // openFestival and openMerchant pass on what getInstance() gives, while festival and merchant
    // ask for a new window.
    f.openFestival = []() -> engine::Node* { return UI_FestivalActivity::getInstance(); };
    f.festival = []() -> engine::Node* { return UI_FestivalActivity::createUI(); };
    f.festivalTab = &festivalTab;
    f.festivalData = &festivalData;
    f.openMerchant = []() -> engine::Node* { return UI_MysteryShop::getInstance(); };
    f.merchant = []() -> engine::Node* { return UI_MysteryShop::create(); };
    f.merchantData = &merchantData;
}
