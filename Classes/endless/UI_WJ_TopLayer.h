#pragma once
// The endless battle's top bar (least form): it keeps the fight's score,
// which every kill of the enemy side adds to.
#include "engine/Layer.h"

namespace engine {
class FactoryAccess;
}

class UI_WJ_TopLayer : public engine::Layer {
public:
    // A new bar, autoreleased; null when it cannot be made.
    static UI_WJ_TopLayer* createLayer();
    ~UI_WJ_TopLayer() override;
    const char* typeName() const override { return "UI_WJ_TopLayer"; }

    // The fight's score grows by the points of a kill.
    void updateFen(int add) { fen += add; }

    // The fight's score.
    int fen = 0;

private:
    friend class engine::FactoryAccess;
    UI_WJ_TopLayer() = default;
};
