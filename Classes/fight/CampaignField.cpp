/*
 * Hooks the current campaign field into the global reset through resetCurrent.
 */
#include "fight/CampaignField.h"

#include "globals/GlobalReset.h"

ZAMO_RESET_WITH(current_, [] { CampaignField::resetCurrent(); });
