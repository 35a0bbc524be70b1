/*
 * Instantiates the campaign's portrait button and passes its glow on to the battle screen as a
 * tutorial hook.
 */
#include "fight/FightBS.h"

#include "fight/CampaignField.h"
#include "fight/FightBSCore.ipp"
#include "fight/FightNPC.h"

template class FightBSCore<FightBS, FightNPC>;

FightBS::~FightBS() = default;

void FightBS::skillReadyLit() {
    // The hero may already be released and may have no field; either way the hook is skipped.
    FightNPC* hero = bsNPC.get();
    if (CampaignField* field = hero ? hero->fightField() : nullptr) field->checkHelp(8);
}
