#pragma once
// What the PVP and the endless host layers share: before its screen is
// built the host releases the skeletal animations and sound effects that no
// screen keeps, then it adds the screen at z 0. The screens belong to
// subsystems above the scene flow, which register their factories when they
// start.
#include "Layer.h"

#include <functional>
#include <string>

class SceneModeHost : public engine::Layer {
public:
    using ScreenFactory = std::function<engine::Layer*()>;

    engine::Layer* getScreen() const { return screen_; }

protected:
    SceneModeHost() = default;
    // False (logged) when no screen could be built.
    bool initHost(const ScreenFactory& factory, const char* what);

    engine::Layer* screen_ = nullptr;  // child
};
