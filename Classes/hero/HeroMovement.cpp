/*
 * Starts an armature movement and tells the caller whether its end can be waited for. An index is
 * first turned into a name, then takes the same path as a name: look it up, play it, ask whether
 * it loops.
 */
#include "hero/HeroMovement.h"

#include <algorithm>
#include <vector>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "log/PlatformLog.h"

namespace {
const char* kTag = "HeroMovement";

// Must follow play(), since isLooping() is asked about the movement that was just started.
bool endsOnItsOwn(engine::Armature* armature, const std::string& movement) {
    engine::ArmatureAnimation* animation = armature->getAnimation();
    if (!animation->isLooping()) return true;
    PLOG_E(kTag, "movement %s of %s loops and would never end; not waiting for it", movement.c_str(),
           armature->getArmatureName().c_str());
    animation->stop();
    return false;
}
} // namespace

bool HeroMovement::playToEnd(engine::Armature* armature, const std::string& movement) {
    if (!armature || !armature->getAnimation()) {
        PLOG_E(kTag, "no animation to play %s on; not waiting for it", movement.c_str());
        return false;
    }
    const std::vector<std::string> names = armature->getAnimation()->getMovementNames();
    // A missing name returns before play(), so whatever the armature was doing is not disturbed.
    if (std::find(names.begin(), names.end(), movement) == names.end()) {
        PLOG_E(kTag, "%s has no movement %s; not waiting for it", armature->getArmatureName().c_str(),
               movement.c_str());
        return false;
    }
    armature->getAnimation()->play(movement);
    return endsOnItsOwn(armature, movement);
}

bool HeroMovement::playIndexToEnd(engine::Armature* armature, int index) {
    if (!armature || !armature->getAnimation()) {
        PLOG_E(kTag, "no animation to play movement #%i on; not waiting for it", index);
        return false;
    }
    const std::vector<std::string> names = armature->getAnimation()->getMovementNames();
    // Valid indexes run from 0 to size - 1: with three movements 2 passes, while 3 and -1 return
    // false.
    if (index < 0 || index >= static_cast<int>(names.size())) {
        PLOG_E(kTag, "%s has no movement #%i; not waiting for it", armature->getArmatureName().c_str(), index);
        return false;
    }
    return playToEnd(armature, names[static_cast<size_t>(index)]);
}
