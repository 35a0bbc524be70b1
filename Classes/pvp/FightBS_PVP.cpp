#include "pvp/FightBS_PVP.h"

#include "pvp/FightNPC_PVP.h"
#include "pvp/PvpField.h"
#include "fight/FightBSCore.ipp"

template class FightBSCore<FightBS_PVP, FightNPC_PVP>;

FightBS_PVP::~FightBS_PVP() {
    // A button that still holds its hero lets it go.
    releaseHero();
}
