/*
 * Compiles the campaign selection mark's template members once.
 */
#include "fight/FightTouchTS.h"

#include "fight/FightNPC.h"
#include "fight/FightTouchTSCore.ipp"

// The header's extern template needs this definition to link.
template class FightTouchTSCore<FightTouchTS, FightNPC>;

FightTouchTS::~FightTouchTS() = default;
