/*
 * Binds the shared one-shot effect template to the campaign fighter; the constructor is private,
 * so creation goes through the engine's factory.
 */
#pragma once
// A one-shot effect of the campaign battle.
#include "fight/FightOnceDHCore.h"

namespace engine {
class FactoryAccess;
}

class FightNPC;

class FightOnceDH : public FightOnceDHCore<FightOnceDH, FightNPC> {
public:
    ~FightOnceDH() override;

private:
    friend class engine::FactoryAccess;
    FightOnceDH() = default;
};

extern template class FightOnceDHCore<FightOnceDH, FightNPC>;
