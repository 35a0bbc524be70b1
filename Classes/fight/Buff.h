#pragma once
// A buff of the campaign battle.
#include "fight/BuffCore.h"

class FightNPC;

class Buff : public BuffCore<Buff, FightNPC> {
public:
    Buff() = default;
    ~Buff() override;
};

extern template class BuffCore<Buff, FightNPC>;
