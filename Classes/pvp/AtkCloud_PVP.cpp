/*
 * Compiles the shared attack-cloud template for PVP fighters once, here.
 */
#include "pvp/AtkCloud_PVP.h"

#include "pvp/FightNPC_PVP.h"
#include "fight/AtkCloudCore.ipp"

template class AtkCloudCore<AtkCloud_PVP, FightNPC_PVP>;

AtkCloud_PVP::~AtkCloud_PVP() = default;
