#include "copy/UI_Fight_Drop_Goods.h"

#include "AutoreleasePool.h"

UI_Fight_Drop_Goods* UI_Fight_Drop_Goods::createGoods(const engine::Vec2& point, int kind) {
    return engine::createWith<UI_Fight_Drop_Goods>([&](UI_Fight_Drop_Goods& g) { return g.initDrop(point, kind); });
}

UI_Fight_Drop_Goods::~UI_Fight_Drop_Goods() = default;

bool UI_Fight_Drop_Goods::initDrop(const engine::Vec2& point, int kind) {
    dropKind = kind;
    dropFrameId = kind == 8 ? 7 : kind;
    if (!initWithSpriteFrameName("DropGoods_" + std::to_string(dropFrameId) + "_1.png")) return false;
    dropPoint = point + engine::Vec2(0.0f, getContentSize().height / 2);
    setPosition(dropPoint);
    return true;
}
