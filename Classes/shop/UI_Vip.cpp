#include "shop/UI_Vip.h"

#include "AutoreleasePool.h"
#include "StaticInstance.h"

#include "GlobalReset.h"

namespace {
engine::StaticInstance<UI_Vip> instance;
}

ZAMO_RESET_TO_START(instance);

UI_Vip* UI_Vip::createVip() {
    if (instance.get()) return nullptr;
    UI_Vip* popup = engine::createAutoreleased<UI_Vip>();
    if (!popup) return nullptr;
    instance.set(popup);
    return popup;
}

UI_Vip* UI_Vip::getInstance() { return instance.get(); }

UI_Vip::~UI_Vip() {
    instance.clearIf(this);
}

void UI_Vip::removeAction() {
    instance.clearIf(this);
    if (getParent()) removeFromParent();
}
