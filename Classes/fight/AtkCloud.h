#pragma once
// The attack cloud of a campaign charge unit.
#include "fight/AtkCloudCore.h"

namespace engine {
class FactoryAccess;
}

class FightNPC;

class AtkCloud : public AtkCloudCore<AtkCloud, FightNPC> {
public:
    ~AtkCloud() override;

private:
    friend class engine::FactoryAccess;
    AtkCloud() = default;
};

extern template class AtkCloudCore<AtkCloud, FightNPC>;
