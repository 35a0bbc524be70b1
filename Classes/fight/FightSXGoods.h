#pragma once
// A goods item the campaign's flying immortal drops: full HP, full rage or
// five premium currency. It lands on the ground of a lane's cave, and its
// landing is a tutorial hook of the campaign screen.
#include "fight/FightNPCTypes.h"
#include "fight/FightSXGoodsCore.h"

namespace engine {
class FactoryAccess;
}


class FightSXGoods : public FightSXGoodsCore<FightSXGoods, FightNPC> {
public:
    ~FightSXGoods() override;

    // The bottom of the lane's cave, else of the field.
    float groundOfLane(int lane) const;
    // The campaign's tutorial step 12 may show.
    void landed();

private:
    friend class engine::FactoryAccess;
    FightSXGoods() = default;
};

extern template class FightSXGoodsCore<FightSXGoods, FightNPC>;
