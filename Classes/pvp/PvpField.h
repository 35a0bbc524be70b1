#pragma once
// What the PVP battle screen offers the PVP fighters and furniture beyond
// every battle screen's part (BattleField): its two gates, the end of the
// fight when a gate falls and the gates' HP bars in its top bar. The PVP
// screen implements it and is the current field (BattleField::current)
// while it lives; the fighters and gates made meanwhile are made on it.
#include "fight/BattleField.h"
#include "pvp/FightNPC_PVPTypes.h"

class FightDoor_PVP;

class PvpField : public BattleField<FightNPC_PVP> {
public:
    // The player's gate (true, at the left end) or the opponent's; null
    // before the screen made it.
    virtual FightDoor_PVP* getDoor(bool playerSide) const = 0;
    // A gate fell: the opponent's is the player's win.
    virtual void fightOver(bool win) = 0;
    // The top bar's HP bar of a gate's side (1 the player's) and the trail
    // behind it, at value / max of their width.
    virtual void updateHPSprite(int side, int value, int max) = 0;
    virtual void updateHPMark(int side, int value, int max) = 0;

protected:
    // The new field becomes the current one.
    PvpField();
};
