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

    // ---- the campaign's own steps
    // An enemy's coins at its death: counted on the top bar now and shown
    // as coin pictures.
    void dropGoods();
    // The record of the form a fighter turns into at death. A player's hero
    // keeps its four levels and its worn items (computed under the battle's
    // level cap) and its own id, so the saved formation names the hero; any
    // other unit takes the stage's enemy level.
    FIGHT_NPC_INFO bianShenRecord(NPC_INFO* form) const;

protected:
    // Concrete kinds of the campaign unit (the codex's preview figure)
    // construct through it; creation is the factory's.
    friend class engine::FactoryAccess;
    FightNPC() = default;
};

extern template class FighterCore<FightNPC>;
