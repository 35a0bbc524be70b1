#include "shop/UI_CX.h"

namespace {
UI_CX* g_instance = nullptr;
}

UI_CX* UI_CX::createCX(USER_CX_P_INFO* offer) {
    if (g_instance) return nullptr;
    UI_CX* popup = new UI_CX();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->offer_ = offer;
    popup->autorelease();
    g_instance = popup;
    return popup;
}

UI_CX* UI_CX::getInstance() { return g_instance; }

UI_CX::~UI_CX() {
    if (g_instance == this) g_instance = nullptr;
}

void UI_CX::closeUI(void*) {
    if (g_instance == this) g_instance = nullptr;
    if (getParent()) removeFromParent();
}
