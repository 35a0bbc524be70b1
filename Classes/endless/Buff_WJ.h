#pragma once
// A buff of the endless battle; kind 115 has no effect there and ends at
// its first check.
#include "endless/FightNPC_WJTypes.h"
#include "fight/BuffCore.h"

namespace engine {
class FactoryAccess;
}

class Buff_WJ : public BuffCore<Buff_WJ, FightNPC_WJ> {
public:
    ~Buff_WJ() override;
    const char* typeName() const override { return "Buff_WJ"; }

private:
    friend class engine::FactoryAccess;
    Buff_WJ() = default;
};

extern template class BuffCore<Buff_WJ, FightNPC_WJ>;
