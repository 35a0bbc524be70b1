/*
 * Instantiates the cloud template for FightNPC here, for every includer of the header.
 */
#include "fight/AtkCloud.h"

#include "fight/FightNPC.h"
#include "fight/AtkCloudCore.ipp"

template class AtkCloudCore<AtkCloud, FightNPC>;

AtkCloud::~AtkCloud() = default;
