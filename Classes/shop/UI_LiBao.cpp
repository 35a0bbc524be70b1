#include "shop/UI_LiBao.h"

#include "data/Game_Unpack.h"
#include "net/UI_Net_Main_Thread.h"

namespace {
UI_LiBao* g_instance = nullptr;
}

UI_LiBao* UI_LiBao::createLiBao(const std::string& bgFrame, int payId) {
    if (g_instance || !Game_Unpack::getPayInfo(payId)) return nullptr;
    UI_LiBao* popup = new UI_LiBao();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->payId_ = payId;
    popup->bgFrame_ = bgFrame;
    popup->autorelease();
    g_instance = popup;
    return popup;
}

UI_LiBao* UI_LiBao::getInstance() { return g_instance; }

UI_LiBao::~UI_LiBao() {
    if (g_instance == this) g_instance = nullptr;
}

void UI_LiBao::showLiBao(int openedByPlayer) {
    openedByPlayer_ = openedByPlayer;
    setVisible(true);
}

void UI_LiBao::touchBuy() { UI_Net_Main_Thread::toPay(payId_); }

void UI_LiBao::closeUI(void*) {
    if (g_instance == this) g_instance = nullptr;
    if (getParent()) removeFromParent();
}
