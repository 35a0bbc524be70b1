/*
 * Declares the easing wrappers. Each concrete class supplies ease(), and ActionEase does the rest:
 * it holds the inner action, starts and stops it, and forwards the reshaped progress. Curves with
 * an adjustable strength add a rate through EaseRateAction; the sine and exponential ones are
 * fixed. Objects are made with the static create functions, which return null for a null action.
 */
#pragma once
// Easing: runs an inner action on a reshaped time line.
#include "engine/ActionInterval.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Borrowed: the ease keeps its own reference, so retain the result to hold it for longer than
    // the ease.
    ActionInterval* getInnerAction() const { return inner_; }
    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;
    // Maps time 0..1 to eased time.
    virtual float ease(float t) const = 0;

protected:
    bool initWithAction(ActionInterval* action);
    // Retained from initWithAction() until destruction. startWithTarget() and update() use it
    // unchecked, so initialise the object first.
    ActionInterval* inner_ = nullptr;
};

// Base of the curves that raise time to a power.
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return rate_; }

protected:
    // Hides the base version of the same name; calling that one instead would leave the rate at 1.
    bool initWithAction(ActionInterval* action, float rate);
    float rate_ = 1.0f;
};

// Computes t^rate: above 1 it starts slowly, at 1 it is linear.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    float ease(float t) const override;
    EaseIn* clone() const override;
    // Stays an EaseIn, with the rate inverted.
    EaseIn* reverse() const override;
};

// Computes t^(1/rate), so a rate above 1 starts fast and slows down.
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;
    EaseOut* clone() const override;
    EaseOut* reverse() const override;
};

class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;
    EaseInOut* clone() const override;
    EaseInOut* reverse() const override;
};

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    float ease(float t) const override;
    EaseSineIn* clone() const override;
    // Gives an EaseSineOut, hence the base return type.
    ActionEase* reverse() const override;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    float ease(float t) const override;
    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    float ease(float t) const override;
    EaseSineInOut* clone() const override;
    EaseSineInOut* reverse() const override;
};

class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* action);
    float ease(float t) const override;
    EaseExponentialIn* clone() const override;
    ActionEase* reverse() const override;
};

class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    float ease(float t) const override;
    EaseExponentialOut* clone() const override;
    ActionEase* reverse() const override;
};

// Holds 0 and 1 exactly and makes most of its change around the middle.
class EaseExponentialInOut : public ActionEase {
public:
    static EaseExponentialInOut* create(ActionInterval* action);
    float ease(float t) const override;
    EaseExponentialInOut* clone() const override;
    EaseExponentialInOut* reverse() const override;
};

} // namespace engine
