/*
 * Supplies the bottom bar with the endless screen's own units, or an empty list while no screen
 * exists.
 */
#include "endless/UI_WJ_DownLayer.h"

#include "endless/FightNPC_WJ.h"
#include "endless/UI_WJ.h"

#include "endless/ModeDownLayer.ipp"

template class ModeDownLayer<UI_WJ_DownLayer, EndlessDownTraits>;

std::vector<engine::RefPtr<FightNPC_WJ>> EndlessDownTraits::units() {
    return UI_WJ::getInstance() ? UI_WJ::getMyNPC() : std::vector<engine::RefPtr<FightNPC_WJ>>();
}
