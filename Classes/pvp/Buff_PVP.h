#pragma once
// A buff of the PVP battle (types 101 to 114; kind 115 does nothing there).
#include "fight/BuffCore.h"

namespace engine {
class FactoryAccess;
}

class FightNPC_PVP;

class Buff_PVP : public BuffCore<Buff_PVP, FightNPC_PVP> {
public:
    ~Buff_PVP() override;

private:
    friend class engine::FactoryAccess;
    Buff_PVP() = default;
};

extern template class BuffCore<Buff_PVP, FightNPC_PVP>;
