#pragma once
// The endless battle's enemy cave: what every cave does (FightDoorCore),
// without hit points or coins; nothing ever hits it, so it never cracks.
#include "endless/FightNPC_WJTypes.h"
#include "fight/FightDoorCore.h"

namespace engine {
class FactoryAccess;
}

class FightDoor_WJ : public FightDoorCore<FightDoor_WJ, FightNPC_WJ> {
public:
    // Null when the node cannot be made. The number is kept and never read.
    // The caller adds it to the map layer.
    static FightDoor_WJ* createFightDoor(int lane, int number, const engine::Rect& rect, const engine::Vec2& outPoint);
    ~FightDoor_WJ() override;
    const char* typeName() const override { return "FightDoor_WJ"; }

private:
    friend class engine::FactoryAccess;
    FightDoor_WJ() = default;
};

extern template class FightDoorCore<FightDoor_WJ, FightNPC_WJ>;
