#pragma once
// The transition scene: every scene change goes through it. It shows the
// loading picture and a random tip, builds the target scene of a screen id
// with two arguments one step later and replaces itself with it one more
// step later. The screen ids are those of scene/SceneIds.h.
// The scene flow registers its own targets; the subsystems above it register
// theirs when they start. An id without a target (18, 19, one not
// registered, or a factory that gives null) falls back to the world once.
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "scene/SceneIds.h"

#include <functional>
#include <string>

namespace engine {
class Scene;
}

// The text key of the tip for the two draws: kindDraw of random(1000), then
// numberDraw of random(3400) for a hero tip (kindDraw above 400) or of
// random(2200) for a general tip.
std::string loadingTipKey(int kindDraw, int numberDraw);

class Scene_Loading : public engine::Layer {
public:
    static constexpr int kSceneTag = 10;
    // SceneId::kWorld, for the callers that still name it so.
    static constexpr int kWorldId = SceneId::kWorld;
    // Each of the two steps waits this long.
    static constexpr float kStepDelay = 0.01f;

    // Builds the scene of one screen id from the two arguments; null when it
    // cannot.
    using TargetFactory = std::function<engine::Scene*(int a, int b)>;
    static void registerTarget(int id, TargetFactory factory);
    // The factory registered for id, or an empty function.
    static TargetFactory targetFactory(int id);

    // A new transition scene (tag 10) for screen id built with a and b, or
    // null; the caller hands it to the director's replaceScene at once.
    static engine::Scene* scene(int id, int a, int b);
    static Scene_Loading* create();
    // The transition layer inside a scene made by scene(), or null.
    static Scene_Loading* fromScene(engine::Scene* scene);
    // The target scene of a screen id, or null.
    static engine::Scene* getToScene(int id, int a, int b);

    const char* typeName() const override { return "Scene_Loading"; }
    std::string describe() const override;

    // The picture, the tip and the first step.
    void initLoading();
    // Step 1: builds and holds the target.
    void toScene(float dt);
    // Step 2: the held target replaces the running scene.
    void gameReplaceSecne(float dt);

    int getTargetId() const { return targetId_; }
    int getArgA() const { return argA_; }
    int getArgB() const { return argB_; }
    const std::string& getTipKey() const { return tipKey_; }
    engine::Scene* getHeldTarget() const { return target_.get(); }
    bool hasFallenBack() const { return fellBack_; }

private:
    friend class engine::FactoryAccess;
    Scene_Loading() = default;

    void addTip(float pictureY, float pictureHeight, float pictureScale);

    int targetId_ = 0;
    int argA_ = 0;
    int argB_ = 0;
    std::string tipKey_;
    engine::RefPtr<engine::Scene> target_;
    bool fellBack_ = false;
};
