/*
 * Declares the endless one-shot effect as a thin class over the shared core. Its private
 * constructor is open only to the engine's factory access.
 */
#pragma once
// A one-shot effect of the endless battle.
#include "endless/FightNPC_WJTypes.h"
#include "fight/FightOnceDHCore.h"

namespace engine {
class FactoryAccess;
}

class FightOnceDH_WJ : public FightOnceDHCore<FightOnceDH_WJ, FightNPC_WJ> {
public:
    ~FightOnceDH_WJ() override;
    const char* typeName() const override { return "FightOnceDH_WJ"; }

private:
    friend class engine::FactoryAccess;
    FightOnceDH_WJ() = default;
};

extern template class FightOnceDHCore<FightOnceDH_WJ, FightNPC_WJ>;
