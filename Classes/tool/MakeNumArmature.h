#pragma once
// A skeletal animation that stays hidden until appear(), then plays its
// first movement a fixed number of times and hides again.
#include <string>

#include "engine/ArmatureAnimation.h"
#include "engine/Node.h"

namespace engine {
class Armature;
}

class MakeNumArmature : public engine::Node {
public:
    // Null when no animation of that name is loaded.
    static MakeNumArmature* createMakeNumArmature(std::string name, int playNum);

    const char* typeName() const override { return "MakeNumArmature"; }

    void appear();
    void check(engine::Armature* armature, engine::MovementEventType movementType,
               const std::string& movementName);

    engine::Armature* getArmature() const { return armature; }
    int getPlayCount() const { return playCount; }

private:
    bool initNumArmature(const std::string& name, int plays);

    int playCount = 0;
    int playNum = 0;
    std::string armName;
    engine::Armature* armature = nullptr;  // child
};
