#pragma once
// The selection mark that follows the campaign's selected unit.
#include "fight/FightTouchTSCore.h"

namespace engine {
class FactoryAccess;
}

class FightNPC;

class FightTouchTS : public FightTouchTSCore<FightTouchTS, FightNPC> {
public:
    ~FightTouchTS() override;

private:
    friend class engine::FactoryAccess;
    FightTouchTS() = default;
};

extern template class FightTouchTSCore<FightTouchTS, FightNPC>;
