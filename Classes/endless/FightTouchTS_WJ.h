#pragma once
// The selection mark that follows the endless screen's selected hero.
#include "endless/FightNPC_WJTypes.h"
#include "fight/FightTouchTSCore.h"

namespace engine {
class FactoryAccess;
}

class FightTouchTS_WJ : public FightTouchTSCore<FightTouchTS_WJ, FightNPC_WJ> {
public:
    ~FightTouchTS_WJ() override;
    const char* typeName() const override { return "FightTouchTS_WJ"; }

private:
    friend class engine::FactoryAccess;
    FightTouchTS_WJ() = default;
};

extern template class FightTouchTSCore<FightTouchTS_WJ, FightNPC_WJ>;
