#pragma once
// The unit of a campaign battle: the shared fighter with the campaign's own
// battle screen and effect classes. Its unit lists live on the campaign
// field (CampaignField, implemented by the stage screen).
#include "fight/FighterCore.h"

namespace engine {
class FactoryAccess;
}

class FightNPC;
class CampaignField;
class Buff;
class LongRange;
class FightOnceDH;
class AtkCloud;

template <>
struct FighterTypes<FightNPC> {
    using Field = CampaignField;
    using Buff = ::Buff;
    using LongRange = ::LongRange;
    using OnceDH = ::FightOnceDH;
    using Cloud = ::AtkCloud;
};

class FightNPC : public FighterCore<FightNPC> {
public:
    ~FightNPC() override;

    // The campaign field new fighters are made on.
    static CampaignField* currentField();

private:
    friend class engine::FactoryAccess;
    FightNPC() = default;
};

extern template class FighterCore<FightNPC>;
