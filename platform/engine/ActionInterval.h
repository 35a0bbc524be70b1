#pragma once
// Actions that run over a duration. The elapsed time is the sum of the
// scaled frame times the action was stepped with (summed in double); it
// finishes on the frame the elapsed time reaches its duration, within the
// tolerance of FrameTime.h, and then ends exactly at its end values.
#include "engine/Action.h"

#include <cstddef>

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return static_cast<float>(elapsed_); }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    bool initWithDuration(float duration);

    // Gives a new action its duration (negative counts as 0) and hands it to
    // the autorelease pool.
    template <typename T>
    static T* finishCreate(T* action, float duration) {
        action->initWithDuration(duration);
        action->autorelease();
        return action;
    }
    // Logs that `name` has no reverse.
    static std::nullptr_t noReverse(const char* name);

    double elapsed_ = 0.0;
};

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

} // namespace engine
