/*
 * Builds the drag line's core for the PVP fighter, as the header's extern template expects.
 */
#include "pvp/FightLine_PVP.h"

#include "pvp/FightNPC_PVP.h"
#include "fight/FightLineCore.ipp"

template class FightLineCore<FightLine_PVP, FightNPC_PVP>;

FightLine_PVP::~FightLine_PVP() = default;
