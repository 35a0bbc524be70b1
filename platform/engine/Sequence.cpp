#include "Sequence.h"

#include "FrameTime.h"
#include "PlatformLog.h"

#include <algorithm>
#include <cstdarg>

namespace engine {

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    Sequence* s = new Sequence();
    if (!s->initWithActions(actions)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sequence* Sequence::create(FiniteTimeAction* first, ...) {
    std::vector<FiniteTimeAction*> actions;
    va_list args;
    va_start(args, first);
    for (FiniteTimeAction* a = first; a; a = va_arg(args, FiniteTimeAction*)) actions.push_back(a);
    va_end(args);
    return create(actions);
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            PLOG_E("engine", "Sequence: null action");
            return false;
        }
    }
    double total = 0.0;
    for (FiniteTimeAction* a : actions) {
        a->retain();
        actions_.push_back(a);
        starts_.push_back(total);
        total += static_cast<double>(a->getDuration());
    }
    initWithDuration(static_cast<float>(total));
    return true;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : actions_) a->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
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
            currentStarted_ = true;
            a->startWithTarget(target_);
            if (!target_) break;  // stopped by the start
        }
        float local = std::max(0.0f, static_cast<float>(elapsed - starts_[current_]));
        float d = a->getDuration();
        if (final || frameTimeReached(local, d)) {
            a->advanceTo(d);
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

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : actions_) copies.push_back(a->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) {
            PLOG_E("engine", "Sequence: an action cannot be reversed");
            return nullptr;
        }
        reversed.push_back(r);
    }
    return create(reversed);
}

} // namespace engine
