#pragma once
// One cell of the campaign's 3 x 3 grid where heroes stand.
#include "fight/FightSiteCore.h"

namespace engine {
class FactoryAccess;
}

class FightNPC;

class FightSite : public FightSiteCore<FightSite, FightNPC> {
public:
    ~FightSite() override;

private:
    friend class engine::FactoryAccess;
    FightSite() = default;
};

extern template class FightSiteCore<FightSite, FightNPC>;
