#pragma once
// Actions change a node over time. An action is started on a target by the
// action manager, stepped once per frame with the frame's scaled time, and
// removed on the frame it is done.
#include "engine/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    ~Action() override = default;

    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is stopped; it no longer has a target.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Progress 0..1 for actions with a time line.
    virtual void update(float) {}
    virtual bool isDone() const { return true; }
    // A fresh copy with the same settings; not started.
    virtual Action* clone() const = 0;
    // The action that undoes this one, or null (logged) when there is none.
    virtual Action* reverse() const = 0;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
};

// An action with a known duration (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

    // Moves the action to `elapsed` seconds since its start (0..duration);
    // used by compound actions. Default: update(elapsed / duration).
    virtual void advanceTo(float elapsed);

protected:
    float duration_ = 0.0f;
};

} // namespace engine
