/*
 * Builds the grid cell's core for the PVP fighter, as its header expects.
 */
#include "pvp/FightSite_PVP.h"

#include "pvp/FightNPC_PVP.h"
#include "fight/FightSiteCore.ipp"

template class FightSiteCore<FightSite_PVP, FightNPC_PVP>;

FightSite_PVP::~FightSite_PVP() = default;
