/*
 * Instantiates the drag line template for campaign fighters; the header's extern declaration
 * relies on it.
 */
#include "fight/FightLine.h"

#include "fight/FightLineCore.ipp"
#include "fight/FightNPC.h"

template class FightLineCore<FightLine, FightNPC>;

FightLine::~FightLine() = default;
