/*
 * Instantiates the shared drag-line code once for the endless fighter.
 */
#include "endless/FightLine_WJ.h"

#include "endless/EndlessField.h"
#include "endless/FightNPC_WJ.h"
#include "fight/FightLineCore.ipp"

template class FightLineCore<FightLine_WJ, FightNPC_WJ>;

FightLine_WJ::~FightLine_WJ() = default;
