/*
 * create stores the end or delta of an action, and startWithTarget reads the node. RelativeMove
 * carries moves, jumps and curves: their update computes an offset for t and hands it to
 * moveToOffset. The To forms of these derive from the By forms and turn an absolute end into an
 * offset at start. Scaling and rotation write the start value plus delta times t.
 */
#pragma once
// Moves, jumps, bezier paths, scaling and rotation. The "By" forms add to
// what other actions do to the same node at the same time.
#include "engine/ActionInterval.h"
#include "engine/Vec2.h"

namespace engine {

// Base of the movements by an offset: places the node at an offset from
// where it started, keeping what other actions moved it meanwhile.
class RelativeMove : public ActionInterval {
public:
    void startWithTarget(Node* target) override;

protected:
    // Call it after a start, with the whole offset since then and not the change since the last
    // step.
    void moveToOffset(const Vec2& offset);

    Vec2 start_;
    // Position this action last wrote, or the node's position at start; a difference from it is
    // movement by someone else.
    Vec2 previous_;
};

class MoveBy : public RelativeMove {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    // Fixed by create in MoveBy, recomputed at each start in MoveTo.
    Vec2 delta_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    MoveTo* clone() const override;
    MoveTo* reverse() const override;  // null

private:
    Vec2 end_;
};

class JumpBy : public RelativeMove {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void update(float t) override;
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

protected:
    Vec2 delta_;
    // Peak of one jump above the straight path.
    float height_ = 0.0f;
    int jumps_ = 1;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    JumpTo* clone() const override;
    JumpTo* reverse() const override;  // null

private:
    Vec2 end_;
};

// Offsets from the start position for BezierBy, absolute positions for BezierTo.
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

class BezierBy : public RelativeMove {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    void update(float t) override;
    BezierBy* clone() const override;
    BezierBy* reverse() const override;

protected:
    BezierConfig config_;
};

class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    BezierTo* clone() const override;
    BezierTo* reverse() const override;  // null

private:
    // The absolute points as given; config_ is derived from them at each start, and clone copies
    // these.
    BezierConfig toConfig_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    ScaleTo* reverse() const override;  // null

protected:
    // Final scale in ScaleTo but factors in ScaleBy, which works out its deltas from them at
    // start.
    float endX_ = 1.0f, endY_ = 1.0f;
    float startX_ = 1.0f, startY_ = 1.0f;
    float deltaX_ = 0.0f, deltaY_ = 0.0f;
};

// Multiplies the scale by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
};

// Turns the shorter way to the angle.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    RotateTo* reverse() const override;  // null

private:
    float end_ = 0.0f;
    float start_ = 0.0f;
    float delta_ = 0.0f;
};

// Turns by the full delta, so 720 makes two turns.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

private:
    float delta_ = 0.0f;
    float start_ = 0.0f;
};

} // namespace engine
