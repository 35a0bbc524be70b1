/*
 * Keeps the clock of a timed action: a start resets the elapsed time, each step adds its frame
 * time in double and passes the sum to advanceTo, and isDone compares that sum with the duration.
 */
#include "engine/ActionInterval.h"

#include "engine/FrameTime.h"
#include "log/PlatformLog.h"

#include <algorithm>

namespace engine {

bool ActionInterval::initWithDuration(float duration) {
    duration_ = duration > 0.0f ? duration : 0.0f;
    elapsed_ = 0.0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
}

void ActionInterval::step(float dt) {
    elapsed_ += static_cast<double>(dt);
    // The finishing frame passes the duration itself, so a sum of 1.02 against a duration of 1.0
    // goes on as 1.0.
    advanceTo(isDone() ? duration_ : static_cast<float>(elapsed_));
}

bool ActionInterval::isDone() const { return frameTimeReached(elapsed_, duration_); }

std::nullptr_t ActionInterval::noReverse(const char* name) {
    PLOG_E("engine", "%s cannot be reversed", name);
    return nullptr;
}

DelayTime* DelayTime::create(float duration) {
    return finishCreate(new DelayTime(), duration);
}

DelayTime* DelayTime::clone() const { return create(duration_); }
DelayTime* DelayTime::reverse() const { return create(duration_); }

} // namespace engine
