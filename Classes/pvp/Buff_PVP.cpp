/*
 * Compiles the shared buff template for PVP fighters once, here.
 */
#include "pvp/Buff_PVP.h"

#include "pvp/FightNPC_PVP.h"
#include "fight/BuffCore.ipp"

template class BuffCore<Buff_PVP, FightNPC_PVP>;

Buff_PVP::~Buff_PVP() = default;
