#pragma once
// A buff of the campaign battle.
#include "fight/BuffCore.h"

namespace engine {
class FactoryAccess;
}

class FightNPC;

class Buff : public BuffCore<Buff, FightNPC> {
public:
    ~Buff() override;

private:
    friend class engine::FactoryAccess;
    Buff() = default;
};

extern template class BuffCore<Buff, FightNPC>;
