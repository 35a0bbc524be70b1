#pragma once
// The battle's bottom bar (least form): the layer the heroes' portrait
// buttons go into.
#include "Layer.h"

namespace engine {
class FactoryAccess;
}

class FightNPC;

class UI_Copy_DownLayer : public engine::Layer {
public:
    static UI_Copy_DownLayer* createLayer();
    ~UI_Copy_DownLayer() override;
    const char* typeName() const override { return "UI_Copy_DownLayer"; }

    // A unit that joined the player's side gets its portrait (the portrait
    // buttons come with the skills; until then nothing is shown).
    void initPlayer(FightNPC* unit);

private:
    friend class engine::FactoryAccess;
    UI_Copy_DownLayer() = default;
};
