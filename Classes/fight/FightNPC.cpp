#include "fight/FightNPC.h"

#include "fight/AtkCloud.h"
#include "fight/Buff.h"
#include "fight/CampaignField.h"
#include "fight/FightOnceDH.h"
#include "fight/LongRange.h"

#include "fight/FighterCoreCreate.ipp"
#include "fight/FighterCoreMotion.ipp"
#include "fight/FighterCoreMove.ipp"
#include "fight/FighterCoreSites.ipp"
#include "fight/FighterCoreStats.ipp"

template class FighterCore<FightNPC>;

FightNPC::~FightNPC() = default;

CampaignField* FightNPC::currentField() { return CampaignField::current(); }
