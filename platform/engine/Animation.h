#pragma once
// Frame-animation data: sprite frames, each shown for a number of delay
// units; one loop lasts the sum of the units times the delay per unit.
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace engine {

class SpriteFrame;

class AnimationFrame : public Ref {
public:
    explicit AnimationFrame(SpriteFrame* frame, float delayUnits = 1.0f);
    ~AnimationFrame() override;
    SpriteFrame* getSpriteFrame() const { return frame_; }
    float getDelayUnits() const { return delayUnits_; }

private:
    SpriteFrame* frame_ = nullptr;  // retained
    float delayUnits_ = 1.0f;
};

class Animation : public Ref {
public:
    Animation() = default;
    ~Animation() override;

    static Animation* create();
    // Frames shown `delay` seconds each, `loops` times (0 counts as 1).
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay = 0.0f,
                                             unsigned loops = 1);
    bool init() { return true; }

    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1.0f);
    const std::vector<AnimationFrame*>& getFrames() const { return frames_; }

    void setDelayPerUnit(float delay) { delayPerUnit_ = delay; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    float getTotalDelayUnits() const;
    // One loop, in seconds.
    float getDuration() const;

    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    // When set, the sprite shows the frame it had before once the animation ends.
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
    bool getRestoreOriginalFrame() const { return restore_; }

private:
    std::vector<AnimationFrame*> frames_;  // retained
    float delayPerUnit_ = 0.0f;
    unsigned loops_ = 1;
    bool restore_ = false;
};

} // namespace engine
