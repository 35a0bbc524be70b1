/*
 * Instantiates the shared portrait-button code once for the endless fighter.
 */
#include "endless/FightBS_WJ.h"

#include "endless/EndlessField.h"
#include "endless/FightNPC_WJ.h"
#include "fight/FightBSCore.ipp"

template class FightBSCore<FightBS_WJ, FightNPC_WJ>;

FightBS_WJ::~FightBS_WJ() = default;
