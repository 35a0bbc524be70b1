#pragma once
// The PVP host layer: it owns the PVP screen (UI_PVP) in a scene of
// tag 4. The screen's subsystem registers how it is built when it starts.
#include "scene/SceneModeHost.h"

namespace engine {
class Scene;
}

class Scene_PVP : public SceneModeHost {
public:
    static constexpr int kSceneTag = 4;

    static void registerScreen(ScreenFactory factory);
    // A new scene (tag 4) with the host and its screen; null when the
    // screen cannot be built.
    static engine::Scene* createScenePVP();
    static Scene_PVP* create();
    static Scene_PVP* getInstance();
    ~Scene_PVP() override;
    const char* typeName() const override { return "Scene_PVP"; }

    bool initScenePVP();

private:
    friend class engine::FactoryAccess;
    Scene_PVP() = default;
};
