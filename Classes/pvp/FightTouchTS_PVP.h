#pragma once
// The selection mark that follows the selected PVP hero.
#include "fight/FightTouchTSCore.h"

namespace engine {
class FactoryAccess;
}

class FightNPC_PVP;

class FightTouchTS_PVP : public FightTouchTSCore<FightTouchTS_PVP, FightNPC_PVP> {
public:
    ~FightTouchTS_PVP() override;

private:
    friend class engine::FactoryAccess;
    FightTouchTS_PVP() = default;
};

extern template class FightTouchTSCore<FightTouchTS_PVP, FightNPC_PVP>;
