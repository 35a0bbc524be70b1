#include "Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

void FiniteTimeAction::advanceTo(float elapsed) {
    update(duration_ > 0.0f ? std::min(1.0f, elapsed / duration_) : 1.0f);
}

} // namespace engine
