#include "hero/UI_HuoBan_BG.h"

#include "AutoreleasePool.h"
#include "Label.h"

#include "data/Game_Unpack.h"
#include "tool/Tool.h"

UI_HuoBan_BG* UI_HuoBan_BG::createHuoBanBG(HuoBanHallHost* host) {
    return engine::createWith<UI_HuoBan_BG>([host](UI_HuoBan_BG& bag) {
        if (!bag.engine::Layer::init()) return false;
        bag.hall = host;
        return bag.initHuoBanBG();
    });
}

bool UI_HuoBan_BG::initHuoBanBG() {
    shownCoins = Game_Unpack::getMoney();
    coinLabel = Tool::getTxtLable(Tool::int2str(shownCoins), 26, engine::Color3B(255, 255, 255),
                                  engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    coinLabel->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    addChild(coinLabel, 10);
    setVisible(false);
    return true;
}

void UI_HuoBan_BG::showUI() {
    Tool::playSoundEffect("a_UiTC");
    shownCoins = Game_Unpack::getMoney();
    coinLabel->setString(Tool::int2str(shownCoins));
    setVisible(true);
}

void UI_HuoBan_BG::closeUI() {
    Tool::playSoundEffect("a_TouchButton");
    setVisible(false);
}

void UI_HuoBan_BG::rollLabels() { Tool::tbNumberData(shownCoins, coinStep, 100, 10, Game_Unpack::getMoney(), coinLabel, -1); }
