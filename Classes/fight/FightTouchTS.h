#pragma once
// The selection mark that follows the selected unit: the animation
// "RWXuanDing" (opening "b", looping "e").
#include <string>

namespace engine {
class FactoryAccess;
}

#include "Armature.h"
#include "ArmatureAnimation.h"
#include "RefPtr.h"

class FightNPC;

class FightTouchTS : public engine::Armature {
public:
    // Null when "RWXuanDing" is not loaded.
    static FightTouchTS* createFightTouchTS();
    ~FightTouchTS() override;
    const char* typeName() const override { return "FightTouchTS"; }

    void pushNode(FightNPC* unit);
    void removeNode(bool hide);
    void checkFollow(float dt);

    engine::RefPtr<FightNPC> touchNPC;
    bool isFollow = false;

private:
    bool initTouchTS();

private:
    friend class engine::FactoryAccess;
    FightTouchTS() = default;
};
