/*
 * Chooses between two popups by whether the player's paid total is above 0 and adds the chosen one
 * to the parent, doing nothing without a parent or popup.
 */
#include "net/QuickPayTool.h"

#include "data/Game_Unpack.h"
#include "engine/Node.h"
#include "net/OfferPopups.h"
#include "tool/UI_MsgBox.h"

void QuickPayTool::showQuickPayUI(engine::Node* parent, int currency, int backSceneId, int offerTag, int boxTag) {
    if (!parent) return;
    if (Game_Unpack::getUserPayRmb(1) <= 0) {
        UI_MsgBox* box = UI_MsgBox::createMsgBox();
        if (!box) return;
        box->initNoDataMsgBox(currency, backSceneId);
        if (boxTag >= 0) box->setTag(boxTag);
        parent->addChild(box, kPopupZ);
        return;
    }
    // Any currency other than 1, not just 0, offers the coins product.
    engine::Node* offer = OfferPopups::openGiftPack("lib_spd_pay_bg.png", currency == 1 ? kPremiumPayId : kCoinsPayId);
    if (!offer) return;
    if (offerTag >= 0) offer->setTag(offerTag);
    parent->addChild(offer, kPopupZ);
}
