/*
 * Instantiates the projectile core's members once for the campaign fighter.
 */
#include "fight/LongRange.h"

#include "fight/CampaignField.h"
#include "fight/FightNPC.h"
#include "fight/LongRangeCore.ipp"

template class LongRangeCore<LongRange, FightNPC>;

LongRange::~LongRange() = default;
