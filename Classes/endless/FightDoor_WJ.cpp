/*
 * Instantiates the shared cave code for the endless fighter and builds caves from it.
 */
#include "endless/FightDoor_WJ.h"

#include "engine/AutoreleasePool.h"

#include "endless/EndlessField.h"
#include "endless/FightNPC_WJ.h"
#include "fight/FightDoorCore.ipp"

template class FightDoorCore<FightDoor_WJ, FightNPC_WJ>;

FightDoor_WJ* FightDoor_WJ::createFightDoor(int lane, int number, const engine::Rect& rect,
                                            const engine::Vec2& outPoint) {
    // The lambda captures its arguments by reference, so it must run before this call returns.
    return engine::createWith<FightDoor_WJ>([&](FightDoor_WJ& d) { return d.initDoorCore(lane, number, rect, outPoint); });
}

FightDoor_WJ::~FightDoor_WJ() = default;
