#include "endless/UI_WJ_DownLayer.h"

#include "engine/AutoreleasePool.h"

#include "endless/FightNPC_WJ.h"
#include "endless/ModeDownLayer.ipp"
#include "endless/UI_WJ.h"

template class ModeDownLayer<EndlessDownBar>;

EndlessField::Units& EndlessDownBar::ownUnits() { return UI_WJ::getMyNPC(); }

UI_WJ_DownLayer* UI_WJ_DownLayer::createLayer() {
    return engine::createWith<UI_WJ_DownLayer>([](UI_WJ_DownLayer& bar) { return bar.initLayer(); });
}

UI_WJ_DownLayer::~UI_WJ_DownLayer() = default;
