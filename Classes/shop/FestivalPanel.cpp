/*
 * Builds a window-sized colour layer with its own request layer and runs its entrance fade on the
 * scheduler. fadeInOnFirstData() starts the fade, opaThread() advances it under kFadeKey until it
 * unschedules itself, and onExit() cancels it when the panel leaves earlier.
 */
#include "shop/FestivalPanel.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "net/CurlHttp.h"
#include "tool/Tool.h"

namespace {
const char* const kFadeKey = "festival_fade";
}

FestivalPanel::~FestivalPanel() = default;

bool FestivalPanel::initPanel(const engine::Color4B& colour) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (!initWithColor(colour, win.width, win.height)) return false;
    firstData = true;
    curlHttp = CurlHttp::createCurlHttp();
    if (curlHttp) addChild(curlHttp, CurlHttp::kLayerZ);
    return true;
}

void FestivalPanel::onExit() {
    unschedule(kFadeKey);
    removePanelListeners();
    engine::LayerColor::onExit();
}

void FestivalPanel::lineUpRequestLayer() {
    // A child is placed relative to its parent, so a panel at (100, 40) puts the layer at (-100,
    // -40) and the offsets cancel.
    if (curlHttp) curlHttp->setPosition(-getPositionX(), -getPositionY());
}

void FestivalPanel::fadeInOnFirstData() {
    if (!firstData) return;
    uiInAction();
    firstData = false;
}

void FestivalPanel::uiInAction() {
    fadeOpacity = 0;
    Tool::setNodeOpacity(this, 0);
    afterFadeStep();
    schedule([this](float dt) { opaThread(dt); }, kFadeInterval, engine::Scheduler::REPEAT_FOREVER, kFadeDelay,
             kFadeKey);
}

void FestivalPanel::opaThread(float dt) {
    if (fadeOpacity > 254) {
        unschedule(kFadeKey);
        return;
    }
    // The fraction is lost at each step: with dt 0.1 the value goes 25, 50, 75 up to 250, then 275
    // is capped to 255 and the next call ends the fade.
    fadeOpacity = std::min(255, static_cast<int>(static_cast<float>(fadeOpacity) + dt * 255.0f));
    Tool::setNodeOpacity(this, fadeOpacity);
    setOpacity(0);  // the panel's own colour stays transparent
    afterFadeStep();
}
