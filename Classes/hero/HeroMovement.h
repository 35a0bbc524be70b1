#pragma once
// Playing a movement that a flow of the hero screens waits for: when the
// animation is missing, lacks the movement or the movement loops (so it
// would never complete), the wait is logged and given up, and the caller
// goes on at once.
#include <string>

namespace engine {
class Armature;
}

class HeroMovement {
public:
    HeroMovement() = delete;

    // True when the movement plays and will complete; false (logged, nothing
    // left playing) otherwise.
    static bool playToEnd(engine::Armature* armature, const std::string& movement);
    static bool playIndexToEnd(engine::Armature* armature, int index);
};
