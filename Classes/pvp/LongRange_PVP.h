#pragma once
// A ranged shot of the PVP battle: single, splash or piercing; it ends 20 pt
// outside the screen's visible rectangle.
#include "fight/LongRangeCore.h"

namespace engine {
class FactoryAccess;
}

class FightNPC_PVP;

class LongRange_PVP : public LongRangeCore<LongRange_PVP, FightNPC_PVP> {
public:
    ~LongRange_PVP() override;

private:
    friend class engine::FactoryAccess;
    LongRange_PVP() = default;
};

extern template class LongRangeCore<LongRange_PVP, FightNPC_PVP>;
