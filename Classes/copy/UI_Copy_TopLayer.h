#pragma once
// The battle's top bar (least form): it keeps the battle's totals of coins
// and premium currency and the count of rescued captives, which the result
// reads.
#include "Layer.h"
#include "Size.h"
#include "Vec2.h"

namespace engine {
class FactoryAccess;
}

class UI_Copy_TopLayer : public engine::Layer {
public:
    // helpTotal below 1 counts as 1.
    static UI_Copy_TopLayer* createLayer(int helpTotal);
    ~UI_Copy_TopLayer() override;
    const char* typeName() const override { return "UI_Copy_TopLayer"; }
    std::string describe() const override;

    void updateMoney(int amount);
    void updateGold(int amount);
    // One captive reached safety (the position is not used).
    void addHelpNum(const engine::Vec2& position);

    engine::Size winSize;
    int helpNum = 0;
    int helpTotal = 1;
    int money = 0;
    int gold = 0;

private:
    bool initLayer(int total);

private:
    friend class engine::FactoryAccess;
    UI_Copy_TopLayer() = default;
};
