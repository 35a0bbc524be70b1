#include "net/QuickPayTool.h"

#include "data/Game_Unpack.h"
#include "Node.h"
#include "shop/UI_LiBao.h"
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
    UI_LiBao* offer = UI_LiBao::createLiBao("lib_spd_pay_bg.png", currency == 1 ? kPremiumPayId : kCoinsPayId);
    if (!offer) return;
    offer->showLiBao(1);
    if (offerTag >= 0) offer->setTag(offerTag);
    parent->addChild(offer, kPopupZ);
}
