/*
 * Gives every unfinished child the same elapsed time and stops each one when its own duration is
 * reached. finished_ is the shared record that keeps advanceTo() and stop() from stopping a child
 * twice. A cleared target_ means the group was stopped, possibly by one of its children, and ends
 * the loops.
 */
#include "engine/Spawn.h"

#include "engine/FrameTime.h"

#include <algorithm>
#include <cstdarg>

namespace engine {

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createGroup<Spawn>(actions, "Spawn");
}

Spawn* Spawn::create(FiniteTimeAction* first, ...) {
    va_list args;
    va_start(args, first);
    std::vector<FiniteTimeAction*> actions = collectActions(first, args);
    va_end(args);
    return create(actions);
}

void Spawn::arrange() {
    float longest = 0.0f;
    for (FiniteTimeAction* a : actions_) longest = std::max(longest, a->getDuration());
    finished_.assign(actions_.size(), false);
    initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Cleared on each start, so the group can run again.
    finished_.assign(actions_.size(), false);
    for (FiniteTimeAction* a : actions_) {
        if (!target_) break;
        a->startWithTarget(target);
    }
}

void Spawn::stop() {
    // The base stop clears the target, so it is remembered first; a repeated or nested stop()
    // finds none and returns.
    Node* had = target_;
    ActionInterval::stop();
    if (!had) return;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) {
            finished_[i] = true;
            actions_[i]->stop();
        }
    }
}

void Spawn::update(float t) { advanceTo(t * duration_); }

// With durations 1 and 3, an elapsed time of 1.2 takes the first child to exactly 1 and stops it,
// while the second advances to 1.2.
void Spawn::advanceTo(float elapsed) {
    const bool final = frameTimeReached(elapsed, duration_);
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i];
        float d = a->getDuration();
        if (final || frameTimeReached(elapsed, d)) {
            a->advanceTo(d);
            if (!target_) break;
            // Marked before stopping, in case the child's stop() leads back into the group's.
            finished_[i] = true;
            a->stop();
        } else {
            a->advanceTo(elapsed);
        }
    }
}

Spawn* Spawn::clone() const { return create(clonedActions()); }

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    if (!reversedActions(false, "Spawn", reversed)) return nullptr;
    return create(reversed);
}

} // namespace engine
