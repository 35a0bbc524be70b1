/*
 * Instantiates the shared buff code once for the endless fighter.
 */
#include "endless/Buff_WJ.h"

#include "endless/EndlessField.h"
#include "endless/FightNPC_WJ.h"
#include "fight/BuffCore.ipp"

template class BuffCore<Buff_WJ, FightNPC_WJ>;

Buff_WJ::~Buff_WJ() = default;
