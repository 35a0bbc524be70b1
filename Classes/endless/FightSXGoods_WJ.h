#pragma once
// A boon the endless immortal drops: full HP or full rage. It lands on the
// ground of a lane's cave; its landing asks for no tutorial step.
#include "endless/FightNPC_WJTypes.h"
#include "fight/FightSXGoodsCore.h"

namespace engine {
class FactoryAccess;
}

class FightSXGoods_WJ : public FightSXGoodsCore<FightSXGoods_WJ, FightNPC_WJ> {
public:
    ~FightSXGoods_WJ() override;
    const char* typeName() const override { return "FightSXGoods_WJ"; }

    // The bottom of the lane's cave, else of the field.
    float groundOfLane(int lane) const;
    void landed() {}

private:
    friend class engine::FactoryAccess;
    FightSXGoods_WJ() = default;
};

extern template class FightSXGoodsCore<FightSXGoods_WJ, FightNPC_WJ>;
