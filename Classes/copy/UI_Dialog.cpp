#include "copy/UI_Dialog.h"

#include "AutoreleasePool.h"
#include "EventDispatcher.h"
#include "EventListenerTouchOneByOne.h"

#include "copy/UI_Copy.h"
#include "copy/UI_Fight_Cho.h"

UI_Dialog* UI_Dialog::createDialog(CK_INFO* stage, bool hard) {
    return engine::createWith<UI_Dialog>([&](UI_Dialog& d) { return d.initDialog(stage, hard); });
}

UI_Dialog::~UI_Dialog() = default;

bool UI_Dialog::initDialog(CK_INFO* stage, bool hard) {
    if (!Layer::init()) return false;
    ckInfo = stage;
    isHard = hard;
    return true;
}

void UI_Dialog::onEnter() {
    Layer::onEnter();
    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener_->onTouchEnded = [this](engine::Touch*, engine::Event*) { closeDialog(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void UI_Dialog::onExit() {
    if (listener_) {
        getEventDispatcher()->removeEventListener(listener_);
        listener_ = nullptr;
    }
    Layer::onExit();
}

void UI_Dialog::closeDialog() {
    if (closed_) return;
    closed_ = true;
    // The screen this dialogue belongs to, not whichever screen is newest.
    if (auto* screen = dynamic_cast<UI_Copy*>(getParent())) {
        if (screen->fightCho) screen->fightCho->show();
    }
    removeFromParentAndCleanup(true);
}
