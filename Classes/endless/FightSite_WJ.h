#pragma once
// One cell of the endless field's 3 x 3 grid where heroes stand.
#include "endless/FightNPC_WJTypes.h"
#include "fight/FightSiteCore.h"

namespace engine {
class FactoryAccess;
}

class FightSite_WJ : public FightSiteCore<FightSite_WJ, FightNPC_WJ> {
public:
    ~FightSite_WJ() override;
    const char* typeName() const override { return "FightSite_WJ"; }

private:
    friend class engine::FactoryAccess;
    FightSite_WJ() = default;
};

extern template class FightSiteCore<FightSite_WJ, FightNPC_WJ>;
