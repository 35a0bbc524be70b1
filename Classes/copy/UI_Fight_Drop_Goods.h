#pragma once
// A dropped coin or box on the battlefield: it pops out, bounces and flies
// to the top bar (coins raise the shown count there; the box flies to the
// stage icon). It lives in the battle screen's drop batch.
#include "engine/Sprite.h"

namespace engine {
class FactoryAccess;
class Node;
}

class UI_Fight_Drop_Goods : public engine::Sprite {
public:
    // Kinds 1, 2, 8 enemy money, 7 a cave's coin, 5 the treasure box. Null
    // when the frame "DropGoods_<id>_1.png" is not loaded.
    static UI_Fight_Drop_Goods* createGoods(const engine::Vec2& point, int kind);
    ~UI_Fight_Drop_Goods() override;
    const char* typeName() const override { return "UI_Fight_Drop_Goods"; }

    // Coins shown for a kind: 50, 20, else 10.
    static int worthOf(int kind);

    void initGoods();
    // End of the bounce: the flight to the top bar.
    void getBonus();
    void boxMoveOver(engine::Node* node);

    int dropKind = 0;
    int dropFrameId = 0;
    engine::Vec2 dropPoint;

private:
    bool initDrop(const engine::Vec2& point, int kind);

private:
    friend class engine::FactoryAccess;
    UI_Fight_Drop_Goods() = default;
};
