#pragma once
// The start screen (least form): building it brings the databases up, and
// its staged loader loads the game data on a later tick.
#include "Layer.h"

namespace engine {
class Scene;
}

class Scene_Logo : public engine::Layer {
public:
    static constexpr float kLoaderInterval = 0.025f;

    // A new scene (tag 2) holding a new start screen, or null.
    static engine::Scene* scene();
    static Scene_Logo* getInstance();

    Scene_Logo() = default;
    ~Scene_Logo() override;
    bool init() override;
    const char* typeName() const override { return "Scene_Logo"; }

    // One stage of the loader per tick.
    void initResThread(float dt);
    // The loader's last step: loading is complete for this process.
    void addResOK();
    int loaderStage() const { return stage_; }

private:
    int stage_ = 1;
};
