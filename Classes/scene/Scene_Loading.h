#pragma once
// The transition scene (least form): every scene change goes through it.
// It keeps the target screen id and its two arguments; the screens it
// builds come with their own subsystems.
#include "Layer.h"

#include <functional>

namespace engine {
class Scene;
}

class Scene_Loading : public engine::Layer {
public:
    static constexpr int kSceneTag = 10;

    // Builds the scene of one screen id from the two arguments; null when it
    // cannot. Subsystems above this one register theirs when they start.
    using TargetFactory = std::function<engine::Scene*(int a, int b)>;
    static void registerTarget(int id, TargetFactory factory);
    // The factory registered for id, or an empty function.
    static TargetFactory targetFactory(int id);

    // A new transition scene (tag 10) for screen id built with a and b, or null.
    static engine::Scene* scene(int id, int a, int b);
    // The transition layer inside a scene made by scene(), or null.
    static Scene_Loading* fromScene(engine::Scene* scene);

    const char* typeName() const override { return "Scene_Loading"; }
    std::string describe() const override;

    int getTargetId() const { return targetId_; }
    int getArgA() const { return argA_; }
    int getArgB() const { return argB_; }

private:
    int targetId_ = 0;
    int argA_ = 0;
    int argB_ = 0;
};
