/*
 * Wraps an interval action and bends its progress before passing it on. The create functions
 * reject a null action, and initWithAction() then retains the inner action and takes over its
 * duration. Starting the wrapper starts the inner action on the same target; from then on update()
 * feeds it ease(t), so the inner action is driven by progress and not stepped by the wrapper.
 * Copies and reverses are new wrappers around a clone or reverse of the inner action.
 */
#include "engine/ActionEase.h"

#include "log/PlatformLog.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;

} // namespace

// Needs a non-null action, which the create functions check. The reference taken here is given
// back in the destructor. Call it once per object, as a second call would drop the first inner
// action without releasing it.
bool ActionEase::initWithAction(ActionInterval* action) {
    inner_ = action;
    inner_->retain();
    initWithDuration(action->getDuration());
    return true;
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    rate_ = rate;
    return ActionEase::initWithAction(action);
}

ActionEase::~ActionEase() {
    // inner_ is still null if the object was never initialised.
    if (inner_) inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    // Action::stop() clears target_, so the test must come before the base call. It keeps an ease
    // that has no target from stopping its inner action.
    if (target_) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { inner_->update(ease(t)); }

// ---- by rate

float EaseIn::ease(float t) const { return std::pow(t, rate_); }
float EaseOut::ease(float t) const { return std::pow(t, 1.0f / rate_); }

// Eases in over the first half and mirrors that over the second. With rate 2, 0.25 gives 0.5 *
// 0.5^2 = 0.125 and 0.75 gives 1 - 0.5 * 0.5^2 = 0.875.
float EaseInOut::ease(float t) const {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * std::pow(t, rate_);
    return 1.0f - 0.5f * std::pow(2.0f - t, rate_);
}

// ---- sine

float EaseSineIn::ease(float t) const { return 1.0f - std::cos(t * kPi / 2.0f); }
float EaseSineOut::ease(float t) const { return std::sin(t * kPi / 2.0f); }
// Half a cosine wave, moved to run from 0 to 1: at t = 0.5 the cosine is 0 and the result 0.5.
float EaseSineInOut::ease(float t) const { return -0.5f * (std::cos(kPi * t) - 1.0f); }

// ---- exponential

float EaseExponentialIn::ease(float t) const { return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)); }
// The formula alone would end at 1 - 2^-10, about 0.999, so t = 1 is returned exactly to let the
// inner action finish.
float EaseExponentialOut::ease(float t) const { return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t); }

float EaseExponentialInOut::ease(float t) const {
    // Both ends are exact for the same reason: at t = 0 the formula would give about 0.0005.
    if (t == 0.0f || t == 1.0f) return t;
    t *= 2.0f;
    // For example, 0.25 gives 0.5 * 2^-5 = 0.015625, and 0.75 gives 0.984375 in the branch below.
    if (t < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f));
    return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (t - 1.0f)));
}

// ---- creation, copies and reverses

#define ENGINE_EASE_CREATE(Cls)                                                  \
    Cls* Cls::create(ActionInterval* action) {                                   \
        if (!action) {                                                           \
            PLOG_E("engine", #Cls ": null action");                              \
            return nullptr;                                                      \
        }                                                                        \
        Cls* a = new Cls();                                                      \
        a->initWithAction(action);                                               \
        a->autorelease();                                                        \
        return a;                                                                \
    }

// Same as above, with the rate passed through to EaseRateAction::initWithAction(). The result is
// autoreleased, so a caller that keeps it must retain it.
#define ENGINE_RATE_EASE_CREATE(Cls)                                             \
    Cls* Cls::create(ActionInterval* action, float rate) {                       \
        if (!action) {                                                           \
            PLOG_E("engine", #Cls ": null action");                              \
            return nullptr;                                                      \
        }                                                                        \
        Cls* a = new Cls();                                                      \
        a->initWithAction(action, rate);                                         \
        a->autorelease();                                                        \
        return a;                                                                \
    }

ENGINE_RATE_EASE_CREATE(EaseIn)
ENGINE_RATE_EASE_CREATE(EaseOut)
ENGINE_RATE_EASE_CREATE(EaseInOut)
ENGINE_EASE_CREATE(EaseSineIn)
ENGINE_EASE_CREATE(EaseSineOut)
ENGINE_EASE_CREATE(EaseSineInOut)
ENGINE_EASE_CREATE(EaseExponentialIn)
ENGINE_EASE_CREATE(EaseExponentialOut)
ENGINE_EASE_CREATE(EaseExponentialInOut)

#undef ENGINE_EASE_CREATE
#undef ENGINE_RATE_EASE_CREATE

EaseIn* EaseIn::clone() const { return create(inner_->clone(), rate_); }
// The inner action is cloned as well, so the copy does not share running state with this one.
EaseOut* EaseOut::clone() const { return create(inner_->clone(), rate_); }
EaseInOut* EaseInOut::clone() const { return create(inner_->clone(), rate_); }
EaseSineIn* EaseSineIn::clone() const { return create(inner_->clone()); }
EaseSineOut* EaseSineOut::clone() const { return create(inner_->clone()); }
EaseSineInOut* EaseSineInOut::clone() const { return create(inner_->clone()); }
EaseExponentialIn* EaseExponentialIn::clone() const { return create(inner_->clone()); }
EaseExponentialOut* EaseExponentialOut::clone() const { return create(inner_->clone()); }
EaseExponentialInOut* EaseExponentialInOut::clone() const { return create(inner_->clone()); }

// The reverse of easing in is easing out of the reversed action.
EaseIn* EaseIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    // The class stays EaseIn and the rate is inverted: rate 2 becomes 0.5, and t^0.5 is the curve
    // of an EaseOut with rate 2.
    return r ? create(r, 1.0f / rate_) : nullptr;
}
EaseOut* EaseOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    // Rate 2 becomes 0.5 here too, which makes the exponent 1 / 0.5 = 2, an ease-in curve.
    return r ? create(r, 1.0f / rate_) : nullptr;
}
EaseInOut* EaseInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    // The curve is symmetric about its middle, so the rate is kept.
    return r ? create(r, rate_) : nullptr;
}
// EaseSineOut at t equals 1 minus EaseSineIn at 1 - t, so the pair retraces the same motion
// backwards. The exponential pair below is related in the same way.
ActionEase* EaseSineIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? static_cast<ActionEase*>(EaseSineOut::create(r)) : nullptr;
}
ActionEase* EaseSineOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? static_cast<ActionEase*>(EaseSineIn::create(r)) : nullptr;
}
EaseSineInOut* EaseSineInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r) : nullptr;
}
ActionEase* EaseExponentialIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? static_cast<ActionEase*>(EaseExponentialOut::create(r)) : nullptr;
}
ActionEase* EaseExponentialOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? static_cast<ActionEase*>(EaseExponentialIn::create(r)) : nullptr;
}
EaseExponentialInOut* EaseExponentialInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

} // namespace engine
