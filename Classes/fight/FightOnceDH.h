#pragma once
// A one-shot effect of the campaign battle.
#include "fight/FightOnceDHCore.h"

class FightNPC;

class FightOnceDH : public FightOnceDHCore<FightOnceDH, FightNPC> {
public:
    FightOnceDH() = default;
    ~FightOnceDH() override;
};

extern template class FightOnceDHCore<FightOnceDH, FightNPC>;
