#pragma once
// A projectile of the campaign battle.
#include "fight/LongRangeCore.h"

class FightNPC;

class LongRange : public LongRangeCore<LongRange, FightNPC> {
public:
    LongRange() = default;
    ~LongRange() override;
};

extern template class LongRangeCore<LongRange, FightNPC>;
