#pragma once
// One falling piece of a video-advert reward: a coin (kind 1) or a piece of
// premium currency (kind 3) that falls from the top, bounces, then flies to
// its counter in the top bar and goes.
#include "engine/Sprite.h"

class UI_VideoAD_Drop : public engine::Sprite {
public:
    static constexpr int kCoin = 1;
    static constexpr int kPremium = 3;

    // A piece already moving; null when its picture frame is not loaded.
    static UI_VideoAD_Drop* createGoods(int kind);

    const char* typeName() const override { return "UI_VideoAD_Drop"; }

    // Falls, bounces and waits, then getBonus.
    void initGoods();
    // Flies to the counter of its kind and leaves; other kinds stay.
    void getBonus();

    int getKind() const { return kind; }
    int getAnimationId() const { return animationId; }

private:
    friend class engine::FactoryAccess;
    UI_VideoAD_Drop() = default;

    int kind = 0;
    int animationId = 0;
};
