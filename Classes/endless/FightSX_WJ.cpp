/*
 * Instantiates the immortal's core for the endless fighter and hands it the field's own boon list
 * by reference.
 */
#include "endless/FightSX_WJ.h"

#include "endless/EndlessField.h"
#include "endless/FightNPC_WJ.h"
#include "endless/FightSXGoods_WJ.h"
#include "fight/FightSXCore.ipp"

template class FightSXCore<FightSX_WJ, FightNPC_WJ>;

FightSX_WJ::~FightSX_WJ() = default;

std::vector<engine::RefPtr<FightSXGoods_WJ>>& FightSX_WJ::goodsOnField() { return fightField()->getSXGoodsList(); }
