/*
 * Fills the PVP bottom bar with the player's placed fighters, through traits that the shared mode
 * bar is instantiated with.
 */
#include "pvp/UI_PVP_DownLayer.h"

#include "pvp/FightNPC_PVP.h"
#include "pvp/UI_PVP.h"

#include "endless/ModeDownLayer.ipp"

template class ModeDownLayer<UI_PVP_DownLayer, PvpDownTraits>;

std::vector<engine::RefPtr<FightNPC_PVP>> PvpDownTraits::units() {
    UI_PVP* screen = UI_PVP::getInstance();
    // Without a battle screen the bar gets an empty team; otherwise the list is copied, so the
    // caller holds references of its own.
    return screen ? *UI_PVP::getMyNPC() : std::vector<engine::RefPtr<FightNPC_PVP>>();
}
