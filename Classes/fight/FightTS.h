#pragma once
// A lock-on marker that follows a unit or a goods item for at most 500 ms
// after the last pushNode: a named animation with an opening "b" and a
// looping "e".
#include <string>

namespace engine {
class FactoryAccess;
}

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/RefPtr.h"

class FightTS : public engine::Armature {
public:
    // Null when the animation is not loaded.
    static FightTS* createFightTS(const std::string& name);
    ~FightTS() override;
    const char* typeName() const override { return "FightTS"; }

    void show(const engine::Vec2& point, engine::Node* node);
    void hidden();
    void pushNode(engine::Node* node);
    void removeNode();
    void checkFollow(float dt);

    engine::RefPtr<engine::Node> tsNode;
    // The node it was last shown for; kept only to compare with.
    engine::RefPtr<engine::Node> lastNode;
    int tsTime = 0;
    bool isFollow = false;

private:
    bool initTS(const std::string& name);

private:
    friend class engine::FactoryAccess;
    FightTS() = default;
};
