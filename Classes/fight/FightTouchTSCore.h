#pragma once
// The selection mark that follows a battle's selected unit: the animation
// "RWXuanDing" (opening "b", looping "e"). Self is the concrete mark,
// Fighter the concrete fighter. Definitions in FightTouchTSCore.ipp.
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/RefPtr.h"

template <class Self, class Fighter>
class FightTouchTSCore : public engine::Armature {
public:
    // Null when "RWXuanDing" is not loaded.
    static Self* createFightTouchTS();
    const char* typeName() const override { return "FightTouchTS"; }

    void pushNode(Fighter* unit);
    void removeNode(bool hide);
    // Follows its unit while it lives, else lets it go and hides.
    void checkFollow(float dt);

    engine::RefPtr<Fighter> touchNPC;
    bool isFollow = false;

protected:
    FightTouchTSCore() = default;

private:
    bool initTouchTS();
};
