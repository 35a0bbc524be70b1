#include "ActionInterval.h"

#include "FrameTime.h"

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
    advanceTo(isDone() ? duration_ : static_cast<float>(elapsed_));
}

bool ActionInterval::isDone() const { return frameTimeReached(elapsed_, duration_); }

DelayTime* DelayTime::create(float duration) {
    DelayTime* a = new DelayTime();
    a->initWithDuration(duration);
    a->autorelease();
    return a;
}

DelayTime* DelayTime::clone() const { return create(duration_); }
DelayTime* DelayTime::reverse() const { return create(duration_); }

} // namespace engine
