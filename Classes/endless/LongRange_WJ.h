/*
 * Declares the endless projectile as a thin class over the shared core. Its private constructor is
 * open only to the engine's factory access.
 */
#pragma once
// A projectile of the endless battle.
#include "endless/FightNPC_WJTypes.h"
#include "fight/LongRangeCore.h"

namespace engine {
class FactoryAccess;
}

class LongRange_WJ : public LongRangeCore<LongRange_WJ, FightNPC_WJ> {
public:
    ~LongRange_WJ() override;
    const char* typeName() const override { return "LongRange_WJ"; }

private:
    friend class engine::FactoryAccess;
    LongRange_WJ() = default;
};

extern template class LongRangeCore<LongRange_WJ, FightNPC_WJ>;
