#pragma once
// The line stretched from the dragged unit to the finger.
#include "Node.h"
#include "RefPtr.h"

namespace engine {
class FactoryAccess;
}

namespace engine {
class Sprite;
}
class FightNPC;

class FightLine : public engine::Node {
public:
    static FightLine* createFightLine();
    ~FightLine() override;
    const char* typeName() const override { return "FightLine"; }

    bool initLine();
    void initLine(FightNPC* unit, const engine::Vec2& touchPoint);
    void updatePoint(const engine::Vec2& point);
    void closeLine();

    engine::Sprite* getLineSprite() const { return line_; }

    engine::RefPtr<FightNPC> lineNPC;
    engine::Vec2 beginTouchPoint;
    engine::Vec2 beginNPCPoint;
    engine::Vec2 lastPoint;

private:
    engine::Sprite* line_ = nullptr;  // child

private:
    friend class engine::FactoryAccess;
    FightLine() = default;
};
