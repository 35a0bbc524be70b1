#include "Spawn.h"

#include "FrameTime.h"
#include "PlatformLog.h"

#include <algorithm>
#include <cstdarg>

namespace engine {

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    Spawn* s = new Spawn();
    if (!s->initWithActions(actions)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Spawn* Spawn::create(FiniteTimeAction* first, ...) {
    std::vector<FiniteTimeAction*> actions;
    va_list args;
    va_start(args, first);
    for (FiniteTimeAction* a = first; a; a = va_arg(args, FiniteTimeAction*)) actions.push_back(a);
    va_end(args);
    return create(actions);
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            PLOG_E("engine", "Spawn: null action");
            return false;
        }
    }
    float longest = 0.0f;
    for (FiniteTimeAction* a : actions) {
        a->retain();
        actions_.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    finished_.assign(actions_.size(), false);
    initWithDuration(longest);
    return true;
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : actions_) a->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (FiniteTimeAction* a : actions_) {
        if (!target_) break;
        a->startWithTarget(target);
    }
}

void Spawn::stop() {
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

void Spawn::advanceTo(float elapsed) {
    const bool final = frameTimeReached(elapsed, duration_);
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i];
        float d = a->getDuration();
        if (final || frameTimeReached(elapsed, d)) {
            a->advanceTo(d);
            if (!target_) break;
            finished_[i] = true;
            a->stop();
        } else {
            a->advanceTo(elapsed);
        }
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : actions_) copies.push_back(a->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* a : actions_) {
        FiniteTimeAction* r = a->reverse();
        if (!r) {
            PLOG_E("engine", "Spawn: an action cannot be reversed");
            return nullptr;
        }
        reversed.push_back(r);
    }
    return create(reversed);
}

} // namespace engine
