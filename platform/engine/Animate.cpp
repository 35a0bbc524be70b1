/*
 * Plays an animation's frames on a sprite by elapsed time. create lays out the start time of each
 * frame in one loop, advanceTo finds the loop and frame for a time, and show sets the sprite only
 * when the index changes. When the animation asks for it, the sprite's earlier frame is kept from
 * start to stop and then put back.
 */
#include "engine/Animate.h"

#include "engine/Animation.h"
#include "engine/FrameTime.h"
#include "log/PlatformLog.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

#include <cmath>

namespace engine {

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        PLOG_E("engine", "Animate: null animation");
        return nullptr;
    }
    Animate* a = new Animate();
    a->animation_ = animation;
    animation->retain();
    float perUnit = animation->getDelayPerUnit();
    double t = 0.0;
    for (AnimationFrame* f : animation->getFrames()) {
        // Start of each frame within one loop: delays of 1, 2 and 1 units at 0.1 give 0, 0.1 and
        // 0.3.
        a->starts_.push_back(t);
        t += static_cast<double>(f->getDelayUnits() * perUnit);
    }
    a->loopDuration_ = t;
    a->loops_ = animation->getLoops() > 0 ? animation->getLoops() : 1;
    a->setDuration(static_cast<float>(t * a->loops_));
    a->autorelease();
    return a;
}

Animate::~Animate() {
    if (animation_) animation_->release();
    // Still held if the action was dropped without stop(), as forgetTarget does.
    if (original_) original_->release();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Matches no index, so the first show after a start sets the frame.
    shown_ = -1;
    if (original_) {
        original_->release();
        original_ = nullptr;
    }
    if (auto* sprite = dynamic_cast<Sprite*>(target)) {
        if (animation_->getRestoreOriginalFrame() && sprite->getSpriteFrame()) {
            original_ = sprite->getSpriteFrame();
            // Keeps the frame alive while the sprite shows others.
            original_->retain();
        }
    }
}

void Animate::stop() {
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) {
        if (animation_->getRestoreOriginalFrame() && original_) sprite->setSpriteFrame(original_);
    }
    if (original_) {
        original_->release();
        original_ = nullptr;
    }
    ActionInterval::stop();
}

// Turns the fraction back into seconds, so that it shares the frame search with step, which passes
// seconds.
void Animate::update(float t) { advanceTo(t * duration_); }

void Animate::advanceTo(float elapsed) {
    const auto& frames = animation_->getFrames();
    if (frames.empty() || !target_) return;
    // The second test also keeps a loop length of 0 from being divided by below.
    if (frameTimeReached(elapsed, duration_) || loopDuration_ <= 0.0) {
        show(frames.size() - 1);
        return;
    }
    // With three frames of 0.1 a loop is 0.3: at 0.75 two loops are over, 0.15 is left, and frame
    // 1 is shown.
    double loop = std::floor(elapsed / loopDuration_);
    double local = elapsed - loop * loopDuration_;
    if (frameTimeReached(local, loopDuration_)) local = 0.0;  // the next loop has begun
    size_t index = 0;
    while (index + 1 < starts_.size() && frameTimeReached(local, starts_[index + 1])) ++index;
    show(index);
}

void Animate::show(size_t index) {
    if (static_cast<int>(index) == shown_) return;
    shown_ = static_cast<int>(index);
    auto* sprite = dynamic_cast<Sprite*>(target_);
    SpriteFrame* frame = animation_->getFrames()[index]->getSpriteFrame();
    if (sprite && frame) sprite->setSpriteFrame(frame);
}

Animate* Animate::clone() const { return create(animation_); }

Animate* Animate::reverse() const {
    const auto& src = animation_->getFrames();
    Animation* r = Animation::create();
    for (auto it = src.rbegin(); it != src.rend(); ++it) r->addSpriteFrame((*it)->getSpriteFrame(), (*it)->getDelayUnits());
    r->setDelayPerUnit(animation_->getDelayPerUnit());
    r->setLoops(animation_->getLoops());
    r->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(r);
}

} // namespace engine
