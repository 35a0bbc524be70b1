#include "scene/SceneStart.h"

#include "data/StartPlatform.h"
#include "net/UI_Net_Main_Thread.h"
#include "scene/SceneIds.h"
#include "scene/Scene_Loading.h"
#include "scene/Scene_Logo.h"
#include "scene/Scene_PVP.h"
#include "scene/Scene_PianTou.h"
#include "scene/Scene_WJ.h"
#include "scene/Scene_World.h"
#include "tool/UiKitSeams.h"

namespace {

// The start screen of the moment, looked up when the sign-in reply comes.
void revealEnterButton() {
    if (Scene_Logo* logo = Scene_Logo::getInstance()) logo->bgItemDH();
}

} // namespace

void SceneStart::install() {
    StartPlatform::owners().startScene = &Scene_Logo::scene;
    UiKitSeams::Hooks& kit = UiKitSeams::hooks();
    kit.shopScene = [](int page, int backId) { return Scene_Loading::scene(SceneId::kShop, page, backId); };
    UI_Net_Main_Thread::setEnterButtonReveal(&revealEnterButton);
    Scene_Loading::registerTarget(SceneId::kWorld,
                                  [](int kind, int stage) { return Scene_World::createSceneWorld(kind, stage); });
    Scene_Loading::registerTarget(SceneId::kFilm, [](int, int) { return Scene_PianTou::scene(); });
    Scene_Loading::registerTarget(SceneId::kStart, [](int, int) { return Scene_Logo::scene(); });
    Scene_Loading::registerTarget(SceneId::kPvp, [](int, int) { return Scene_PVP::createScenePVP(); });
    Scene_Loading::registerTarget(SceneId::kEndless, [](int, int) { return Scene_WJ::createSceneWJ(); });
}

// Runs when the game library is loaded; the link keeps this file (the
// subsystem's START in Classes/CMakeLists.txt).
extern "C" {
bool zamo_start_scene = (SceneStart::install(), true);
}
