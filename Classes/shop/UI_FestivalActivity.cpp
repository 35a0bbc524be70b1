#include "shop/UI_FestivalActivity.h"

#include "AutoreleasePool.h"
#include "GlobalReset.h"
#include "StaticInstance.h"

#include "net/NetPayload.h"

namespace {
engine::StaticInstance<UI_FestivalActivity> instance;
}

ZAMO_RESET_TO_START(instance);

UI_FestivalActivity* UI_FestivalActivity::getInstance() { return instance.get(); }

UI_FestivalActivity* UI_FestivalActivity::createUI() {
    if (instance.get()) return nullptr;
    UI_FestivalActivity* window = engine::createAutoreleased<UI_FestivalActivity>();
    if (window) instance.set(window);
    return window;
}

UI_FestivalActivity::~UI_FestivalActivity() { instance.clearIf(this); }

void UI_FestivalActivity::createActivityUI(int act, bool selected) {
    if (act != kEggs && act != kLottery) return;
    for (const auto& tab : tabs_)
        if (tab.first == act) return;
    tabs_.emplace_back(act, selected);
}

void UI_FestivalActivity::updateDataByActivityId(int act, const NetPayload& payload) {
    if (payload.isNull()) return;
    updates_[act] += 1;
}

int UI_FestivalActivity::getUpdates(int act) const {
    auto it = updates_.find(act);
    return it == updates_.end() ? 0 : it->second;
}

void UI_FestivalActivity::closeUI() {
    instance.clearIf(this);
    if (getParent()) removeFromParent();
}
