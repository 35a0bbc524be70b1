#pragma once
// The battle's pause panel (least form): its two static functions that
// freeze and release a node with all its descendants, the tool the battle
// uses for its skill pause.
#include "LayerColor.h"

namespace engine {
class Node;
}

class UI_Fight_Pause : public engine::LayerColor {
public:
    // The node's actions, timers, listeners and animations stop; with
    // recursive every descendant's too, depth first in child order.
    static void pause(engine::Node* node, bool recursive);
    static void resume(engine::Node* node, bool recursive);

private:
    UI_Fight_Pause() = default;
};
