/*
 * Instantiates the shared selection mark core with the endless fighter's complete types.
 */
#include "endless/FightTouchTS_WJ.h"

#include "endless/EndlessField.h"
#include "endless/FightNPC_WJ.h"
#include "fight/FightTouchTSCore.ipp"

template class FightTouchTSCore<FightTouchTS_WJ, FightNPC_WJ>;

FightTouchTS_WJ::~FightTouchTS_WJ() = default;
