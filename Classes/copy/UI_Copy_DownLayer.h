#pragma once
// The battle's bottom bar: a background strip with one portrait button
// (FightBS) for every hero and assist hero of the player's side, ranged
// ones first, then supports, then melee, in the order the units came.
#include <vector>

#include "engine/Layer.h"
#include "engine/Size.h"

namespace engine {
class FactoryAccess;
class Sprite;
}

class FightBS;
class FightNPC;

class UI_Copy_DownLayer : public engine::Layer {
public:
    static constexpr float kButtonStep = 140.0f;
    static constexpr float kButtonY = 48.0f;

    static UI_Copy_DownLayer* createLayer();
    ~UI_Copy_DownLayer() override;
    const char* typeName() const override { return "UI_Copy_DownLayer"; }

    // Builds the buttons again from the battle's player-side units.
    void initPlayer();
    // Every button, every frame.
    void updateJNH(float dt);
    // Lets go of the heroes and takes the buttons away.
    void removeButtons();

    engine::Size winSize;
    std::vector<FightBS*> bsList;  // children
    engine::Sprite* nqBgSprite = nullptr;

private:
    bool initLayer();

    friend class engine::FactoryAccess;
    UI_Copy_DownLayer() = default;
};
