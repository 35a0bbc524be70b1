#pragma once
// The endless battle screen as the endless battle engine sees it: what every
// battle screen offers (BattleField<FightNPC_WJ>) and the endless extras,
// used only by the endless fighter and the endless furniture: the caves by
// lane (never hit), the top bar that counts the kill scores, the bottom
// bar's rebuild and the immortal's boons on the field. The screen (UI_WJ)
// implements it and is the current field (BattleField::current) from its
// construction until its destructor.
#include <vector>

#include "engine/RefPtr.h"

#include "endless/FightNPC_WJTypes.h"
#include "fight/BattleField.h"

class FightDoor_WJ;
class UI_WJ_TopLayer;

class EndlessField : public BattleField<FightNPC_WJ> {
public:
    using SXGoodsList = std::vector<engine::RefPtr<FightSXGoods_WJ>>;

    // ---- the endless extras
    // The caves by lane 0..2; null for a lane without one.
    virtual FightDoor_WJ* getFightDoor(int lane) const = 0;
    // The top bar the kill scores go to; null without one.
    virtual UI_WJ_TopLayer* getTopLayer() const = 0;
    // The bottom bar builds its hero buttons again from the player's side
    // (a rescued ally has walked in).
    virtual void initPlayer() = 0;
    // Boons the immortal dropped that are on the field.
    virtual SXGoodsList& getSXGoodsList() = 0;

protected:
    EndlessField() = default;
};
