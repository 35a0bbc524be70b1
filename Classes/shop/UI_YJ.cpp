#include "shop/UI_YJ.h"

#include "AutoreleasePool.h"
#include "RefPtr.h"

UI_YJ* UI_YJ::createUIYJ(Closed closed) {
    return engine::createWith<UI_YJ>([&](UI_YJ& mailbox) {
        if (!mailbox.init()) return false;
        mailbox.closed_ = std::move(closed);
        mailbox.setVisible(false);
        return true;
    });
}

UI_YJ::~UI_YJ() = default;

void UI_YJ::showUIYJ() {
    ++shows_;
    setVisible(true);
}

void UI_YJ::closeUI() {
    const engine::RefPtr<UI_YJ> keep(this);
    Closed closed = closed_;
    if (getParent()) removeFromParent();
    if (closed) closed();
}
