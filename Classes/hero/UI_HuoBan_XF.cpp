#include "hero/UI_HuoBan_XF.h"

#include "AutoreleasePool.h"
#include "data/GameGlobal.h"
#include "data/GameRecords.h"
#include "data/Game_Unpack.h"
#include "Label.h"
#include "LabelAlignment.h"
#include "Sprite.h"
#include "data/TextFormat.h"
#include "hero/HuoBanProHost.h"
#include "tool/Tool.h"

UI_HuoBan_XF* UI_HuoBan_XF::createHuoBanXF(HuoBanProHost* owner, HuoBanHallHost* host) {
    return engine::createWith<UI_HuoBan_XF>([owner, host](UI_HuoBan_XF& xf) {
        if (!xf.engine::Layer::init()) return false;
        xf.page = owner;
        xf.hall = host;
        return xf.initXF();
    });
}

bool UI_HuoBan_XF::initXF() {
    const engine::Color3B white(255, 255, 255);
    countLabel = Tool::getTxtLableNoShaDow("", 25, engine::Color3B(255, 231, 133), engine::TextHAlignment::RIGHT,
                                           engine::TextVAlignment::TOP);
    countLabel->enableOutline(engine::Color4B(255, 0, 0, 255), 2);
    addChild(countLabel, 10);
    costLabel = Tool::getTxtLable("", 18, white, engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    addChild(costLabel, 10);
    shownCoins = Game_Unpack::getMoney();
    coinLabel = Tool::getTxtLable(Tool::int2str(shownCoins), 26, white, engine::TextHAlignment::LEFT,
                                  engine::TextVAlignment::TOP);
    addChild(coinLabel, 11);
    setVisible(false);
    return true;
}

int UI_HuoBan_XF::getCZMoney(int count) {
    if (count < 5) return 5000;
    if (count < 10) return 8000;
    if (count < 15) return 12000;
    return 20000;
}

void UI_HuoBan_XF::showUI(FIGHT_NPC_INFO* shown) {
    if (!shown) return;
    hero = shown;
    Tool::playSoundEffect("a_UiTC");
    shownCoins = Game_Unpack::getMoney();
    coinLabel->setString(Tool::int2str(shownCoins));
    updateCZInfo();
    setVisible(true);
}

void UI_HuoBan_XF::closeUI() {
    Tool::playSoundEffect("a_TouchButton");
    hero = nullptr;
    setVisible(false);
}

void UI_HuoBan_XF::updateCZInfo() {
    countLabel->setString(Tool::int2str(userSetting.xf_num) + "/" + Tool::int2str(MAX_HUOBAN_XF_NUM));
    costLabel->setString(Tool::int2str(getCZMoney(userSetting.xf_num)));
    costLabel->setVisible(userSetting.xf_num < MAX_HUOBAN_XF_NUM);
}

void UI_HuoBan_XF::rollLabels() { Tool::tbNumberData(shownCoins, coinStep, 20, 5, Game_Unpack::getMoney(), coinLabel, -1); }

engine::Color3B UI_HuoBan_XF::getColor(int grade) {
    switch (grade) {
    case 0: return engine::Color3B(255, 255, 255);
    case 1: return engine::Color3B(42, 255, 0);
    case 2: return engine::Color3B(0, 127, 255);
    case 3: return engine::Color3B(255, 0, 230);
    case 4: return engine::Color3B(255, 132, 0);
    case 5: return engine::Color3B(255, 255, 0);
    default: return engine::Color3B(145, 145, 145);
    }
}

engine::Layer* UI_HuoBan_XF::inputPro(engine::Layer* layer, NPC_GOODS_INFO* goods) {
    if (!layer) return nullptr;
    layer->removeAllChildrenWithCleanup(true);
    std::string name = Tool::getString("STR_TS_XF_NULL");
    int grade = -1;
    int values[4] = {0, 0, 0, 0};
    if (goods) {
        name = goods->name;
        grade = goods->pz;
        values[0] = static_cast<int>(goods->hp_b * 100.0f);
        values[1] = static_cast<int>(goods->ap_b * 100.0f);
        values[2] = static_cast<int>(goods->def_b * 100.0f);
        values[3] = static_cast<int>(goods->tx_b * 100.0f);
    }
    const float nameY = 29.0f;
    if (engine::Label* label = Tool::getTxtLableNoShaDow(name, 25, getColor(grade), engine::TextHAlignment::CENTER,
                                                         engine::TextVAlignment::TOP)) {
        label->setPosition(65, nameY);
        layer->addChild(label);
    }
    const char* keys[4] = {"XF_INFO_TS_HP", "XF_INFO_TS_AP", "XF_INFO_TS_DEF", "XF_INFO_TS_TX"};
    for (int i = 0; i < 4; ++i) {
        const engine::Vec2 at(180.0f + 97.0f * i, nameY + 1);
        const std::string text = Tool::getStringFormat(keys[i], {values[i]});
        if (engine::Label* line = Tool::getTxtLableNoShaDow(text, 22, engine::Color3B(56, 35, 23),
                                                            engine::TextHAlignment::CENTER,
                                                            engine::TextVAlignment::TOP)) {
            line->enableShadow(engine::Color4B(47, 24, 56, 155), engine::Size(0, -1));
            line->setPosition(at);
            layer->addChild(line);
        }
        if (values[i] < 1) {
            if (engine::Sprite* plate = engine::Sprite::createWithSpriteFrameName("huoban_xf_p_bg.png")) {
                plate->setPosition(at.x, at.y - 0.25f);
                layer->addChild(plate, 2);
            }
        }
    }
    return layer;
}
