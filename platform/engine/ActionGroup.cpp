/*
 * Holds the list of child actions for a group and derives the lists for its copies and reverses.
 * takeActions() fills the list and then has the subclass arrange() itself, so arrange() sees the
 * children already in place.
 */
#include "engine/ActionGroup.h"

#include "log/PlatformLog.h"

namespace engine {

bool ActionGroup::takeActions(const std::vector<FiniteTimeAction*>& actions, const char* kind) {
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            PLOG_E("engine", "%s: null action", kind);
            return false;
        }
    }
    // Retaining starts only after the whole list has passed the null check, so a rejected group
    // has nothing to release when it is deleted.
    for (FiniteTimeAction* a : actions) {
        a->retain();
        actions_.push_back(a);
    }
    arrange();
    return true;
}

ActionGroup::~ActionGroup() {
    for (FiniteTimeAction* a : actions_) a->release();
}

std::vector<FiniteTimeAction*> ActionGroup::collectActions(FiniteTimeAction* first, va_list args) {
    std::vector<FiniteTimeAction*> actions;
    // The list must end in a null pointer, or va_arg reads past the arguments.
    for (FiniteTimeAction* a = first; a; a = va_arg(args, FiniteTimeAction*)) actions.push_back(a);
    return actions;
}

std::vector<FiniteTimeAction*> ActionGroup::clonedActions() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : actions_) copies.push_back(a->clone());
    return copies;
}

bool ActionGroup::reversedActions(bool backwards, const char* kind, std::vector<FiniteTimeAction*>& out) const {
    out.clear();
    const size_t n = actions_.size();
    for (size_t i = 0; i < n; ++i) {
        // With three actions and `backwards`, i = 0, 1, 2 picks 2, 1, 0.
        FiniteTimeAction* r = actions_[backwards ? n - 1 - i : i]->reverse();
        if (!r) {
            PLOG_E("engine", "%s: an action cannot be reversed", kind);
            return false;
        }
        out.push_back(r);
    }
    return true;
}

} // namespace engine
