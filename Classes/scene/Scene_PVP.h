#pragma once
// The PVP host layer: it owns the PVP screen (UI_PVP) in a scene of
// tag 4. The screen's subsystem registers how it is built when it starts.
#include "scene/SceneModeHost.h"

class Scene_PVP : public SceneModeHost {
public:
    static constexpr int kSceneTag = 4;

    static void registerScreen(ScreenFactory factory) { SceneModeHost::registerScreen(Mode::PVP, std::move(factory)); }
    // A new scene (tag 4) with the host and its screen; null when the
    // screen cannot be built.
    static engine::Scene* createScenePVP() { return hostScene(create()); }
    static Scene_PVP* create();
    static Scene_PVP* getInstance() { return static_cast<Scene_PVP*>(instanceOf(Mode::PVP)); }
    const char* typeName() const override { return "Scene_PVP"; }

    bool initScenePVP() { return initHost(); }

private:
    friend class engine::FactoryAccess;
    Scene_PVP() : SceneModeHost(Mode::PVP, kSceneTag, "PVP") {}
};
