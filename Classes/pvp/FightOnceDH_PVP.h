#pragma once
// A one-shot effect of the PVP battle: one heal, rage gift or damage.
#include "fight/FightOnceDHCore.h"

namespace engine {
class FactoryAccess;
}

class FightNPC_PVP;

class FightOnceDH_PVP : public FightOnceDHCore<FightOnceDH_PVP, FightNPC_PVP> {
public:
    ~FightOnceDH_PVP() override;

private:
    friend class engine::FactoryAccess;
    FightOnceDH_PVP() = default;
};

extern template class FightOnceDHCore<FightOnceDH_PVP, FightNPC_PVP>;
