/*
 * Computes position, scale and rotation for a progress t. Moves, jumps and curves work out an
 * offset from the start and leave the placing to moveToOffset, which also takes in shifts made by
 * others. Scaling and rotation write the start value plus a share of the delta. Where an end is
 * absolute, startWithTarget turns it into a delta, since the node's state is known only then; it
 * has to run before update.
 */
#include "engine/ActionTransform.h"

#include "engine/Node.h"

#include <cmath>

namespace engine {

namespace {
// Cubic Bezier on one axis: a at t = 0, d at t = 1, with b and c pulling in between. For 0, 0, 10,
// 10 at t = 0.5 it gives 3.75 + 1.25 = 5.
float bezierAt(float a, float b, float c, float d, float t) {
    float u = 1.0f - t;
    return u * u * u * a + 3.0f * t * u * u * b + 3.0f * t * t * u * c + t * t * t * d;
}
} // namespace

// ---- RelativeMove

void RelativeMove::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Equal at first, so the first step sees no foreign movement unless the node was moved after
    // the start.
    start_ = previous_ = target->getPosition();
}

void RelativeMove::moveToOffset(const Vec2& offset) {
    if (!target_) return;
    // Other actions may have moved the node since the last step: keep their share.
    Vec2 current = target_->getPosition();
    // With start 0 and a last written 10, a node found at 13 was pushed by 3: the start becomes 3,
    // and an offset of 20 places it at 23.
    start_ += current - previous_;
    Vec2 next = start_ + offset;
    target_->setPosition(next);
    previous_ = next;
}

// ---- MoveBy / MoveTo

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    MoveBy* a = new MoveBy();
    a->delta_ = delta;
    return finishCreate(a, duration);
}

void MoveBy::update(float t) { moveToOffset(delta_ * t); }

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    MoveTo* a = new MoveTo();
    a->end_ = position;
    return finishCreate(a, duration);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Measured from the same position the base just stored as start_, so start plus delta is the
    // end. A shift by another action moves the end point along with it.
    delta_ = end_ - target->getPosition();
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }
MoveTo* MoveTo::reverse() const { return noReverse("MoveTo"); }

// ---- JumpBy / JumpTo

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    JumpBy* a = new JumpBy();
    a->delta_ = delta;
    a->height_ = height;
    a->jumps_ = jumps > 0 ? jumps : 1;
    return finishCreate(a, duration);
}

void JumpBy::update(float t) {
    float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // A parabola for each jump, with its peak at frac = 0.5, where 4 * 0.5 * 0.5 = 1 gives the
    // full height. With 2 jumps t = 0.25 is the first peak; at t = 1 frac is 0 and the offset is
    // the plain delta.
    float y = height_ * 4.0f * frac * (1.0f - frac) + delta_.y * t;
    float x = delta_.x * t;
    moveToOffset(Vec2(x, y));
}

JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
JumpBy* JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    JumpTo* a = new JumpTo();
    a->end_ = position;
    a->height_ = height;
    a->jumps_ = jumps > 0 ? jumps : 1;
    return finishCreate(a, duration);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

JumpTo* JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }
JumpTo* JumpTo::reverse() const { return noReverse("JumpTo"); }

// ---- BezierBy / BezierTo

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    BezierBy* a = new BezierBy();
    a->config_ = config;
    return finishCreate(a, duration);
}

void BezierBy::update(float t) {
    float x = bezierAt(0.0f, config_.controlPoint_1.x, config_.controlPoint_2.x, config_.endPosition.x, t);
    float y = bezierAt(0.0f, config_.controlPoint_1.y, config_.controlPoint_2.y, config_.endPosition.y, t);
    moveToOffset(Vec2(x, y));
}

BezierBy* BezierBy::clone() const { return create(duration_, config_); }

BezierBy* BezierBy::reverse() const {
    // The same curve walked backwards, with points taken relative to its old end. On one axis,
    // control points 2 and 7 with end 10 become -3 and -8 with end -10; starting at 10 these lie
    // at 7, 2 and 0 again.
    BezierConfig r;
    r.endPosition = -config_.endPosition;
    r.controlPoint_1 = config_.controlPoint_2 - config_.endPosition;
    r.controlPoint_2 = config_.controlPoint_1 - config_.endPosition;
    return create(duration_, r);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    BezierTo* a = new BezierTo();
    a->toConfig_ = config;
    return finishCreate(a, duration);
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    Vec2 p = target->getPosition();
    // toConfig_ stays absolute, so another start from a different position gets fresh offsets.
    config_.controlPoint_1 = toConfig_.controlPoint_1 - p;
    config_.controlPoint_2 = toConfig_.controlPoint_2 - p;
    config_.endPosition = toConfig_.endPosition - p;
}

BezierTo* BezierTo::clone() const { return create(duration_, toConfig_); }
BezierTo* BezierTo::reverse() const { return noReverse("BezierTo"); }

// ---- ScaleTo / ScaleBy

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    ScaleTo* a = new ScaleTo();
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    return finishCreate(a, duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(startX_ + deltaX_ * t);
    target_->setScaleY(startY_ + deltaY_ * t);
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }
ScaleTo* ScaleTo::reverse() const { return noReverse("ScaleTo"); }

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    ScaleBy* a = new ScaleBy();
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    return finishCreate(a, duration);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Replaces the deltas the base computed, which took the factors for final scales. From scale 2
    // by factor 3 the delta is 4, ending at 6.
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

ScaleBy* ScaleBy::clone() const { return create(duration_, endX_, endY_); }

ScaleBy* ScaleBy::reverse() const {
    // A factor of 0 has no reciprocal to scale back by.
    if (endX_ == 0.0f || endY_ == 0.0f) return noReverse("ScaleBy to 0");
    return create(duration_, 1.0f / endX_, 1.0f / endY_);
}

// ---- RotateTo / RotateBy

RotateTo* RotateTo::create(float duration, float degrees) {
    RotateTo* a = new RotateTo();
    a->end_ = degrees;
    return finishCreate(a, duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // Drops whole turns and keeps the sign: 370 becomes 10 and -370 becomes -10.
    start_ = start_ > 0.0f ? std::fmod(start_, 360.0f) : std::fmod(start_, -360.0f);
    delta_ = end_ - start_;
    // A gap of more than half a turn is changed by one full turn: from 350 to 10 the gap of -340
    // becomes 20, so the node ends at 370, the same heading as 10.
    if (delta_ > 180.0f) delta_ -= 360.0f;
    if (delta_ < -180.0f) delta_ += 360.0f;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateTo* RotateTo::clone() const { return create(duration_, end_); }
RotateTo* RotateTo::reverse() const { return noReverse("RotateTo"); }

RotateBy* RotateBy::create(float duration, float degrees) {
    RotateBy* a = new RotateBy();
    a->delta_ = degrees;
    return finishCreate(a, duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Not reduced to one turn, so the rotation runs on from the node's own value.
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::clone() const { return create(duration_, delta_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -delta_); }

} // namespace engine
