#pragma once
// Base of the actions that run a list of other actions: holds them retained
// in their order and makes the lists for copies and reverses.
#include "engine/ActionInterval.h"

#include <cstdarg>
#include <vector>

namespace engine {

class ActionGroup : public ActionInterval {
public:
    ~ActionGroup() override;

protected:
    // Sets the duration (and whatever else the group keeps) from actions_.
    virtual void arrange() = 0;

    // A new group of T holding `actions`; null (logged under `kind`) when one is null.
    template <typename T>
    static T* createGroup(const std::vector<FiniteTimeAction*>& actions, const char* kind) {
        T* group = new T();
        if (!group->takeActions(actions, kind)) {
            delete group;
            return nullptr;
        }
        group->autorelease();
        return group;
    }

    // The actions of a null-terminated argument list.
    static std::vector<FiniteTimeAction*> collectActions(FiniteTimeAction* first, va_list args);

    std::vector<FiniteTimeAction*> clonedActions() const;
    // The reverse of every action, last first when `backwards`; false (logged
    // under `kind`) when one of them has none.
    bool reversedActions(bool backwards, const char* kind, std::vector<FiniteTimeAction*>& out) const;

    std::vector<FiniteTimeAction*> actions_;

private:
    bool takeActions(const std::vector<FiniteTimeAction*>& actions, const char* kind);
};

} // namespace engine
