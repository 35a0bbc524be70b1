#pragma once
// The attack cloud of a PVP cloud unit.
#include "fight/AtkCloudCore.h"

namespace engine {
class FactoryAccess;
}

class FightNPC_PVP;

class AtkCloud_PVP : public AtkCloudCore<AtkCloud_PVP, FightNPC_PVP> {
public:
    ~AtkCloud_PVP() override;

private:
    friend class engine::FactoryAccess;
    AtkCloud_PVP() = default;
};

extern template class AtkCloudCore<AtkCloud_PVP, FightNPC_PVP>;
