/*
 * Drives opacity, colour and visibility from a progress t. startWithTarget saves the node's
 * present value; update then mixes the saved value with the end value, or picks the visibility
 * from the phase of t. Nothing is read back from the node between steps, so of two actions on the
 * same property the one stepped later in a frame wins.
 */
#include "engine/ActionTint.h"

#include "engine/Node.h"

#include <cmath>

namespace engine {

namespace {
// Linear mix, clamped to 0..255 and then truncated: 0 to 255 at t = 0.5 is 127.5 and returns 127.
// The ends are int so that a sum outside a byte, as TintBy can pass, reaches the clamp and does
// not wrap.
uint8_t lerpByte(int from, int to, float t) {
    float v = static_cast<float>(from) + static_cast<float>(to - from) * t;
    if (v <= 0.0f) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint8_t>(v);
}
} // namespace

// ---- fades

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    FadeTo* a = new FadeTo();
    a->to_ = opacity;
    return finishCreate(a, duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

FadeTo* FadeTo::clone() const { return create(duration_, to_); }

FadeTo* FadeTo::reverse() const { return noReverse("FadeTo"); }

FadeIn* FadeIn::create(float duration) {
    FadeIn* a = new FadeIn();
    a->to_ = 255;
    return finishCreate(a, duration);
}
FadeIn* FadeIn::clone() const { return create(duration_); }
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) {
    FadeOut* a = new FadeOut();
    a->to_ = 0;
    return finishCreate(a, duration);
}
FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

// ---- tints

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    TintTo* a = new TintTo();
    a->to_ = color;
    return finishCreate(a, duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(Color3B(lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)));
}

TintTo* TintTo::clone() const { return create(duration_, to_); }

TintTo* TintTo::reverse() const { return noReverse("TintTo"); }

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    TintBy* a = new TintBy();
    a->dr_ = deltaRed;
    a->dg_ = deltaGreen;
    a->db_ = deltaBlue;
    return finishCreate(a, duration);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    Color3B c = target->getColor();
    fromR_ = c.r;
    fromG_ = c.g;
    fromB_ = c.b;
}

void TintBy::update(float t) {
    if (!target_) return;
    // A channel going from 200 by +100 reaches 255 at t = 0.55 and stays there.
    target_->setColor(Color3B(lerpByte(fromR_, fromR_ + dr_, t), lerpByte(fromG_, fromG_ + dg_, t),
                              lerpByte(fromB_, fromB_ + db_, t)));
}

TintBy* TintBy::clone() const { return create(duration_, dr_, dg_, db_); }
TintBy* TintBy::reverse() const {
    return create(duration_, static_cast<int16_t>(-dr_), static_cast<int16_t>(-dg_), static_cast<int16_t>(-db_));
}

// ---- blink

Blink* Blink::create(float duration, int times) {
    Blink* a = new Blink();
    // At least one blink, which keeps update from dividing by zero.
    a->times_ = times > 0 ? times : 1;
    return finishCreate(a, duration);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::stop() {
    // Also reached when the action is removed halfway, so a node caught in a hidden half gets its
    // earlier visibility back.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!target_) return;
    // Each slice is hidden in its first half and shown in its second: with times_ = 2 a slice is
    // 0.5, so t = 0.1 hides the node and t = 0.3 shows it.
    float slice = 1.0f / static_cast<float>(times_);
    float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2.0f);
}

Blink* Blink::clone() const { return create(duration_, times_); }
Blink* Blink::reverse() const { return clone(); }

} // namespace engine
