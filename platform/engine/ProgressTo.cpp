#include "ProgressTo.h"

#include "PlatformLog.h"
#include "ProgressTimer.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* a = new ProgressFromTo();
    a->setDuration(duration > 0.0f ? duration : 0.0f);
    a->from_ = fromPercentage;
    a->to_ = toPercentage;
    a->autorelease();
    return a;
}

void ProgressFromTo::update(float t) {
    if (auto* bar = dynamic_cast<ProgressTimer*>(target_)) bar->setPercentage(from_ + (to_ - from_) * t);
}

ProgressFromTo* ProgressFromTo::clone() const { return create(duration_, from_, to_); }
ProgressFromTo* ProgressFromTo::reverse() const { return create(duration_, to_, from_); }

ProgressTo* ProgressTo::create(float duration, float percentage) {
    auto* a = new ProgressTo();
    a->setDuration(duration > 0.0f ? duration : 0.0f);
    a->to_ = percentage;
    a->autorelease();
    return a;
}

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    if (auto* bar = dynamic_cast<ProgressTimer*>(target)) from_ = bar->getPercentage();
}

ProgressTo* ProgressTo::clone() const { return create(duration_, to_); }

ProgressTo* ProgressTo::reverse() const {
    PLOG_E("engine", "ProgressTo cannot be reversed");
    return nullptr;
}

} // namespace engine
