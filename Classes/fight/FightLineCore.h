#pragma once
// The line a battle stretches from the dragged unit to the finger. Self is
// the concrete line, Fighter the concrete fighter. Definitions in
// FightLineCore.ipp.
#include "engine/Node.h"
#include "engine/RefPtr.h"

namespace engine {
class Sprite;
}

template <class Self, class Fighter>
class FightLineCore : public engine::Node {
public:
    static Self* createFightLine();
    const char* typeName() const override { return "FightLine"; }

    bool initLine();
    void initLine(Fighter* unit, const engine::Vec2& touchPoint);
    void updatePoint(const engine::Vec2& point);
    void closeLine();

    engine::Sprite* getLineSprite() const { return line_; }

    engine::RefPtr<Fighter> lineNPC;
    engine::Vec2 beginTouchPoint;
    engine::Vec2 beginNPCPoint;
    engine::Vec2 lastPoint;

protected:
    FightLineCore() = default;

private:
    engine::Sprite* line_ = nullptr;  // child
};
