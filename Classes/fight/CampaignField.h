#pragma once
// The campaign battle screen as the battle engine sees it: what every battle
// screen offers (BattleField<FightNPC>) and the campaign's extras, used only
// by the campaign fighter's own steps and the campaign furniture: caves with
// hit points and bonus time, coins and premium currency, the boss banner,
// the stage's enemy level, the bottom bar's rebuild, the tutorial hooks and
// the immortal's goods. The screen implements it and is the current field
// (BattleField::current) from its construction until its destructor.
#include <vector>

#include "engine/RefPtr.h"
#include "engine/Vec2.h"

#include "fight/BattleField.h"
#include "fight/FightNPCTypes.h"

namespace engine {
class Armature;
}

class FightDoor;

class CampaignField : public BattleField<FightNPC> {
public:
    using SXGoodsList = std::vector<engine::RefPtr<FightSXGoods>>;

    // ---- the campaign's extras
    // The caves by lane 0..2; null for a lane without one.
    virtual FightDoor* getFightDoor(int lane) const = 0;
    // Caves can be hit (and pay) only in bonus time.
    virtual bool isBonusTimeOn() const = 0;
    // A melee hit on the cave of a lane.
    virtual void atkDoor(int lane, int damage) = 0;
    // Money a cave paid, added to the battle's total now.
    virtual void updateMoney(int coins) = 0;
    // One dropped coin (of 10) at a point; it flies to the top bar.
    virtual void dropCoin(const engine::Vec2& at) = 0;
    // Coin pictures an enemy drops: kind 1 fifty, 2 twenty, 8 ten.
    virtual void addDropGoods(const engine::Vec2& at, int kind) = 0;
    // Premium currency earned in the battle (a goods item of kind 4).
    virtual void updateGold(int amount) = 0;
    // The animation a defeated boss plays; null on a stage without a boss.
    virtual engine::Armature* getBossInArm() const = 0;
    // The stage's enemy level in the mode played.
    virtual int getEnemyLevel() const = 0;
    // The bottom bar builds its portrait buttons again from the player's
    // side (an assist hero has rushed in).
    virtual void initPlayer(FightNPC* unit) = 0;
    // A tutorial hook of the battle (8: a hero's skill is ready; 12: goods
    // landed).
    virtual void checkHelp(int hook) = 0;
    // Goods items the immortal dropped that are on the field.
    virtual SXGoodsList& getSXGoodsList() = 0;

protected:
    CampaignField() = default;
};
