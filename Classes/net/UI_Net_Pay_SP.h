#pragma once
// One notice plate of the network worker: a nine-slice picture that waits,
// rises while fading in, holds, then rises further while fading out.
#include "engine/Scale9Sprite.h"

#include <string>

class UI_Net_Pay_SP : public engine::Scale9Sprite {
public:
    enum State { Waiting = 0, Rising = 1, Holding = 2, Leaving = 3 };

    // A new plate of the sprite frame handed to reference counting (the
    // plates' sheet is loaded when the frame is not); null when no loaded
    // sheet has the frame.
    static UI_Net_Pay_SP* createNetPaySP(const std::string& frameName, float holdDuration);
    // Sets the opacity of node and of all its descendants.
    static void updateOpa(engine::Node* node, int opacity);

    UI_Net_Pay_SP() = default;
    ~UI_Net_Pay_SP() override;
    void initNetPaySP();
    const char* typeName() const override { return "UI_Net_Pay_SP"; }

    int plateState = Waiting;
    float holdElapsed = 0.0f;
    float holdDuration = 0.0f;
};
