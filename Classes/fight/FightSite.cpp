/*
 * Instantiates the grid cell's template here, once, for the campaign fighter.
 */
#include "fight/FightSite.h"

#include "fight/FightNPC.h"
#include "fight/FightSiteCore.ipp"

template class FightSiteCore<FightSite, FightNPC>;

FightSite::~FightSite() = default;
