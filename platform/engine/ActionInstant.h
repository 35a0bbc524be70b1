/*
 * Declares the instant actions and the once-per-start rule they share. ActionInstant owns the done
 * flag and overrides the timed path of its base, so elapsed time plays no part; a subclass only
 * describes its effect in execute(). Settings are fixed in create() and carried over by clone().
 */
#pragma once
// Actions that act once, on the frame their turn comes.
#include "engine/Action.h"
#include "engine/Vec2.h"

#include <functional>

namespace engine {

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // False from the start until the effect has been triggered.
    bool isDone() const override { return done_; }
    // Ignores `elapsed`: any call, even with 0, triggers the effect if it is still due.
    void advanceTo(float elapsed) override;
    // The one effect.
    virtual void execute() = 0;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    // Cleared by startWithTarget() and set just before execute().
    bool done_ = false;
};

// Calls a function without arguments. Whatever it captures by reference or pointer must stay valid
// until the action has run.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& fn);
    void execute() override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;

private:
    // May be empty, in which case the action does nothing.
    std::function<void()> fn_;
};

// Calls with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(const std::function<void(Node*)>& fn);
    void execute() override;
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;

private:
    std::function<void(Node*)> fn_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void execute() override;
    Show* clone() const override;
    // Returns a Hide, so the type is the common base.
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void execute() override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;
};

// Inverts the visibility found at the moment it runs, so the result depends on what ran before.
class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void execute() override;
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;
};

// Flips a sprite (other nodes are left alone).
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);
    void execute() override;
    FlipX* clone() const override;
    FlipX* reverse() const override;

private:
    // The state to set, not a toggle: running the action twice gives the same result as once.
    bool flipped_ = false;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flipped);
    void execute() override;
    FlipY* clone() const override;
    FlipY* reverse() const override;

private:
    bool flipped_ = false;
};

// Sets the node's position outright, with no movement in between.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void execute() override;
    Place* clone() const override;
    Place* reverse() const override;

private:
    Vec2 position_;
};

// Removes the node from its parent (with cleanup by default).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void execute() override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;

private:
    // Handed to removeFromParentAndCleanup() and kept by copies and reverses.
    bool cleanup_ = true;
};

} // namespace engine
