/*
 * Plays an inner action round after round on one target, stopping and restarting it between
 * rounds. Repeat works out its place from the total elapsed time and the number of finished
 * rounds, while RepeatForever keeps a separate clock for the current round. Both hold a reference
 * to the inner action, and both look at target_ again after advancing it, since that call may
 * leave the outer action without a target.
 */
#include "engine/Repeat.h"

#include "engine/FrameTime.h"
#include "log/PlatformLog.h"

#include <algorithm>

namespace engine {

namespace {
// A zero-length round cannot use up time: a frame runs at most this many.
constexpr int kMaxRoundsPerFrame = 100000;
} // namespace

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        PLOG_E("engine", "Repeat: null action");
        return nullptr;
    }
    Repeat* r = new Repeat();
    r->inner_ = action;
    action->retain();
    r->times_ = times;
    r->initWithDuration(action->getDuration() * static_cast<float>(times));
    r->autorelease();
    return r;
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    innerRunning_ = false;
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    // Counting all rounds as done keeps advanceTo() from starting another one.
    done_ = times_;
    ActionInterval::stop();
}

void Repeat::update(float t) { advanceTo(t * duration_); }

void Repeat::advanceTo(float elapsed) {
    // At the end of the total time the remaining rounds are all completed, even if rounding puts
    // the local time just short of a full round.
    const bool final = frameTimeReached(elapsed, duration_);
    const float d = inner_->getDuration();
    int rounds = 0;
    while (target_ && done_ < times_) {
        if (!innerRunning_) {
            innerRunning_ = true;
            inner_->startWithTarget(target_);
            if (!target_) break;
        }
        // With d = 0.5, three rounds and elapsed = 1.2, local is 1.2, then 0.7, then 0.2: two
        // rounds finish in this call and the third is advanced to 0.2. The product is taken in
        // double to keep precision at high round counts.
        float local = std::max(0.0f, static_cast<float>(static_cast<double>(elapsed) - static_cast<double>(d) * done_));
        if (final || frameTimeReached(local, d)) {
            inner_->advanceTo(d);
            if (!target_) break;
            inner_->stop();
            innerRunning_ = false;
            ++done_;
            if (++rounds >= kMaxRoundsPerFrame) break;
            continue;
        }
        inner_->advanceTo(local);
        break;
    }
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

// Null when the inner action has no reverse.
Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        PLOG_E("engine", "RepeatForever: null action");
        return nullptr;
    }
    RepeatForever* r = new RepeatForever();
    r->inner_ = action;
    action->retain();
    r->initWithDuration(action->getDuration());
    r->autorelease();
    return r;
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    roundElapsed_ = 0.0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (target_) inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    elapsed_ += static_cast<double>(dt);
    roundElapsed_ += static_cast<double>(dt);
    const float d = inner_->getDuration();
    // Subtracting a zero length would never shrink roundElapsed_, so the loop below cannot serve
    // this case.
    if (d <= 0.0f) {
        // One round per frame.
        inner_->advanceTo(0.0f);
        if (!target_) return;
        inner_->stop();
        inner_->startWithTarget(target_);
        roundElapsed_ = 0.0;
        return;
    }
    int rounds = 0;
    while (target_ && frameTimeReached(roundElapsed_, d)) {
        inner_->advanceTo(d);
        if (!target_) return;
        inner_->stop();
        // With d = 0.5 and 1.2 on the clock, two rounds finish and 0.2 is left for the round just
        // started.
        roundElapsed_ = std::max(0.0, roundElapsed_ - static_cast<double>(d));
        inner_->startWithTarget(target_);
        if (++rounds >= kMaxRoundsPerFrame) {
            // At the cap the remaining backlog is dropped, so it does not weigh on the next frame
            // as well.
            roundElapsed_ = 0.0;
            break;
        }
    }
    if (target_) inner_->advanceTo(static_cast<float>(roundElapsed_));
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

} // namespace engine
