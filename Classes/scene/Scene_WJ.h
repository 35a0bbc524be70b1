#pragma once
// The endless host layer: it owns the endless screen (UI_WJ) in a scene of
// tag 5. The screen's subsystem registers how it is built when it starts.
#include "scene/SceneModeHost.h"

class Scene_WJ : public SceneModeHost {
public:
    static constexpr int kSceneTag = 5;

    static void registerScreen(ScreenFactory factory) { SceneModeHost::registerScreen(Mode::Endless, std::move(factory)); }
    // A new scene (tag 5) with the host and its screen; null when the
    // screen cannot be built.
    static engine::Scene* createSceneWJ() { return hostScene(create()); }
    static Scene_WJ* create();
    static Scene_WJ* getInstance() { return static_cast<Scene_WJ*>(instanceOf(Mode::Endless)); }
    const char* typeName() const override { return "Scene_WJ"; }

    bool initSceneWJ() { return initHost(); }

private:
    friend class engine::FactoryAccess;
    Scene_WJ() : SceneModeHost(Mode::Endless, kSceneTag, "endless") {}
};
