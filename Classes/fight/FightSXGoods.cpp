/*
 * Ties a dropped boon to the campaign's caves and tutorial. Both methods read the field afresh and
 * test it, because leaveField() may have cleared it while the boon was still falling.
 */
#include "fight/FightSXGoods.h"

#include "fight/CampaignField.h"
#include "fight/FightDoor.h"
#include "fight/FightNPC.h"
#include "fight/FightSXGoodsCore.ipp"

template class FightSXGoodsCore<FightSXGoods, FightNPC>;

FightSXGoods::~FightSXGoods() = default;

float FightSXGoods::groundOfLane(int lane) const {
    CampaignField* field = fightField();
    if (!field) return 0.0f;
    if (FightDoor* door = field->getFightDoor(lane)) return door->doorRect.getMinY();
    return field->getFightRect().getMinY();
}

void FightSXGoods::landed() {
    if (CampaignField* field = fightField()) field->checkHelp(12);
}
