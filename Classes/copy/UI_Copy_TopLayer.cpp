#include "copy/UI_Copy_TopLayer.h"

#include <cstdio>

#include "AutoreleasePool.h"
#include "Director.h"

UI_Copy_TopLayer* UI_Copy_TopLayer::createLayer(int total) {
    return engine::createWith<UI_Copy_TopLayer>([&](UI_Copy_TopLayer& l) { return l.initLayer(total); });
}

UI_Copy_TopLayer::~UI_Copy_TopLayer() = default;

bool UI_Copy_TopLayer::initLayer(int total) {
    if (!Layer::init()) return false;
    winSize = engine::Director::getInstance()->getWinSize();
    helpTotal = total < 1 ? 1 : total;
    return true;
}

std::string UI_Copy_TopLayer::describe() const {
    char text[96];
    std::snprintf(text, sizeof(text), "money=%d gold=%d rescued=%d/%d", money, gold, helpNum, helpTotal);
    return text;
}

void UI_Copy_TopLayer::updateMoney(int amount) { money += amount; }

void UI_Copy_TopLayer::updateGold(int amount) { gold += amount; }

void UI_Copy_TopLayer::addHelpNum(const engine::Vec2&) { helpNum += 1; }
