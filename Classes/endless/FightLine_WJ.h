#pragma once
// The line stretched from the dragged endless hero to the finger.
#include "endless/FightNPC_WJTypes.h"
#include "fight/FightLineCore.h"

namespace engine {
class FactoryAccess;
}

class FightLine_WJ : public FightLineCore<FightLine_WJ, FightNPC_WJ> {
public:
    ~FightLine_WJ() override;
    const char* typeName() const override { return "FightLine_WJ"; }

private:
    friend class engine::FactoryAccess;
    FightLine_WJ() = default;
};

extern template class FightLineCore<FightLine_WJ, FightNPC_WJ>;
