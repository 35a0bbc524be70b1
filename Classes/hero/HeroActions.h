#pragma once
// Movements and ways out the hero screens share: a page sliding to a place,
// a feedback text rising and fading from where it stands, and leaving the
// hall for another screen (the music stops first).
#include <functional>

#include "engine/Vec2.h"

namespace engine {
class Node;
}

class HeroActions {
public:
    HeroActions() = delete;

    // Stops the node's actions and moves it to `to` in `duration`; then `done`.
    static void slide(engine::Node* node, const engine::Vec2& to, float duration,
                      std::function<void()> done = nullptr);
    // Visible at opacity 0 where it stands: up 20 px while fading in (0.2 s),
    // 0.25 s still, to 100 px above the start while fading out (0.3 s); then
    // `done` with the node.
    static void riseAndFade(engine::Node* node, std::function<void(engine::Node*)> done = nullptr);
    // The background music stopped and the running scene replaced by the
    // transition to screen id with its two arguments.
    static void travel(int id, int a, int b);
};
