#pragma once
// One cell of the PVP battle's 3 x 6 grid: the player's sites 0-8, the
// opponent's 100-108 (each half counted from its outer edge), with its own
// picture.
#include "fight/FightSiteCore.h"

namespace engine {
class FactoryAccess;
}

class FightNPC_PVP;

class FightSite_PVP : public FightSiteCore<FightSite_PVP, FightNPC_PVP> {
public:
    ~FightSite_PVP() override;
    static const char* frameName() { return "f_pvp_site_bg.png"; }

private:
    friend class engine::FactoryAccess;
    FightSite_PVP() = default;
};

extern template class FightSiteCore<FightSite_PVP, FightNPC_PVP>;
