#pragma once
// The line stretched from the dragged campaign unit to the finger.
#include "fight/FightLineCore.h"

namespace engine {
class FactoryAccess;
}

class FightNPC;

class FightLine : public FightLineCore<FightLine, FightNPC> {
public:
    ~FightLine() override;

private:
    friend class engine::FactoryAccess;
    FightLine() = default;
};

extern template class FightLineCore<FightLine, FightNPC>;
