#include "endless/EndlessStart.h"

#include "endless/UI_WJ.h"
#include "scene/Scene_WJ.h"

void EndlessStart::install() {
    Scene_WJ::registerScreen([]() -> engine::Layer* { return UI_WJ::create(); });
}

// Runs when the game library is loaded; the link keeps this file (the
// subsystem's START in Classes/CMakeLists.txt).
extern "C" {
bool zamo_start_endless = (EndlessStart::install(), true);
}
