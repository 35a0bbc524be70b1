#include "shop/UI_LiBao.h"

#include "AutoreleasePool.h"
#include "data/Game_Unpack.h"
#include "StaticInstance.h"
#include "net/UI_Net_Main_Thread.h"

#include "GlobalReset.h"

namespace {
engine::StaticInstance<UI_LiBao> instance;
}

ZAMO_RESET_TO_START(instance);

UI_LiBao* UI_LiBao::createLiBao(const std::string& bgFrame, int payId) {
    if (instance.get() || !Game_Unpack::getPayInfo(payId)) return nullptr;
    UI_LiBao* popup = engine::createWith<UI_LiBao>([&](UI_LiBao& p) {
        if (!p.init()) return false;
        p.payId_ = payId;
        p.bgFrame_ = bgFrame;
        return true;
    });
    if (!popup) return nullptr;
    instance.set(popup);
    return popup;
}

UI_LiBao* UI_LiBao::getInstance() { return instance.get(); }

UI_LiBao::~UI_LiBao() {
    instance.clearIf(this);
}

void UI_LiBao::showLiBao(int openedByPlayer) {
    openedByPlayer_ = openedByPlayer;
    setVisible(true);
}

void UI_LiBao::touchBuy() { UI_Net_Main_Thread::toPay(payId_); }

void UI_LiBao::closeUI(void*) {
    instance.clearIf(this);
    if (getParent()) removeFromParent();
}
