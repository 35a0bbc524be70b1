/*
 * Builds the selection mark's core for the PVP fighter, as its header expects.
 */
#include "pvp/FightTouchTS_PVP.h"

#include "pvp/FightNPC_PVP.h"
#include "fight/FightTouchTSCore.ipp"

template class FightTouchTSCore<FightTouchTS_PVP, FightNPC_PVP>;

FightTouchTS_PVP::~FightTouchTS_PVP() = default;
