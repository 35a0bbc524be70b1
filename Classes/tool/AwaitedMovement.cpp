/*
 * Movements are started here for flows that wait for their end, and the answer tells whether
 * waiting makes sense. Each entry point first checks the armature, its animation and the requested
 * movement, then plays it and lets started() judge the loop. Every refusal is logged under the
 * flow's name.
 */
#include "tool/AwaitedMovement.h"

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "log/PlatformLog.h"

namespace {

// Expects an armature with an animation, as both callers have checked. It must run after play,
// since it asks about the movement now playing.
bool started(engine::Armature* armature, const std::string& movement, const char* flow) {
    engine::ArmatureAnimation* animation = armature->getAnimation();
    if (animation->isLooping()) {
        PLOG_E(flow, "movement %s of %s loops and would never end; going on", movement.c_str(),
               armature->getArmatureName().c_str());
        return false;
    }
    return true;
}

} // namespace

bool AwaitedMovement::play(engine::Armature* armature, const std::string& movement, const char* flow) {
    if (!armature || !armature->getAnimation()) {
        PLOG_E(flow, "no animation for movement %s; going on", movement.c_str());
        return false;
    }
    if (!armature->getAnimation()->hasMovement(movement)) {
        PLOG_E(flow, "%s has no movement %s; going on", armature->getArmatureName().c_str(), movement.c_str());
        return false;
    }
    armature->getAnimation()->play(movement);
    return started(armature, movement, flow);
}

bool AwaitedMovement::playIndex(engine::Armature* armature, int index, const char* flow) {
    if (!armature || !armature->getAnimation()) {
        PLOG_E(flow, "no animation for movement %d; going on", index);
        return false;
    }
    // With no movements at all even index 0 is refused, which covers playFirst.
    if (index < 0 || index >= armature->getAnimation()->getMovementCount()) {
        PLOG_E(flow, "%s has no movement %d; going on", armature->getArmatureName().c_str(), index);
        return false;
    }
    armature->getAnimation()->playWithIndex(index);
    // The name is read only once the movement plays, because the caller gave just a position and
    // the log line needs a name.
    return started(armature, armature->getAnimation()->getCurrentMovementID(), flow);
}

bool AwaitedMovement::playFirst(engine::Armature* armature, const char* flow) { return playIndex(armature, 0, flow); }
