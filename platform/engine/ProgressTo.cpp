/*
 * Actions that drive a ProgressTimer's percentage in a straight line between two values;
 * ProgressTo reads the first of them from its target at the start.
 */
#include "engine/ProgressTo.h"

#include "engine/ProgressTimer.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* a = new ProgressFromTo();
    a->from_ = fromPercentage;
    a->to_ = toPercentage;
    return finishCreate(a, duration);
}

void ProgressFromTo::update(float t) {
    // From 20 to 80, t = 0.5 sets 50. A target of another type is left alone.
    if (auto* bar = dynamic_cast<ProgressTimer*>(target_)) bar->setPercentage(from_ + (to_ - from_) * t);
}

ProgressFromTo* ProgressFromTo::clone() const { return create(duration_, from_, to_); }
ProgressFromTo* ProgressFromTo::reverse() const { return create(duration_, to_, from_); }

ProgressTo* ProgressTo::create(float duration, float percentage) {
    auto* a = new ProgressTo();
    a->to_ = percentage;
    return finishCreate(a, duration);
}

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    // Read anew at each start, so clone() needs to pass on only the end value.
    if (auto* bar = dynamic_cast<ProgressTimer*>(target)) from_ = bar->getPercentage();
}

ProgressTo* ProgressTo::clone() const { return create(duration_, to_); }

ProgressTo* ProgressTo::reverse() const { return noReverse("ProgressTo"); }

} // namespace engine
