#include "UI_LiBao.h"

#include "Game_Unpack.h"
#include "StaticInstance.h"
#include "UI_Net_Main_Thread.h"

namespace {
engine::StaticInstance<UI_LiBao> instance;
}

UI_LiBao* UI_LiBao::createLiBao(const std::string& bgFrame, int payId) {
    if (instance.get() || !Game_Unpack::getPayInfo(payId)) return nullptr;
    UI_LiBao* popup = new UI_LiBao();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->payId_ = payId;
    popup->bgFrame_ = bgFrame;
    popup->autorelease();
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
