/*
 * Turns the time elapsed in the whole sequence into local time for one child at a time. arrange()
 * lays out the start times, and advanceTo() starts, advances and stops the children in order. A
 * child may stop the sequence from inside its own calls, so target_ is checked again after each of
 * them.
 */
#include "engine/Sequence.h"

#include "engine/FrameTime.h"

#include <algorithm>
#include <cstdarg>

namespace engine {

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createGroup<Sequence>(actions, "Sequence");
}

Sequence* Sequence::create(FiniteTimeAction* first, ...) {
    va_list args;
    va_start(args, first);
    std::vector<FiniteTimeAction*> actions = collectActions(first, args);
    va_end(args);
    return create(actions);
}

// Durations 1, 0 and 2 give starts 0, 1 and 1 and a total of 3. Starts are appended, so starts_
// must be empty beforehand.
void Sequence::arrange() {
    double total = 0.0;
    for (FiniteTimeAction* a : actions_) {
        starts_.push_back(total);
        total += static_cast<double>(a->getDuration());
    }
    initWithDuration(static_cast<float>(total));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    // An index past the end keeps pending children from running.
    current_ = actions_.size();
    ActionInterval::stop();
}

void Sequence::update(float t) { advanceTo(t * duration_); }

void Sequence::advanceTo(float elapsed) {
    const bool final = frameTimeReached(elapsed, duration_);
    while (target_ && current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_];
        if (!final && !frameTimeReached(elapsed, starts_[current_])) break;
        if (!currentStarted_) {
            // Set before the start, so that a stop() made during it also stops this child.
            currentStarted_ = true;
            a->startWithTarget(target_);
            if (!target_) break;  // stopped by the start
        }
        float local = std::max(0.0f, static_cast<float>(elapsed - starts_[current_]));
        float d = a->getDuration();
        if (final || frameTimeReached(local, d)) {
            a->advanceTo(d);
            // stop() has then already stopped the child and moved current_, so neither may be done
            // again.
            if (!target_) break;  // the sequence was stopped meanwhile
            a->stop();
            currentStarted_ = false;
            ++current_;
            continue;
        }
        a->advanceTo(local);
        break;
    }
}

Sequence* Sequence::clone() const { return create(clonedActions()); }

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    if (!reversedActions(true, "Sequence", reversed)) return nullptr;
    return create(reversed);
}

} // namespace engine
