/*
 * Binds AtkCloudCore to the endless fighter; the private constructor leaves creation to
 * engine::FactoryAccess, and the extern template keeps other units from instantiating the core.
 */
#pragma once
// The attack cloud of an endless charge unit.
#include "endless/FightNPC_WJTypes.h"
#include "fight/AtkCloudCore.h"

namespace engine {
class FactoryAccess;
}

class AtkCloud_WJ : public AtkCloudCore<AtkCloud_WJ, FightNPC_WJ> {
public:
    ~AtkCloud_WJ() override;
    const char* typeName() const override { return "AtkCloud_WJ"; }

private:
    friend class engine::FactoryAccess;
    AtkCloud_WJ() = default;
};

extern template class AtkCloudCore<AtkCloud_WJ, FightNPC_WJ>;
