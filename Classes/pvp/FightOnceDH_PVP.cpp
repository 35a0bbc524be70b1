/*
 * Builds the one-shot effect's core for the PVP fighter, as its header expects.
 */
#include "pvp/FightOnceDH_PVP.h"

#include "pvp/FightNPC_PVP.h"
#include "fight/FightOnceDHCore.ipp"

template class FightOnceDHCore<FightOnceDH_PVP, FightNPC_PVP>;

FightOnceDH_PVP::~FightOnceDH_PVP() = default;
