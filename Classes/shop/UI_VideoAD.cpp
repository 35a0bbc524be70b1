#include "shop/UI_VideoAD.h"

#include "AutoreleasePool.h"
#include "GlobalReset.h"
#include "RefPtr.h"
#include "StaticInstance.h"

namespace {
engine::StaticInstance<UI_VideoAD> instance;
}

ZAMO_RESET_TO_START(instance);

UI_VideoAD* UI_VideoAD::createUI(int remain, int waitMinutes, int networkId) {
    if (instance.get()) return nullptr;
    UI_VideoAD* dialog = engine::createWith<UI_VideoAD>([&](UI_VideoAD& d) {
        if (!d.init()) return false;
        d.remain_ = remain;
        d.wait_ = waitMinutes;
        d.network_ = networkId;
        return true;
    });
    if (dialog) instance.set(dialog);
    return dialog;
}

UI_VideoAD* UI_VideoAD::getInstance() { return instance.get(); }

UI_VideoAD::~UI_VideoAD() { instance.clearIf(this); }

void UI_VideoAD::closeUI() {
    const engine::RefPtr<UI_VideoAD> keep(this);
    instance.clearIf(this);
    Closed closed = closed_;
    if (getParent()) removeFromParent();
    if (closed) closed(nullptr);
}
