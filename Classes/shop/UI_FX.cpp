#include "shop/UI_FX.h"

#include "AutoreleasePool.h"
#include "GlobalReset.h"
#include "RefPtr.h"
#include "StaticInstance.h"

namespace {
engine::StaticInstance<UI_FX> instance;
}

ZAMO_RESET_TO_START(instance);

UI_FX* UI_FX::createFX(const std::string& invitationCode, int smenu, Closed closed) {
    if (instance.get()) return nullptr;
    UI_FX* dialog = engine::createWith<UI_FX>([&](UI_FX& d) {
        if (!d.init()) return false;
        d.code_ = invitationCode;
        d.smenu_ = smenu;
        d.closed_ = std::move(closed);
        return true;
    });
    if (dialog) instance.set(dialog);
    return dialog;
}

UI_FX* UI_FX::getInstance() { return instance.get(); }

UI_FX::~UI_FX() { instance.clearIf(this); }

void UI_FX::closeUI() {
    const engine::RefPtr<UI_FX> keep(this);
    instance.clearIf(this);
    Closed closed = closed_;
    if (getParent()) removeFromParent();
    if (closed) closed();
}
