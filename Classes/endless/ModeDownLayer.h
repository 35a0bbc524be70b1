#pragma once
// The bottom bar of the endless and PVP battle screens, written once over
// the mode (UI_WJ_DownLayer, UI_PVP_DownLayer): a background strip with one
// hero button per fighting hero in a centred row 140 points apart, ranged
// heroes first, then supports, then melee, each role in the order of the
// screen's own units; every frame each button refreshes itself. Mode
// provides:
//   using Fighter, Button          the mode's fighter and hero button
//   static Units& ownUnits()       the screen's player-side units
//   static bool hasButton(int kind) which kinds get a button
// Definitions in ModeDownLayer.ipp.
#include <vector>

#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"

namespace engine {
class Sprite;
}

template <class Mode>
class ModeDownLayer : public engine::Layer {
public:
    using Button = typename Mode::Button;
    using Fighter = typename Mode::Fighter;
    static constexpr float kButtonStep = 140.0f;
    static constexpr float kButtonY = 48.0f;

    ~ModeDownLayer() override;

    // The buttons again, from the screen's units as they are now.
    void initPlayer();
    // Every button, every frame.
    void updateJNH(float dt);
    // Lets go of the heroes and takes the buttons away.
    void removeButtons();

    engine::Size winSize;
    std::vector<engine::RefPtr<Button>> bsList;  // children
    engine::Sprite* barBg = nullptr;             // child

protected:
    ModeDownLayer() = default;
    bool initLayer();
};
