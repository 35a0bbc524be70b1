#include "pvp/PvpStart.h"

#include "pvp/UI_PVP.h"
#include "scene/Scene_PVP.h"
#include "tool/UiKitSeams.h"

void PvpStart::install() {
    UiKitSeams::Hooks& kit = UiKitSeams::hooks();
    kit.gateBeastBonus = &UI_PVP::getXCEff;
    kit.gateBeastFigure = &UI_PVP::getXCArmature;
    Scene_PVP::registerScreen([]() -> engine::Layer* { return UI_PVP::create(); });
}

// Runs when the game library is loaded; the link keeps this file (the
// subsystem's START in Classes/CMakeLists.txt).
extern "C" {
bool zamo_start_pvp = (PvpStart::install(), true);
}
