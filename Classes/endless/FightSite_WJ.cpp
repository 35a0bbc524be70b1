/*
 * Instantiates the shared site core with the endless fighter's complete types.
 */
#include "endless/FightSite_WJ.h"

#include "endless/EndlessField.h"
#include "endless/FightNPC_WJ.h"
#include "fight/FightSiteCore.ipp"

template class FightSiteCore<FightSite_WJ, FightNPC_WJ>;

FightSite_WJ::~FightSite_WJ() = default;
