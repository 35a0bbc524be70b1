/*
 * Instantiates the shared fight cores for the endless fighter and defines the few members these
 * pieces add to them. The .ipp files bring in the cores' definitions, and the field and fighter
 * headers complete the types those use. The cave adds its factory, the boon its landing height and
 * the immortal the list his boons go to.
 */
#include "endless/FightPieces_WJ.h"

#include "engine/AutoreleasePool.h"

#include "endless/EndlessField.h"
#include "endless/FightNPC_WJ.h"
#include "fight/AtkCloudCore.ipp"
#include "fight/BuffCore.ipp"
#include "fight/FightBSCore.ipp"
#include "fight/FightDoorCore.ipp"
#include "fight/FightLineCore.ipp"
#include "fight/FightOnceDHCore.ipp"
#include "fight/FightSXCore.ipp"
#include "fight/FightSXGoodsCore.ipp"
#include "fight/FightSiteCore.ipp"
#include "fight/FightTouchTSCore.ipp"
#include "fight/LongRangeCore.ipp"

// The header declares these instantiations extern, so other units rely on this block for the
// cores' non-inline members.
template class BuffCore<Buff_WJ, FightNPC_WJ>;
template class LongRangeCore<LongRange_WJ, FightNPC_WJ>;
template class FightOnceDHCore<FightOnceDH_WJ, FightNPC_WJ>;
template class AtkCloudCore<AtkCloud_WJ, FightNPC_WJ>;
template class FightSiteCore<FightSite_WJ, FightNPC_WJ>;
template class FightDoorCore<FightDoor_WJ, FightNPC_WJ>;
template class FightSXGoodsCore<FightSXGoods_WJ, FightNPC_WJ>;
template class FightSXCore<FightSX_WJ, FightNPC_WJ>;
template class FightBSCore<FightBS_WJ, FightNPC_WJ>;
template class FightLineCore<FightLine_WJ, FightNPC_WJ>;
template class FightTouchTSCore<FightTouchTS_WJ, FightNPC_WJ>;

Buff_WJ::~Buff_WJ() = default;

LongRange_WJ::~LongRange_WJ() = default;

FightOnceDH_WJ::~FightOnceDH_WJ() = default;

AtkCloud_WJ::~AtkCloud_WJ() = default;

FightSite_WJ::~FightSite_WJ() = default;

// The lambda passes initDoorCore's result back to createWith, so a door whose setup fails is not
// handed out.
FightDoor_WJ* FightDoor_WJ::createFightDoor(int lane, int number, const engine::Rect& rect,
                                            const engine::Vec2& outPoint) {
    return engine::createWith<FightDoor_WJ>([&](FightDoor_WJ& d) { return d.initDoorCore(lane, number, rect, outPoint); });
}

FightDoor_WJ::~FightDoor_WJ() = default;

FightSXGoods_WJ::~FightSXGoods_WJ() = default;

// A cave whose doorRect starts at y 120 gives 120, whatever the field's own bottom is.
float FightSXGoods_WJ::groundOfLane(int lane) const {
    EndlessField* field = fightField();
    if (!field) return 0.0f;
    if (FightDoor_WJ* door = field->getFightDoor(lane)) return door->doorRect.getMinY();
    return field->getFightRect().getMinY();
}

FightSX_WJ::~FightSX_WJ() = default;

// Returns the field's own list by reference, so a field must exist when this is called.
std::vector<engine::RefPtr<FightSXGoods_WJ>>& FightSX_WJ::goodsOnField() { return fightField()->getSXGoodsList(); }

FightBS_WJ::~FightBS_WJ() = default;

FightLine_WJ::~FightLine_WJ() = default;

FightTouchTS_WJ::~FightTouchTS_WJ() = default;
