/*
 * Tracks an action's target and turns elapsed seconds into progress for timed actions.
 */
#include "engine/Action.h"

#include "engine/FrameTime.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

void FiniteTimeAction::advanceTo(float elapsed) {
    // Zero durations go straight to 1, which also avoids dividing by zero.
    if (duration_ <= 0.0f || frameTimeReached(elapsed, duration_)) {
        update(1.0f);
        return;
    }
    update(std::max(0.0f, elapsed / duration_));
}

} // namespace engine
