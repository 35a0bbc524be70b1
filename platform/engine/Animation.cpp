/*
 * Builds an animation's frame list and works out how long one loop lasts. Each sprite frame sits
 * in a counted holder that keeps it alive, and the animation releases its holders when it is
 * destroyed.
 */
#include "engine/Animation.h"

#include "engine/AutoreleasePool.h"
#include "engine/SpriteFrame.h"

namespace engine {

AnimationFrame::AnimationFrame(SpriteFrame* frame, float delayUnits) : delayUnits_(delayUnits) {
    setRetained(frame_, frame);
}

AnimationFrame::~AnimationFrame() {
    if (frame_) frame_->release();
}

Animation::~Animation() {
    for (AnimationFrame* f : frames_) f->release();
}

Animation* Animation::create() {
    return createAutoreleased<Animation>();
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay,
                                             unsigned loops) {
    Animation* a = create();
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->setDelayPerUnit(delay);
    a->setLoops(loops == 0 ? 1 : loops);
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    if (!frame) return;
    // No retain follows: the list takes over the reference from new, and the destructor gives it
    // back.
    frames_.push_back(new AnimationFrame(frame, delayUnits));
}

float Animation::getTotalDelayUnits() const {
    float units = 0.0f;
    for (const AnimationFrame* f : frames_) units += f->getDelayUnits();
    return units;
}

float Animation::getDuration() const {
    // Three frames of 1 unit at 0.1 s per unit give 0.3 s, whatever the loop count.
    return getTotalDelayUnits() * delayPerUnit_;
}

} // namespace engine
