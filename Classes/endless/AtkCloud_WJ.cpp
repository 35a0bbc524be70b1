/*
 * Instantiates the shared attack-cloud code once for the endless fighter.
 */
#include "endless/AtkCloud_WJ.h"

#include "endless/EndlessField.h"
#include "endless/FightNPC_WJ.h"
#include "fight/AtkCloudCore.ipp"

template class AtkCloudCore<AtkCloud_WJ, FightNPC_WJ>;

AtkCloud_WJ::~AtkCloud_WJ() = default;
