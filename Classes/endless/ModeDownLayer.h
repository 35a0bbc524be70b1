#pragma once
// The bottom bar of the endless and the PVP battle screens, written once
// over the mode's traits: a background strip on the bottom edge and one
// hero button per qualifying unit of the screen's own side, ranged ones
// first, then supports, then melee (each in the order of the side's list),
// 140 points apart and centred on the strip. Traits give:
//   using Fighter, Button                the mode's fighter and hero button
//   static std::vector<engine::RefPtr<Fighter>> units()
//                                        the screen's own side (empty
//                                        without a screen)
//   static bool takes(int kind)          a unit of that kind gets a button
// Self is the concrete bar (UI_WJ_DownLayer, UI_PVP_DownLayer).
// Definitions in ModeDownLayer.ipp, included where a bar is instantiated.
#include <vector>

#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"

namespace engine {
class Sprite;
}

template <class Self, class Traits>
class ModeDownLayer : public engine::Layer {
public:
    using Button = typename Traits::Button;
    static constexpr float kButtonStep = 140.0f;
    static constexpr float kButtonY = 48.0f;

    // Null when the layer cannot be made.
    static Self* createLayer();
    ~ModeDownLayer() override;

    bool initLayer();
    // The row again from the screen's own side; every hero the old row held
    // is let go.
    void initPlayer();
    // Every button's frame, in order.
    void updateJNH(float dt);
    // Lets go of the heroes and takes the buttons away (the screen's clean-up).
    void removeButtons();

    engine::Size winSize;
    // The buttons, left to right (children, held).
    std::vector<engine::RefPtr<Button>> bsList;
    engine::Sprite* barBg = nullptr;  // child

protected:
    ModeDownLayer() = default;
};
