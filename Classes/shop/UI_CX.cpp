#include "shop/UI_CX.h"

#include "AutoreleasePool.h"
#include "StaticInstance.h"

#include "GlobalReset.h"

namespace {
engine::StaticInstance<UI_CX> instance;
}

ZAMO_RESET_TO_START(instance);

UI_CX* UI_CX::createCX(USER_CX_P_INFO* offer) {
    if (instance.get()) return nullptr;
    UI_CX* popup = engine::createWith<UI_CX>([offer](UI_CX& p) {
        if (!p.init()) return false;
        p.offer_ = offer;
        return true;
    });
    if (!popup) return nullptr;
    instance.set(popup);
    return popup;
}

UI_CX* UI_CX::getInstance() { return instance.get(); }

UI_CX::~UI_CX() {
    instance.clearIf(this);
}

void UI_CX::closeUI(void*) {
    instance.clearIf(this);
    if (getParent()) removeFromParent();
}
