/*
 * Instantiates the shared one-shot effect core with the endless fighter's complete types.
 */
#include "endless/FightOnceDH_WJ.h"

#include "endless/EndlessField.h"
#include "endless/FightNPC_WJ.h"
#include "fight/FightOnceDHCore.ipp"

template class FightOnceDHCore<FightOnceDH_WJ, FightNPC_WJ>;

FightOnceDH_WJ::~FightOnceDH_WJ() = default;
