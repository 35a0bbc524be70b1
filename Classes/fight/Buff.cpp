/*
 * Instantiates the buff template for FightNPC here, for every includer of the header.
 */
#include "fight/Buff.h"

#include "fight/FightNPC.h"
#include "fight/BuffCore.ipp"

template class BuffCore<Buff, FightNPC>;

Buff::~Buff() = default;
