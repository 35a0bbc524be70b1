#pragma once
// The attack cloud of a campaign charge unit.
#include "fight/AtkCloudCore.h"

class FightNPC;

class AtkCloud : public AtkCloudCore<AtkCloud, FightNPC> {
public:
    AtkCloud() = default;
    ~AtkCloud() override;
};

extern template class AtkCloudCore<AtkCloud, FightNPC>;
