#pragma once
// The unit of a campaign battle: the shared fighter with the campaign's own
// battle screen, effects, furniture and rules, and the campaign's steps:
// the ordered cave of bonus time (state 11), coins at death, the immortal's
// boons with premium currency, the form a unit turns into and the boss's
// defeat banner. Its unit lists live on the campaign field (CampaignField,
// implemented by the stage screen).
#include "fight/FightNPCTypes.h"
#include "fight/WaveFighter.h"

namespace engine {
class FactoryAccess;
}

class FightNPC final : public WaveFighter<FightNPC> {
public:
    ~FightNPC() override;
    const char* typeName() const override { return "FightNPC"; }

    // The campaign field new fighters are made on.
    static CampaignField* currentField();

    // ---- the campaign's own steps (called by the core and WaveFighter)
    // An enemy's coins at its death: counted on the top bar now and shown
    // as coin pictures.
    void dropGoods();
    // The record of the form a fighter turns into at death. A player's hero
    // keeps its four levels and its worn items (computed under the battle's
    // level cap) and its own id, so the saved formation names the hero; any
    // other unit takes the stage's enemy level.
    FIGHT_NPC_INFO bianShenRecord(NPC_INFO* form) const;
    // At a strike's frame in state 11 the ordered cave takes the strike.
    bool strikeStructure();
    // The screen's boss banner plays its defeat.
    void bossDefeated();
    // Caves can be hit in bonus time only.
    bool cavesOpen() const;
    // State 11: up to the ordered cave and hitting it while it stands (the
    // next standing one when it breaks); true when the unit leaves the
    // state (outside bonus time, or no cave left).
    bool actOnCave(float dt, int& action);
    // 1 on the cave's attack point, 2 still walking, 3 no point or no cave.
    int initAtkDoorPoint(int lane, float& dt);
    // Kind 1 full HP, 2 full rage, 4 five premium currency.
    void applyBoon(int kind);
    // The bottom bar builds its portrait buttons again with the assist hero.
    void assistArrived();

private:
    friend class engine::FactoryAccess;
    FightNPC() = default;

    CampaignField* campaignField() const { return fightField(); }
};

extern template class FighterCore<FightNPC>;
extern template class WaveFighter<FightNPC>;
