/*
 * Instantiates the boon core for the endless fighter and works out the height a boon lands at.
 */
#include "endless/FightSXGoods_WJ.h"

#include "endless/EndlessField.h"
#include "endless/FightDoor_WJ.h"
#include "endless/FightNPC_WJ.h"
#include "fight/FightSXGoodsCore.ipp"

template class FightSXGoodsCore<FightSXGoods_WJ, FightNPC_WJ>;

FightSXGoods_WJ::~FightSXGoods_WJ() = default;

// The lane's cave comes first, then the field's bottom, and 0 without a field.
float FightSXGoods_WJ::groundOfLane(int lane) const {
    EndlessField* field = fightField();
    if (!field) return 0.0f;
    if (FightDoor_WJ* door = field->getFightDoor(lane)) return door->doorRect.getMinY();
    return field->getFightRect().getMinY();
}
