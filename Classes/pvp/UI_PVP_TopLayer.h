#pragma once
// The PVP battle screen's top bar: the fight's time left, both gates' HP
// bars growing out from the centre with a trail behind each, the two
// players' names and the two pictures of the speed button.
#include <string>

#include "engine/Layer.h"
#include "engine/Rect.h"
#include "engine/Size.h"

namespace engine {
class FactoryAccess;
class Label;
class Sprite;
}

class UI_PVP_TopLayer : public engine::Layer {
public:
    static UI_PVP_TopLayer* createLayer();
    ~UI_PVP_TopLayer() override;
    const char* typeName() const override { return "UI_PVP_TopLayer"; }

    bool initLayer();
    // A fight begins: normal speed shown, full bars, the names, 2:30.
    void showTop(const std::string& myName, const std::string& enName);
    // The time left of PVP_MAX_TIME after fightTime; false when none is left.
    bool updateTime();
    // The side's bar (1 the player's) or its trail at value / max of its
    // width; empty for a maximum of 0 or less.
    void updateHPSprite(int side, int value, int max);
    void updateHPMark(int side, int value, int max);
    // The speed button's box in the bar's space.
    engine::Rect speedRect() const;
    // "m:ss" of the time left after `elapsed` ms of a fight; "0:00" when none is left.
    static std::string timeText(int elapsed);

    engine::Size winSize;
    int fightTime = 0;
    engine::Label* timeLabel = nullptr;  // children
    engine::Rect myBarRect, myTrailRect, enBarRect, enTrailRect;
    engine::Label* myNameLabel = nullptr;
    engine::Label* enNameLabel = nullptr;
    engine::Sprite* speedNormal = nullptr;
    engine::Sprite* speedFast = nullptr;
    engine::Sprite* myBar = nullptr;
    engine::Sprite* myTrail = nullptr;
    engine::Sprite* enBar = nullptr;
    engine::Sprite* enTrail = nullptr;

private:
    friend class engine::FactoryAccess;
    UI_PVP_TopLayer() = default;
    static void crop(engine::Sprite* bar, const engine::Rect& full, int value, int max);
};
