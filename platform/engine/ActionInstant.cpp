/*
 * Implements actions that take effect once per start. step() and advanceTo() lead to the same
 * place: the first call after startWithTarget() marks the action done and runs execute(), and
 * later calls do nothing until it is started again. The concrete classes supply execute() along
 * with their copies and reverses, and their create functions return autoreleased objects.
 */
#include "engine/ActionInstant.h"

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

namespace {
template <typename T>
T* make(T* a) {
    a->autorelease();
    return a;
}
} // namespace

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Lets the same object run again after an earlier run.
    done_ = false;
}

void ActionInstant::advanceTo(float) {
    if (done_) return;
    // Set before execute(), so that an effect which advances this action again does not run twice.
    done_ = true;
    execute();
}

void ActionInstant::step(float) { advanceTo(0.0f); }

// ---- CallFunc

CallFunc* CallFunc::create(const std::function<void()>& fn) {
    CallFunc* a = new CallFunc();
    a->fn_ = fn;
    return make(a);
}
void CallFunc::execute() {
    // Calling an empty std::function would throw, so it is skipped.
    if (fn_) fn_();
}
CallFunc* CallFunc::clone() const { return create(fn_); }
// A callback has no known opposite, so the reverse simply calls it again.
CallFunc* CallFunc::reverse() const { return clone(); }

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& fn) {
    CallFuncN* a = new CallFuncN();
    a->fn_ = fn;
    return make(a);
}
void CallFuncN::execute() {
    // target_ is passed as it is, so the function receives null if the action has no target.
    if (fn_) fn_(target_);
}
CallFuncN* CallFuncN::clone() const { return create(fn_); }
CallFuncN* CallFuncN::reverse() const { return clone(); }

// ---- visibility

Show* Show::create() { return make(new Show()); }
void Show::execute() {
    if (target_) target_->setVisible(true);
}
Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return make(new Hide()); }
void Hide::execute() {
    if (target_) target_->setVisible(false);
}
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() { return make(new ToggleVisibility()); }
void ToggleVisibility::execute() {
    if (target_) target_->setVisible(!target_->isVisible());
}
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
// Toggling a second time undoes the first, so the reverse is another toggle.
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }

// ---- flips

FlipX* FlipX::create(bool flipped) {
    FlipX* a = new FlipX();
    a->flipped_ = flipped;
    return make(a);
}
void FlipX::execute() {
    // The cast gives null for a null target as well as for a node that is not a sprite.
    if (auto* s = dynamic_cast<Sprite*>(target_)) s->setFlippedX(flipped_);
}
FlipX* FlipX::clone() const { return create(flipped_); }
// Sets the opposite flag; it does not bring back whatever state the sprite had before.
FlipX* FlipX::reverse() const { return create(!flipped_); }

FlipY* FlipY::create(bool flipped) {
    FlipY* a = new FlipY();
    a->flipped_ = flipped;
    return make(a);
}
void FlipY::execute() {
    if (auto* s = dynamic_cast<Sprite*>(target_)) s->setFlippedY(flipped_);
}
FlipY* FlipY::clone() const { return create(flipped_); }
FlipY* FlipY::reverse() const { return create(!flipped_); }

// ---- place and removal

Place* Place::create(const Vec2& position) {
    Place* a = new Place();
    a->position_ = position;
    return make(a);
}
void Place::execute() {
    if (target_) target_->setPosition(position_);
}
Place* Place::clone() const { return create(position_); }
// The earlier position is not recorded, so the reverse places the node at the same spot again.
Place* Place::reverse() const { return clone(); }

RemoveSelf* RemoveSelf::create(bool cleanup) {
    RemoveSelf* a = new RemoveSelf();
    a->cleanup_ = cleanup;
    return make(a);
}
void RemoveSelf::execute() {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }
// A removal is not undone: the reverse removes as well.
RemoveSelf* RemoveSelf::reverse() const { return clone(); }

} // namespace engine
