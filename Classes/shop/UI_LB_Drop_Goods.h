#pragma once
// One drop of a login-bonus shot: coins (kind 1), premium currency (3) or
// stamina (10). It falls from above the screen, bounces on the ground, flies
// to its counter's icon in the top bar and raises that counter's target on
// the login-bonus screen (100 coins, 1 premium, 5 stamina).
#include "engine/Sprite.h"

class UI_LB_Drop_Goods : public engine::Sprite {
public:
    static constexpr int kCoins = 1;
    static constexpr int kPremium = 3;
    static constexpr int kStamina = 10;

    // A new drop of the frame "DropGoods_<kind>_1.png", already moving; null
    // when the frame is missing.
    static UI_LB_Drop_Goods* createGoods(int kind);
    ~UI_LB_Drop_Goods() override;
    const char* typeName() const override { return "UI_LB_Drop_Goods"; }

    void initGoods();
    void getBonus();

    int getKind() const { return kind; }
    int getAnimationId() const { return animationId; }

private:
    friend class engine::FactoryAccess;
    UI_LB_Drop_Goods() = default;

    int kind = 0;
    int animationId = 0;
};
