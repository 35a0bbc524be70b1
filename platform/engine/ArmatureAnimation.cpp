/*
 * Runs the clock of one movement at a time and reports its start, end and loops to a callback.
 * Playing a movement resets the state and queues a start event; each update adds the scaled time,
 * queues what that caused and then delivers the queue. Delivery comes last and works on a list of
 * its own, because a handler may play another movement, set another callback or release the node
 * that contains this object.
 */
#include "engine/ArmatureAnimation.h"

#include "engine/Armature.h"
#include "engine/ArmatureData.h"
#include "globals/GlobalReset.h"
#include "log/PlatformLog.h"

#include <cmath>

namespace engine {

namespace {
const char* kTag = "Armature";
const double kEpsilon = 1e-5;
// Bounds the events one update can queue when a very short loop meets a long frame.
const int kMaxLoopsPerUpdate = 1000;

ArmatureAnimation::MissingMovementHandler& missingHandler() {
    static ArmatureAnimation::MissingMovementHandler handler;
    return handler;
}

ZAMO_RESET_WITH(handler, [] { missingHandler() = nullptr; });
} // namespace

void ArmatureAnimation::setMissingMovementHandler(MissingMovementHandler handler) {
    missingHandler() = std::move(handler);
}

ArmatureAnimation::ArmatureAnimation(Armature* owner, std::shared_ptr<const ArmatureData> data)
    : owner_(owner), data_(std::move(data)) {}

void ArmatureAnimation::play(const std::string& movement, int durationTo, int loop) {
    int index = data_ ? data_->movementIndex(movement) : -1;
    if (index < 0) {
        std::string name = data_ ? data_->name : "";
        PLOG_E(kTag, "armature %s has no movement '%s'", name.c_str(), movement.c_str());
        if (missingHandler()) missingHandler()(name, movement);
        return;
    }
    start(static_cast<size_t>(index), durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    if (!data_ || index < 0 || static_cast<size_t>(index) >= data_->movements.size()) {
        std::string name = data_ ? data_->name : "";
        PLOG_E(kTag, "armature %s has no movement number %d", name.c_str(), index);
        // The mark tells a position from a name: index 7 is reported as "#7".
        if (missingHandler()) missingHandler()(name, "#" + std::to_string(index));
        return;
    }
    start(static_cast<size_t>(index), durationTo, loop);
}

// Replaces the movement under way without a complete event for it, and clears a pause. The speed
// scale carries over. The index must be in range; both callers check it.
void ArmatureAnimation::start(size_t index, int durationTo, int loop) {
    const MovementData& m = data_->movements[index];
    current_ = m.name;
    duration_ = m.duration;
    loop_ = loop < 0 ? m.loop : loop > 0;
    elapsed_ = 0.0;
    playing_ = true;
    paused_ = false;
    complete_ = false;
    blendFrames_ = durationTo;
    queue_.push_back({MovementEventType::START, m.name});
}

void ArmatureAnimation::stop() {
    playing_ = false;
}

void ArmatureAnimation::pause() {
    paused_ = true;
}

void ArmatureAnimation::resume() {
    paused_ = false;
}

void ArmatureAnimation::setSpeedScale(float scale) {
    // Time must not run backwards, so a negative scale becomes 0. NaN fails the comparison and
    // becomes 0 too.
    speedScale_ = scale >= 0.0f ? scale : 0.0f;
}

int ArmatureAnimation::getMovementCount() const {
    return data_ ? static_cast<int>(data_->movements.size()) : 0;
}

std::vector<std::string> ArmatureAnimation::getMovementNames() const {
    std::vector<std::string> names;
    if (data_) {
        for (const auto& m : data_->movements) names.push_back(m.name);
    }
    return names;
}

bool ArmatureAnimation::hasMovement(const std::string& name) const {
    if (!data_) return false;
    for (const auto& m : data_->movements) {
        if (m.name == name) return true;
    }
    return false;
}

void ArmatureAnimation::advance(float dt) {
    elapsed_ += static_cast<double>(dt * speedScale_);
    if (loop_) {
        // Without this a looping movement of zero length would report loops up to the cap on each
        // update.
        if (duration_ <= 0.0) return;  // nothing to count
        // With a duration of 0.5 and 1.2 s elapsed, this queues two loop events and leaves 0.2 s.
        for (int i = 0; i < kMaxLoopsPerUpdate && elapsed_ + kEpsilon >= duration_; ++i) {
            elapsed_ -= duration_;
            // The tolerance can end a loop up to 1e-5 s early, which would leave a slightly
            // negative time.
            if (elapsed_ < 0.0) elapsed_ = 0.0;
            queue_.push_back({MovementEventType::LOOP_COMPLETE, current_});
        }
        // True only when the cap ended the loop above. The remaining whole loops are dropped
        // without events, and the position within the loop is kept.
        if (elapsed_ + kEpsilon >= duration_) elapsed_ = std::fmod(elapsed_, duration_);
        return;
    }
    // A movement of zero length completes here on its first advance.
    if (elapsed_ + kEpsilon >= duration_) {
        elapsed_ = duration_;
        playing_ = false;
        complete_ = true;
        queue_.push_back({MovementEventType::COMPLETE, current_});
    }
}

void ArmatureAnimation::deliver() {
    // Events the handlers cause wait in the queue for the next update. A
    // handler may free the animation with its node: nothing of it is touched
    // after the last call unless the node is still held.
    std::vector<Event> events;
    events.swap(delivering_);
    // The queue gets the empty spare list, so events added by handlers go there and cannot disturb
    // the loop below.
    events.swap(queue_);
    // Without a callback the events are dropped, not saved for one set later.
    if (callback_) {
        owner_->retain();
        // A handler set during delivery takes over at the next one; this loop goes on with the one
        // it started with.
        const std::shared_ptr<const MovementCallback> callback = callback_;
        for (const auto& e : events) (*callback)(owner_, e.type, e.movement);
        // A count of 1 means that only the reference taken above is left, so the release destroys
        // the node and this object with it. The answer must be read before the release and kept in
        // a local.
        const bool alive = owner_->getReferenceCount() > 1;
        owner_->release();
        if (!alive) return;
    }
    events.clear();
    // Hands the emptied list back as the spare, so its memory serves later deliveries.
    if (delivering_.empty()) delivering_.swap(events);
}

} // namespace engine
