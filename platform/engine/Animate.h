#pragma once
// Plays a frame animation on a sprite: each frame shows for its delay,
// for the animation's loops; restores the first frame at the end when the
// animation asks for it.
#include "engine/ActionInterval.h"

#include <cstddef>
#include <vector>

namespace engine {

class Animation;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    // Null (logged) for a null animation.
    static Animate* create(Animation* animation);
    ~Animate() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void advanceTo(float elapsed) override;
    Animate* clone() const override;
    Animate* reverse() const override;
    Animation* getAnimation() const { return animation_; }
    // Index of the frame shown last, -1 before the first.
    int getCurrentFrameIndex() const { return shown_; }

private:
    void show(size_t index);

    Animation* animation_ = nullptr;  // retained
    std::vector<double> starts_;      // start of each frame within a loop
    double loopDuration_ = 0.0;
    unsigned loops_ = 1;
    SpriteFrame* original_ = nullptr; // retained while running
    int shown_ = -1;
};

} // namespace engine
