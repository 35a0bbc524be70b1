#pragma once
// The unit of an endless battle: the shared fighter with the endless battle
// screen, effects, furniture and rules. Its own steps: no cave is ever hit
// (state 11 is left at the next step, the strike lands on units), a kill of
// the enemy side scores on the endless top bar instead of dropping coins,
// boons give full HP or full rage and never premium currency, a form takes
// the fallen unit's own level, and the heroes dash to their sites before
// each fight (doEditSite).
//
// The endless screens' names of the shared members:
//   kind = npcType        state = npcState      site = siteId
//   homeSite = homeSiteId orderSite = orderId   orderFresh = isAtkBreak
//   inField = isInFight   target = targetNPC    walkPoint = movePoint
//   pointLocked = isAtkPoint  life = dealState  rage = nq
//   jumping = isJump      goodsTarget = sxGoods bsFactor = bsAtkMultiple
//   combo = comboIdx      inSkill = isJN        faceRight = isRight
#include "endless/FightNPC_WJTypes.h"
#include "fight/WaveFighter.h"

namespace engine {
class FactoryAccess;
}

class FightNPC_WJ final : public WaveFighter<FightNPC_WJ> {
public:
    ~FightNPC_WJ() override;
    const char* typeName() const override { return "FightNPC_WJ"; }

    // The endless field new fighters are made on.
    static EndlessField* currentField();

    // One frame of a hero's dash to its site before a fight (states 3 and
    // 12 to the order site, 4 to the walk-to point, 0 idles); any other
    // kind does nothing. Returns 1.
    int doEditSite(float dt);

    // ---- the endless steps (called by the core and WaveFighter)
    // The kill score of the enemy side (kinds 0, 5 and 7) on the top bar;
    // the drop values are the fight number and the stage's enemy level.
    void dropGoods();
    // The form takes the fallen unit's own tx_lvl in all four levels (a
    // hero's also its worn items and its id).
    FIGHT_NPC_INFO bianShenRecord(NPC_INFO* form) const;
    // No structure: the strike lands on units.
    bool strikeStructure() { return false; }
    // No defeat banner in the endless battle.
    void bossDefeated() {}
    // The caves are never open, and state 11 is left at once.
    bool cavesOpen() const { return false; }
    bool actOnCave(float, int&) { return true; }
    // Kind 1 full HP, any other full rage.
    void applyBoon(int kind);
    // The bottom bar builds its buttons again with the ally that walked in.
    void assistArrived();

private:
    friend class engine::FactoryAccess;
    FightNPC_WJ() = default;

    // Dashes toward a point; true on arrival.
    bool dashTo(engine::Vec2 point, float dt);
};

extern template class FighterCore<FightNPC_WJ>;
extern template class WaveFighter<FightNPC_WJ>;
