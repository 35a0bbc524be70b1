#pragma once
// The line stretched from the dragged PVP hero to the finger.
#include "fight/FightLineCore.h"

namespace engine {
class FactoryAccess;
}

class FightNPC_PVP;

class FightLine_PVP : public FightLineCore<FightLine_PVP, FightNPC_PVP> {
public:
    ~FightLine_PVP() override;

private:
    friend class engine::FactoryAccess;
    FightLine_PVP() = default;
};

extern template class FightLineCore<FightLine_PVP, FightNPC_PVP>;
