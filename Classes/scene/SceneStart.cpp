#include "scene/SceneStart.h"

#include "data/StartPlatform.h"
#include "scene/Scene_Loading.h"
#include "scene/Scene_Logo.h"
#include "tool/UiKitSeams.h"

void SceneStart::install() {
    StartPlatform::owners().startScene = &Scene_Logo::scene;
    UiKitSeams::Hooks& kit = UiKitSeams::hooks();
    kit.sceneById = &Scene_Loading::scene;
}

// Runs when the game library is loaded; the link keeps this file (the
// subsystem's START in Classes/CMakeLists.txt).
extern "C" {
bool zamo_start_scene = (SceneStart::install(), true);
}
