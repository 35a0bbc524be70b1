#include "scene/SceneStart.h"

#include "data/StartPlatform.h"
#include "scene/Scene_Loading.h"
#include "scene/Scene_Logo.h"
#include "scene/Scene_World.h"
#include "tool/UiKitSeams.h"

void SceneStart::install() {
    StartPlatform::owners().startScene = &Scene_Logo::scene;
    UiKitSeams::Hooks& kit = UiKitSeams::hooks();
    kit.sceneById = &Scene_Loading::scene;
    Scene_Loading::registerTarget(10, [](int kind, int stage) { return Scene_World::createSceneWorld(kind, stage); });
}

// Runs when the game library is loaded; the link keeps this file (the
// subsystem's START in Classes/CMakeLists.txt).
extern "C" {
bool zamo_start_scene = (SceneStart::install(), true);
}
