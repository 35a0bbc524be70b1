#pragma once
// The opening film: three skeletal animations played one after the other,
// movement by movement, over a background that scrolls left at 10 px a
// second, with a skip button. The end or a skip stores the film as seen and
// goes to the world. A movement that is missing or loops is logged and
// passed, so the film always ends.
#include "engine/ArmatureAnimation.h"
#include "engine/Layer.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Armature;
class Ref;
class Scene;
}

class Scene_PianTou : public engine::Layer {
public:
    static constexpr int kAnimationCount = 3;
    static constexpr float kStripSpeed = 10.0f;

    // A new scene (no tag) holding a new film, or null.
    static engine::Scene* scene();
    static Scene_PianTou* create();
    ~Scene_PianTou() override;
    bool init() override;
    const char* typeName() const override { return "Scene_PianTou"; }

    // Ends the film (skip button, or the end of the last movement); the
    // first call only.
    void toWrold(engine::Ref* sender);
    void initCallBack(float dt);
    void updateMoveBG(float dt);
    void armCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& movement);

    int getAnimationIndex() const { return animationIndex_; }
    int getMovementIndex() const { return movementIndex_; }
    engine::Armature* getAnimation(int index) const;
    engine::Layer* getStrip(int index) const { return index == 0 ? strip1_ : strip2_; }
    float getStripWidth() const { return stripWidth_; }
    bool isLeaving() const { return leaving_; }
    // The movement count recorded for an animation (0 when none).
    int movementCountOf(int index) const;

private:
    friend class engine::FactoryAccess;
    Scene_PianTou();

    void buildStrips();
    void buildAnimations();
    void buildSkipButton();
    // Plays the current movement of the current animation; a movement that
    // cannot be played or never ends is logged and passed.
    void playCurrent();
    // The next movement, the next animation or the end.
    void advance();

    std::vector<std::string> sheetNames_;
    std::vector<std::string> armatureNames_;
    std::string musicName_ = "buildBG";
    int animationIndex_ = 0;
    int movementIndex_ = 0;
    engine::Layer* strip1_ = nullptr;  // child
    engine::Layer* strip2_ = nullptr;  // child
    float stripWidth_ = 0.0f;
    std::vector<engine::Armature*> films_;  // children; null where the data is missing
    std::map<int, int> movementCounts_;
    bool leaving_ = false;
};
