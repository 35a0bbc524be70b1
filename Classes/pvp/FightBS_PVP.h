#pragma once
// A PVP hero's skill button in the bottom bar: the shared portrait button
// with no tutorial step when its skill becomes ready.
#include "fight/FightBSCore.h"

namespace engine {
class FactoryAccess;
}

class FightNPC_PVP;

class FightBS_PVP : public FightBSCore<FightBS_PVP, FightNPC_PVP> {
public:
    ~FightBS_PVP() override;
    void skillReadyLit() {}

private:
    friend class engine::FactoryAccess;
    FightBS_PVP() = default;
};

extern template class FightBSCore<FightBS_PVP, FightNPC_PVP>;
