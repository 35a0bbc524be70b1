#pragma once
// Runs actions at the same time; done when the longest is done.
#include "engine/ActionGroup.h"

#include <cstddef>
#include <vector>

namespace engine {

class Spawn : public ActionGroup {
public:
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    // Null-terminated list.
    static Spawn* create(FiniteTimeAction* first, ...);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void advanceTo(float elapsed) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

protected:
    void arrange() override;

private:
    std::vector<bool> finished_;
};

} // namespace engine
