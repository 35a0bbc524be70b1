#pragma once
// A hero's portrait button in a battle's bottom bar: the portrait in its
// frame, the rage bar easing toward the hero's rage, the glow and pulsing
// tip while the special skill can be fired, and a grey portrait once the
// hero has fallen. A tap fires the skill through the hero's battle screen.
// Self is the concrete button, Fighter the concrete fighter; Self has
//   void skillReadyLit()   the glow has just lit (the campaign's tutorial
//                          hook; nothing in other battles)
// Definitions in FightBSCore.ipp.
#include <string>

#include "engine/ArmatureAnimation.h"
#include "engine/Node.h"
#include "engine/Rect.h"
#include "engine/RefPtr.h"
#include "engine/Vec2.h"

namespace engine {
class Armature;
class ProgressTimer;
class Sprite;
}

template <class Self, class Fighter>
class FightBSCore : public engine::Node {
public:
    static constexpr int kPortraitTag = 100;

    // Null when the node cannot be made.
    static Self* createFightBS(Fighter* hero, engine::Vec2 position);
    const char* typeName() const override { return "FightBS"; }
    std::string describe() const override;

    // One frame, from the bottom bar.
    void check(float dt);
    // The player tapped the button: fires the skill when it is ready.
    void touchBS();
    void setNQTS();
    void hiddenNQArmCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& name);
    // Lets go of the hero (the bar is rebuilt or the battle ends).
    void releaseHero() { bsNPC.reset(); }

    engine::Vec2 bsPos;
    engine::RefPtr<Fighter> bsNPC;
    // In the bottom bar's coordinates.
    engine::Rect bsRect;
    engine::Sprite* bkSprite = nullptr;    // child
    engine::Sprite* nqTSSprite = nullptr;  // child
    engine::ProgressTimer* nqBar = nullptr;  // child
    engine::Armature* nqArmature = nullptr;  // child
    int showNQ = 0;
    int nqStep = 2;
    bool isTouch = false;
    bool isDie = false;
    bool isNQ = false;

protected:
    FightBSCore() = default;
    Self& self() { return static_cast<Self&>(*this); }

private:
    bool initBS();
    void addPortrait(bool grey);
    void checkFall();
    void hideReady();
    void easeBar(int rage);
    // A hero whose fall turns it into another form hands its button over.
    void followForm();

    std::string pic_;
};
