/*
 * Builds the shot's core for the PVP fighter, with the field's full type at hand.
 */
#include "pvp/LongRange_PVP.h"

#include "pvp/FightNPC_PVP.h"
#include "pvp/PvpField.h"
#include "fight/LongRangeCore.ipp"

template class LongRangeCore<LongRange_PVP, FightNPC_PVP>;

LongRange_PVP::~LongRange_PVP() = default;
