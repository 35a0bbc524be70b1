#include "hero/UI_HuoBan_XF.h"

#include "data/GameRecords.h"
#include "Label.h"
#include "LabelAlignment.h"
#include "Sprite.h"
#include "data/TextFormat.h"
#include "tool/Tool.h"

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
