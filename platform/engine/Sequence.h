#pragma once
// Runs actions one after another. Time left over when one finishes goes to
// the next on the same frame; an instant action runs on the frame its turn
// comes. A stopped sequence never runs what is still pending.
#include "engine/ActionGroup.h"

#include <cstddef>
#include <vector>

namespace engine {

class Sequence : public ActionGroup {
public:
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // Null-terminated list.
    static Sequence* create(FiniteTimeAction* first, ...);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void advanceTo(float elapsed) override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

protected:
    void arrange() override;

private:
    std::vector<double> starts_;  // start time of each action in the sequence
    size_t current_ = 0;      // index of the action now running
    bool currentStarted_ = false;
};

} // namespace engine
