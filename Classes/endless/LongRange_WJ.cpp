/*
 * Instantiates the shared projectile core with the endless fighter's complete types.
 */
#include "endless/LongRange_WJ.h"

#include "endless/EndlessField.h"
#include "endless/FightNPC_WJ.h"
#include "fight/LongRangeCore.ipp"

template class LongRangeCore<LongRange_WJ, FightNPC_WJ>;

LongRange_WJ::~LongRange_WJ() = default;
