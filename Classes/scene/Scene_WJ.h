#pragma once
// The endless host layer: it owns the endless screen (UI_WJ) in a scene of
// tag 5. The screen's subsystem registers how it is built when it starts.
#include "scene/SceneModeHost.h"

namespace engine {
class Scene;
}

class Scene_WJ : public SceneModeHost {
public:
    static constexpr int kSceneTag = 5;

    static void registerScreen(ScreenFactory factory);
    // A new scene (tag 5) with the host and its screen; null when the
    // screen cannot be built.
    static engine::Scene* createSceneWJ();
    static Scene_WJ* create();
    static Scene_WJ* getInstance();
    ~Scene_WJ() override;
    const char* typeName() const override { return "Scene_WJ"; }

    bool initSceneWJ();

private:
    friend class engine::FactoryAccess;
    Scene_WJ() = default;
};
