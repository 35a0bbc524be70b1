/*
 * Ties the projectile core to the campaign fighter.
 */
#pragma once
// A projectile of the campaign battle.
#include "fight/LongRangeCore.h"

namespace engine {
class FactoryAccess;
}

class FightNPC;

class LongRange : public LongRangeCore<LongRange, FightNPC> {
public:
    ~LongRange() override;

private:
    // Lets the factory reach the private constructor, which other code cannot call.
    friend class engine::FactoryAccess;
    LongRange() = default;
};

extern template class LongRangeCore<LongRange, FightNPC>;
