#pragma once
// An endless hero's portrait button in the bottom bar; its glow lighting up
// asks for no tutorial step.
#include "endless/FightNPC_WJTypes.h"
#include "fight/FightBSCore.h"

namespace engine {
class FactoryAccess;
}

class FightBS_WJ : public FightBSCore<FightBS_WJ, FightNPC_WJ> {
public:
    ~FightBS_WJ() override;
    const char* typeName() const override { return "FightBS_WJ"; }

    void skillReadyLit() {}

private:
    friend class engine::FactoryAccess;
    FightBS_WJ() = default;
};

extern template class FightBSCore<FightBS_WJ, FightNPC_WJ>;
