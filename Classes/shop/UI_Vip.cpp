#include "shop/UI_Vip.h"

namespace {
UI_Vip* g_instance = nullptr;
}

UI_Vip* UI_Vip::createVip() {
    if (g_instance) return nullptr;
    UI_Vip* popup = new UI_Vip();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    g_instance = popup;
    return popup;
}

UI_Vip* UI_Vip::getInstance() { return g_instance; }

UI_Vip::~UI_Vip() {
    if (g_instance == this) g_instance = nullptr;
}

void UI_Vip::removeAction() {
    if (g_instance == this) g_instance = nullptr;
    if (getParent()) removeFromParent();
}
