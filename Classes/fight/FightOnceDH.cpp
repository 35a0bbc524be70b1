/*
 * Instantiates the one-shot effect's template here, once, for the campaign fighter.
 */
#include "fight/FightOnceDH.h"

#include "fight/FightNPC.h"
#include "fight/FightOnceDHCore.ipp"

template class FightOnceDHCore<FightOnceDH, FightNPC>;

FightOnceDH::~FightOnceDH() = default;
